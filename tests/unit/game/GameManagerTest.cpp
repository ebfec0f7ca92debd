/*
 * Drives GameManager::Update with its request flags set by hand and checks which level gets
 * loaded, which flags survive and where player and camera end up. Tests build a small scene in the
 * space "Main", set flags on the singleton, call Update and read the world back. Levels are JSON
 * files in a scratch directory, chosen by the name a transition or fader holds. The manager,
 * gPaused and the editor's current file name outlive a test, so the fixture clears them. A load
 * frees the old player and transitions, which is why objects are looked up again by name after it.
 */
#include "game/GameManager.h"

#include "core/GlobalFlags.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "game/AntiLogo.h"
#include "game/EnemyBehavior.h"
#include "game/Fad.h"
#include "game/Fader.h"
#include "game/Logo.h"
#include "game/MovementStates.h"
#include "game/Path2D.h"
#include "game/Warper.h"
#include "graphics/Camera.h"
#include "graphics/Renderable.h"
#include "physics/RigidBody.h"
#include "support/GameManagerReset.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Builds the JSON of one saved object. The position is written twice, in the TransformComp and
// under "Position", from the same x and y so that the two agree.
json Object(const std::string& name, json comps, float x = 0.0f, float y = 0.0f)
{
    // json::array is spelled out because a brace list whose entries are all pairs led by a string
    // would become a JSON object instead of a list.
    json all = json::array({{{".type", "TransformComp"},
                             {"position", {{"x", x}, {"y", y}}},
                             {"rotation", 0},
                             {"scale", {{"x", 1}, {"y", 1}}}}});
    // comps is this function's own copy, so its elements can be moved out without touching the
    // caller's.
    for (json& comp : comps)
        all.push_back(std::move(comp));
    return {{".Obj:", nullptr},
            {".name", name},
            {"Position", {{"x", x}, {"y", y}}},
            {"Scale", {{"x", 1}, {"y", 1}}},
            {"Orientation", 0},
            {"Z-Order", 0},
            {"comps", std::move(all)},
            {"children", nullptr}};
}

// A level of one space "Main": a camera at (0, 0) and a player at (-5, 1).
json PlayerLevel()
{
    // The camera is saved at (0, 0), so finding it at a checkpoint after a load shows that it was
    // moved there.
    json camera = Object("Cam", json::array({json::parse(R"({".type": "Camera", "mFar": 1000.0,
        "mHasMask": false, "mHasTargetTexture": false, "mNear": 1.0, "mRenderOrder": 0,
        "mTargetTexture": null, "mTargeting": false, "mViewRect": {"x": 32.0, "y": 18.0},
        "mViewportDimension": {"x": 1280.0, "y": 720.0},
        "mViewportPosition": {"x": 0.0, "y": 0.0}})")}));
    // The saved place (-5, 1) differs from every checkpoint used below, which tells a player moved
    // to its checkpoint from one left as saved.
    json player = Object("Hero", json::array({{{".type", "MovementStates"}}}), -5.0f, 1.0f);
    json space = {{".name", "Main"},
                  {"Position", {{"x", 0}, {"y", 0}}},
                  {"Scale", {{"x", 1}, {"y", 1}}},
                  {"Orientation", 0},
                  {"Z-Order", 0},
                  {"comps", json::array()},
                  {"children", json::array({camera, player})}};
    return {{"..Spaces", json::array({space})}};
}

// Resets what the manager and the loop share.
void ResetFlow()
{
    ResetGameManager();
    gPaused = false;
}

// Gives each test an empty space "Main", a level Room.json on disk and a manager with no requests
// left over from the test before.
class GameManagerTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: the scratch directory and the space helper used below come from it.
        WorldFixture::SetUp();
        Factory& factory = *Factory::GetInstance();
        // Components in a level file are named by their ".type", so a type like the level's Camera
        // needs its creator before the file is read.
        RegisterCreator<Camera>(factory);
        RegisterCreator<Renderable>(factory);
        RegisterCreator<RigidBody>(factory);
        AnimatorMGR::GetInstance()->Initialize();
        ResetFlow();
        // Must be on disk before Update runs, because a respawn loads its level by file name.
        mScratch.Write("Data/Levels/Room.json", PlayerLevel().dump());
        mSpace = NewSpace("Main");
    }
    void TearDown() override
    {
        // The world goes first and the shared flags after it, so whatever the dying objects change
        // in them is wiped too.
        WorldFixture::TearDown();
        ResetFlow();
        // A Fader records this name when it is made, so a leftover would reach the next test's
        // faders.
        Editor::GetInstance()->mCurrentFile.clear();
    }

    // Attaches the given component, or a default one when given null. The object takes ownership;
    // the returned pointer is good only as long as the object keeps the component, so not beyond a
    // load that frees it.
    template <class T> T* Add(ZGameObject* object, std::unique_ptr<T> component = nullptr)
    {
        if (component == nullptr)
            component = std::make_unique<T>();
        return static_cast<T*>(object->AddComponent(std::move(component)));
    }

    // An object with a sprite and a transition of class T to `level`.
    template <class T> T* Transition(const std::string& name, const std::string& level)
    {
        ZGameObject* object = ChildOf(mSpace, name);
        Add<Renderable>(object);
        T* fade = Add<T>(object);
        fade->mNextLevel = level;
        return fade;
    }

    // A plain Fader with its sprite. It records the editor's current file as it is made, so a test
    // that cares about the level must set mCurrentFile before this call.
    Fader* RestartFader(const std::string& name)
    {
        ZGameObject* object = ChildOf(mSpace, name);
        Add<Renderable>(object);
        return Add<Fader>(object);
    }

    // A player with a non-zero velocity, so that a freeze can be seen. The checkpoint is written
    // after the component is attached, so that nothing done on attaching can replace it.
    ZGameObject* Player(Vec2 respawn)
    {
        ZGameObject* player = ChildOf(mSpace, "Player");
        auto* body = Add<RigidBody>(player);
        body->mDynamic = true;
        body->mVelocity = {3.0f, -2.0f};
        auto* states = Add<MovementStates>(player);
        states->RespawnPoint = respawn;
        return player;
    }

    // Finds the first direct child of a top-level object whose name starts with the prefix: "Hero"
    // also matches "Hero_1". Deeper objects are not searched, and the result is null when there is
    // no match.
    static ZGameObject* Named(const std::string& prefix)
    {
        for (ZGameObject* top : gObjectManager.mObjects)
            for (ZGameObject* child : top->mChildren)
                if (child->mName.rfind(prefix, 0) == 0)
                    return child;
        return nullptr;
    }

    static Vec2 LocalOf(const ZGameObject* object)
    {
        return {object->mTransform->mLocal.positionX, object->mTransform->mLocal.positionY};
    }

    ZGameObject* mSpace = nullptr;
};
} // namespace

