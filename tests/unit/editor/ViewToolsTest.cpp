// The editor's camera tools without a window: the wheel zoom over every
// camera or one, and the middle-button pan that takes the other cameras
// along.
#include "editor/ViewTools.h"

#include "core/InputManager.h"
#include "core/MaskSpace.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "graphics/Camera.h"
#include "support/TestKeyboard.h"
#include "support/WorldFixture.h"

#include <SDL.h>

#include <cmath>
#include <limits>
#include <optional>

namespace
{
// Sets only the local position, so the world position stays behind until a transform update runs.
// The object owns the camera through the unique_ptr it is given, and the returned pointer is just
// a view into it that must not outlive the world.
Camera* CameraIn(ZGameObject* parent, const std::string& name, float x = 0.0f, float y = 0.0f)
{
    ZGameObject* object = ChildOf(parent, name);
    object->mTransform->mLocal.positionX = x;
    object->mTransform->mLocal.positionY = y;
    return static_cast<Camera*>(object->AddComponent(std::make_unique<Camera>()));
}

// A light-mask space with a camera of its own, as the tools see one.
Camera* MaskCameraIn(const std::string& spaceName)
{
    auto* mask = new MaskSpace(); // owned by the object manager from here
    gObjectManager.AddTopLevel(mask, spaceName);
    return CameraIn(mask, "Mask" + spaceName);
}

Vec2 LocalOf(const Camera& camera)
{
    const Transform& local = camera.mOwner->mTransform->mLocal;
    return {local.positionX, local.positionY};
}

// The world position as the world update computes it from the local blocks.
Vec2 WorldOf(const Camera& camera)
{
    // A nested camera's world position depends on the local blocks of all its ancestors, so the
    // update has to start at the topmost object. Starting at the camera itself would build on
    // whatever world block its parent last had.
    ZGameObject* top = camera.mOwner;
    while (top->mParent != nullptr)
        top = top->mParent;
    top->UpdateTransformTree();
    const Transform& world = camera.mOwner->mTransform->mWorld;
    return {world.positionX, world.positionY};
}

// The editor and the input manager are singletons, so mouse state and a half-finished pan would
// leak from one test into the next. SetUp and TearDown both put the mouse back to rest for that
// reason.
class ViewTools : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        SetMouse(0, 0, false, 0.0f);
        Camera idle;
        editor.PanCamera(idle); // the button up: the next held frame starts a pan
    }
    void TearDown() override
    {
        SetMouse(0, 0, false, 0.0f);
        editor.mPanMouseStart = {};
        WorldFixture::TearDown();
    }

    // Writes the input manager's fields directly, with no event or poll in between. The wheel
    // defaults to 0, so a pan frame also clears what an earlier wheel step left there.
    static void SetMouse(int x, int y, bool middle, float wheel = 0.0f)
    {
        InputManager& input = *InputManager::GetInstance();
        input.mMouseX = x;
        input.mMouseY = y;
        input.mMiddleDown = middle;
        input.mWheel = wheel;
    }
    // One editor frame of the pan with the mouse at (x, y).
    void PanFrame(Camera& camera, int x, int y, bool middle = true)
    {
        SetMouse(x, y, middle);
        editor.PanCamera(camera);
    }
    void Wheel(Camera& camera, float amount)
    {
        SetMouse(0, 0, false, amount);
        WheelZoom(camera);
    }

    Editor& editor = *Editor::GetInstance();
    TestKeyboard keys;
};

// The tolerance is absolute. Neighbouring floats near 1280 lie about 0.0001 apart, so 0.001 leaves
// room for the rounding of a few multiplications but not for a wrong factor.
void ExpectView(const Camera& camera, float width, float height)
{
    EXPECT_NEAR(camera.mViewRect.x, width, 1e-3f);
    EXPECT_NEAR(camera.mViewRect.y, height, 1e-3f);
}

void ExpectAt(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}
} // namespace

// ---- the wheel zoom -------------------------------------------------------------

struct ZoomCase
{
    // The sign picks the direction: positive shrinks the view to 0.9 of its size, negative grows
    // it to 1.1. The amount only has to pass the threshold and does not scale the step, so 0.21
    // does as much as 1.
    float wheel;
    std::optional<int> ctrl; // scancode of the Ctrl key held
    float ownFactor;         // on the camera given
    float otherFactor;       // on every other camera, mask cameras included
};

class WheelZoomCases : public ViewTools, public ::testing::WithParamInterface<ZoomCase>
{
};

