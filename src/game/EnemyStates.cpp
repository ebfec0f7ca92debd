#include "game/EnemyStates.h"

#include "core/FrameRateController.h"
#include "core/InputCodes.h"
#include "core/InputManager.h"
#include "core/ObjectPlacement.h"
#include "core/Random.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "game/EnemyBehavior.h"
#include "game/Path2D.h"
#include "game/StateMachine.h"
#include "graphics/Lighting.h"
#include "graphics/Renderable.h"
#include "graphics/SpineSkeletonComp.h"
#include "spine/AnimationState.h"
#include "spine/TrackEntry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Within this in x the enemy is at a noise, at its post or at a door.
constexpr float kNear = 0.1f;
// A path whose second point lies at least this far in x moves the enemy.
constexpr float kMovingPath = 0.1f;
// How far ahead on the path the facing is read, seconds.
constexpr float kLookAhead = 0.1f;
constexpr float kSameX = 0.00001f;
// A rebuilt path carries the enemy to its goal in this many seconds.
constexpr float kWalkThere = 3.0f;
constexpr float kUnhelmetedScale = 1.5f;
constexpr float kSkeletonOffsetY = -2.0f;
constexpr float kOutOfView = 2000000.0f; // mOffsetY that draws a knocked-out figure away
constexpr float kFlipTimeScale = 0.8f;
constexpr float kAlertWait = 4.0f;       // StayAlert, seconds
constexpr float kHandLightOut = 1.0f;    // Scared: the light is taken out, seconds
constexpr float kHandLightOn = 2.0f;     // Scared: the light goes on, seconds
constexpr float kObserveTime = 2.0f;     // Observe, seconds
constexpr float kHandLightReach = 10.0f; // hand light radius beyond ConeRange
constexpr float kHandLightSize = 20.0f;  // hand light scale beyond ConeRange

// What a state acts on: its machine's object and that object's parts.
struct Enemy
{
    ZGameObject* object = nullptr;
    EnemyBehavior* behavior = nullptr;
    Path2D* path = nullptr;
    SpineSkeletonComp* skeleton = nullptr;
};

Enemy EnemyOf(const State& state)
{
    Enemy enemy;
    if (state.mMachine == nullptr || state.mMachine->mObject == nullptr)
        return enemy;
    enemy.object = state.mMachine->mObject;
    enemy.behavior = enemy.object->GetExactComponent<EnemyBehavior>();
    enemy.path = enemy.object->GetExactComponent<Path2D>();
    enemy.skeleton = enemy.object->GetExactComponent<SpineSkeletonComp>();
    if (enemy.object->mTransform == nullptr)
        enemy.behavior = nullptr; // an object being deleted: nothing to act on
    return enemy;
}

float FrameTime()
{
    return static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
}

void GoTo(const State& from, State* to)
{
    if (from.mMachine != nullptr)
        from.mMachine->ChangeState(to);
}

// --- the skeleton ---------------------------------------------------------------

spine::AnimationState* AnimationStateOf(const SpineSkeletonComp* skeleton)
{
    return skeleton != nullptr ? skeleton->mAnimationState.get() : nullptr;
}

// Makes the animation current on track 0; the new entry, or null.
spine::TrackEntry* SetAnimation(const SpineSkeletonComp* skeleton, const char* name, bool loop)
{
    spine::AnimationState* state = AnimationStateOf(skeleton);
    return state != nullptr ? state->SetAnimation(0, name, loop) : nullptr;
}

// The animation state's own time scale; the usual 1 without a skeleton.
float StateTimeScale(const SpineSkeletonComp* skeleton)
{
    const spine::AnimationState* state = AnimationStateOf(skeleton);
    return state != nullptr ? state->GetTimeScale() : 1.0f;
}

// +1 right, -1 left.
std::int32_t FacingOf(const SpineSkeletonComp* skeleton)
{
    return skeleton != nullptr ? skeleton->mFlip : 1;
}

