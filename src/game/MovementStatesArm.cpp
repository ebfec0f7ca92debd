// The hook arm's five states: the wind-up, the throw and what it hits, the
// pull to a hook point, the hang on it and the arm's return.
#include "game/MovementStates.h"

#include "core/FrameRateController.h"
#include "core/InputManager.h"
#include "core/ObjectPlacement.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "game/Aiming.h"
#include "game/EnemyBehavior.h"
#include "game/GameManager.h"
#include "game/LightSwitch.h"
#include "game/VasijaComp.h"
#include "graphics/SpineSkeletonComp.h"
#include "physics/Collider.h"
#include "physics/Raycast.h"
#include "physics/RigidBody.h"
#include "spine/Animation.h"
#include "spine/Bone.h"
#include "spine/Skeleton.h"
#include "spine/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kRadiansToDegrees = 180.0f / 3.1415927f;
// How far past the eased extension the arm's tip reaches, world units.
constexpr float kTipReach = 0.6f;
// A hand further than this behind a wall's edge does not stop the arm.
constexpr float kHandBehindEdge = -4.0f;
// The pull ends when the arm bone is this close to the hook point.
constexpr float kArrivalDistance = 0.8f;
// How fast the goal of an arm stopped by a wall rises while it comes back.
constexpr float kBlockedDrift = 3.0f;

float FrameTime()
{
    return static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
}

float Length(Vec2 v)
{
    return std::hypot(v.x, v.y);
}

// origin + range x direction: where an arm aimed along `direction` ends.
Vec2 Reach(Vec2 origin, float range, Vec2 direction)
{
    return Add(origin, Scale(direction, range));
}

// The aiming input, or the facing direction without one.
Vec2 AimOrFacing(Aiming& aim, float facing)
{
    const Vec2 direction = aim.AimDirection();
    return std::isnan(direction.x) ? Vec2{facing, 0.0f} : direction;
}

// The collider's box from its owner's local block and its own offsets, not
// from its world block.
bool InsideColliderBox(const Collider& collider, Vec2 point)
{
    if (collider.mOwner == nullptr || collider.mOwner->mTransform == nullptr)
        return false;
    const Transform& local = collider.mOwner->mTransform->mLocal;
    const float dx = point.x - (local.positionX + collider.mPositionOffset.x);
    const float dy = point.y - (local.positionY + collider.mPositionOffset.y);
    const float width = local.scaleX + collider.mScaleOffset.x;
    const float height = local.scaleY + collider.mScaleOffset.y;
    return std::fabs(dx) <= width / 2.0f && std::fabs(dy) <= height / 2.0f;
}

// --- what the arm does to what it hits ------------------------------------------
// Each ends the throw in ArmReturn; their effects come with the classes named.

// Unless the player is masked and the enemy has no helmet, a hittable enemy
// gets OnHit, and a hit on one without a helmet earns the mask.
void HitEnemy(MovementStates& player, ZGameObject& enemy)
{
    auto* behavior = dynamic_cast<EnemyBehavior*>(enemy.FindComponent("EnemyBehavior"));
    if (behavior == nullptr || !behavior->Hittable)
        return;
    if (player.MaskOn && !behavior->Helmet)
        return;
    behavior->OnHit();
    if (!behavior->Helmet)
        player.MaskEarned = true;
}

// VasijaComp: an unbroken jar is broken (Break), which marks it broken and
// takes its tags away. A "Vasija" without its VasijaComp is hit without
// effect.
void HitJar(ZGameObject& jar)
{
    auto* vasija = dynamic_cast<VasijaComp*>(jar.FindComponent("VasijaComp"));
    if (vasija != nullptr && !vasija->Broken)
        vasija->Break();
}

// LightSwitch: the switch is toggled (Toggle). A "Switch" without its
// LightSwitch is hit without effect.
void HitSwitch(ZGameObject& lightSwitch)
{
    if (auto* script = static_cast<LightSwitch*>(lightSwitch.FindComponent("LightSwitch")))
        script->Toggle();
}

