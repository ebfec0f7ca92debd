// The camera without a GL context: its matrices, lookups, files and
// lifecycle, and the parts of the mask set-up that make no render target.
#include "graphics/Camera.h"

#include "core/Space.h"
#include "core/TransformComp.h"
#include "graphics/GraphicsManager.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>

using nlohmann::json;

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

// Makes a top-level space that acts as its own mSpace. The object manager takes over the raw
// pointer, so the tests never delete it. Setting the name again allows two spaces called "Game",
// which the lookup tests need.
Space* NamedSpace(const std::string& name)
{
    auto* space = new Space();
    space->mSpace = space;
    gObjectManager.AddTopLevel(space, name);
    space->mName = name; // a repeated name stays repeated
    return space;
}

// A child of `space` named `name` with a camera, at local (x, y) turned by
// `rotation`.
Camera* CameraIn(ZGameObject* space, const std::string& name, float x = 0, float y = 0,
                 float rotation = 0)
{
    ZGameObject* object = ChildOf(space, name);
    object->mTransform->mLocal.positionX = x;
    object->mTransform->mLocal.positionY = y;
    object->mTransform->mLocal.rotation = rotation;
    // Adding the camera also initialises it: from here on it is registered with the
    // GraphicsManager and its transform block points at the owner's local block.
    return static_cast<Camera*>(object->AddComponent(std::make_unique<Camera>()));
}

// Compares addresses without reading the camera, so it can also be asked about one that has
// already been freed.
bool Registered(const Camera* camera)
{
    const auto& cameras = GraphicsManager::GetInstance()->mCameras;
    return std::find(cameras.begin(), cameras.end(), camera) != cameras.end();
}

void ExpectNear(Vec3 actual, Vec3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// What a camera that never drew writes.
json SavedDefaults()
{
    // Serves the file tests as a valid entry in which they change or remove single keys.
    json saved;
    Camera().ToJson(saved);
    return saved;
}
} // namespace

// --- matrices -----------------------------------------------------------------

class CameraMatrices : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mSpace = NamedSpace("Game");
    }
    Space* mSpace = nullptr;
};

TEST_F(CameraMatrices, OwnerPositionIsTheViewCentreAndHalfTheViewRectTheEdge)
{
    const Camera* camera = CameraIn(mSpace, "Cam", 10, 5);
    const Mat4 viewProj = camera->ViewProjMatrix();

    const Vec3 centre = TransformPoint(viewProj, {10, 5, 0});
    EXPECT_NEAR(centre.x, 0.0f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-6f);
    EXPECT_NEAR(TransformPoint(viewProj, {650, 5, 0}).x, 1.0f, 1e-6f); // 1280 / 2 to the right
    EXPECT_NEAR(TransformPoint(viewProj, {-630, 5, 0}).x, -1.0f, 1e-6f);
    EXPECT_NEAR(TransformPoint(viewProj, {10, 365, 0}).y, 1.0f, 1e-6f); // 720 / 2 up
    // Sprites at z = 0 lie 20 units before the eye, inside the depth range.
    const float depth = TransformPoint(viewProj, {10, 5, 0}).z;
    // The eye is at z = 20, so the sprite plane is at -20 in view space. With near 1 and far 1000
    // the depth is (-2 / 999) * -20 - 1001 / 999, about -0.96, just behind the near plane at -1.
    EXPECT_NEAR(depth, (40.0f - 1001.0f) / 999.0f, 1e-5f);
}

TEST_F(CameraMatrices, ATurnedCameraSeesWhatIsAboveItOnItsRight)
{
    // A quarter turn to the left points the camera's right side along world +y. A point 640 above
    // the owner, half the view width, therefore lands on the right edge at x = 1 and not at the
    // top.
    const Camera* camera = CameraIn(mSpace, "Cam", 10, 5, kPi / 2);
    const Vec3 p = TransformPoint(camera->ViewProjMatrix(), {10, 5 + 640, 0});
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
}