void Face(SpineSkeletonComp* skeleton, std::int32_t facing)
{
    if (skeleton != nullptr)
        skeleton->mFlip = facing;
}

// --- the path -------------------------------------------------------------------

void SetMoving(Path2D* path, bool moving)
{
    if (path != nullptr)
        path->Moving = moving;
}

// The path then carries the enemy from where it stands by `by` in kWalkThere
// seconds.
void RebuildPath(Path2D* path, Vec2 from, Vec2 by)
{
    if (path == nullptr)
        return;
    path->Points.clear();
    path->Offset = from;
    path->Time = 0.0f;
    path->AddPoint(0.0f, {0.0f, 0.0f});
    path->AddPoint(kWalkThere, by);
}

// Walk on a path that moves; otherwise one of two idles, always the breathing
// one with a helmet. A path of one point does not move.
void ShowPatrolAnimation(const Enemy& enemy)
{
    const std::vector<PathPoint>& points = enemy.path->Points;
    if (points.size() >= 2 && std::fabs(points[1].position.x) >= kMovingPath)
    {
        SetAnimation(enemy.skeleton, "Walk", true);
        return;
    }
    const bool even = Rand() % 2 == 0;
    SetAnimation(enemy.skeleton, even ? "Idle_Dancing" : "Idle_Breathe", true);
    if (enemy.behavior->Helmet)
        SetAnimation(enemy.skeleton, "Idle_Breathe", true);
}

// Back at the post: the patrol path, its animation and the old facing.
void RestorePatrol(const Enemy& enemy)
{
    EnemyBehavior& behavior = *enemy.behavior;
    enemy.path->Points = behavior.PatrolPoints;
    enemy.path->Offset = behavior.HomePosition;
    enemy.path->Time = 0.0f;
    behavior.ReturningHome = false;
    ShowPatrolAnimation(enemy);
    Face(enemy.skeleton, behavior.SavedFacing);
}

// --- the hand light ---------------------------------------------------------------

// "lights.json" under the enemy's space, put at the enemy at once: the
// archetype's own place is the level's origin, and a light left there until
// the enemy's next update would light (and so catch) a player standing near
// it.
ZGameObject* SpawnHandLight(const ZGameObject& enemy)
{
    ZGameObject* light = gObjectManager.LoadArchetype("lights.json", enemy.mSpace);
    if (light == nullptr || light->mTransform == nullptr)
        return light;
    for (auto [from, to] : {std::pair{&enemy.mTransform->mLocal, &light->mTransform->mLocal},
                            std::pair{&enemy.mTransform->mWorld, &light->mTransform->mWorld}})
    {
        to->positionX = from->positionX;
        to->positionY = from->positionY;
    }
    return light;
}

// Switches the hand light's object and its light in the mask on or off.
void SwitchHandLight(ZGameObject& light, bool on)
{
    light.SetActive(on);
    if (auto* lighting = light.GetExactComponent<Lighting>())
        if (lighting->mLightRenderable != nullptr) // none without a mask space
            lighting->mLightRenderable->mVisible = on;
}
} // namespace

// --- WalkPath -----------------------------------------------------------------------

void WalkPath::Enter()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    if (!enemy.behavior->Helmet)
    {
        // The skeleton's drawing carries the world block into the local one.
        Transform& world = enemy.object->mTransform->mWorld;
        world.scaleX = kUnhelmetedScale;
        world.scaleY = kUnhelmetedScale;
    }
    if (enemy.path == nullptr)
        return;
    ShowPatrolAnimation(enemy);
    if (enemy.skeleton != nullptr)
        enemy.skeleton->mOffsetY = kSkeletonOffsetY;
    PathDirection = enemy.path->Direction;
}