// The behind test of the wall check: whether the goal lies on the side the
// player does not face. May turn the player toward the throw target.
bool GoalBehind(MovementStates& player)
{
    const float dx = std::trunc(player.ArmGoal.x - player.ArmOrigin.x);
    const float side = dx > 0.0f ? 1.0f : -1.0f;
    if (side == player.Facing)
        return false;
    if (dx != 0.0f && (std::isnan(player.AimDir.x) || player.AimDir.x == 0.0f))
    {
        player.FaceTarget();
        return true;
    }
    return player.ThrowTarget != nullptr;
}

// The wall test of one throw step: a collider on the way stops the arm where
// its tip would cross the edge the ray meets, or at once when the arm starts
// inside the collider's box.
void StopAtWall(MovementStates& player, float step)
{
    if (player.OwnerObject == nullptr)
        return;
    const Vec2 toGoal = Subtract(player.ArmGoal, player.ArmOrigin);
    RaycastHit edge;
    const Collider* wall =
        Raycast(player.ArmOrigin, toGoal, player.OwnerObject->mSpace, nullptr, &edge);
    if (wall == nullptr)
        return;

    const float next = player.AimArm(player.ArmOrigin, player.ArmGoal, player.ArmProgress + step);
    player.AimArm(player.ArmOrigin, player.ArmGoal, player.ArmProgress); // this pose stays
    player.ArmTip = Reach(player.ArmOrigin, next + kTipReach, Scale(toGoal, 1.0f / Length(toGoal)));
    const float dHand = SignedDistanceToLine(player.HandPosition, edge);
    const float dTip = SignedDistanceToLine(player.ArmTip, edge);
    const bool inside = InsideColliderBox(*wall, player.ArmOrigin);
    const bool behind = GoalBehind(player);

    if (player.ArmJustThrown && inside)
    {
        player.ThrowTarget = nullptr;
        player.ArmBlocked = true;
        player.ArmGoal = player.ArmOrigin;
    }
    else if (dTip <= 0.0f && dHand >= kHandBehindEdge && !behind)
    {
        // The tip would pass the edge from the hand's side: stop on the edge.
        player.ThrowTarget = nullptr;
        player.ArmBlocked = true;
        const float f = dHand == dTip ? 0.0f : dHand / (dHand - dTip);
        player.ArmGoal =
            Add(player.HandPosition, Scale(Subtract(player.ArmTip, player.HandPosition), f));
        player.AimArm(player.ArmOrigin, player.ArmGoal, 1.0f);
    }
}

// What the finished throw does, by the tags of what it reached, in this order.
void EndThrow(MovementStates& player)
{
    ZGameObject* target = player.ThrowTarget;
    if (target == nullptr || !target->HasTag("Target"))
        player.SetState(MoveState::ArmReturn);
    else if (target->HasTag("GAIZTO"))
    {
        HitEnemy(player, *target);
        player.SetState(MoveState::ArmReturn);
    }
    else if (target->HasTag("Vasija"))
    {
        HitJar(*target);
        player.SetState(MoveState::ArmReturn);
    }
    else if (target->HasTag("Altar"))
    {
        // The ending takes over from the next step; the table stays where it is.
        player.LevelEnding = true;
        GameManager::GetInstance()->mTextShown = false;
        player.ClearTrack(0);
        player.QueueAnimation(0, "Bsihop_Scene", false, 0.0f);
        player.ArmProgress = 0.0f;
    }
    else if (target->HasTag("Switch"))
    {
        HitSwitch(*target);
        player.SetState(MoveState::ArmReturn);
    }
    else if (Length(Subtract(player.ArmGoal, player.ArmOrigin)) > player.HookRange)
        player.SetState(MoveState::ArmReturn);
    else
        player.SetState(MoveState::Reel);
}
} // namespace

// --- AimArm ---------------------------------------------------------------------

float MovementStates::AimArm(Vec2 origin, Vec2 goal, float t)
{
    // The stretch that the throw queued on track 1 is what the arm scrubs.
    spine::TrackEntry* stretch = CurrentEntry(1);
    if (stretch == nullptr)
        return 0.0f;
    const Vec2 d = Subtract(goal, origin);
    const float length = Length(d);
    float angle = std::atan2(d.y, d.x) * kRadiansToDegrees;
    if (Facing == -1.0f)
        angle = 180.0f - angle;

    stretch->SetTimeScale(0.0f);
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const float extension = (length - kTipReach * eased) * eased;
    const float reach = extension / HookRange;
    const float stretchEnd = StretchMax / StretchScale;
    stretch->SetTrackTime(reach <= 1.0f ? reach * stretchEnd : stretchEnd);
    SetArmSetupRotation(angle + ArmSetupRotation);
    return extension;
}

