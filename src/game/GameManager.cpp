#include "game/GameManager.h"

#include "core/GlobalFlags.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "game/AntiLogo.h"
#include "game/EnemyBehavior.h"
#include "game/Fad.h"
#include "game/Fader.h"
#include "game/Logo.h"
#include "game/MovementStates.h"
#include "game/Path2D.h"
#include "game/Warper.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Renderable.h"
#include "physics/RigidBody.h"

#include <optional>
#include <string>

namespace
{
constexpr const char* kFinalLevel = "finallevel.json";

// The component of exactly the type named `typeName`; the exact name means
// the exact class, so the cast holds.
template <class T> T* Exact(const ZGameObject* object, const char* typeName)
{
    return object != nullptr ? static_cast<T*>(object->FindComponent(typeName)) : nullptr;
}

MovementStates* StatesOf(const ZGameObject* player)
{
    return Exact<MovementStates>(player, "MovementStates");
}

// The level the last object with a component of that exact class names,
// when there is one.
template <class T> std::optional<std::string> LastNamedLevel(const char* typeName)
{
    const std::vector<ZGameObject*> objects = FindAllWithComponent(typeName);
    if (objects.empty())
        return std::nullopt;
    return Exact<T>(objects.back(), typeName)->mNextLevel;
}

// Puts a new level's player and the camera of its space at `point`, and
// makes it the respawn point; each step only when the one before it could.
void PlacePlayer(ZGameObject* player, Vec2 point)
{
    if (player == nullptr || player->mTransform == nullptr)
        return;
    player->mTransform->mLocal.positionX = point.x;
    player->mTransform->mLocal.positionY = point.y;
    Camera* camera = FindSpaceCamera(player);
    if (camera == nullptr || camera->mOwner == nullptr || camera->mOwner->mTransform == nullptr)
        return;
    camera->mOwner->mTransform->mLocal.positionX = point.x;
    camera->mOwner->mTransform->mLocal.positionY = point.y;
    MovementStates* states = StatesOf(player);
    if (states == nullptr)
        return;
    states->RespawnPoint = point;
    states->mActive = true;
}

// A fader made to run from the start of its fade, once per arming.
void StartFadeOnce(ZGameObject& object)
{
    if (auto* sprite = Exact<Renderable>(&object, "Renderable"))
        sprite->mAlpha = 1.0f;
    Fader* fader = Exact<Fader>(&object, "Fader");
    if (fader == nullptr || !fader->mArmed)
        return;
    fader->mRunning = true;
    fader->mArmed = false;
    fader->mTimer = fader->mFadeBegin;
}
} // namespace

bool GameManager::FindPlayer()
{
    const std::vector<ZGameObject*> players = FindAllWithComponent("MovementStates");
    mPlayer = players.empty() ? nullptr : players.front();
    return mPlayer != nullptr;
}

void GameManager::Load(const std::string& level)
{
    // The name is a copy: the load destroys whoever owned it, and the
    // player found before it.
    const std::string name = level;
    mPlayer = nullptr;
    gObjectManager.LoadLevel(name);
    mPlayer = nullptr;
}

void GameManager::Update()
{
    if (mLevelChangeRequested)
    {
        ChangeLevel();
        return;
    }
    if (!FindPlayer())
        return;
    if (mRestartRequested && mFadesArmed)
        Restart();
    if (mRespawnRequested)
        Respawn();
    if (mFadeInRunning)
    {
        for (ZGameObject* object : FindAllWithComponent("Fader"))
            StartFadeOnce(*object);
        mFadesArmed = true;
    }
    for (ZGameObject* object : FindAllWithComponent("AlphaComp"))
        if (IComp* alpha = object->FindComponent("AlphaComp"))
            alpha->Update();
}

void GameManager::ChangeLevel()
{
    gPaused = false;
    mFadesArmed = true;
    mTextShown = true;
    mLevelChangeRequested = false;
    mRestartRequested = false;
    mRespawnRequested = false;
    mFadeInRunning = false;

    std::optional<std::string> level = LastNamedLevel<Logo>("Logo");
    if (!level)
        level = LastNamedLevel<AntiLogo>("AntiLogo");
    if (!level)
        level = LastNamedLevel<Fad>("Fad");
    if (level)
    {
        Load(*level);
        return;
    }
    level = LastNamedLevel<Warper>("Warper");
    if (!level)
        return;
    if (Editor::GetInstance()->mCurrentFile == kFinalLevel && *level == kFinalLevel)
    {
        ReloadFinalLevel();
        return;
    }
    Load(*level);
}

void GameManager::ReloadFinalLevel()
{
    // Without a known player there is no respawn point to carry over: the
    // level starts as saved.
    const MovementStates* states = StatesOf(mPlayer);
    const std::optional<Vec2> point =
        states != nullptr ? std::optional<Vec2>(states->RespawnPoint) : std::nullopt;
    Load(kFinalLevel);
    if (FindPlayer() && point)
        PlacePlayer(mPlayer, *point);
}

void GameManager::Restart()
{
    for (ZGameObject* object : FindAllWithComponent("Fader"))
        Exact<Fader>(object, "Fader")->Restart();
    mRestartRequested = false;
    mRespawnRequested = false;
    mFadeInRunning = false;
    mFadesArmed = false;
    mTextShown = false;

    if (MovementStates* states = StatesOf(mPlayer))
    {
        states->mActive = false;
        states->SetMaskSkin(0);
    }
    if (auto* body = Exact<RigidBody>(mPlayer, "RigidBody"))
        body->mVelocity = {0.0f, 0.0f};

    for (ZGameObject* object : FindAllWithComponent("EnemyBehavior"))
    {
        auto* enemy = Exact<EnemyBehavior>(object, "EnemyBehavior");
        enemy->Machine.ChangeState(&enemy->StayAlert);
        enemy->mActive = false;
        if (auto* path = Exact<Path2D>(object, "Path2D"))
            path->mActive = false;
    }
}

void GameManager::Respawn()
{
    const MovementStates* states = StatesOf(mPlayer);
    const Vec2 point = states != nullptr ? states->RespawnPoint : Vec2{0.0f, 0.0f};
    const std::vector<ZGameObject*> faders = FindAllWithComponent("Fader");
    // Without a fader there is no level name to reload: the request is dropped.
    if (faders.empty())
    {
        mRespawnRequested = false;
        return;
    }
    for (ZGameObject* object : faders)
        StartFadeOnce(*object);
    gPaused = true;
    const std::string level = Exact<Fader>(faders.back(), "Fader")->mLevel;
    Load(level);
    mRespawnRequested = false;
    if (FindPlayer())
        PlacePlayer(mPlayer, point);
    mTextShown = true;
}
