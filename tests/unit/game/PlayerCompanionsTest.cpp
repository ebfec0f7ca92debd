// The small scripts around the player: Movement, MaskScript, the light and
// mask overlays, and the tagging scripts FloorComp and TargetComp.
#include "core/FrameRateController.h"
#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "game/Aiming.h"
#include "game/AnimatorMGR.h"
#include "game/FloorComp.h"
#include "game/LightFeedback.h"
#include "game/MaskFeedback.h"
#include "game/MaskScript.h"
#include "game/Movement.h"
#include "game/MovementStates.h"
#include "game/TargetComp.h"
#include "graphics/Camera.h"
#include "graphics/Renderable.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "support/AttachUninitialised.h"
#include "support/WorldFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// An object tree as level files hold it, at `position`, with `comps`.
json Tree(const std::string& name, json comps, Vec2 position = {0.0f, 0.0f})
{
    // The result has every key that an object in a level file carries here. The scale is 1, the
    // rotation and Z-order are 0 and children is null, so a test varies just the name, the
    // components and the position.
    return {{".name", name},
            {"Position", {{"x", position.x}, {"y", position.y}}},
            {"Scale", {{"x", 1}, {"y", 1}}},
            {"Orientation", 0},
            {"Z-Order", 0},
            {"comps", std::move(comps)},
            {"children", nullptr}};
}

// Suited to scripts whose reader needs no key of its own, such as Aiming and Movement. A component
// with saved values goes through Saved instead.
json Entry(const std::string& type)
{
    return {{".type", type}};
}

// A component entry as a level saves it: the type and the keys of a fresh
// component of that class.
template <class T> json Saved()
{
    // A default-constructed component writes its own keys, so the entry follows the class when its
    // saved format changes. The type name is put in first because ToJson adds to the entry it is
    // given.
    T component;
    json entry = {{".type", GetTypeRecord<T>()->name}};
    component.ToJson(entry);
    return entry;
}

// A body as a level saves it, falling with (3, `gravityY`).
json BodyEntry(float gravityY)
{
    // Gravity replaces the value the fresh body saved. Its x is 3, not 0, so a test can tell
    // whether a script resets both components or just the vertical one.
    json entry = Saved<RigidBody>();
    entry["Gravity"] = {{"x", 3}, {"y", gravityY}};
    return entry;
}

// Counting, where HasTag would only say yes or no, is what shows a tag that was added twice.
long CountTag(const ZGameObject* object, const std::string& tag)
{
    return std::count(object->mTags.begin(), object->mTags.end(), tag);
}

// Looks the script up by pointer in the manager's ticked list. It does not run the script, so it
// can be asked before the first update without changing anything.
bool Ticked(const Animator* script)
{
    const std::list<Animator*>& ticked = AnimatorMGR::GetInstance()->mTickedList;
    return std::find(ticked.begin(), ticked.end(), script) != ticked.end();
}

// Writing the local transform alone would leave the world position stale, so the tree is updated
// straight after. The position is relative to the parent: (1, 2) under a holder at (4, 4) ends at
// world (5, 6).
void Place(ZGameObject* object, Vec2 position)
{
    Transform& local = object->mTransform->mLocal;
    local.positionX = position.x;
    local.positionY = position.y;
    object->UpdateTransformTree();
}

// A world with a space, the script creators and a frame time of 1/60 s.
class CompanionsTest : public WorldFixture
{
protected:
    // The creators must be known before a test loads a tree or calls CreateComponent. Initialize
    // registers the scripts, and the three calls after it add the plain components that the
    // scripts look for on their object.
    void SetUp() override
    {
        WorldFixture::SetUp();
        Factory& factory = *Factory::GetInstance();
        AnimatorMGR::GetInstance()->Initialize();
        RegisterCreator<RigidBody>(factory);
        RegisterCreator<Collider>(factory);
        RegisterCreator<Renderable>(factory);
        // The frame rate controller is a singleton that outlives the test, so its frame time is
        // kept here for TearDown to put back.
        mSavedDeltaTime = FrameRateController::GetInstance()->mDeltaTime;
        // A fixed step makes update counts stand for time: 60 updates are one second and 12 are a
        // fifth of a second.
        FrameRateController::GetInstance()->mDeltaTime = 1.0 / 60.0;
        mSpace = NewSpace("Main");
    }