void WalkPath::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr || enemy.path == nullptr)
        return;
    EnemyBehavior& behavior = *enemy.behavior;
    Path2D& path = *enemy.path;
    // A turn of the path opens the doors again.
    if (path.Direction != PathDirection)
        behavior.ReturnState = this;
    PathDirection = path.Direction;
    if (enemy.skeleton == nullptr)
        return;

    const Vec2 ahead = path.Evaluate(path.Time + static_cast<float>(path.Direction) * kLookAhead);
    const Vec2 here = path.Evaluate(path.Time);
    if (std::fabs(ahead.x - here.x) >= kSameX)
        Face(enemy.skeleton, ahead.x < here.x ? -1 : 1);
    path.Moving = true;

    // The play-test keys: a noise at the feet (H), a hit of the arm (K).
    const InputManager& input = *InputManager::GetInstance();
    if (input.KeyDown(kScancodeH))
        behavior.HeardNoise = true;
    if (input.KeyDown(kScancodeK))
        behavior.OnHit();
    if (behavior.HeardNoise)
        GoTo(*this, &behavior.Flip);

    const Vec2 at = WorldPosition(*enemy.object);
    if (behavior.WalkingToNoise && std::fabs(at.x - behavior.NoisePosition.x) < kNear)
        GoTo(*this, &behavior.StayAlert);
    if (behavior.ReturningHome &&
        std::fabs(enemy.object->mTransform->mLocal.positionX - behavior.HomePosition.x) < kNear)
        RestorePatrol(enemy);

    for (const ZGameObject* door : FindAllWithComponent("Door"))
    {
        if (behavior.ReturnState == &behavior.ExitDoor || door->mTransform == nullptr)
            continue;
        const Transform& doorWorld = door->mTransform->mWorld;
        if (std::fabs(doorWorld.positionX - at.x) < kNear &&
            std::fabs(doorWorld.positionY - at.y) < doorWorld.scaleX / 2.0f)
        {
            GoTo(*this, behavior.ReturnState == &behavior.EnterDoor
                            ? static_cast<State*>(&behavior.ExitDoor)
                            : static_cast<State*>(&behavior.EnterDoor));
            behavior.ReturnState = this;
        }
    }
}

// --- Flip -------------------------------------------------------------------------------

void Flip::Enter()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    if (spine::TrackEntry* alert = SetAnimation(enemy.skeleton, "Alert", true))
        alert->SetTimeScale(kFlipTimeScale);
    Duration = StateTimeScale(enemy.skeleton) + 1.0f;
    SavedFacing = FacingOf(enemy.skeleton);
    Face(enemy.skeleton, WorldPosition(*enemy.object).x < enemy.behavior->NoisePosition.x ? 1 : -1);
}

void Flip::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    mTime += FrameTime();
    if (mTime > Duration)
    {
        SetAnimation(enemy.skeleton, "Walk", true);
        Face(enemy.skeleton, SavedFacing);
        if (enemy.behavior->HeardNoise)
            GoTo(*this, &enemy.behavior->GoToSound);
    }
    SetMoving(enemy.path, false);
}

void Flip::Exit()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    enemy.behavior->HeardNoise = false;
    SetMoving(enemy.path, true);
}

// --- Dead ---------------------------------------------------------------------------------

void Dead::Enter()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    EnemySkeleton =
        dynamic_cast<SpineSkeletonComp*>(enemy.object->FindComponent("SpineSkeletonComp"));
    if (ZGameObject* cone = enemy.behavior->LightCone)
        if (auto* sprite = cone->GetExactComponent<Renderable>())
            sprite->mVisible = false;
    if (enemy.behavior->Helmet)
        return;
    // The arm no longer aims at it.
    std::vector<std::string>& tags = enemy.object->mTags;
    const auto target = std::find(tags.begin(), tags.end(), "Target");
    if (target != tags.end())
        tags.erase(target);
    SetAnimation(enemy.skeleton, "Muerte", false);
}

void Dead::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    SetMoving(dynamic_cast<Path2D*>(enemy.object->FindComponent("Path2D")), false);
    const spine::AnimationState* state = AnimationStateOf(EnemySkeleton);
    // An empty track has nothing to wait for.
    const spine::TrackEntry* fall = state != nullptr ? state->GetCurrent(0) : nullptr;
    if (fall != nullptr &&
        fall->GetTrackTime() >= fall->GetAnimationEnd() - fall->GetAnimationStart())
        EnemySkeleton->mOffsetY = kOutOfView;
}