TEST_F(CameraMatrices, ViewTimesWorldIsTheIdentity)
{
    const struct
    {
        float x, y, rotation;
    } poses[] = {{0, 0, 0}, {10, 5, 0}, {-300.5f, 42, 0.7f}, {1e4f, -2e3f, -2.5f}, {3, 4, kPi}};
    for (const auto& pose : poses)
    {
        const Camera* camera = CameraIn(mSpace, "Cam", pose.x, pose.y, pose.rotation);
        const Mat4 product = MultiplyMat4(camera->ViewMatrix(), camera->WorldMatrix());
        const Mat4 identity = IdentityMat4();
        // The tolerance is wide because of the pose at 1e4: neighbouring floats there are about
        // 0.001 apart, so the translation entries cannot cancel more closely.
        for (std::size_t i = 0; i < 16; ++i)
            EXPECT_NEAR(product.m[i], identity.m[i], 1e-3f)
                << "entry " << i << " at (" << pose.x << ", " << pose.y << ", " << pose.rotation
                << ")";
        // The world matrix takes the camera's own origin to the eye, which is the owner's position
        // raised to z = 20.
        ExpectNear(TransformPoint(camera->WorldMatrix(), {0, 0, 0}), {pose.x, pose.y, 20});
    }
}

TEST_F(CameraMatrices, ProjectionHasOnlyTheFiveOrthographicEntries)
{
    Camera* camera = CameraIn(mSpace, "Cam", 10, 5);
    camera->mViewRect = {800, 400};
    camera->mNear = 2;
    camera->mFar = 102;
    // All sixteen entries are compared, so the ones not set below depend on a new Mat4 being zero.
    Mat4 expected;
    expected.m[0] = 2.0f / 800;
    expected.m[5] = 2.0f / 400;
    // With near 2 and far 102 the range is 100, which gives -2 / 100 for the depth scale and -(102
    // + 2) / 100 for the depth offset.
    expected.m[10] = -2.0f / 100;
    expected.m[14] = -104.0f / 100;
    expected.m[15] = 1;
    const Mat4 projection = camera->ProjectionMatrix();
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(projection.m[i], expected.m[i]) << "entry " << i;
    // The owner's position does not enter the projection.
    EXPECT_EQ(camera->ViewProjMatrix().m, MultiplyMat4(projection, camera->ViewMatrix()).m);
}

TEST_F(CameraMatrices, TheLocalBlockPlacesTheCameraNotTheWorldBlock)
{
    Camera* camera = CameraIn(mSpace, "Cam", 10, 5);
    Transform& world = camera->mOwner->mTransform->mWorld;
    // These values are far from the local ones, so any use of the world block would move the
    // result away from (0, 0, -20).
    world.positionX = 500;
    world.positionY = -500;
    world.rotation = 1;
    ExpectNear(TransformPoint(camera->ViewMatrix(), {10, 5, 0}), {0, 0, -20});
}

TEST_F(CameraMatrices, ACameraWithoutOwnerOrTransformSitsAtTheOrigin)
{
    const Camera loose;
    // The eye keeps its distance of 20 even with no owner, so x and y pass through unchanged and z
    // = 0 becomes -20.
    ExpectNear(TransformPoint(loose.ViewMatrix(), {3, 4, 0}), {3, 4, -20});
    ExpectNear(TransformPoint(loose.WorldMatrix(), {0, 0, 0}), {0, 0, 20});

    Camera* camera = CameraIn(mSpace, "Cam", 10, 5);
    // Only the owner's pointer is cleared; the camera's mTransformBlock still holds the address
    // set when it was added. That the view falls back to the origin shows that the matrices go
    // through mOwner->mTransform.
    camera->mOwner->mTransform = nullptr;
    ExpectNear(TransformPoint(camera->ViewMatrix(), {3, 4, 0}), {3, 4, -20});
    // The component never left the object, so it can be looked up and the pointer restored before
    // the world is torn down.
    camera->mOwner->mTransform = camera->mOwner->GetExactComponent<TransformComp>();
}

