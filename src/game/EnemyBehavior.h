#pragma once
#include "basictypes/Vec2.h"
#include "game/Animator.h"
#include "game/EnemyStates.h"
#include "game/Path2D.h"
#include "game/StateMachine.h"

#include <cstdint>
#include <vector>

class SpineSkeletonComp;
class State;
class ZGameObject;

// The script of every enemy: patrols its Path2D with a light cone ahead,
// looks for the player in a vision cone of +-15 degrees, and runs its
// thirteen states (EnemyStates.h) in Machine. A player seen in light without
// the mask is caught (the GameManager restarts the level); one seen in the
// dark scares a helmeted enemy, which takes out a hand light and looks
// around. Noises, the arm's hits and doors drive the other states.
//
// The enemy object carries a Path2D and a SpineSkeletonComp (the enemy
// export), read before this script is; without either, the parts that need
// it are left out and the enemy sees nothing.
class EnemyBehavior : public Animator
{
public:
    ZENTRIK_TYPE(EnemyBehavior, Animator)

    EnemyBehavior() = default;

    // Joins the ticked list, builds Machine (WalkPath first), tags the owner
    // "GAIZTO" and "Target", keeps its post and patrol, and dresses it: a
    // helmeted enemy is drawn 1.1 times larger, any other gets one of five
    // skins at random.
    void Initialize() override;
    // While active: the light cone and hand light follow the enemy, the
    // player is looked for, the machine steps, and then the enemy looks.
    void Update() override;
    // "Helmet" (boolean) and "ConeRange" (number).
    void ToJson(nlohmann::json& out) const override;
    // "Helmet" must be a boolean and "ConeRange" a number or a boolean; the
    // JSON library's type errors otherwise.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: under the "EnemyBehavior" node the remove button (no
    // undo record), "Helmet" and "Cone Range"; then, open or not, CanSee of
    // the mouse, which applies the ConeRange default and refreshes
    // ConeHeight.
    void Inspect() override;

    // Whether the vision cone holds the middle (point + (0, 0.5)) or the head
    // (point + (0, 2.5)) of a figure standing at `point`. The cone is the
    // triangle from the eye (0.5 above the enemy) to two points ConeRange
    // away at +-15 degrees about the enemy's rotation, mirrored when it faces
    // left; edges count as inside. Fixes a ConeRange below 0.1 to 10 and
    // leaves the cone's far-edge height in ConeHeight. False without a
    // skeleton or a path.
    bool CanSee(Vec2 point);
    // The same for the mouse's world point through the camera of the
    // enemy's space (the editor panel's look).
    bool CanSee();
    // The arm's hit: an enemy without a helmet is knocked out (Dead); a
    // helmeted one is stunned (TochoEnemy) unless it walks to a noise.
    void OnHit();

    bool HeardNoise = false;     // a noise source has alerted the enemy
    bool Helmet = false;         // "Helmet"
    bool WalkingToNoise = false; // on the way to a noise
    bool ReturningHome = false;  // on the way back to its post
    bool NoticedInDark = false;  // has reacted to the player in the dark; cleared when a scare ends
    bool Hittable = true;        // the arm can hit the enemy (not while scared)
    float ConeRange = 0.0f;      // "ConeRange", world units; below 0.1 becomes 10 at the first look
    std::int32_t SavedFacing = 0; // facing kept while turned to a noise or stunned

    // The states, run by Machine; SwitchLightOn is never added to it.
    ::WalkPath WalkPath;
    ::Flip Flip;
    ::GoToLight GoToLight;
    ::SwitchLightOn SwitchLightOn;
    ::Dead Dead;
    ::GoToSound GoToSound;
    ::StayAlert StayAlert;
    ::TochoEnemy TochoEnemy;
    ::TochoAlert TochoAlert;
    ::Observe Observe;
    ::Scared Scared;
    ::EnterDoor EnterDoor;
    ::ExitDoor ExitDoor;

    // Where Scared and Observe go back to (null: nothing recorded); also the
    // memory of the last door state.
    State* ReturnState = nullptr;
    Path2D* Path = nullptr;                // the owner's Path2D; null without one
    SpineSkeletonComp* Skeleton = nullptr; // the owner's SpineSkeletonComp; null without one
    StateMachine Machine;                  // mObject is the owner; its own owner stays unset
    ZGameObject* Player = nullptr;         // the first "Player" of the enemy's space, once found
    Vec2 NoisePosition{0.0f, 0.0f};        // world position of the last noise heard
    Vec2 HomePosition{0.0f, 0.0f};         // world position at Initialize: the post
    std::vector<PathPoint> PatrolPoints;   // the path's points at Initialize
    ZGameObject* HandLight = nullptr;      // "lights.json", spawned by the first scare
    float ConeHeight = 0.0f;               // height of the cone's far edge at the last look
    ZGameObject* LightCone = nullptr;      // "lightcone.json", spawned at the first update

private:
    // Spawns the cone once, then stretches it ahead of the enemy.
    void UpdateLightCone();
    void FindPlayer();
    // Caught in light, or seen in the dark.
    void Look();
};