// --- GoToSound -----------------------------------------------------------------------------

void GoToSound::Enter()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    const Vec2 at = WorldPosition(*enemy.object);
    Offset = Subtract(enemy.behavior->NoisePosition, at);
    enemy.behavior->SavedFacing = FacingOf(enemy.skeleton);
    RebuildPath(enemy.path, at, {Offset.x, 0.0f}); // horizontal only
    SetMoving(enemy.path, false);
}

void GoToSound::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    Timer += FrameTime();
    enemy.behavior->WalkingToNoise = true;
    Offset = Subtract(enemy.behavior->NoisePosition, WorldPosition(*enemy.object));
    // At once with the usual time scale of 1.
    if (Timer >= StateTimeScale(enemy.skeleton) - 2.0f)
    {
        GoTo(*this, &enemy.behavior->WalkPath);
        SetMoving(enemy.path, true);
        Timer = 0.0f;
    }
}

// --- StayAlert -------------------------------------------------------------------------------

void StayAlert::Enter()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    SetMoving(enemy.path, false);
    SetAnimation(enemy.skeleton, "Idle_Breathe", true);
    const Vec2 at = WorldPosition(*enemy.object);
    RebuildPath(enemy.path, at, Subtract(enemy.behavior->HomePosition, at));
    enemy.behavior->ReturningHome = true;
}

void StayAlert::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr || !enemy.behavior->mActive)
        return;
    Timer += FrameTime();
    if (Timer >= kAlertWait)
    {
        SetMoving(enemy.path, true);
        Timer = 0.0f;
        GoTo(*this, &enemy.behavior->WalkPath);
    }
}

void StayAlert::Exit()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior != nullptr)
        enemy.behavior->WalkingToNoise = false;
}

// --- TochoEnemy ----------------------------------------------------------------------------------

void TochoEnemy::Enter()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    enemy.behavior->SavedFacing = FacingOf(enemy.skeleton);
    if (enemy.skeleton != nullptr && enemy.skeleton->FindAnimation("Klonk") != nullptr)
        SetAnimation(enemy.skeleton, "Klonk", false);
    SetMoving(enemy.path, false);
}

void TochoEnemy::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    Timer += FrameTime();
    if (Timer < Duration)
        return;
    // Turns toward the player when it faces away.
    const ZGameObject* player = enemy.behavior->Player;
    if (player != nullptr && player->mTransform != nullptr)
    {
        const float playerX = player->mTransform->mWorld.positionX;
        const float enemyX = WorldPosition(*enemy.object).x;
        const std::int32_t facing = FacingOf(enemy.skeleton);
        if ((facing == 1 && playerX <= enemyX) || (facing == -1 && playerX > enemyX))
            Face(enemy.skeleton, -facing);
    }
    GoTo(*this, &enemy.behavior->TochoAlert);
}

void TochoEnemy::Exit()
{
    Timer = 0.0f;
}

// --- TochoAlert
// ------------------------------------------------------------------------------------

void TochoAlert::Enter()
{
    SetAnimation(EnemyOf(*this).skeleton, "Alert", false);
}

void TochoAlert::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    Timer += FrameTime();
    if (Timer >= Duration)
    {
        SetMoving(enemy.path, true);
        GoTo(*this, &enemy.behavior->WalkPath);
        Face(enemy.skeleton, enemy.behavior->SavedFacing);
    }
}

void TochoAlert::Exit()
{
    Timer = 0.0f;
}

// --- Scared
// -------------------------------------------------------------------------------------------

void Scared::Enter()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    enemy.behavior->Hittable = false;
    if (enemy.behavior->Helmet)
        SetAnimation(enemy.skeleton, "Alert", false);
    SetMoving(enemy.path, false);
}