// --- lifecycle ------------------------------------------------------------------

using CameraLifecycle = WorldFixture;

TEST_F(CameraLifecycle, InitializeRegistersOnceAndPointsAtTheOwnersLocalBlock)
{
    Space* space = NamedSpace("Game");
    Camera* camera = CameraIn(space, "Cam");
    EXPECT_EQ(camera->mTransformBlock, &camera->mOwner->mTransform->mLocal);
    // CameraIn has already initialised the camera, so this is the second call, and it must not add
    // a second entry to the list.
    camera->Initialize();
    const auto& cameras = GraphicsManager::GetInstance()->mCameras;
    EXPECT_EQ(std::count(cameras.begin(), cameras.end(), camera), 1);

    // Shutdown can be undone: a later Initialize puts the camera back on the list.
    camera->Shutdown();
    EXPECT_FALSE(Registered(camera));
    camera->Initialize();
    EXPECT_TRUE(Registered(camera));

    gObjectManager.DestroyAll();
    // An entry left behind would point at a freed camera, so destroying the world has to empty the
    // list.
    EXPECT_TRUE(GraphicsManager::GetInstance()->mCameras.empty());
}

TEST_F(CameraLifecycle, AFollowerForgetsItsTargetWhenTheTargetGoes)
{
    Space* game = NamedSpace("Game");
    Space* back = NamedSpace("Back");
    Camera* target = CameraIn(game, "Cam");
    Camera* follower = CameraIn(back, "Cam");
    Camera* other = CameraIn(back, "Other");
    follower->mTargetSpaceName = "Game";
    follower->mTargetCameraName = "Cam";
    follower->AcquireTargetCamera();
    // Set by hand to form a chain, other -> follower -> target, so that the removals below can
    // show which links are cut.
    other->mTargetCamera = follower;
    ASSERT_EQ(follower->mTargetCamera, target);

    // The follower's pointer is null right after this call, with no FlushDeletions in between, so
    // no pass can meet a target that is waiting to be deleted. Links to cameras that stay, such as
    // other -> follower, are left as they are.
    gObjectManager.DestroyObject(target->mOwner);
    EXPECT_EQ(follower->mTargetCamera, nullptr);
    EXPECT_TRUE(follower->mTargeting); // the names and flags stay for saving and a later lookup
    EXPECT_EQ(other->mTargetCamera, follower);

    // Freed without a Shutdown (taken off its object and dropped): the same.
    std::unique_ptr<IComp> detached = follower->mOwner->RemoveComponent(follower);
    // This frees the camera, so its destructor has to take it off the list and clear the pointers
    // to it, the work that Shutdown does otherwise.
    detached.reset();
    EXPECT_EQ(other->mTargetCamera, nullptr);
    EXPECT_FALSE(Registered(follower));
}

