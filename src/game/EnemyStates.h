#pragma once
// The thirteen states of an enemy's machine (EnemyBehavior embeds one of each
// and runs them in its Machine): patrol, the turn to a noise and the walk to
// it, the wait there, the knock-out, the stun, the scare with the hand light,
// and the passage through doors. Each state reaches its enemy through its
// machine's mObject, and the enemy's EnemyBehavior, Path2D and
// SpineSkeletonComp from there; without a path or a skeleton the steps that
// need them are left out.
//
// "Go to S" below is a change request: it takes effect at the machine's next
// update, so the rest of the requesting update still runs and of two requests
// the last wins. Timers advance by the measured frame time; mTime of the
// base by its fixed step.
#include "game/State.h"

#include "basictypes/Vec2.h"

#include <cstdint>

class SpineSkeletonComp;

// Patrols the path, and carries any walk along it (to a noise, home). Facing
// follows the path's way; H and K are the play-test keys for a noise and a
// hit; doors and the patrol's restoration at the post are found here.
class WalkPath : public State
{
public:
    void Enter() override;
    void Update() override;

    std::int32_t PathDirection = 0; // the path's Direction at the last look
};

// Turns toward a noise for about half of Duration, then sets off to it.
class Flip : public State
{
public:
    void Enter() override;
    // Adds the frame time to mTime itself, besides the base's fixed step.
    void Update() override;
    void Exit() override;

    std::int32_t SavedFacing = 0; // facing before the turn, given back at its end
    float Duration = 0.0f;        // seconds of mTime; the animation state's time scale + 1
};

// Never entered: nothing changes to it.
class GoToLight : public State
{
};

// Never added to the machine.
class SwitchLightOn : public State
{
};

// Knocked out, for good: the light cone goes out, the figure plays its fall
// and is then drawn far out of view.
class Dead : public State
{
public:
    void Enter() override;
    void Update() override;

    SpineSkeletonComp* EnemySkeleton = nullptr; // the enemy's "SpineSkeletonComp"
};

// Lays a horizontal path to the noise and hands over to WalkPath at once.
class GoToSound : public State
{
public:
    void Enter() override;
    void Update() override;

    Vec2 Offset{0.0f, 0.0f}; // the noise from the enemy, world units
    float Timer = 0.0f;      // seconds
};

// Waits at the noise for 4 s, then walks home; also what a restart asks for.
class StayAlert : public State
{
public:
    void Enter() override;
    // Counts only while the enemy's script is active.
    void Update() override;
    void Exit() override;

    float Timer = 0.0f; // seconds
};

// A helmeted enemy stunned by the arm; turns toward the player at the end.
class TochoEnemy : public State
{
public:
    void Enter() override;
    void Update() override;
    void Exit() override;

    float Timer = 0.0f;    // seconds
    float Duration = 1.5f; // seconds
};

// On alert after the stun, then back to the patrol with the old facing.
class TochoAlert : public State
{
public:
    void Enter() override;
    void Update() override;
    void Exit() override;

    float Timer = 0.0f;    // seconds
    float Duration = 3.5f; // seconds
};

// Looks around with the hand light for 2 s, then goes back to where the
// scare began (the patrol when nothing was recorded).
class Observe : public State
{
public:
    void Enter() override;
    void Update() override;
    // Puts the hand light out and makes the enemy hittable again.
    void Exit() override;

    float Timer = 0.0f; // seconds
};

// A helmeted enemy that saw the player in the dark: takes the hand light out
// at 1 s and lights it at 2 s.
class Scared : public State
{
public:
    void Enter() override;
    void Update() override;
    void Exit() override;

    float Timer = 0.0f;       // seconds
    bool StepOneArmed = true; // "Taking_Out_Handlight" still to play
    bool StepTwoArmed = true; // "Handlight_ON" still to queue
};

// Stops at a door for Duration.
class EnterDoor : public State
{
public:
    void Enter() override;
    void Update() override;
    void Exit() override;

    float Timer = 0.0f;    // seconds
    float Duration = 3.5f; // seconds
};

// Stops again when coming out of the door; afterwards doors are ignored until
// the path turns.
class ExitDoor : public State
{
public:
    void Enter() override;
    void Update() override;
    void Exit() override;

    float Timer = 0.0f;    // seconds
    float Duration = 3.5f; // seconds
};