// The second camera sits in another space and below a plain child object, so the zoom must search
// whole hierarchies and not just the top level. With Ctrl held, only the camera passed in may
// change.
TEST_P(WheelZoomCases, ScaleTheViewsByTenPercent)
{
    const ZoomCase& row = GetParam();
    Space* level = NewSpace("Level");
    Camera* own = CameraIn(level, "View");
    Camera* other = CameraIn(ChildOf(NewSpace("Back"), "Deep"), "Nested");
    // A size unlike the first camera's shows that each view is scaled from its own size, not
    // copied. One step in gives 1280 to 1152 here and 640 to 576 there.
    other->mViewRect = {640.0f, 360.0f};
    Camera* mask = MaskCameraIn("MaskLevel");
    if (row.ctrl)
        keys.Press(*row.ctrl);

    Wheel(*own, row.wheel);

    ExpectView(*own, 1280.0f * row.ownFactor, 720.0f * row.ownFactor);
    ExpectView(*other, 640.0f * row.otherFactor, 360.0f * row.otherFactor);
    ExpectView(*mask, 1280.0f * row.otherFactor, 720.0f * row.otherFactor);
}

// The rows at 0.2 and -0.2 fix the threshold as exclusive: exactly 0.2 does nothing, while 0.21 is
// a full step.
INSTANTIATE_TEST_SUITE_P(
    WheelAndCtrl, WheelZoomCases,
    ::testing::Values(ZoomCase{1.0f, std::nullopt, 0.9f, 0.9f},
                      ZoomCase{-1.0f, std::nullopt, 1.1f, 1.1f},
                      ZoomCase{1.0f, SDL_SCANCODE_LCTRL, 0.9f, 1.0f},
                      ZoomCase{-1.0f, SDL_SCANCODE_LCTRL, 1.1f, 1.0f},
                      ZoomCase{1.0f, SDL_SCANCODE_RCTRL, 0.9f, 1.0f}, // either Ctrl
                      ZoomCase{0.2f, std::nullopt, 1.0f, 1.0f},       // not beyond 0.2
                      ZoomCase{-0.2f, std::nullopt, 1.0f, 1.0f},
                      ZoomCase{0.0f, std::nullopt, 1.0f, 1.0f},
                      ZoomCase{0.21f, std::nullopt, 0.9f, 0.9f}));

TEST_F(ViewTools, ThreeStepsInAndThreeOutDoNotGiveTheStartBack)
{
    Camera* camera = CameraIn(NewSpace("Level"), "View");
    for (float wheel : {1.0f, 1.0f, 1.0f, -1.0f, -1.0f, -1.0f})
        Wheel(*camera, wheel);
    const float factor = 0.9f * 0.9f * 0.9f * 1.1f * 1.1f * 1.1f;
    ExpectView(*camera, 1280.0f * factor, 720.0f * factor);
    EXPECT_NEAR(camera->mViewRect.x / 1280.0f, 0.970f, 1e-3f);
}

// No Ctrl is held, so zooming the flat camera reaches the huge one as well. Growing the largest
// float by 1.1 would overflow to infinity, and the final step inward could not bring it back,
// since infinity times 0.9 is still infinite.
TEST_F(ViewTools, AViewOfZeroStaysZeroAndNoneBecomesNonFinite)
{
    Space* level = NewSpace("Level");
    Camera* flat = CameraIn(level, "Flat");
    flat->mViewRect = {0.0f, 720.0f};
    Camera* huge = CameraIn(level, "Huge");
    const float largest = std::numeric_limits<float>::max();
    huge->mViewRect = {largest, largest};

    for (float wheel : {-1.0f, -1.0f, 1.0f})
        Wheel(*flat, wheel);

    EXPECT_EQ(flat->mViewRect.x, 0.0f);
    EXPECT_NEAR(flat->mViewRect.y, 720.0f * 1.1f * 1.1f * 0.9f, 1e-2f);
    EXPECT_TRUE(std::isfinite(huge->mViewRect.x));
    EXPECT_TRUE(std::isfinite(huge->mViewRect.y));
}

// ---- the middle-button pan --------------------------------------------------------

TEST_F(ViewTools, ADragMovesTheCameraAgainstTheMouse)
{
    Camera* camera = CameraIn(NewSpace("Level"), "View", 10.0f, 20.0f);
    // Fills in the world positions, as CameraIn sets only the local ones.
    UpdateAllTransforms(); // as the last frame left the world

    PanFrame(*camera, 500, 300);                // the pan starts here
    ExpectAt(LocalOf(*camera), {10.0f, 20.0f}); // no motion, no move
    PanFrame(*camera, 600, 300);
    ExpectAt(LocalOf(*camera), {10.0f - 11.25f, 20.0f}); // 100 x 0.2 x 720 / 1280
    PanFrame(*camera, 600, 400);                         // window y grows downward
    ExpectAt(LocalOf(*camera), {10.0f - 11.25f, 20.0f + 11.25f});
    // The start stays at the first held frame for the whole drag. Each frame's offset is measured
    // from there, not from the previous frame, which is why x held still while only y moved.
    EXPECT_EQ(editor.mPanMouseStart.x, 500.0f);
}