TEST_F(CameraLifecycle, CloneHasConstructionValuesAndTheTransformBlock)
{
    Space* space = NamedSpace("Game");
    Camera* original = CameraIn(space, "Cam");
    Camera* target = CameraIn(space, "Target");
    // The fields get values other than their defaults, so that any value carried over to the clone
    // would be noticed below.
    original->mNear = 5;
    original->mFar = 50;
    original->mViewRect = {10, 20};
    original->mViewportPosition = {1, 2};
    original->mViewportDimension = {3, 4};
    original->mViewportNormalized = false;
    original->mRenderOrder = 7;
    original->mTargetCamera = target;
    original->mLookupPending = false;
    original->mTargeting = original->mTargetViewRect = original->mTargetPosition = true;
    original->mTargetSpaceName = original->mTargetCameraName = "x";
    original->mHasMask = true;
    original->mMaskSpaceName = original->mMaskObjectName = "y";

    const std::unique_ptr<IComp> clone = original->Clone();
    const auto& copy = dynamic_cast<const Camera&>(*clone);
    // The clone shares the original's block by address although it has no owner, so it depends on
    // that transform staying alive until it gets one of its own.
    EXPECT_EQ(copy.mTransformBlock, original->mTransformBlock);
    EXPECT_EQ(copy.mOwner, nullptr);
    // A clone is not on the camera list; Initialize is what puts a camera there.
    EXPECT_FALSE(Registered(&copy));
    json fresh;
    copy.ToJson(fresh);
    // Compares the saved fields in one go. Names are written only under their flags, and the
    // lookup state and pointers are not part of the entry, so these are checked separately below.
    EXPECT_EQ(fresh, SavedDefaults());
    EXPECT_TRUE(copy.mViewportNormalized);
    EXPECT_TRUE(copy.mLookupPending);
    EXPECT_EQ(copy.mTargetCamera, nullptr);
    EXPECT_EQ(copy.mTargetTexture, nullptr);
    EXPECT_EQ(copy.mMaskTexture, nullptr);
    EXPECT_TRUE(copy.mTargetSpaceName.empty() && copy.mMaskObjectName.empty());
}

// --- lookups --------------------------------------------------------------------

using CameraLookup = WorldFixture;

// The search settles on the first space of the name, then on the first child of the name, and only
// then asks for a camera. It does not go back to try a later match, so a failure at either stage
// gives null.
TEST_F(CameraLookup, FindCameraStopsAtTheFirstSpaceAndTheFirstObjectOfTheName)
{
    Space* first = NamedSpace("Game");
    Space* second = NamedSpace("Game");
    CameraIn(second, "Cam");
    EXPECT_EQ(FindCamera("Game", "Cam"), nullptr); // the second "Game" is never looked at

    ChildOf(first, "Cam"); // a "Cam" without a camera hides the one after it
    Camera* later = CameraIn(first, "Cam");
    EXPECT_EQ(FindCamera("Game", "Cam"), nullptr);

    Camera* found = CameraIn(first, "Main");
    EXPECT_EQ(FindCamera("Game", "Main"), found);
    EXPECT_EQ(FindCamera("game", "Main"), nullptr); // names match exactly
    EXPECT_EQ(FindCamera("Game", "Main "), nullptr);
    // Empty names are what a camera without a target holds, and looking them up is an ordinary
    // miss.
    EXPECT_EQ(FindCamera("", ""), nullptr);
    EXPECT_NE(later, nullptr);
}

TEST_F(CameraLookup, AFoundTargetTurnsAllThreeFlagsOn)
{
    Space* game = NamedSpace("Game");
    Camera* target = CameraIn(game, "Cam");
    target->mViewRect = {1920, 1080};
    Camera* follower = CameraIn(NamedSpace("Back"), "Cam");
    // As loaded from a file saved with "mTargeting" true, "mTargetViewRect" false.
    follower->mTargeting = true;
    follower->mTargetViewRect = false;
    follower->mTargetPosition = false;
    follower->mTargetSpaceName = "Game";
    follower->mTargetCameraName = "Cam";

    // Success overrides what was loaded: a false mTargetViewRect or mTargetPosition does not
    // survive the lookup, so a follower takes over both view and position once its target is
    // found.
    follower->AcquireTargetCamera();
    EXPECT_EQ(follower->mTargetCamera, target);
    EXPECT_TRUE(follower->mTargeting);
    EXPECT_TRUE(follower->mTargetViewRect);
    EXPECT_TRUE(follower->mTargetPosition);
}