    // Puts back the shared singletons after the world is gone. Without this, a button or axis set
    // by one test, or its frame time, would still be there in the next.
    void TearDown() override
    {
        WorldFixture::TearDown();
        FrameRateController::GetInstance()->mDeltaTime = mSavedDeltaTime;
        InputManager* input = InputManager::GetInstance();
        input->mButtons.fill(false);
        input->mPrevButtons.fill(false);
        input->mAxes.fill(0);
        input->mPrevAxes.fill(0);
        input->mController = nullptr;
        // Each Movement opened the controller subsystem once more.
        for (int i = 0; i < mMovements; ++i)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Reads `tree` into a new child of the space, as a level load does.
    ZGameObject* Load(const json& tree)
    {
        // Movement entries are counted from the tree, since each one loaded calls for one
        // SDL_QuitSubSystem in TearDown. SDL counts the openings of a subsystem and closes it only
        // when the quits match them.
        for (const json& entry : tree.at("comps"))
            if (entry.at(".type") == "Movement")
                ++mMovements;
        ZGameObject* object = ChildOf(mSpace, "Loading");
        object->FromJson(tree);
        return object;
    }

    // Updates this one script directly, without going through the manager, so the other scripts in
    // the world do not run in between.
    static void Steps(Animator* script, int count)
    {
        for (int i = 0; i < count; ++i)
            script->Update();
    }

    ZGameObject* mSpace = nullptr;
    double mSavedDeltaTime = 0.0;
    // Grows with each Load during a test. The last test here loads a lone Movement for both
    // overlays, so it ends at 2 and TearDown quits twice.
    int mMovements = 0;
};
} // namespace

// --- tagging scripts --------------------------------------------------------------

TEST_F(CompanionsTest, FloorAndTargetComponentsTagTheirObjectOnceAndNeverTick)
{
    // Pairs a component type with the tag it should leave on its object.
    struct Case
    {
        const char* type;
        const char* tag;
    };
    const Case cases[] = {{"FloorComp", "Floor"}, {"TargetComp", "Target"}};
    for (const Case& c : cases)
    {
        // Each type runs on an untagged object and on one that already has the tag. The expected
        // list is the same both times.
        for (const bool taggedBefore : {false, true})
        {
            SCOPED_TRACE(std::string(c.type) + (taggedBefore ? ", tagged before" : ""));
            ZGameObject* object = ChildOf(mSpace, "Object");
            if (taggedBefore)
                object->mTags.push_back(c.tag);
            IComp* script = object->AddComponent(Factory::GetInstance()->CreateComponent(c.type));
            ASSERT_NE(script, nullptr);
            // Comparing the whole list catches a missing tag, a doubled one and a stray one alike.
            EXPECT_EQ(object->mTags, std::vector<std::string>{c.tag});
            // The cast is needed because AddComponent hands back the base type, while the ticked
            // list holds Animator pointers.
            EXPECT_FALSE(Ticked(static_cast<Animator*>(script)));
        }
    }
}

// --- MaskScript -------------------------------------------------------------------

TEST_F(CompanionsTest, AMaskSavedNotGrabableReadsFalseAndIsGrabableAfterTheFirstStep)
{
    // The saved flag is false on purpose: the test then sees the loaded value first and the value
    // the script sets for itself afterwards.
    ZGameObject* mask =
        Load(Tree("Mask", {Saved<Renderable>(), {{".type", "MaskScript"}, {"grabable", false}}}));
    auto* script = mask->GetExactComponent<MaskScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_FALSE(script->Grabable);
    EXPECT_EQ(script->Sprite, mask->GetExactComponent<Renderable>());
    EXPECT_EQ(mask->mTags, (std::vector<std::string>{"Target", "Mask"}));
    EXPECT_TRUE(Ticked(script));

    // Going through the manager also proves that being in the ticked list is enough for the script
    // to run. That single update turns the flag to true.
    AnimatorMGR::GetInstance()->Update();
    EXPECT_TRUE(script->Grabable);
    json saved;
    script->ToJson(saved);
    // ToJson writes the flag and nothing else. The type name is not part of it, which is why Saved
    // adds that key itself.
    EXPECT_EQ(saved, json({{"grabable", true}}));
}

TEST_F(CompanionsTest, AMaskKeepsItsTagsOnceAndHasNoSpriteWithoutARenderable)
{
    ZGameObject* mask = ChildOf(mSpace, "Mask");
    // The tags are in the opposite order to the one the script gives an untagged object. An
    // unchanged list therefore shows that they were neither added again nor rearranged.
    mask->mTags = {"Mask", "Target"};
    auto* script = static_cast<MaskScript*>(mask->AddComponent(std::make_unique<MaskScript>()));
    EXPECT_EQ(mask->mTags, (std::vector<std::string>{"Mask", "Target"}));
    EXPECT_EQ(script->Sprite, nullptr);
}