// Covers two rules. Among transitions of one class the last one made wins: two Logos give B.
// Between classes the kind decides, not the order made: Logo beats Fad and Warper, AntiLogo beats
// Fad and Warper, and Fad beats Warper. For Fad, Logo, Warper the levels are A, B, C, and the
// Logo's B is loaded.
TEST_F(GameManagerTest, ALevelChangeLoadsTheLastTransitionOfTheFirstClassPresent)
{
    // Every letter has a loadable file, so a wrong pick shows up as a wrong name and not as a
    // failed load.
    for (const char* level : {"A.json", "B.json", "C.json", "D.json", "E.json"})
        mScratch.Write(std::string("Data/Levels/") + level, PlayerLevel().dump());
    struct Case
    {
        std::vector<std::string> classes; // in the order made, each naming its own level
        std::string expected;
    };
    // Each object names the level of its place in the list: A, B, C, ...
    const Case cases[] = {
        {{"Logo", "Logo"}, "B.json"},          {{"Warper", "Fad", "AntiLogo"}, "C.json"},
        {{"Warper", "Fad"}, "B.json"},         {{"Warper"}, "A.json"},
        {{"Fad", "Logo", "Warper"}, "B.json"},
    };
    for (const Case& c : cases)
    {
        // Reset empties the world between cases, so mSpace needs a new space before anything is
        // added to it.
        WorldFixture::Reset();
        mSpace = NewSpace("Main");
        // No case expects this name, so the check below cannot pass unless a load changed it.
        Editor::GetInstance()->mCurrentFile = "Start.json";
        char letter = 'A';
        for (const std::string& type : c.classes)
        {
            const std::string level = std::string(1, letter++) + ".json";
            if (type == "Logo")
                Transition<Logo>("L", level);
            else if (type == "AntiLogo")
                Transition<AntiLogo>("AL", level);
            else if (type == "Fad")
                Transition<Fad>("F", level);
            else
                Transition<Warper>("W", level);
        }
        GameManager& game = *GameManager::GetInstance();
        // Each flag starts at the opposite of what is expected afterwards. The restart and respawn
        // asked for at the same time are dropped with the old level, not carried out on the new
        // one.
        game.mLevelChangeRequested = true;
        game.mRestartRequested = true;
        game.mRespawnRequested = true;
        game.mFadeInRunning = true;
        game.mFadesArmed = false;
        game.mTextShown = false;
        gPaused = true;
        game.Update();
        EXPECT_EQ(Editor::GetInstance()->mCurrentFile, c.expected) << c.classes.front();
        EXPECT_FALSE(game.mLevelChangeRequested);
        EXPECT_FALSE(game.mRestartRequested);
        EXPECT_FALSE(game.mRespawnRequested);
        EXPECT_FALSE(game.mFadeInRunning);
        EXPECT_TRUE(game.mFadesArmed);
        EXPECT_TRUE(game.mTextShown);
        EXPECT_FALSE(gPaused);
        // The loaded level does hold a player, yet the pass that loaded it ends with none known. A
        // respawn differs: it ends with mPlayer set to the new one.
        EXPECT_EQ(game.mPlayer, nullptr) << "the old player is gone with its level";
    }
}