// --- HookWindup ------------------------------------------------------------------

void MovementStates::HookWindupEnter()
{
    WindupTimer = 0.0f;
    // A (0, 0) direction makes the search use the aiming input of this moment.
    ThrowTarget = Aim->FindTarget(HookRange, ArmOrigin, {0.0f, 0.0f});
    AimDir = Aim->AimDirection();
    if (ThrowTarget == nullptr)
    {
        if (std::isnan(AimDir.x))
            AimDir = {Facing, 0.0f};
        ArmGoal = Reach(ArmOrigin, HookRange, AimDir);
    }
    else
    {
        ArmGoal = ::WorldPosition(*ThrowTarget);
        HighlightedTarget = ThrowTarget;
    }
    Face(static_cast<float>(HorizontalInput()));
    CurrentAnimation = FindAnimation("Hook Impulse");
}

void MovementStates::HookWindupUpdate(float /*dt*/)
{
    WindupTimer += FrameTime() * 4.0f;
    SetTimeScale(Ensure(CurrentAnimation, false), 2.0f);
    if (Grounded)
        Decelerate();
    if (ThrowTarget != nullptr)
        HighlightedTarget = ThrowTarget;
    // Without the animation the wind-up takes no time.
    const float windup = CurrentAnimation != nullptr ? CurrentAnimation->GetDuration() : 0.0f;
    if (WindupTimer > windup)
    {
        WindupTimer = 0.0f;
        SetState(MoveState::ArmThrow);
    }
}

// --- ArmThrow --------------------------------------------------------------------

void MovementStates::ArmThrowEnter()
{
    ArmProgress = 0.0f;
    ArmSetupRotation = ArmSetupRotationNow();
    CurrentAnimation = FindAnimation("Pull");
    // AimArm scrubs the first; the second keeps the track filled behind it.
    QueueAnimation(1, "Stretch", false, 0.0f);
    QueueAnimation(1, "Stretch", false, 0.0f);
    ArmJustThrown = true;

    if (ThrowTarget == nullptr)
    {
        // No aiming input at the wind-up: look again along the facing.
        const Vec2 direction = AimOrFacing(*Aim, Facing);
        ThrowTarget = Aim->FindTarget(HookRange, ArmOrigin, direction);
        if (ThrowTarget != nullptr)
        {
            FaceTarget();
            AimDir = direction;
        }
    }
    if (ThrowTarget != nullptr)
        HighlightedTarget = ThrowTarget;
    else
        ArmGoal = Reach(ArmOrigin, HookRange, AimDir);
    AimArm(ArmOrigin, ArmGoal, 0.0f);
    SpawnSound("BrazoSound.json", false);
}

void MovementStates::ArmThrowUpdate(float /*dt*/)
{
    const float step = FrameTime() * ArmSpeed;
    if (ThrowTarget != nullptr)
    {
        ArmGoal = ::WorldPosition(*ThrowTarget);
        HighlightedTarget = ThrowTarget;
    }
    else
        ArmGoal = Reach(ArmOrigin, HookRange, AimDir);
    Walk(static_cast<float>(HorizontalInput()));

    StopAtWall(*this, step);

    ArmProgress += step;
    if (!ArmBlocked)
        AimArm(ArmOrigin, ArmGoal, std::min(ThrowLimit, ArmProgress));
    ArmJustThrown = false;
    if (ArmProgress <= ThrowLimit && !ArmBlocked)
        return; // still on its way
    ArmProgress = 0.0f;
    EndThrow(*this);
}

// --- Reel ---------------------------------------------------------------------------

void MovementStates::ReelEnter()
{
    if (ThrowTarget == nullptr)
        SetState(MoveState::Idle);
}