TEST_F(CompanionsTest, GrabableMustBeABoolean)
{
    // The message is the part after the library's error prefix, which the check puts in front.
    struct Case
    {
        json value;
        const char* message;
    };
    // The integer 1 and the float 0.0 are both reported as a number, as the library uses one name
    // for the two. Neither is converted to a flag, and the text "false" is not either.
    const Case cases[] = {
        {1, "type must be boolean, but is number"},
        {0.0, "type must be boolean, but is number"},
        {"false", "type must be boolean, but is string"},
        {nullptr, "type must be boolean, but is null"},
        {json::array(), "type must be boolean, but is array"},
        {json::object(), "type must be boolean, but is object"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value.dump());
        MaskScript script;
        try
        {
            // Reading must throw. If it returns, the next line records the failure, and an
            // exception of another type would pass the handler and fail the test as well.
            script.FromJson({{"grabable", c.value}});
            ADD_FAILURE() << "no error";
        }
        catch (const json::type_error& error)
        {
            EXPECT_EQ(std::string(error.what()),
                      std::string("[json.exception.type_error.302] ") + c.message);
        }
    }
    // The counterpart to the failing cases: a real boolean is accepted and stored.
    MaskScript script;
    script.FromJson({{"grabable", true}});
    EXPECT_TRUE(script.Grabable);
}

// --- Movement ---------------------------------------------------------------------

TEST_F(CompanionsTest, MovementGivesThePlayersGravityWhateverTheFileSays)
{
    // Button 0 and axis 0 are given values before the load, so the zeroes checked at the end can
    // only come from the load itself.
    InputManager* input = InputManager::GetInstance();
    input->mButtons[0] = true;
    input->mAxes[0] = 9000;
    // Movement stands last, after the body, sprite, aim and collider whose pointers it is expected
    // to hold.
    ZGameObject* player =
        Load(Tree("Player", {BodyEntry(-10.0f), Saved<Renderable>(), Entry("Aiming"),
                             Saved<Collider>(), Entry("Movement")}));
    auto* movement = player->GetExactComponent<Movement>();
    ASSERT_NE(movement, nullptr);
    auto* body = player->GetExactComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    // The file said (3, -10) and the body ends at (0, -80), so both components are overwritten.
    EXPECT_FLOAT_EQ(body->mGravity.x, 0.0f);
    EXPECT_FLOAT_EQ(body->mGravity.y, -80.0f);

    EXPECT_EQ(movement->OwnerObject, player);
    EXPECT_EQ(movement->Body, body);
    EXPECT_EQ(movement->Sprite, player->GetExactComponent<Renderable>());
    EXPECT_EQ(movement->Aim, player->GetExactComponent<Aiming>());
    EXPECT_EQ(movement->BodyCollider, player->GetExactComponent<Collider>());
    EXPECT_FLOAT_EQ(movement->ReturnPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(movement->ReturnPosition.y, 0.0f);
    EXPECT_EQ(player->mTags, std::vector<std::string>{"Player"});
    EXPECT_TRUE(Ticked(movement));
    // The controller was opened again, which forgets the pad's last state.
    EXPECT_FALSE(input->mButtons[0]);
    EXPECT_EQ(input->mAxes[0], 0);
}

TEST_F(CompanionsTest, MovementAloneCachesNothingAndStillMakesAPlayer)
{
    // The same load with nothing beside the script: its four component pointers stay null, yet the
    // object still gets its tag.
    ZGameObject* player = Load(Tree("Player", {Entry("Movement")}));
    auto* movement = player->GetExactComponent<Movement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->Body, nullptr);
    EXPECT_EQ(movement->Sprite, nullptr);
    EXPECT_EQ(movement->Aim, nullptr);
    EXPECT_EQ(movement->BodyCollider, nullptr);
    EXPECT_TRUE(player->HasTag("Player"));
    // There is no check after this update. The point is that the script runs through with all four
    // pointers null.
    AnimatorMGR::GetInstance()->Update();
}