TEST_F(CameraLookup, ATargetNotFoundLeavesTheFlagsAndClearsThePointer)
{
    Space* game = NamedSpace("Game");
    Camera* target = CameraIn(game, "Cam");
    Camera* follower = CameraIn(NamedSpace("Back"), "Cam");
    // A stale target is put in place first, to show that a failed lookup clears it and does not
    // keep following the old camera. The flags are not written on a miss: the one set here stays
    // true and the other two stay false.
    follower->mTargetCamera = target;
    follower->mTargetViewRect = true;
    follower->mTargetSpaceName = "Game";
    follower->mTargetCameraName = "Missing";

    follower->AcquireTargetCamera();
    EXPECT_EQ(follower->mTargetCamera, nullptr);
    EXPECT_FALSE(follower->mTargeting);
    EXPECT_TRUE(follower->mTargetViewRect);
    EXPECT_FALSE(follower->mTargetPosition);
}

TEST_F(CameraLookup, AMaskCameraWithoutRenderTargetGivesNoMask)
{
    Space* game = NamedSpace("Game");
    Camera* camera = CameraIn(game, "Cam");
    CameraIn(NamedSpace("MaskGame"), "MaskCam"); // found, but draws to the window
    // The two names fail in different ways: "MaskCam" is found but has no target texture to offer,
    // while "Missing" is not found at all. Both must leave the flag off and the texture null.
    for (const std::string objectName : {"MaskCam", "Missing"})
    {
        camera->mMaskSpaceName = "MaskGame";
        camera->mMaskObjectName = objectName;
        camera->AcquireMask();
        EXPECT_FALSE(camera->mHasMask) << objectName;
        EXPECT_EQ(camera->mMaskTexture, nullptr) << objectName;
    }
}

// --- files ----------------------------------------------------------------------

using CameraJson = WorldFixture;

TEST_F(CameraJson, WritesItsKeysWithTheirTypes)
{
    const json saved = SavedDefaults();
    std::vector<std::string> keys;
    for (const auto& item : saved.items())
        keys.push_back(item.key());
    // The JSON library keeps object keys sorted, so this list is in alphabetical order whatever
    // order ToJson writes them in. The target and mask names are absent because both flags are
    // off.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"mFar", "mHasMask", "mHasTargetTexture", "mNear",
                                        "mRenderOrder", "mTargetTexture", "mTargeting", "mViewRect",
                                        "mViewportDimension", "mViewportPosition"}));
    EXPECT_TRUE(saved.at("mTargetTexture").is_null());
    EXPECT_EQ(saved.at("mHasTargetTexture"), false);
    EXPECT_EQ(saved.at("mTargeting"), false);
    EXPECT_EQ(saved.at("mHasMask"), false);
    EXPECT_TRUE(saved.at("mRenderOrder").is_number_integer());
    EXPECT_EQ(saved.at("mNear"), 1.0);
    EXPECT_EQ(saved.at("mFar"), 1000.0);
    EXPECT_EQ(saved.at("mViewRect"), json({{"x", 1280.0}, {"y", 720.0}}));
    EXPECT_EQ(saved.at("mViewportDimension"), saved.at("mViewRect"))
        << "the view, read back as such";

    Camera camera;
    camera.mTargeting = true;
    camera.mTargetSpaceName = "Game";
    camera.mTargetCameraName = "Cam";
    camera.mTargetPosition = true;
    camera.mHasMask = true;
    camera.mMaskSpaceName = "MaskGame";
    camera.mMaskObjectName = "MaskCam";
    camera.mRenderOrder = -3;
    json full;
    camera.ToJson(full);
    EXPECT_EQ(full.at("mTargetViewRect"), false);
    EXPECT_EQ(full.at("mTargetPosition"), true);
    EXPECT_EQ(full.at("mTargetSpaceName"), "Game");
    EXPECT_EQ(full.at("mTargetCameraName"), "Cam");
    EXPECT_EQ(full.at("mMaskSpaceName"), "MaskGame");
    EXPECT_EQ(full.at("mMaskObjectName"), "MaskCam");
    EXPECT_EQ(full.at("mRenderOrder"), -3);
    // mTargeting adds four keys and mHasMask adds two; the keys of the default entry are all still
    // there.
    EXPECT_EQ(full.size(), saved.size() + 6);
}

