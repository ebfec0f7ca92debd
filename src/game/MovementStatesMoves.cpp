// The player's four movement states: Idle, Walk, Jump and Fall.
#include "game/MovementStates.h"

#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/ZGameObject.h"
#include "graphics/SpineSkeletonComp.h"
#include "physics/RigidBody.h"
#include "spine/Animation.h"
#include "spine/TrackEntry.h"

namespace
{
bool IsNamed(const spine::Animation* animation, const char* name)
{
    return animation != nullptr && animation->GetName() == name;
}

const spine::Animation* AnimationOf(const spine::TrackEntry* entry)
{
    return entry != nullptr ? entry->GetAnimation() : nullptr;
}

// The throw key at the take-off: Left Shift held (whenever it was pressed) or
// the pad's X down now or at the last poll. Neither asks for a new press.
bool ThrowHeld()
{
    InputManager& input = *InputManager::GetInstance();
    const bool shift = input.mKeyHeld[kScancodeLeftShift] || input.KeyTriggered(kScancodeLeftShift);
    const bool padX = input.mController != nullptr &&
                      (input.mButtons[kPadButtonX] || input.mPrevButtons[kPadButtonX]);
    return shift || padX;
}
} // namespace

// --- Idle ---------------------------------------------------------------------

void MovementStates::IdleEnter()
{
    if (Landing)
    {
        // The landing first, then "Idle" queued behind it: queued the other
        // way round, setting the landing would drop the queued idle.
        CurrentAnimation = FindAnimation("Jump_Landing");
        Landing = false;
        if (CurrentAnimation != nullptr && AnimationOf(CurrentEntry(0)) != CurrentAnimation)
            PlayAnimation(CurrentAnimation, false);
        if (CurrentAnimation != nullptr)
            QueueAnimation(0, "Idle", true, AnimationLength("Jump_Landing"));
        return;
    }
    CurrentAnimation = FindAnimation("Idle");
    PlayAnimation(CurrentAnimation, true);
}

void MovementStates::IdleUpdate(float /*dt*/)
{
    if (HookPressed())
    {
        SetState(JumpPressed() ? MoveState::Jump : MoveState::HookWindup);
        return;
    }
    if (HorizontalInput() != 0 && !Holding())
    {
        SetState(MoveState::Walk);
        return;
    }
    if (JumpPressed())
    {
        SetState(MoveState::Jump);
        return;
    }
    if (!Grounded)
    {
        SetState(MoveState::Fall);
        return;
    }

    // Once the queued idle has taken over from the landing, it is what this
    // state plays: setting the landing again would replay it for ever.
    if (IsNamed(CurrentAnimation, "Jump_Landing") && IsNamed(AnimationOf(CurrentEntry(0)), "Idle"))
        CurrentAnimation = FindAnimation("Idle");
    PlayAnimation(CurrentAnimation, IsNamed(CurrentAnimation, "Idle"));
    if (const int x = HorizontalInput(); x != 0)
        Face(static_cast<float>(x));

    if (Holding())
        Body->mVelocity.x = 0.0f;
    else
        Decelerate();
}

// --- Walk ----------------------------------------------------------------------

void MovementStates::WalkEnter()
{
    CurrentAnimation = FindAnimation("Walk");
}

void MovementStates::WalkUpdate(float /*dt*/)
{
    const int x = HorizontalInput();
    // Asked first, so a press in the air is used up here.
    if (JumpPressed() && Grounded)
    {
        SetState(MoveState::Jump);
        return;
    }
    if (HookPressed())
    {
        SetState(MoveState::HookWindup);
        return;
    }
    if (!Grounded)
    {
        SetState(MoveState::Fall);
        return;
    }
    if (x != 0 && !Holding())
    {
        SetTimeScale(PlayAnimation(CurrentAnimation, true), 2.0f);
        Walk(static_cast<float>(x));
        Face(static_cast<float>(x));
        return;
    }
    SetState(MoveState::Idle);
}

// --- Jump ----------------------------------------------------------------------

void MovementStates::JumpEnter()
{
    CurrentAnimation = FindAnimation("Jump_Full_Animation");
    SetTimeScale(Ensure(CurrentAnimation, false), 0.6f);
    SpawnSound("JumpSound.json", true);
}

void MovementStates::JumpUpdate(float /*dt*/)
{
    Ensure(CurrentAnimation, false);
    Walk(static_cast<float>(HorizontalInput()));
    if (const int x = HorizontalInput(); x != 0)
        Face(static_cast<float>(x));
    // Winding up until the animation says the feet leave the ground.
    if (!JumpEventSeen)
        return;
    Impulse();
    JumpEventSeen = false;
    SetState(ThrowHeld() ? MoveState::HookWindup : MoveState::Fall);
}

// --- Fall ------------------------------------------------------------------------

void MovementStates::FallEnter()
{
    const bool falling = Body != nullptr && Body->mVelocity.y < 0.0f;
    CurrentAnimation = FindAnimation(falling ? "Jump_Fall_Loop" : "Jump_Take_Off_Loop");
    spine::TrackEntry* current = CurrentEntry(0);
    if (CurrentAnimation != nullptr && AnimationOf(current) != CurrentAnimation)
        current = PlayAnimation(CurrentAnimation, true);
    SetTimeScale(current, 1.0f);
}

void MovementStates::FallUpdate(float /*dt*/)
{
    const int x = HorizontalInput();
    if (Grounded)
    {
        SpawnSound("StepSound.json", true);
        if (HorizontalInput() == 0)
            Landing = true;
        if (auto* body = OwnerObject != nullptr ? OwnerObject->GetComponent<RigidBody>() : nullptr)
        {
            body->mVelocity.y = 0.0f;
            body->mAcceleration.y = 0.0f;
        }
        SetState(MoveState::Idle);
        return;
    }

    if (HookPressed())
        SetState(MoveState::HookWindup);
    else if (Body->mVelocity.y <= 0.0f && PreviousVelocityY >= 0.0f &&
             (gAnimationPhase == 4 || gAnimationPhase == 5))
    {
        // The top of the jump. The fall loop is queued only when the mid-air
        // turn was just set: a body resting on an untagged collider meets
        // this test at every step.
        CurrentAnimation = FindAnimation("Jump_Mid_Air");
        const bool alreadyPlaying = AnimationOf(CurrentEntry(0)) == CurrentAnimation;
        PlayAnimation(CurrentAnimation, false);
        if (CurrentAnimation != nullptr && !alreadyPlaying)
            QueueAnimation(0, "Jump_Fall_Loop", true, AnimationLength("Jump_Mid_Air"));
    }
    if (x != 0)
    {
        Walk(static_cast<float>(x));
        Face(static_cast<float>(x));
    }
    PreviousVelocityY = Body->mVelocity.y;
}