TEST_F(CompanionsTest, MovementBesideMovementStatesTagsThePlayerOnce)
{
    // Both scripts want the Player tag on their object, so each order is tried to show that
    // whichever comes second does not add it again.
    for (const bool movementFirst : {true, false})
    {
        SCOPED_TRACE(movementFirst ? "Movement first" : "MovementStates first");
        // The list holds objects, not name and value pairs, so the library builds an array from it
        // and push_back can append the two scripts.
        json comps = {BodyEntry(-10.0f), Saved<Collider>(), Entry("Aiming")};
        comps.push_back(Entry(movementFirst ? "Movement" : "MovementStates"));
        comps.push_back(Entry(movementFirst ? "MovementStates" : "Movement"));
        ZGameObject* player = Load(Tree("Player", comps));
        ASSERT_NE(player->GetExactComponent<Movement>(), nullptr);
        ASSERT_NE(player->GetExactComponent<MovementStates>(), nullptr);
        EXPECT_EQ(CountTag(player, "Player"), 1);
        // The gravity is the same -80 whichever script is read first.
        EXPECT_FLOAT_EQ(player->GetExactComponent<RigidBody>()->mGravity.y, -80.0f);
    }
}

// --- the overlays -----------------------------------------------------------------

// A player with the player script, a camera object at (5, 6) whose camera
// views 16 x 9 units, and an overlay sprite carrying the script `Overlay`.
template <class Overlay> class OverlayTest : public CompanionsTest
{
protected:
    // The order matters. The player and the camera exist before the overlay script is added, so
    // the script finds them when it is attached and its first update already moves the sprite. The
    // Renderable also goes on before the script that drives it.
    void SetUp() override
    {
        CompanionsTest::SetUp();
        mPlayer = ChildOf(mSpace, "Player");
        mPlayer->mTags.push_back("Player");
        mStates = AttachUninitialised<MovementStates>(mPlayer);
        mCameraObject = MakeCamera();
        mOverlayObject = ChildOf(mSpace, "Overlay");
        mSprite =
            static_cast<Renderable*>(mOverlayObject->AddComponent(std::make_unique<Renderable>()));
        mOverlay = static_cast<Overlay*>(mOverlayObject->AddComponent(std::make_unique<Overlay>()));
    }

    // The camera hangs under a holder that is itself moved, so its local position (1, 2) differs
    // from its world position (5, 6). An overlay that copied the local values would fail the
    // position checks.
    ZGameObject* MakeCamera()
    {
        ZGameObject* holder = ChildOf(mSpace, "Rig");
        Place(holder, {4.0f, 4.0f});
        ZGameObject* object = ChildOf(holder, "Camera");
        object->mTags.push_back("Camera");
        auto* camera = static_cast<Camera*>(object->AddComponent(std::make_unique<Camera>()));
        // The view is set to known sizes that differ in width and height, so a swapped axis shows
        // in the scale checks.
        camera->mViewRect = {16.0f, 9.0f};
        Place(object, {1.0f, 2.0f}); // world (5, 6)
        return object;
    }

    // The overlay's own local position.
    Vec2 OverlayAt() const
    {
        const Transform& local = mOverlayObject->mTransform->mLocal;
        return {local.positionX, local.positionY};
    }

    // These pointers own nothing; the objects belong to the world. A test that calls Reset has to
    // assign each of them again before using it.
    ZGameObject* mPlayer = nullptr;
    MovementStates* mStates = nullptr;
    ZGameObject* mCameraObject = nullptr;
    ZGameObject* mOverlayObject = nullptr;
    Renderable* mSprite = nullptr;
    Overlay* mOverlay = nullptr;
};

using LightFeedbackTest = OverlayTest<LightFeedback>;
using MaskFeedbackTest = OverlayTest<MaskFeedback>;

// One second is far more than the tint needs: from 0.15 to 0.4 is 0.25, or 0.05 s at 5 per second.
// The check is therefore that the tint stops at its resting value and does not run past it.
TEST_F(LightFeedbackTest, OneSecondInLightTintsTo04AndTheDarkSettlesAt015)
{
    EXPECT_EQ(mOverlay->Player, mPlayer);
    EXPECT_EQ(mOverlay->CameraObject, mCameraObject);
    EXPECT_TRUE(Ticked(mOverlay));

    mStates->InLight = true;
    for (int i = 0; i < 60; ++i)
        AnimatorMGR::GetInstance()->Update();
    // The alpha is 0.5 in the light and in the dark, so only the colour tells the two states
    // apart.
    EXPECT_FLOAT_EQ(mSprite->mAlpha, 0.5f);
    for (const float channel : mSprite->mColorShift)
        EXPECT_FLOAT_EQ(channel, 0.4f);
    EXPECT_FLOAT_EQ(OverlayAt().x, 5.0f);
    EXPECT_FLOAT_EQ(OverlayAt().y, 6.0f);

    mStates->InLight = false;
    Steps(mOverlay, 60);
    for (const float channel : mSprite->mColorShift)
        EXPECT_FLOAT_EQ(channel, 0.15f);
    EXPECT_FLOAT_EQ(mSprite->mAlpha, 0.5f);
}