void Scared::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    EnemyBehavior& behavior = *enemy.behavior;
    if (!behavior.Helmet)
        GoTo(*this, behavior.ReturnState);
    Timer += FrameTime();
    if (Timer >= kHandLightOut && StepOneArmed)
    {
        SetAnimation(enemy.skeleton, "Taking_Out_Handlight", false);
        StepOneArmed = false;
    }
    if (Timer < kHandLightOn)
        return;
    if (StepTwoArmed)
    {
        if (spine::AnimationState* state = AnimationStateOf(enemy.skeleton))
            state->AddAnimation(1, "Handlight_ON", true, 0.0f);
        StepTwoArmed = false;
    }
    // Without the archetype the scare goes on without a light.
    if (behavior.HandLight == nullptr)
        behavior.HandLight = SpawnHandLight(*enemy.object);
    if (ZGameObject* light = behavior.HandLight)
    {
        SwitchHandLight(*light, true);
        if (auto* lighting = light->GetExactComponent<Lighting>())
        {
            lighting->mRadius = behavior.ConeRange + kHandLightReach;
            if (light->mTransform != nullptr)
            {
                light->mTransform->mLocal.scaleX = behavior.ConeRange + kHandLightSize;
                light->mTransform->mLocal.scaleY = behavior.ConeRange + kHandLightSize;
            }
        }
    }
    GoTo(*this, &behavior.Observe);
}

void Scared::Exit()
{
    Timer = 0.0f;
    StepOneArmed = true;
    StepTwoArmed = true;
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    SetMoving(enemy.path, true);
    enemy.behavior->NoticedInDark = false;
}

// --- Observe
// ----------------------------------------------------------------------------------------

void Observe::Enter()
{
    const Enemy enemy = EnemyOf(*this);
    SetMoving(enemy.path, false);
    SetAnimation(enemy.skeleton, "Idle_Breathe", true);
}

void Observe::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    Timer += FrameTime();
    if (Timer >= kObserveTime)
    {
        // A scare begun here had nothing to record: back to the patrol.
        State* back = enemy.behavior->ReturnState;
        GoTo(*this, back != nullptr ? back : &enemy.behavior->WalkPath);
    }
}

void Observe::Exit()
{
    Timer = 0.0f;
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    if (spine::AnimationState* state = AnimationStateOf(enemy.skeleton))
        state->ClearTrack(1); // the hand light's animation
    SetMoving(enemy.path, true);
    enemy.behavior->ReturnState = nullptr;
    if (enemy.behavior->HandLight != nullptr)
        SwitchHandLight(*enemy.behavior->HandLight, false);
    enemy.behavior->Hittable = true;
}

// --- EnterDoor
// ----------------------------------------------------------------------------------------

void EnterDoor::Enter()
{
    const Enemy enemy = EnemyOf(*this);
    SetAnimation(enemy.skeleton, "Alert", false);
    SetMoving(enemy.path, false);
}

void EnterDoor::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    Timer += FrameTime();
    if (Timer >= Duration)
    {
        enemy.behavior->ReturnState = this;
        GoTo(*this, &enemy.behavior->WalkPath);
    }
}

void EnterDoor::Exit()
{
    SetMoving(EnemyOf(*this).path, true);
    Timer = 0.0f;
}

// --- ExitDoor
// -----------------------------------------------------------------------------------------

void ExitDoor::Enter()
{
    Timer = 0.0f;
    SetAnimation(EnemyOf(*this).skeleton, "Idle_Breathe", false);
}

void ExitDoor::Update()
{
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    SetMoving(enemy.path, false);
    Timer += FrameTime();
    if (Timer >= Duration)
    {
        enemy.behavior->ReturnState = this;
        GoTo(*this, &enemy.behavior->WalkPath);
    }
}

void ExitDoor::Exit()
{
    Timer = 0.0f;
    const Enemy enemy = EnemyOf(*this);
    if (enemy.behavior == nullptr)
        return;
    SetMoving(enemy.path, true);
    enemy.behavior->ReturnState = this;
}