// Every editor save writes each camera after the frame's passes: the view,
// not the window's letterbox box, is what comes back.
TEST_F(CameraJson, AViewSurvivesASaveAfterAPassInAnyWindow)
{
    struct Row
    {
        int width, height; // the window of the last pass
        Vec2 view;         // mViewRect at the save ("View Rectangle" edits included)
    };
    const Row rows[] = {
        {1920, 1080, {1280, 720}},
        {1600, 1200, {1280, 720}},
        {800, 600, {32, 18}},
        {1920, 1080, {1000.5f, 333.25f}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << row.width << "x" << row.height);
        Camera saved;
        saved.mViewRect = row.view;
        // Stands in for a drawing pass, which needs a GL context: the letterbox box for this
        // window goes into the viewport fields, where a pass would leave it.
        const Viewport pass = LetterboxViewport(row.width, row.height);
        saved.mViewportPosition = {pass.x, pass.y};
        saved.mViewportDimension = {pass.width, pass.height};
        json file;
        saved.ToJson(file);
        // The view is written under both keys, so the size of the last window has no effect on the
        // file.
        EXPECT_EQ(file.at("mViewportDimension"), file.at("mViewRect"));

        Camera loaded;
        loaded.FromJson(file);
        EXPECT_FLOAT_EQ(loaded.mViewRect.x, row.view.x);
        EXPECT_FLOAT_EQ(loaded.mViewRect.y, row.view.y);
        // Saved again unchanged: opening and closing the editor rewrites nothing.
        json again;
        // Loading left the view in this field, so the box is put back as another pass would do.
        // The second save must still write the view and not the box.
        loaded.mViewportDimension = {pass.width, pass.height};
        loaded.ToJson(again);
        EXPECT_EQ(again.at("mViewportDimension"), file.at("mViewportDimension"));
    }
}

TEST_F(CameraJson, ACameraSavedAfterAPassKeepsItsView)
{
    Camera saved;
    saved.mViewRect = {1280, 720};
    saved.mViewportPosition = {0, 60};
    saved.mViewportDimension = {1920, 1080}; // as a pass in a 1920 x 1080 window leaves it
    saved.mNear = 0.5f;
    saved.mFar = 300;
    saved.mRenderOrder = 4;
    saved.mTargeting = true;
    saved.mTargetViewRect = true;
    saved.mTargetSpaceName = "Game";
    saved.mTargetCameraName = "Cam";
    saved.mHasMask = true;
    saved.mMaskSpaceName = "MaskGame";
    saved.mMaskObjectName = "MaskCam";
    json file;
    saved.ToJson(file);

    Camera loaded;
    loaded.FromJson(file);
    // The letterbox size of the pass is not saved: the view comes back.
    EXPECT_FLOAT_EQ(loaded.mViewRect.x, 1280);
    EXPECT_FLOAT_EQ(loaded.mViewRect.y, 720);
    // Unlike the dimension, the position is saved as the pass left it, so the 60 comes back.
    EXPECT_FLOAT_EQ(loaded.mViewportPosition.y, 60);
    EXPECT_FLOAT_EQ(loaded.mViewportDimension.x, 1280); // until the next pass rewrites it
    EXPECT_FLOAT_EQ(loaded.mNear, 0.5f);
    EXPECT_FLOAT_EQ(loaded.mFar, 300);
    EXPECT_EQ(loaded.mRenderOrder, 4);
    // Loading takes the flags as they are in the file; it is the later lookup that turns all three
    // on.
    EXPECT_TRUE(loaded.mTargeting && loaded.mTargetViewRect && !loaded.mTargetPosition);
    EXPECT_EQ(loaded.mTargetSpaceName, "Game");
    EXPECT_EQ(loaded.mTargetCameraName, "Cam");
    EXPECT_TRUE(loaded.mHasMask);
    EXPECT_EQ(loaded.mMaskSpaceName, "MaskGame");
    EXPECT_EQ(loaded.mMaskObjectName, "MaskCam");
    // Textures and target pointers are not stored. The file carries names, and the pending lookup
    // turns them into pointers.
    EXPECT_EQ(loaded.mTargetTexture, nullptr);
    EXPECT_TRUE(loaded.mLookupPending); // looked up at the first pass

    // Names under a flag that is off are not read.
    file["mTargeting"] = false;
    // The name keys remain in the file, so the empty strings below show that the flag decides, not
    // the presence of the key.
    file["mHasMask"] = false;
    Camera unflagged;
    unflagged.FromJson(file);
    EXPECT_TRUE(unflagged.mTargetSpaceName.empty());
    EXPECT_TRUE(unflagged.mMaskObjectName.empty());
}