// The 200 pixels travelled with the button up must not count. The pan restarts at 900, so the
// frame at 1000 adds one more 11.25. Measured from 800 instead, the camera would end at -33.75.
TEST_F(ViewTools, AReleasedButtonStartsTheNextPanWhereTheCameraIs)
{
    Camera* camera = CameraIn(NewSpace("Level"), "View");
    UpdateAllTransforms();
    PanFrame(*camera, 500, 300);
    PanFrame(*camera, 600, 300);
    PanFrame(*camera, 800, 300, false); // released: the mouse moves freely
    EXPECT_EQ(editor.mPanMouseStart.x, 800.0f);
    ExpectAt(LocalOf(*camera), {-11.25f, 0.0f});

    PanFrame(*camera, 900, 300);
    PanFrame(*camera, 1000, 300);
    ExpectAt(LocalOf(*camera), {-22.5f, 0.0f});
}

// The three cases share one test body, so the world and the keys are reset by hand on each pass.
TEST_F(ViewTools, OtherCamerasFollowUnlessCtrlIsHeld)
{
    for (const std::optional<int> ctrl :
         {std::optional<int>{}, std::optional<int>{SDL_SCANCODE_LCTRL},
          std::optional<int>{SDL_SCANCODE_RCTRL}})
    {
        SCOPED_TRACE(ctrl ? "Ctrl " + std::to_string(*ctrl) : std::string("no Ctrl"));
        Reset();
        keys.Clear();
        Camera* camera = CameraIn(NewSpace("Level"), "View");
        Camera* other = CameraIn(NewSpace("Back"), "BackView", 5.0f, 5.0f);
        Camera* mask = MaskCameraIn("MaskLevel");
        if (ctrl)
            keys.Press(*ctrl);
        UpdateAllTransforms();

        PanFrame(*camera, 0, 0);
        PanFrame(*camera, 100, 0);
        // Ends the pan. The editor outlives the loop pass, and without this frame the next pass
        // would carry on the old pan instead of starting one.
        PanFrame(*camera, 0, 0, false);

        ExpectAt(LocalOf(*camera), {-11.25f, 0.0f});
        // Following means taking the panned camera's position, not its offset: a shift by -11.25
        // would have left this camera at (-6.25, 5).
        ExpectAt(LocalOf(*other), ctrl ? Vec2{5.0f, 5.0f} : Vec2{-11.25f, 0.0f});
        ExpectAt(LocalOf(*mask), {0.0f, 0.0f}); // mask spaces are left alone
    }
}

// A follower's local position has to be worked out against its parent. The group is only shifted,
// so the result is the target minus the group: 100 - 40 = 60 and 50 + 30 = 80.
TEST_F(ViewTools, AFollowingCameraUnderAMovedParentLandsAtTheWorldPoint)
{
    Camera* camera = CameraIn(NewSpace("Level"), "View", 100.0f, 50.0f);
    ZGameObject* group = ChildOf(NewSpace("Back"), "Group");
    group->mTransform->mLocal.positionX = 40.0f;
    group->mTransform->mLocal.positionY = -30.0f;
    Camera* nested = CameraIn(group, "Nested");
    UpdateAllTransforms();

    MoveCamerasTo(gObjectManager.mObjects, *camera->mOwner);

    ExpectAt(WorldOf(*nested), {100.0f, 50.0f});
    ExpectAt(LocalOf(*nested), {60.0f, 80.0f});
    ExpectAt(LocalOf(*camera), {100.0f, 50.0f}); // the target itself stays
}

// The camera's world x is 40 + 10 = 50. If the first frame stored that as the local position, the
// parent's 40 would count twice and the camera would jump to 90.
TEST_F(ViewTools, APanUnderAMovedParentStartsWithoutAJump)
{
    ZGameObject* group = ChildOf(NewSpace("Level"), "Group");
    group->mTransform->mLocal.positionX = 40.0f;
    Camera* camera = CameraIn(group, "View", 10.0f, 0.0f);
    const Vec2 start = WorldOf(*camera);
    ExpectAt(start, {50.0f, 0.0f});

    PanFrame(*camera, 300, 300);
    ExpectAt(WorldOf(*camera), start);
    PanFrame(*camera, 400, 300);
    ExpectAt(WorldOf(*camera), {50.0f - 11.25f, 0.0f});
}

// The pan scale divides the view's height by its width, so a width of 0 would give infinity for
// 720 / 0 and NaN for 0 / 0. Neither the camera nor its follower may move, hence the exact
// comparisons.
TEST_F(ViewTools, AViewWithoutWidthDoesNotPan)
{
    for (const Vec2 view : {Vec2{0.0f, 720.0f}, Vec2{0.0f, 0.0f}})
    {
        SCOPED_TRACE(view.y);
        Reset();
        Camera* camera = CameraIn(NewSpace("Level"), "View", 3.0f, 4.0f);
        camera->mViewRect = view;
        Camera* other = CameraIn(NewSpace("Back"), "BackView", 7.0f, 8.0f);
        UpdateAllTransforms();

        PanFrame(*camera, 0, 0);
        PanFrame(*camera, 100, 100);
        PanFrame(*camera, 0, 0, false);

        EXPECT_EQ(LocalOf(*camera).x, 3.0f);
        EXPECT_EQ(LocalOf(*camera).y, 4.0f);
        EXPECT_EQ(LocalOf(*other).x, 7.0f);
        EXPECT_EQ(LocalOf(*other).y, 8.0f);
    }
}