void MovementStates::ReelUpdate(float /*dt*/)
{
    if (spine::Bone* bodyTarget = Skeleton->FindBone("Body Target"))
    {
        bodyTarget->SetX(0.0f);
        bodyTarget->SetY(0.0f);
    }
    StickX = InputManager::GetInstance()->AxisValue(0);
    const Vec2 arm = BoneWorldPosition("Arm_Cursed");
    const Vec2 target = ThrowTarget != nullptr ? ::WorldPosition(*ThrowTarget) : arm;
    const Vec2 toTarget = Subtract(target, arm);
    const bool arrived = ThrowTarget == nullptr || Length(toTarget) < kArrivalDistance;

    if (!arrived && !Launched)
    {
        Body->mVelocity = Scale(toTarget, ReelSpeed / Length(toTarget));
        AimArm(arm, target, 1.0f);
        return;
    }
    if (arrived)
    {
        if (Holding() && ThrowTarget != nullptr)
        {
            SetState(MoveState::HookHang);
            ClearTrack(1);
            SetArmSetupRotation(ArmSetupRotation);
            CurrentAnimation = FindAnimation("Hook_Static");
            PlayAnimation(CurrentAnimation, true);
        }
        else
        {
            Launched = true;
            LaunchVelocity = Body->mVelocity;
        }
        ClearTrack(1);
        SetArmSetupRotation(ArmSetupRotation);
        if (!Launched)
            return;
    }

    // The launch: the player flies on with the pull's velocity for a moment.
    LaunchTimer += FrameTime();
    Body->mVelocity = Scale(LaunchVelocity, LaunchFactor);
    if (LaunchTimer > LaunchTime)
    {
        ThrowTarget = nullptr;
        SetState(MoveState::Idle);
        LaunchTimer = 0.0f;
        Launched = false;
    }
}

// --- HookHang -----------------------------------------------------------------------

namespace
{
// Puts the player's hand on the hook point and stops the body.
void HangOnTarget(MovementStates& player)
{
    if (player.ThrowTarget == nullptr)
        return; // nothing to hang on: the next update lets go
    const Vec2 handOffset = Subtract(player.WorldPosition(), player.HandPosition);
    player.SetWorldPosition(Add(handOffset, WorldPosition(*player.ThrowTarget)));
    if (player.Body != nullptr)
        player.Body->mVelocity = {0.0f, 0.0f};
}
} // namespace

void MovementStates::HookHangEnter()
{
    CurrentAnimation = FindAnimation("Hook_Static");
    Ensure(CurrentAnimation, true);
    HangOnTarget(*this);
}

void MovementStates::HookHangUpdate(float /*dt*/)
{
    if (ThrowTarget == nullptr)
    {
        SetState(MoveState::Fall);
        return;
    }
    // Only a controller can hold: a keyboard player lets go at once.
    if (!Holding())
    {
        ThrowTarget = nullptr;
        SetState(MoveState::Fall);
        return;
    }
    if (JumpPressed())
    {
        SetState(MoveState::Fall);
        Impulse();
    }
    Ensure(CurrentAnimation, true);
    HangOnTarget(*this);
}

// --- ArmReturn ----------------------------------------------------------------------

void MovementStates::ArmReturnEnter()
{
    ArmProgress = 0.0f;
}

void MovementStates::ArmReturnUpdate(float /*dt*/)
{
    const float dt = FrameTime();
    if (ThrowTarget != nullptr)
        ArmGoal = ::WorldPosition(*ThrowTarget);
    else if (!ArmBlocked)
        ArmGoal = Reach(ArmOrigin, HookRange, AimDir);
    if (ArmBlocked)
        ArmGoal.y += dt * kBlockedDrift; // the stopped arm drifts up as it comes back
    AimArm(ArmOrigin, ArmGoal, 1.0f - ArmProgress);
    ArmProgress += dt * ArmSpeed * 0.5f; // back in twice the throw's time
    Walk(static_cast<float>(HorizontalInput()));
    if (ArmProgress <= ThrowLimit)
        return;
    ArmBlocked = false;
    ClearTrack(1);
    SetArmSetupRotation(ArmSetupRotation);
    if (MaskEarned)
    {
        MaskEarned = false;
        MaskOn = true;
    }
    ThrowTarget = nullptr;
    SetState(MoveState::Idle);
}