// The request is used up even though there was no level name to act on, so it cannot fire later
// when a transition appears.
TEST_F(GameManagerTest, ALevelChangeWithNoTransitionLoadsNothing)
{
    ZGameObject* keep = ChildOf(mSpace, "Keep");
    GameManager::GetInstance()->mLevelChangeRequested = true;
    GameManager::GetInstance()->Update();
    // The same pointer, not just the same name, shows that the space was not rebuilt.
    EXPECT_EQ(Named("Keep"), keep);
    EXPECT_FALSE(GameManager::GetInstance()->mLevelChangeRequested);
}

TEST_F(GameManagerTest, TheNameOfTheLevelOutlivesTheTransitionThatHeldIt)
{
    // Longer than any in-place string: freed with its Logo by the load.
    const std::string level = "AVeryLongLevelNameThatLivesOnTheHeap.json";
    mScratch.Write("Data/Levels/" + level, PlayerLevel().dump());
    Transition<Logo>("L", level);
    GameManager::GetInstance()->mLevelChangeRequested = true;
    GameManager::GetInstance()->Update();
    // Compared with the test's own string, since the Logo's copy went with the Logo.
    EXPECT_EQ(Editor::GetInstance()->mCurrentFile, level);
    EXPECT_NE(Named("Hero"), nullptr);
}

