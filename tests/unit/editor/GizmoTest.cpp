// The gizmo on its own: matrix decomposition, and handles driven by a mouse
// of the test's own over a 1920 x 1080 screen seen through a default camera
// (1280 x 720 world units, so 1.5 pixels per unit, the origin at the centre).
#include "gizmo/Gizmo.h"

#include "graphics/Camera.h"
#include "graphics/Mat4.h"
#include "support/ImGuiHarness.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace
{
using Matrix = std::array<float, 16>;

// Builds a flat matrix for the tests: no z offset, unit z scale, and a rotation in degrees about z
// alone. The x and y offsets end up in elements 12 and 13, which the handle tests read directly. A
// call with zero offsets, zero degrees and unit scales gives the untouched starting matrix.
Matrix Compose(float x, float y, float degrees, float sx, float sy)
{
    const float t[3] = {x, y, 0.0f};
    const float r[3] = {0.0f, 0.0f, degrees};
    const float s[3] = {sx, sy, 1.0f};
    Matrix m{};
    gizmo::Recompose(t, r, s, m.data());
    return m;
}

// The angle may lie outside a half circle and the scales may be negative or zero; the text only
// labels failures.
struct RoundTripCase
{
    const char* what;
    float degrees;
    float sx;
    float sy;
};

class GizmoRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

// Compares matrices rather than the parts, because different parts can describe the same matrix:
// scales of -2 and -2 at 200 degrees equal 2 and 2 at 20 degrees. For the same reason the scales
// are compared without their signs.
TEST_P(GizmoRoundTrip, RecomposingTheDecompositionGivesTheSameMatrix)
{
    const RoundTripCase& c = GetParam();
    const Matrix m = Compose(12.5f, -40.0f, c.degrees, c.sx, c.sy);
    float t[3], r[3], s[3];
    gizmo::Decompose(m.data(), t, r, s);
    // A zero scale leaves an axis of length zero, and normalising it by plain division would give
    // NaN.
    for (float value : {t[0], t[1], t[2], r[0], r[1], r[2], s[0], s[1], s[2]})
        ASSERT_TRUE(std::isfinite(value)) << c.what;
    // Angles come back folded into one turn: 270 reads as -90 and -190 as 170.
    EXPECT_GE(r[2], -180.0f) << c.what;
    EXPECT_LE(r[2], 180.0f) << c.what;
    EXPECT_FLOAT_EQ(std::fabs(s[0]), std::fabs(c.sx)) << c.what;
    EXPECT_FLOAT_EQ(std::fabs(s[1]), std::fabs(c.sy)) << c.what;
    Matrix again{};
    gizmo::Recompose(t, r, s, again.data());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(again[i], m[i], 1e-5f) << c.what << " element " << i;
}

// With one scale at zero, the angle can still be read from the remaining axis and has to be right
// for the matrix to match. With both at zero no angle leaves a trace, so whichever is returned
// rebuilds the same matrix.
INSTANTIATE_TEST_SUITE_P(
    Angles, GizmoRoundTrip,
    ::testing::Values(RoundTripCase{"270 degrees", 270.0f, 1.0f, 1.0f},
                      RoundTripCase{"-190 degrees", -190.0f, 2.0f, 3.0f},
                      RoundTripCase{"one and a half turns", 540.0f, 1.0f, 1.0f},
                      RoundTripCase{"mirrored x", 30.0f, -1.0f, 1.0f},
                      RoundTripCase{"mirrored y past 180", 200.0f, 2.0f, -0.5f},
                      RoundTripCase{"both negative", 200.0f, -2.0f, -2.0f},
                      RoundTripCase{"zero x scale", 45.0f, 0.0f, 2.0f},
                      RoundTripCase{"zero y scale", 135.0f, 3.0f, 0.0f},
                      RoundTripCase{"zero scale", 60.0f, 0.0f, 0.0f}));

TEST(GizmoDecompose, ReadsTheEnginesWorldMatrix)
{
    Mat4 m = Mat4Translate(IdentityMat4(), {2.0f, 3.0f, 7.0f});
    // The engine's rotation takes radians, while Decompose reports degrees: 1.5707964 must come
    // back as 90. Translation, rotation and scale are applied in this order, so the offset is
    // neither turned nor scaled.
    m = Mat4Rotate(m, 1.5707964f, {0.0f, 0.0f, 1.0f});
    m = Mat4Scale(m, {4.0f, 5.0f, 1.0f});
    float t[3], r[3], s[3];
    gizmo::Decompose(m.m.data(), t, r, s);
    EXPECT_EQ(t[0], 2.0f);
    EXPECT_EQ(t[1], 3.0f);
    EXPECT_EQ(t[2], 7.0f);
    EXPECT_NEAR(r[2], 90.0f, 1e-4f);
    EXPECT_NEAR(s[0], 4.0f, 1e-5f);
    EXPECT_NEAR(s[1], 5.0f, 1e-5f);
}

TEST(GizmoDecompose, NonFiniteValuesComeOutAsZero)
{
    Matrix m = Compose(1.0f, 2.0f, 30.0f, 1.0f, 1.0f);
    // Element 0 is part of the x axis and so feeds the rotation and the x scale, while element 12
    // is the x offset. Together the two bad values touch all three results.
    m[0] = std::nanf("");
    m[12] = INFINITY;
    float t[3], r[3], s[3];
    gizmo::Decompose(m.data(), t, r, s);
    for (float value : {t[0], t[1], t[2], r[2], s[0], s[1], s[2]})
        EXPECT_TRUE(std::isfinite(value));
    const float bad[3] = {NAN, INFINITY, -INFINITY};
    Matrix out{};
    gizmo::Recompose(bad, bad, bad, out.data());
    for (float value : out)
        EXPECT_TRUE(std::isfinite(value));
}

// --- handles under the mouse ----------------------------------------------------

class GizmoHandles : public ::testing::Test
{
protected:
    // The gizmo is driven through free functions and keeps its rectangle between calls, so it is
    // set anew for each test, also after one that has changed it.
    void SetUp() override { gizmo::SetRect(0.0f, 0.0f, 1920.0f, 1080.0f); }
    void TearDown() override
    {
        // The release takes effect only once a frame has been run with it.
        mGui.SetMouse(0.0f, 0.0f, false);
        mGui.Frame([] {});
    }

    // One frame with the mouse at (x, y); true when the matrix changed.
    bool Frame(float x, float y, bool down, gizmo::Operation operation, const float* snap = nullptr,
               gizmo::Mode mode = gizmo::WORLD)
    {
        mGui.SetMouse(x, y, down);
        bool changed = false;
        const Mat4 view = mCamera.ViewMatrix();
        const Mat4 projection = mCamera.ProjectionMatrix();
        mGui.Frame(
            [&]
            {
                changed = gizmo::Manipulate(view.m.data(), projection.m.data(), operation, mode,
                                            mMatrix.data(), snap);
            });
        return changed;
    }
    // Press at `from`, then one held frame per point of `path`, then let go.
    void Drag(ImVec2 from, std::initializer_list<ImVec2> path, gizmo::Operation operation,
              const float* snap = nullptr)
    {
        // A frame with the button up comes first, so that the handle is hovered before the press.
        // The press then happens at the same point and fixes the start from which the drag is
        // measured.
        Frame(from.x, from.y, false, operation, snap);
        Frame(from.x, from.y, true, operation, snap);
        ImVec2 last = from;
        for (ImVec2 point : path)
        {
            Frame(point.x, point.y, true, operation, snap);
            last = point;
        }
        // Let go where the drag ended, so the release adds no motion of its own.
        Frame(last.x, last.y, false, operation, snap);
    }

    ImGuiHarness mGui;
    Camera mCamera; // unattached: the view is centred on the origin
    // At the world origin, so the handles are centred on pixel (960, 540); the drag coordinates in
    // the tests are offsets from there.
    Matrix mMatrix = Compose(0.0f, 0.0f, 0.0f, 1.0f, 1.0f);
};

TEST_F(GizmoHandles, TheTranslateArrowMovesInWorldUnitsAlongItsAxis)
{
    // The press is 70 px right of the centre, on the x arrow. The mouse then goes 30 px right and
    // 20 px down, and only the first part counts.
    Drag({1030.0f, 540.0f}, {{1060.0f, 560.0f}}, gizmo::TRANSLATE);
    EXPECT_FLOAT_EQ(mMatrix[12], 20.0f); // 30 px at 1.5 px per unit
    EXPECT_EQ(mMatrix[13], 0.0f);        // the y motion is off the axis
    EXPECT_FALSE(gizmo::IsUsing());
}

TEST_F(GizmoHandles, TheCentreSquareMovesBothAxes)
{
    // Starts 4 px right of and above the centre and moves by 30 and -15 px, which gives 30 / 1.5 =
    // 20 and 15 / 1.5 = 10 units. Screen y grows downwards, hence the change of sign.
    Drag({964.0f, 536.0f}, {{994.0f, 521.0f}}, gizmo::TRANSLATE);
    EXPECT_FLOAT_EQ(mMatrix[12], 20.0f);
    EXPECT_FLOAT_EQ(mMatrix[13], 10.0f); // up the screen is up the world
}

TEST_F(GizmoHandles, HoverAndUseAreReported)
{
    Frame(1030.0f, 540.0f, false, gizmo::TRANSLATE);
    EXPECT_TRUE(gizmo::IsOver());
    EXPECT_FALSE(gizmo::IsUsing());
    Frame(1030.0f, 540.0f, true, gizmo::TRANSLATE);
    EXPECT_TRUE(gizmo::IsUsing());
    // Releasing away from the handle has to end both states within this one frame.
    Frame(1030.0f, 700.0f, false, gizmo::TRANSLATE);
    EXPECT_FALSE(gizmo::IsUsing());
    EXPECT_FALSE(gizmo::IsOver());
}

TEST_F(GizmoHandles, HoldingStillChangesNothing)
{
    Frame(1030.0f, 540.0f, false, gizmo::TRANSLATE);
    // The first of these frames is the press itself, so neither grabbing the handle nor holding it
    // may count as a change. The exact comparison afterwards also rules out slow drift by
    // rounding.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Frame(1030.0f, 540.0f, true, gizmo::TRANSLATE));
    EXPECT_EQ(mMatrix, Compose(0.0f, 0.0f, 0.0f, 1.0f, 1.0f));
}

TEST_F(GizmoHandles, AHandleUnderAGuiWindowIsOutOfReach)
{
    mGui.SetMouse(1030.0f, 540.0f, false);
    const Mat4 view = mCamera.ViewMatrix();
    const Mat4 projection = mCamera.ProjectionMatrix();
    const auto frame = [&]
    {
        // The window covers x from 1000 to 1200 and y from 500 to 600, and with it the mouse on
        // the arrow.
        ImGui::SetNextWindowPos({1000.0f, 500.0f});
        ImGui::SetNextWindowSize({200.0f, 100.0f});
        ImGui::Begin("over the handle");
        ImGui::End();
        gizmo::Manipulate(view.m.data(), projection.m.data(), gizmo::TRANSLATE, gizmo::WORLD,
                          mMatrix.data());
    };
    // Two frames are needed because ImGui works out the hovered window at the start of a frame
    // from the windows it already knows; during the first one this window does not exist yet.
    mGui.Frame(frame);
    mGui.Frame(frame);
    EXPECT_FALSE(gizmo::IsOver());
}

TEST_F(GizmoHandles, TheRingTurnsByTheMousesAngle)
{
    // From the ring's right through its top: a quarter turn counter-clockwise.
    Drag({1040.0f, 540.0f}, {{1017.0f, 483.0f}, {960.0f, 460.0f}}, gizmo::ROTATE);
    float t[3], r[3], s[3];
    gizmo::Decompose(mMatrix.data(), t, r, s);
    // Counter-clockwise on the screen is a positive angle, and turning must leave the scale at 1.
    EXPECT_NEAR(r[2], 90.0f, 1e-3f);
    EXPECT_NEAR(s[0], 1.0f, 1e-6f);
}

// The points lie a quarter turn apart, so each step stays below half a circle and its direction is
// unambiguous, while their sum of 270 degrees goes beyond it.
TEST_F(GizmoHandles, TurningPastAHalfCircleKeepsCounting)
{
    // Round the ring's top and left to its bottom: three quarters of a turn.
    Drag({1040.0f, 540.0f}, {{960.0f, 460.0f}, {880.0f, 540.0f}, {960.0f, 620.0f}}, gizmo::ROTATE);
    float t[3], r[3], s[3];
    gizmo::Decompose(mMatrix.data(), t, r, s);
    EXPECT_NEAR(r[2], -90.0f, 1e-3f); // 270 degrees, as the matrix shows it
}

TEST_F(GizmoHandles, SnappingRoundsTheChangeSinceThePress)
{
    // The odd start shows what is rounded: 31 px are 20.67 units, which snap to 21 and are added
    // to 0.25. Rounding the resulting position instead would have given 21.
    mMatrix = Compose(0.25f, 0.0f, 0.0f, 1.0f, 1.0f);
    const float translateStep[3] = {1.0f, 1.0f, 1.0f};
    Drag({1030.0f, 540.0f}, {{1061.0f, 540.0f}}, gizmo::TRANSLATE, translateStep);
    EXPECT_FLOAT_EQ(mMatrix[12], 21.25f); // 20.67 units rounded to 21

    mMatrix = Compose(0.0f, 0.0f, 10.0f, 1.0f, 1.0f);
    // Translation passes a step per axis, while rotation passes a single one in degrees. The 30.4
    // degrees of the drag snap to 30 and are added to the starting 10.
    const float angleStep[1] = {1.0f};
    // 80 px right and 47 px up of the centre: 30.4 degrees on from the press.
    Drag({1040.0f, 540.0f}, {{1040.0f, 493.0f}}, gizmo::ROTATE, angleStep);
    float t[3], r[3], s[3];
    gizmo::Decompose(mMatrix.data(), t, r, s);
    EXPECT_NEAR(r[2], 40.0f, 1e-4f);
}

TEST_F(GizmoHandles, SnappedScaleNeverReachesZero)
{
    // Both drags here fit a factor of 1 + dx / 100: 70 px inwards gives 0.3 and 50 px outwards
    // gives 1.5. A scale rounded to 0 would flatten the x axis, and no later factor could bring it
    // back.
    const float step[1] = {1.0f};
    // The x handle pulled to 30 px: a factor of 0.3, whose nearest step is 0.
    Drag({1050.0f, 540.0f}, {{1030.0f, 540.0f}, {980.0f, 540.0f}}, gizmo::SCALE, step);
    float t[3], r[3], s[3];
    gizmo::Decompose(mMatrix.data(), t, r, s);
    EXPECT_FLOAT_EQ(s[0], 1.0f);
    EXPECT_FLOAT_EQ(s[1], 1.0f);

    // Unsnapped, 50 px further out makes it one and a half.
    Drag({1050.0f, 540.0f}, {{1100.0f, 540.0f}}, gizmo::SCALE);
    gizmo::Decompose(mMatrix.data(), t, r, s);
    EXPECT_FLOAT_EQ(s[0], 1.5f);
    EXPECT_FLOAT_EQ(s[1], 1.0f);
}

TEST_F(GizmoHandles, AStepThatIsNotPositiveDoesNotSnap)
{
    // Rounding to a multiple of zero would divide by it. The step is ignored instead, and the drag
    // gives the plain 31 / 1.5 = 20.67 units.
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    Drag({1030.0f, 540.0f}, {{1061.0f, 540.0f}}, gizmo::TRANSLATE, zero);
    EXPECT_NEAR(mMatrix[12], 31.0f / 1.5f, 1e-4f);
    EXPECT_TRUE(std::isfinite(mMatrix[12]));
}

struct DegenerateCase
{
    const char* what;
    bool zeroView;
    bool zeroProjection;
    float rectWidth;
};

// The handle fixture is already a gtest Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class GizmoDegenerate : public GizmoHandles, public ::testing::WithParamInterface<DegenerateCase>
{
};

TEST_P(GizmoDegenerate, ChangesNothingAndOffersNoHandle)
{
    const DegenerateCase& c = GetParam();
    gizmo::SetRect(0.0f, 0.0f, c.rectWidth, 1080.0f);
    const Mat4 view = c.zeroView ? Mat4{} : mCamera.ViewMatrix();
    const Mat4 projection = c.zeroProjection ? Mat4{} : mCamera.ProjectionMatrix();
    const Matrix before = mMatrix;
    bool changed = false;
    // Hover, press, then a pull of 60 px along the x arrow. With usable input this would move the
    // matrix by 40 units, so an unchanged matrix means that the input was turned down.
    const std::pair<float, bool> steps[] = {{1030.0f, false}, {1030.0f, true}, {1090.0f, true}};
    for (auto [x, down] : steps)
    {
        mGui.SetMouse(x, 540.0f, down);
        mGui.Frame(
            [&]
            {
                // Collected with |= so that a change reported in an earlier step is not
                // overwritten by a later one.
                changed |= gizmo::Manipulate(view.m.data(), projection.m.data(), gizmo::TRANSLATE,
                                             gizmo::WORLD, mMatrix.data());
            });
        EXPECT_FALSE(gizmo::IsOver()) << c.what;
        EXPECT_FALSE(gizmo::IsUsing()) << c.what;
    }
    EXPECT_FALSE(changed) << c.what;
    EXPECT_EQ(mMatrix, before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Inputs, GizmoDegenerate,
                         ::testing::Values(DegenerateCase{"zero view", true, false, 1920.0f},
                                           DegenerateCase{"zero projection", false, true, 1920.0f},
                                           DegenerateCase{"empty rectangle", false, false, 0.0f}));

TEST_F(GizmoHandles, ADisabledGizmoTakesNoInput)
{
    // The same point on the arrow that counts as over in HoverAndUseAreReported, so only the
    // disabling can account for the different answer.
    mGui.SetMouse(1030.0f, 540.0f, false);
    const Mat4 view = mCamera.ViewMatrix();
    const Mat4 projection = mCamera.ProjectionMatrix();
    mGui.Frame(
        [&]
        {
            gizmo::Enable(false);
            gizmo::Manipulate(view.m.data(), projection.m.data(), gizmo::TRANSLATE, gizmo::WORLD,
                              mMatrix.data());
        });
    EXPECT_FALSE(gizmo::IsOver());
}

TEST_F(GizmoHandles, TheHandlesAreDrawnIntoTheGizmoWindow)
{
    // Away from the handles, as drawing them must not depend on hovering.
    mGui.SetMouse(0.0f, 0.0f, false);
    const Mat4 view = mCamera.ViewMatrix();
    const Mat4 projection = mCamera.ProjectionMatrix();
    std::size_t vertices = 0;
    mGui.Frame(
        [&]
        {
            gizmo::Manipulate(view.m.data(), projection.m.data(), gizmo::TRANSLATE, gizmo::WORLD,
                              mMatrix.data());
            // Read within the frame and after Manipulate, since ImGui empties and refills its draw
            // lists from frame to frame.
            vertices = static_cast<std::size_t>(GizmoDrawList()->VtxBuffer.Size);
        });
    EXPECT_GT(vertices, 0u);
}
} // namespace
