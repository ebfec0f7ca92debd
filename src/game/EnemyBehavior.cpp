#include "game/EnemyBehavior.h"

#include "core/JsonValues.h"
#include "core/Random.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "game/GameManager.h"
#include "game/MovementStates.h"
#include "game/ScriptPanel.h"
#include "graphics/SpineSkeletonComp.h"
#include "spine/AnimationState.h"
#include "spine/Skeleton.h"
#include "spine/TrackEntry.h"

#include <cmath>
#include <imgui.h>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace
{
// Half the vision cone's opening: 15 degrees in radians.
constexpr float kHalfCone = 0.2617995f;
// A ConeRange below this is unset and becomes kDefaultConeRange.
constexpr float kSmallestConeRange = 0.1f;
constexpr float kDefaultConeRange = 10.0f;
// The eye above the enemy's position, and the middle and the head of a
// figure above its feet.
constexpr float kEyeHeight = 0.5f;
constexpr float kMiddleHeight = 0.5f;
constexpr float kHeadHeight = 2.5f;
// The light cone's archetype is a unit sprite: its height from its length,
// and its centre above the enemy.
constexpr float kConeAspect = 2.52f;
constexpr float kConeLift = 0.57f;
constexpr float kHelmetScale = 1.1f;
constexpr float kSkeletonOffsetY = -2.0f; // the figure is drawn below its object
constexpr int kSkinCount = 5;             // "Enemy_1" to "Enemy_5"
constexpr float kCaughtTimeScale = 0.6f;

void AddTagOnce(ZGameObject& object, const char* tag)
{
    if (!object.HasTag(tag))
        object.mTags.push_back(tag);
}

Vec2 WorldPosition(const ZGameObject& object)
{
    if (object.mTransform == nullptr)
        return {0.0f, 0.0f};
    const Transform& world = object.mTransform->mWorld;
    return {world.positionX, world.positionY};
}

// Whether x lies on the inner side of the edge from a to b (or on it): the
// vector from the edge's midpoint to x against the edge's normal (dy, -dx).
bool InsideOfEdge(Vec2 a, Vec2 b, Vec2 x)
{
    const Vec2 d = Subtract(b, a);
    const float length = std::hypot(d.x, d.y);
    const Vec2 normal{d.y / length, -d.x / length};
    const Vec2 middle{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    return Dot(Subtract(x, middle), normal) >= 0.0f;
}

// The cone's corners run clockwise, so every edge's normal points inward.
bool InTriangle(Vec2 eye, Vec2 p1, Vec2 p2, Vec2 x)
{
    return InsideOfEdge(eye, p1, x) && InsideOfEdge(p1, p2, x) && InsideOfEdge(p2, eye, x);
}

// Sets the animation on track 0, not looping; the new entry, or null.
spine::TrackEntry* PlayOnce(SpineSkeletonComp& skeleton, const char* animation)
{
    if (skeleton.mAnimationState == nullptr)
        return nullptr;
    return skeleton.mAnimationState->SetAnimation(0, animation, false);
}
} // namespace

// --- component ------------------------------------------------------------------

void EnemyBehavior::Initialize()
{
    RegisterSelf();
    HeardNoise = false;

    Machine.Clear();
    Machine.mObject = mOwner;
    // SwitchLightOn is never added: nothing asks for it.
    for (State* state : std::initializer_list<State*>{&Flip, &WalkPath, &GoToLight, &GoToSound,
                                                      &StayAlert, &Dead, &TochoEnemy, &TochoAlert})
        Machine.AddState(state);
    Machine.mInitial = &WalkPath;
    for (State* state : std::initializer_list<State*>{&Observe, &Scared, &EnterDoor, &ExitDoor})
        Machine.AddState(state);

    ReturnState = nullptr;
    HandLight = nullptr;
    LightCone = nullptr;
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    AddTagOnce(*mOwner, "GAIZTO");
    AddTagOnce(*mOwner, "Target");
    HomePosition = WorldPosition(*mOwner);

    Path = mOwner->GetExactComponent<Path2D>();
    Skeleton = mOwner->GetExactComponent<SpineSkeletonComp>();
    if (Path != nullptr)
        PatrolPoints = Path->Points;

    if (Helmet)
    {
        // Both blocks: the world update recomputes the world block from the
        // local one before the first draw could carry it over.
        for (Transform* block : {&mOwner->mTransform->mWorld, &mOwner->mTransform->mLocal})
        {
            block->scaleX = kHelmetScale;
            block->scaleY = kHelmetScale;
        }
    }
    if (Skeleton != nullptr)
        Skeleton->mOffsetY = kSkeletonOffsetY;

    // Drawn for every enemy, so the sequence does not depend on helmets.
    const int skin = Rand() % kSkinCount;
    if (!Helmet && Skeleton != nullptr && Skeleton->mSkeleton != nullptr)
    {
        Skeleton->mSkeleton->SetSkin("Enemy_" + std::to_string(skin + 1));
        Skeleton->mSkeleton->SetSlotsToSetupPose();
    }
}

void EnemyBehavior::Update()
{
    if (!mActive || mOwner == nullptr || mOwner->mTransform == nullptr)
        return;
    if (Path == nullptr)
        Path = mOwner->GetExactComponent<Path2D>();
    if (Skeleton == nullptr)
        Skeleton = mOwner->GetExactComponent<SpineSkeletonComp>();

    UpdateLightCone();
    if (HandLight != nullptr && HandLight->mTransform != nullptr)
    {
        const Transform& enemy = mOwner->mTransform->mLocal;
        HandLight->mTransform->mLocal.positionX = enemy.positionX;
        HandLight->mTransform->mLocal.positionY = enemy.positionY;
    }
    if (Player == nullptr)
        FindPlayer();

    Machine.Update();
    Look();
}

void EnemyBehavior::ToJson(nlohmann::json& out) const
{
    out["Helmet"] = Helmet;
    out["ConeRange"] = ConeRange;
}

void EnemyBehavior::FromJson(const nlohmann::json& in)
{
    // get<bool> accepts only a boolean ("type must be boolean, but is ...").
    Helmet = in.at("Helmet").get<bool>();
    ConeRange = ReadNumber(in.at("ConeRange"));
}

void EnemyBehavior::Inspect()
{
    if (ImGui::TreeNode("EnemyBehavior"))
    {
        ImGui::TextUnformatted("EnemyBehavior");
        if (ImGui::Button("Remove EnemyBehavior"))
        {
            ImGui::TreePop();
            RemoveUnrecorded();
            return;
        }
        ImGui::Checkbox("Helmet", &Helmet);
        FiniteDragFloat("Cone Range", ConeRange, 0.5f, 0.0f, 0.0f, "%.3f");
        ImGui::TreePop();
    }
    CanSee();
}

// --- the per-step parts -------------------------------------------------------------

void EnemyBehavior::UpdateLightCone()
{
    const Transform& enemy = mOwner->mTransform->mLocal;
    if (LightCone == nullptr)
    {
        // A data set without the archetype is asked again at the next update.
        LightCone = gObjectManager.LoadArchetype("lightcone.json", mOwner->mSpace);
        if (LightCone == nullptr || LightCone->mTransform == nullptr)
        {
            LightCone = nullptr;
            return;
        }
        Transform& cone = LightCone->mTransform->mLocal;
        cone.scaleY = cone.scaleX / kConeAspect;
        cone.positionY = enemy.positionY + kConeLift;
    }
    // The cone starts at the enemy and reaches ConeRange plus its height
    // ahead, mirrored when the enemy faces left.
    Transform& cone = LightCone->mTransform->mLocal;
    cone.positionX = cone.scaleX * 0.5f + enemy.positionX;
    float length = ConeHeight + ConeRange;
    if (Skeleton != nullptr && Skeleton->mFlip == -1)
        length = -length;
    cone.scaleX = length;
}

void EnemyBehavior::FindPlayer()
{
    if (mOwner->mSpace == nullptr)
        return;
    const std::vector<ZGameObject*> players = mOwner->mSpace->CollectWithTag("Player");
    if (!players.empty())
        Player = players.front();
}

void EnemyBehavior::Look()
{
    const State* current = Machine.mCurrent;
    if (current == &Dead || current == &EnterDoor || current == &ExitDoor)
        return;
    if (Player == nullptr || !CanSee(WorldPosition(*Player)))
        return;
    // A player without its controller or its skeleton takes no part in
    // vision: there is nothing to ask whether it is lit or masked, and no
    // figure to play the catch on.
    auto* states = Player->GetExactComponent<MovementStates>();
    auto* playerSkeleton = Player->GetExactComponent<SpineSkeletonComp>();
    if (states == nullptr || playerSkeleton == nullptr || states->MaskOn)
        return;

    if (states->IsInLight())
    {
        // Repeats at every update while it holds; the GameManager's next
        // step switches the enemy off.
        GameManager::GetInstance()->mRestartRequested = true;
        if (Skeleton != nullptr)
            PlayOnce(*Skeleton, "Alert");
        if (spine::TrackEntry* caught = PlayOnce(*playerSkeleton, "Caught"))
            caught->SetTimeScale(kCaughtTimeScale);
        return;
    }
    if (NoticedInDark)
        return;
    NoticedInDark = true;
    if (!Helmet)
        return;
    if (ReturnState == nullptr)
    {
        // A turn or a stun is not gone back to: the walk it interrupted is.
        State* now = Machine.mCurrent;
        if (now == &TochoEnemy || now == &Flip)
            now = HeardNoise ? static_cast<State*>(&GoToSound) : static_cast<State*>(&WalkPath);
        ReturnState = now;
    }
    Machine.ChangeState(&Scared);
}

// --- vision and hits ------------------------------------------------------------------

bool EnemyBehavior::CanSee(Vec2 point)
{
    if (ConeRange < kSmallestConeRange)
        ConeRange = kDefaultConeRange;
    if (mOwner == nullptr || mOwner->mTransform == nullptr)
        return false;
    const auto* skeleton =
        dynamic_cast<SpineSkeletonComp*>(mOwner->FindComponent("SpineSkeletonComp"));
    if (skeleton == nullptr || Path == nullptr)
        return false;

    const Transform& world = mOwner->mTransform->mWorld;
    const Vec2 eye{world.positionX, world.positionY + kEyeHeight};
    const float a = world.rotation;
    const auto s = static_cast<float>(skeleton->mFlip);
    const float reach = s * ConeRange;
    const Vec2 p1 = Add(eye, {std::cos(a + kHalfCone) * reach, std::sin(a + kHalfCone) * reach});
    const Vec2 p2 = Add(eye, {std::cos(a - kHalfCone) * reach, std::sin(a - kHalfCone) * reach});
    ConeHeight = std::fabs(p1.y - p2.y);

    return InTriangle(eye, p1, p2, {point.x, point.y + kMiddleHeight}) ||
           InTriangle(eye, p1, p2, {point.x, point.y + kHeadHeight});
}

bool EnemyBehavior::CanSee()
{
    // The default range applies even to an enemy that cannot look.
    if (mOwner == nullptr)
        return CanSee(Vec2{});
    return CanSee(MouseInSpace(*mOwner));
}

void EnemyBehavior::OnHit()
{
    if (!Helmet)
        Machine.ChangeState(&Dead);
    else if (!WalkingToNoise)
        Machine.ChangeState(&TochoEnemy);
}