// Reloading finallevel.json keeps the checkpoint: the hero, saved at (-5, 1), must stand at (12,
// 3), and the camera's x must go from 0 to 12.
TEST_F(GameManagerTest, TheFinalLevelReloadsWithThePlayerAtItsCheckpoint)
{
    mScratch.Write("Data/Levels/finallevel.json", PlayerLevel().dump());
    Editor::GetInstance()->mCurrentFile = "finallevel.json";
    Player({12.0f, 3.0f});
    Transition<Warper>("W", "finallevel.json");
    GameManager& game = *GameManager::GetInstance();
    // Called by hand because a level change does not look for the player itself. Without it
    // mPlayer would be null and the hero would start as saved, as the second half shows.
    ASSERT_TRUE(game.FindPlayer());
    game.mLevelChangeRequested = true;
    game.Update();

    ZGameObject* hero = Named("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(LocalOf(hero).x, 12.0f);
    EXPECT_FLOAT_EQ(LocalOf(hero).y, 3.0f);
    EXPECT_FLOAT_EQ(LocalOf(Named("Cam")).x, 12.0f);
    const auto* states = hero->GetExactComponent<MovementStates>();
    // The checkpoint is handed on to the new player as well, so a further reload can start from
    // the same place.
    EXPECT_FLOAT_EQ(states->RespawnPoint.x, 12.0f);
    EXPECT_TRUE(states->mActive);

    // With no player known (a paused pass forgot it) the level starts as saved.
    Transition<Warper>("W", "finallevel.json");
    game.mPlayer = nullptr;
    game.mLevelChangeRequested = true;
    game.Update();
    EXPECT_FLOAT_EQ(LocalOf(Named("Hero")).x, -5.0f);
}

// One restart request must reach three parties in a single Update: faders start from zero, the
// player loses control and speed, and enemies are sent to their alert state with their scripts
// switched off.
TEST_F(GameManagerTest, ARestartStartsTheFadersFreezesThePlayerAndAlertsTheEnemies)
{
    ZGameObject* player = Player({1.0f, 1.0f});
    Fader* fader = RestartFader("Black");
    // Set away from zero so that the rewind shows.
    fader->mTimer = 2.0f;
    Transition<Logo>("Logo", "X.json"); // not a plain Fader: not restarted
    ZGameObject* enemy = ChildOf(mSpace, "Enemy");
    auto* path = Add<Path2D>(enemy);
    auto* behaviour = Add<EnemyBehavior>(enemy);

    GameManager& game = *GameManager::GetInstance();
    game.mRestartRequested = true;
    game.Update();
    EXPECT_TRUE(fader->mRunning);
    EXPECT_FLOAT_EQ(fader->mTimer, 0.0f);
    EXPECT_FALSE(game.mRestartRequested);
    // Disarming is what holds back a second request, as the end of this test checks.
    EXPECT_FALSE(game.mFadesArmed);
    EXPECT_FALSE(game.mTextShown);
    EXPECT_FALSE(player->GetExactComponent<MovementStates>()->mActive);
    EXPECT_FLOAT_EQ(player->GetExactComponent<RigidBody>()->mVelocity.x, 0.0f);
    EXPECT_FLOAT_EQ(player->GetExactComponent<RigidBody>()->mVelocity.y, 0.0f);
    // The alert state is queued as the machine's next one, and it is the enemy's own state object,
    // hence the comparison of addresses.
    EXPECT_EQ(behaviour->Machine.mNext, &behaviour->StayAlert);
    EXPECT_FALSE(behaviour->mActive);
    EXPECT_FALSE(path->mActive);

    // Asked again while the fades are disarmed: kept until they are armed.
    fader->mRunning = false;
    game.mRestartRequested = true;
    game.Update();
    EXPECT_TRUE(game.mRestartRequested);
    EXPECT_FALSE(fader->mRunning);
}

// mPlayer is not set here: Update finds the player before it handles the respawn and takes the
// checkpoint (7, 2) from it.
TEST_F(GameManagerTest, ARespawnReloadsTheFadersLevelWithPlayerAndCameraAtTheCheckpoint)
{
    Editor::GetInstance()->mCurrentFile = "Room.json";
    Player({7.0f, 2.0f});
    RestartFader("Black"); // records "Room.json"
    // Now differs from the name the fader recorded, so ending on Room.json shows that the fader's
    // name was used.
    Editor::GetInstance()->mCurrentFile = "Elsewhere.json";

    GameManager& game = *GameManager::GetInstance();
    game.mRespawnRequested = true;
    game.mTextShown = false;
    game.Update();
    EXPECT_EQ(Editor::GetInstance()->mCurrentFile, "Room.json");
    // A respawn leaves the game paused, whereas a level change clears gPaused.
    EXPECT_TRUE(gPaused);
    EXPECT_FALSE(game.mRespawnRequested);
    EXPECT_TRUE(game.mTextShown);
    ZGameObject* hero = Named("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(game.mPlayer, hero);
    EXPECT_FLOAT_EQ(LocalOf(hero).x, 7.0f);
    EXPECT_FLOAT_EQ(LocalOf(hero).y, 2.0f);
    EXPECT_FLOAT_EQ(LocalOf(Named("Cam")).x, 7.0f);
    EXPECT_FLOAT_EQ(hero->GetExactComponent<MovementStates>()->RespawnPoint.y, 2.0f);
}

// Room.json exists and is the current file, so a reload that fell back on the editor's name would
// succeed and replace the player. The unchanged pointer shows that it did not.
TEST_F(GameManagerTest, ARespawnWithoutAFaderIsDropped)
{
    Editor::GetInstance()->mCurrentFile = "Room.json";
    ZGameObject* player = Player({7.0f, 2.0f});
    GameManager& game = *GameManager::GetInstance();
    game.mRespawnRequested = true;
    game.Update();
    EXPECT_FALSE(game.mRespawnRequested);
    EXPECT_EQ(Named("Player"), player);
    EXPECT_FALSE(gPaused);
}

// mFadeInRunning stays set over many passes, so the fader's own mArmed is what keeps each pass
// from starting it again. Starting clears mArmed, sets the timer to mFadeBegin and makes the
// sprite opaque: 0.2 becomes 1.
TEST_F(GameManagerTest, TheFadeInStartsEachArmedFaderOnceAndRearms)
{
    Player({0.0f, 0.0f});
    Fader* fader = RestartFader("Black");
    fader->mRenderable->mAlpha = 0.2f;
    GameManager& game = *GameManager::GetInstance();
    game.mFadeInRunning = true;
    game.mFadesArmed = false;
    game.Update();
    EXPECT_TRUE(fader->mRunning);
    EXPECT_FALSE(fader->mArmed);
    EXPECT_FLOAT_EQ(fader->mTimer, fader->mFadeBegin);
    EXPECT_FLOAT_EQ(fader->mRenderable->mAlpha, 1.0f);
    EXPECT_TRUE(game.mFadesArmed);
    EXPECT_TRUE(game.mFadeInRunning) << "a fader ends the fade-in, not the manager";

    // A second start would put the timer back to mFadeBegin.
    fader->mTimer = 1.7f;
    game.Update();
    EXPECT_FLOAT_EQ(fader->mTimer, 1.7f) << "started once per arming";
}

// With no player the restart request is kept for a later pass, unlike a respawn without a fader,
// which is dropped.
TEST_F(GameManagerTest, WithoutAPlayerNothingButLevelChangesHappens)
{
    Fader* fader = RestartFader("Black");
    GameManager& game = *GameManager::GetInstance();
    game.mRestartRequested = true;
    game.mFadeInRunning = true;
    game.Update();
    EXPECT_TRUE(game.mRestartRequested);
    EXPECT_FALSE(fader->mRunning);
    EXPECT_EQ(game.mPlayer, nullptr);
}