// The tint moves by 5 per second, so 0.05 s (three frames) crosses from
// one resting value to the other.
TEST_F(LightFeedbackTest, TheTintMovesByFivePerSecond)
{
    // The start value is the tint before the first of the given frames, and the expected value is
    // the tint after the last.
    struct Case
    {
        float start;
        bool inLight;
        int frames;
        float expected;
    };
    // One frame moves the tint by 5/60, about 0.083, so 0.15 becomes 0.233 and reaches 0.4 after
    // three frames. The last two cases start outside the range: 0 in the dark and 1 in the light
    // land on 0.15 and 0.4 in a single frame, which is more than one step, so the value is clamped
    // to the range.
    const Case cases[] = {
        {0.15f, true, 1, 0.15f + 5.0f / 60.0f},
        {0.15f, true, 3, 0.4f},
        {0.4f, false, 1, 0.4f - 5.0f / 60.0f},
        {0.4f, false, 3, 0.15f},
        {0.0f, false, 1, 0.15f},
        {1.0f, true, 1, 0.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("from " + std::to_string(c.start) + (c.inLight ? " in light" : " dark"));
        // Only the first channel is set. The check on the third then shows that the script works
        // from the first and gives the others the same value.
        mSprite->mColorShift[0] = c.start;
        mStates->InLight = c.inLight;
        Steps(mOverlay, c.frames);
        // Steps added up in float can miss the exact sum by a little, hence the tolerance.
        EXPECT_NEAR(mSprite->mColorShift[0], c.expected, 1e-6f);
        EXPECT_FLOAT_EQ(mSprite->mColorShift[2], mSprite->mColorShift[0]);
    }
}

TEST_F(MaskFeedbackTest, TheMaskFadesInToThreeAndOutToZeroInAFifthOfASecond)
{
    EXPECT_EQ(mOverlay->Player, mPlayer);
    EXPECT_EQ(mOverlay->CameraObject, mCameraObject);
    EXPECT_TRUE(Ticked(mOverlay));
    // A fresh sprite has an alpha of 1, so the fade has to be started from 0 by hand.
    mSprite->mAlpha = 0.0f;

    mStates->MaskOn = true;
    // Reaching 3 in 0.2 s is 15 per second, or 0.25 a frame: six frames give 1.5 and twelve give
    // 3. The thirteenth shows that it holds at 3.
    Steps(mOverlay, 6);
    EXPECT_FLOAT_EQ(mSprite->mAlpha, 1.5f);
    Steps(mOverlay, 6);
    EXPECT_FLOAT_EQ(mSprite->mAlpha, 3.0f);
    Steps(mOverlay, 1);
    EXPECT_FLOAT_EQ(mSprite->mAlpha, 3.0f);

    mStates->MaskOn = false;
    // The fade out runs at the same speed, and one more step shows that the alpha does not go
    // below 0.
    Steps(mOverlay, 12);
    EXPECT_FLOAT_EQ(mSprite->mAlpha, 0.0f);
    Steps(mOverlay, 1);
    EXPECT_FLOAT_EQ(mSprite->mAlpha, 0.0f);
}

TEST_F(MaskFeedbackTest, TheOverlayCoversTheCamerasViewWithAMargin)
{
    // A single update is enough, since the fixture made the camera before the overlay.
    mOverlay->Update();
    const Transform& local = mOverlayObject->mTransform->mLocal;
    EXPECT_FLOAT_EQ(local.positionX, 5.0f);
    EXPECT_FLOAT_EQ(local.positionY, 6.0f);
    // The margin is a tenth of the view on each axis, so 16 x 9 becomes 17.6 x 9.9.
    EXPECT_FLOAT_EQ(local.scaleX, 1.1f * 16.0f);
    EXPECT_FLOAT_EQ(local.scaleY, 1.1f * 9.0f);
}

// Made before the player and the camera: the first update after they appear
// only finds them.
TEST_F(MaskFeedbackTest, AnOverlayMadeFirstFindsThePlayerAndTheCameraLater)
{
    // SetUp has already made a player and a camera, which the overlay would find at once, so the
    // test starts from an empty world.
    WorldFixture::Reset();
    mSpace = NewSpace("Main");
    mOverlayObject = ChildOf(mSpace, "Overlay");
    mSprite =
        static_cast<Renderable*>(mOverlayObject->AddComponent(std::make_unique<Renderable>()));
    mOverlay =
        static_cast<MaskFeedback*>(mOverlayObject->AddComponent(std::make_unique<MaskFeedback>()));
    EXPECT_EQ(mOverlay->Player, nullptr);
    EXPECT_EQ(mOverlay->CameraObject, nullptr);

    mCameraObject = MakeCamera();
    // The camera is there but the player is not, so this update leaves both pointers null.
    mOverlay->Update();
    EXPECT_EQ(mOverlay->Player, nullptr);
    EXPECT_EQ(mOverlay->CameraObject, nullptr); // sought only once a player is found

    mPlayer = ChildOf(mSpace, "Player");
    mPlayer->mTags.push_back("Player");
    mStates = AttachUninitialised<MovementStates>(mPlayer);
    mStates->MaskOn = true;
    mSprite->mAlpha = 0.0f;
    // This update only fills in the two pointers: the mask is on, but the alpha is still 0. The
    // next one takes the first fade step, 15/60 = 0.25.
    mOverlay->Update();
    EXPECT_EQ(mOverlay->Player, mPlayer);
    EXPECT_EQ(mOverlay->CameraObject, mCameraObject);
    EXPECT_FLOAT_EQ(mSprite->mAlpha, 0.0f);
    mOverlay->Update();
    EXPECT_FLOAT_EQ(mSprite->mAlpha, 0.25f);
}

// What the overlays require is missing: the update ends and changes nothing.
TEST_F(CompanionsTest, OverlaysLeaveEverythingAloneWhileWhatTheyReadIsMissing)
{
    // Each flag says whether that part is present; every case leaves out exactly one.
    struct Case
    {
        const char* name;
        bool playerScript;
        bool sprite;
        bool camera;
    };
    const Case cases[] = {
        {"a player with only Movement", false, true, true},
        {"an overlay without a sprite", true, false, true},
        {"a camera object without a camera", true, true, false},
    };
    for (const Case& c : cases)
    {
        // Both overlays run on each case because their needs differ: the mask overlay sizes itself
        // from the Camera component and the light overlay does not.
        for (const bool mask : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (mask ? ", mask overlay" : ", light overlay"));
            WorldFixture::Reset();
            mSpace = NewSpace("Main");
            // Without the player script the player comes from a tree with Movement alone, which
            // tags it as the player but provides no MovementStates to read.
            ZGameObject* player = c.playerScript ? ChildOf(mSpace, "Player")
                                                 : Load(Tree("Player", {Entry("Movement")}));
            if (c.playerScript)
            {
                player->mTags.push_back("Player");
                AttachUninitialised<MovementStates>(player)->MaskOn = true;
            }
            ZGameObject* camera = ChildOf(mSpace, "Camera");
            camera->mTags.push_back("Camera");
            Place(camera, {5.0f, 6.0f});
            if (c.camera)
                camera->AddComponent(std::make_unique<Camera>());
            ZGameObject* overlay = ChildOf(mSpace, "Overlay");
            Renderable* sprite = nullptr;
            if (c.sprite)
                sprite =
                    static_cast<Renderable*>(overlay->AddComponent(std::make_unique<Renderable>()));
            auto* script = static_cast<Animator*>(
                mask ? overlay->AddComponent(std::make_unique<MaskFeedback>())
                     : overlay->AddComponent(std::make_unique<LightFeedback>()));
            // Two updates, so that a script that spends its first one finding objects still has
            // one in which it could change something.
            Steps(script, 2);
            const Transform& local = overlay->mTransform->mLocal;
            const bool needsCamera = mask;
            // Five of the six runs must change nothing. Only the light overlay beside a camera
            // object without a Camera component goes on to move and tint its sprite.
            if (!c.playerScript || !c.sprite || (needsCamera && !c.camera))
            {
                EXPECT_FLOAT_EQ(local.positionX, 0.0f);
                // In the case without a sprite there is no alpha to check, only the position.
                if (sprite != nullptr)
                {
                    EXPECT_FLOAT_EQ(sprite->mAlpha, 1.0f);
                }
            }
            else
            {
                // The light overlay needs no Camera component.
                EXPECT_FLOAT_EQ(local.positionX, 5.0f);
                EXPECT_FLOAT_EQ(sprite->mAlpha, 0.5f);
            }
        }
    }
}