TEST_F(CameraJson, NumbersAreReadLeniently)
{
    // Fractions are cut toward zero and values outside int are clamped to the nearest limit: 1e12
    // becomes the largest int, where a plain cast would be undefined. The last two rows are stored
    // as unsigned and signed integers, so clamping is tested for these as well as for
    // floating-point input.
    const struct
    {
        json value;
        int renderOrder;
    } cases[] = {
        {-7, -7},
        {2.9, 2},
        {true, 1},
        {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {json(std::numeric_limits<std::uint64_t>::max()), std::numeric_limits<int>::max()},
        {json(std::numeric_limits<std::int64_t>::min()), std::numeric_limits<int>::min()},
    };
    for (const auto& c : cases)
    {
        json file = SavedDefaults();
        file["mRenderOrder"] = c.value;
        file["mNear"] = true;
        Camera camera;
        camera.FromJson(file);
        EXPECT_EQ(camera.mRenderOrder, c.renderOrder) << c.value;
        EXPECT_FLOAT_EQ(camera.mNear, 1.0f);
    }
}

TEST_F(CameraJson, AMalformedEntryThrowsTheJsonLibrarysError)
{
    const struct
    {
        const char* key;
        // Because null marks removal, this table cannot test a key whose value is null.
        json value; // null: the key is removed
        const char* message;
    } cases[] = {
        {"mHasTargetTexture", 1, "type must be boolean, but is number"},
        {"mTargeting", "yes", "type must be boolean, but is string"},
        {"mHasMask", nullptr, "key 'mHasMask' not found"},
        {"mNear", "near", "type must be number, but is string"},
        {"mFar", nullptr, "key 'mFar' not found"},
        {"mRenderOrder", json::array(), "type must be number, but is array"},
        {"mViewportDimension", {{"x", 1}}, "key 'y' not found"},
        {"mViewportPosition", 3, "cannot use at() with number"},
    };
    for (const auto& c : cases)
    {
        // Starts from a valid entry for each row, so the one altered key is the sole cause of the
        // error.
        json file = SavedDefaults();
        if (c.value.is_null())
            file.erase(c.key);
        else
            file[c.key] = c.value;
        Camera camera;
        try
        {
            camera.FromJson(file);
            // Reached only if FromJson did not throw. It records the failure without ending the
            // loop, so the remaining rows are still tried.
            ADD_FAILURE() << c.key << " was accepted";
        }
        catch (const json::exception& error)
        {
            // Looks for a part of the text, since the library puts the exception's name and number
            // in front. The expected wording is the library's own and may change with its version.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.key << ": " << error.what();
        }
    }

    json file = SavedDefaults();
    file["mTargeting"] = true; // then its four keys are required
    EXPECT_THROW(Camera().FromJson(file), json::out_of_range);
    // All four keys are now present, but 0 is not accepted as a boolean, so the error changes from
    // a missing key to a wrong type.
    file.update({{"mTargetViewRect", 0},
                 {"mTargetPosition", true},
                 {"mTargetSpaceName", "G"},
                 {"mTargetCameraName", "C"}});
    EXPECT_THROW(Camera().FromJson(file), json::type_error);
    // Corrected first, so that the next type error can only come from the camera name.
    file["mTargetViewRect"] = false;
    file["mTargetCameraName"] = 5;
    EXPECT_THROW(Camera().FromJson(file), json::type_error);
}

// --- masks without render targets -------------------------------------------------

using CameraMask = WorldFixture;

TEST_F(CameraMask, ASpaceWithoutCameraObjectGetsNoMask)
{
    Space* game = NamedSpace("Game");
    ChildOf(game, "Player");
    ZGameObject* group = ChildOf(game, "Group");
    CameraIn(group, "Deep"); // not a child of the space itself
    // Both counts are taken before the call because a new mask space would show up in the world
    // and in the graphics manager. The camera inside the group does not count, so CreateMask must
    // give up before it makes anything.
    const std::size_t topLevel = gObjectManager.mObjects.size();
    const std::size_t spaces = GraphicsManager::GetInstance()->mSpaces.size();

    game->CreateMask();
    EXPECT_EQ(gObjectManager.mObjects.size(), topLevel);
    EXPECT_EQ(GraphicsManager::GetInstance()->mSpaces.size(), spaces);
    EXPECT_EQ(GraphicsManager::GetInstance()->FindSpaceByName("MaskGame"), nullptr);
}

TEST_F(CameraMask, AnExistingMaskSpaceIsKept)
{
    Space* game = NamedSpace("Game");
    ChildOf(game, "Player");
    Camera* camera = CameraIn(game, "Cam");
    // "Mask" in front of the space's name is the name CreateMask checks for. Finding it taken, it
    // leaves the camera alone too: the existing space is not linked as its mask.
    NamedSpace("MaskGame");
    const std::size_t topLevel = gObjectManager.mObjects.size();

    game->CreateMask();
    EXPECT_EQ(gObjectManager.mObjects.size(), topLevel);
    EXPECT_TRUE(camera->mMaskSpaceName.empty());
    EXPECT_FALSE(camera->mHasMask);
}

// The mask camera's object sees through the space camera's transform; when
// the space goes first, the borrower must not keep the freed transform.
TEST_F(CameraMask, ABorrowedTransformIsHandedBackWhenItsOwnerGoes)
{
    Space* game = NamedSpace("Game");
    Camera* spaceCamera = CameraIn(game, "Cam", 30, 40, 0.5f);
    Space* mask = NamedSpace("MaskGame");
    Camera* maskCamera = CameraIn(mask, "MaskCam");
    ZGameObject* borrower = maskCamera->mOwner;
    // Kept for the check at the end. The object still holds this component while its mTransform
    // points elsewhere.
    TransformComp* own = borrower->mTransform;
    borrower->mTransform = spaceCamera->mOwner->mTransform;
    maskCamera->mTargetSpaceName = "Game";
    maskCamera->mTargetCameraName = "Cam";
    maskCamera->AcquireTargetCamera();
    // A copy taken by value, because the space camera no longer exists when it is compared again.
    const Mat4 view = spaceCamera->ViewMatrix();
    // Exact equality is fair here: both cameras compute from the very same transform.
    EXPECT_EQ(maskCamera->ViewMatrix().m, view.m);

    gObjectManager.DestroyObject(game);
    // Deletion is deferred, so the flush is what really frees the space and the transform that was
    // borrowed.
    gObjectManager.FlushDeletions();
    EXPECT_EQ(borrower->mTransform, own);
    EXPECT_EQ(maskCamera->mTargetCamera, nullptr);
    // The camera holds its own pointer into the transform, so giving the object its component back
    // is not enough; this pointer has to move as well.
    EXPECT_EQ(maskCamera->mTransformBlock, &own->mLocal);
    // The borrower's own transform started at (0, 0) without rotation. An unchanged view therefore
    // means that the lent values, (30, 40) turned by 0.5, were copied into it before the original
    // was freed.
    EXPECT_EQ(maskCamera->ViewMatrix().m, view.m); // left where it was
    EXPECT_TRUE(Registered(maskCamera));
}
