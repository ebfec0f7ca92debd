#pragma once
#include "basictypes/Vec2.h"
#include "game/Animator.h"
#include "game/StateTable.h"
#include "spine/AnimationStateListener.h"

#include <cstdint>
#include <string>
#include <vector>

class Aiming;
class Collider;
class RigidBody;
class SpineSkeletonComp;
class ZGameObject;

namespace spine
{
class Animation;
class TrackEntry;
} // namespace spine

// The player's states, by number.
enum MoveState : std::int32_t
{
    Idle = 0,
    Walk = 1,
    Jump = 2,
    Fall = 3,
    HookHang = 4,
    HookWindup = 5,
    ArmThrow = 6,
    Reel = 7,
    ArmReturn = 8,
};

// The number of the last jump-phase event any player's skeleton sent; kept
// across levels.
extern int gAnimationPhase;

// Makes its object the player: reads the keyboard and the controller, moves
// the body, drives the skeleton and throws the hook arm, through a table of
// nine states. The player object also carries a RigidBody, a Collider, an
// Aiming and a SpineSkeletonComp, read before this script is.
class MovementStates : public Animator, public spine::AnimationStateListenerObject
{
public:
    ZENTRIK_TYPE(MovementStates, Animator)

    MovementStates();

    void Initialize() override;
    void Update() override;
    // The editor panel: "MovementStates" and its remove button, which leaves no undo
    // record.
    void Inspect() override;

    // The skeleton's notifications: key events set the jump phase.
    void Callback(spine::AnimationState* state, spine::EventType type, spine::TrackEntry* entry,
                  spine::Event* event) override;
    // The listener operation under the name the other scripts know.
    void OnAnimationEvent(spine::EventType type, const std::string& eventName);

    // --- operations the states and other scripts use ------------------------
    void BuildStateTable();
    bool IsGrounded() const;
    bool IsInLight() const;
    // The bone's world position, mirrored by the facing; the owner's world
    // position when the skeleton lacks the bone.
    Vec2 BoneWorldPosition(const std::string& boneName) const;
    void FaceTarget();
    void Walk(float x);
    void Decelerate();
    // Sets `animation` on track 0 unless it is already current there; the
    // resulting track-0 entry (null when the track is empty).
    spine::TrackEntry* PlayAnimation(spine::Animation* animation, bool loop);
    void SetMaskSkin(int n);
    int HorizontalInput() const;
    bool JumpPressed();
    bool HookPressed();
    // A controller is connected and its right shoulder is down now or was
    // at the previous poll.
    bool Holding() const;
    // Poses the arm toward `goal` at progress t; its eased extension.
    float AimArm(Vec2 origin, Vec2 goal, float t);

    // --- the states ----------------------------------------------------------
    void IdleEnter();
    void IdleUpdate(float dt);
    void WalkEnter();
    void WalkUpdate(float dt);
    void JumpEnter();
    void JumpUpdate(float dt);
    void FallEnter();
    void FallUpdate(float dt);
    void HookHangEnter();
    void HookHangUpdate(float dt);
    void HookWindupEnter();
    void HookWindupUpdate(float dt);
    void ArmThrowEnter();
    void ArmThrowUpdate(float dt);
    void ReelEnter();
    void ReelUpdate(float dt);
    void ArmReturnEnter();
    void ArmReturnUpdate(float dt);

    // --- shared by the states ------------------------------------------------
    // The export's animation of that name; null without one.
    spine::Animation* FindAnimation(const std::string& name) const;
    // Ensure: sets the animation on track 0 when found and not current; the
    // resulting track-0 entry.
    spine::TrackEntry* Ensure(spine::Animation* animation, bool loop);
    // The duration of the named animation; 0 when the export lacks it.
    float AnimationLength(const std::string& name) const;
    // Track t's current entry; null without a skeleton or on an empty track.
    spine::TrackEntry* CurrentEntry(int track) const;
    // Sets the time scale of `entry` when there is one.
    static void SetTimeScale(spine::TrackEntry* entry, float scale);
    void QueueAnimation(int track, const std::string& name, bool loop, float delay);
    void ClearTrack(int track);
    // The jump impulse when the body is dynamic.
    void Impulse();
    // Facing := x and the skeleton's flip := x, for x not 0.
    void Face(float x);
    // Requests state `id` of the table.
    void SetState(MoveState id);
    // The number of the current state; -1 before the table is built.
    std::int32_t CurrentState() const;
    // Spawns the one-shot sound archetype at the player; `playOnce` sets
    // Play on and Loop off, otherwise the archetype's own flags stay.
    void SpawnSound(const std::string& archetype, bool playOnce) const;
    // The player's world position (its owner's world block).
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 position);
    // The setup rotation of the bone "Arm_Cursed"; 0 without the bone.
    float ArmSetupRotationNow() const;
    void SetArmSetupRotation(float degrees);
    // Spawns "fadertolast.json" over the player and stops the script.
    void SpawnEndFader();

    float LaunchTimer = 0.0f;
    bool LevelEnding = false;
    std::vector<StateTable> StateTables;
    ZGameObject* ThrowTarget = nullptr;
    ZGameObject* OwnerObject = nullptr;
    RigidBody* Body = nullptr;
    Aiming* Aim = nullptr;
    Collider* BodyCollider = nullptr;
    SpineSkeletonComp* Skeleton = nullptr;
    ZGameObject* HighlightedTarget = nullptr;
    spine::Animation* CurrentAnimation = nullptr;
    float StickX = 0.0f;
    float DeadBand = 0.25f;
    Vec2 FeetOffset{0.0f, 0.25f};
    bool Grounded = false;
    bool InLight = false;
    Vec2 ArmGoal{0.0f, 0.0f};
    Vec2 ArmOrigin{0.0f, 0.0f};
    Vec2 AimDir{0.0f, 0.0f};
    float JumpForce = 1500.0f;
    float WalkAcceleration = 120.0f;
    float MaxGroundSpeed = 8.0f;
    float MaxAirSpeed = 12.0f;
    float Deceleration = 20.0f;
    float Facing = 1.0f;
    float LaunchTime = 0.11f;
    float ReelSpeed = 32.0f;
    float LaunchFactor = 1.0f;
    float WindupTimer = 0.0f;
    float ThrowLimit = 1.0f;
    float ArmSpeed = 10.0f;
    float ArmProgress = 0.0f;
    float HookRangeBase = 3.4f;
    float StretchMax = 4.08f;
    float StretchScale = 4.08f;
    float ArmSetupRotation = 0.0f;
    Vec2 LaunchVelocity{0.0f, 0.0f};
    float HookRange = 0.0f; // StretchMax x HookRangeBase, set at construction
    bool MaskEarned = false;
    bool MaskOn = false;
    float MaskDuration = 5.0f;
    float MaskTimer = 0.0f;
    bool Launched = false;
    float PreviousVelocityY = 0.0f;
    bool ArmBlocked = false;
    bool Landing = false;
    bool JumpEventSeen = false;
    Vec2 RespawnPoint{0.0f, 0.0f};
    Vec2 HandPosition{0.0f, 0.0f};
    Vec2 PreviousHand{0.0f, 0.0f};
    Vec2 ArmTip{0.0f, 0.0f};
    bool ArmJustThrown = false;

private:
    // Steps 2 to 9 of Update once the four components are there.
    void UpdatePlayer();
    // The ending sequence that an altar hit starts.
    void UpdateEnding();
    // Below y = -14: the lift, or the end fader in the final level.
    void CatchFall();
    void UpdateMask();
};
