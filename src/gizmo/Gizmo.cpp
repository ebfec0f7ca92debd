/*
 * Draws translate, rotate and scale handles over a viewport and turns mouse drags on them into
 * edits of a column-major 4x4 matrix, within the object's xy plane. Manipulate decomposes the
 * matrix, maps the plane to pixels with MapAt, lays out handles with GeometryFor, then continues a
 * drag or looks for a new one, and draws. State is file-level, so there is one drag and one
 * rectangle at a time. SetRect must have supplied a non-empty rectangle, and BeginFrame must run
 * inside the GUI frame before Manipulate, because it opens the window drawn into.
 */
#include "gizmo/Gizmo.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <cmath>
#include <optional>

namespace gizmo
{
namespace
{
constexpr float kAxisLength = 100.0f; // px: translate arrows and scale handles
constexpr float kCentreHalf = 8.0f;   // px: half the side of the centre square
constexpr float kRingRadius = 80.0f;  // px
constexpr float kGrabRadius = 6.0f;   // px
constexpr float kScaleBoxHalf = 5.0f; // px: the boxes at the scale handles' ends
constexpr float kArrowHead = 10.0f;   // px
constexpr double kPi = 3.14159265358979323846;

constexpr ImU32 kColourX = IM_COL32(230, 60, 60, 255);
constexpr ImU32 kColourY = IM_COL32(60, 200, 60, 255);
constexpr ImU32 kColourBoth = IM_COL32(70, 130, 255, 200);
constexpr ImU32 kColourRing = IM_COL32(70, 130, 255, 255);
constexpr ImU32 kColourActive = IM_COL32(255, 220, 60, 255);

enum class Handle
{
    None,
    AxisX,
    AxisY,
    Both,
    Ring,
};

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct Point
{
    double x = 0.0;
    double y = 0.0;
};

// World (x, y) on the object's plane to window pixels, linearised at the
// object's origin (exact for the orthographic camera).
struct ScreenMap
{
    Point origin;                                  // world point the map was taken at
    Point base;                                    // its pixel
    double xx = 0.0, xy = 0.0, yx = 0.0, yy = 0.0; // pixels per world unit
    // Determinant of the 2x2 part. ToWorld divides by it, so a map is usable only after MapAt has
    // rejected values near zero.
    double det = 0.0;

    Point ToPixel(Point world) const
    {
        const double dx = world.x - origin.x;
        const double dy = world.y - origin.y;
        return {base.x + xx * dx + xy * dy, base.y + yx * dx + yy * dy};
    }
    Point ToWorld(Point pixel) const
    {
        const double dx = pixel.x - base.x;
        const double dy = pixel.y - base.y;
        // Inverse of the 2x2 part applied to the pixel offset. With xx = 2, yy = -2 and no cross
        // terms, det is -4, and a pixel 10 to the right and 10 down of base is world offset (5,
        // -5).
        return {origin.x + (yy * dx - xy * dy) / det, origin.y + (-yx * dx + xx * dy) / det};
    }
    // The on-screen unit direction of a world direction.
    Point PixelDirection(Point world) const
    {
        const double px = xx * world.x + xy * world.y;
        const double py = yx * world.x + yy * world.y;
        // Cannot be zero for a map from MapAt: a nonzero determinant means no nonzero direction
        // collapses to a point.
        const double length = std::hypot(px, py);
        return {px / length, py / length};
    }
};

// The handles of one call, in pixels.
struct Geometry
{
    Point centre;
    std::array<Point, 2> pixelAxis; // unit screen directions of the two axes
    std::array<Point, 2> worldAxis; // unit world directions of the two axes
};

// What a drag remembers from its press.
struct Drag
{
    Handle handle = Handle::None;
    Operation operation = TRANSLATE;
    ScreenMap map; // frozen at the press
    Geometry geometry;
    Point startMouseWorld;
    Point startMousePixel;
    std::array<float, 3> translation{};
    std::array<float, 3> rotation{};
    std::array<float, 3> scale{};
    double lastAngle = 0.0; // radians, of the mouse around the centre
    double turned = 0.0;    // radians since the press, unwrapped
    // The values the drag last put into a matrix; the same values again are
    // no change, however the caller's write-back rounded them.
    std::array<float, 3> applied{};
};

// The handles of the last Manipulate: the pickers ask IsOver before this
// frame's Manipulate runs, so they see where the handles were drawn last.
struct LastHandles
{
    bool present = false;
    Geometry geometry;
    Operation operation = TRANSLATE;
};

// While false, Manipulate returns before it draws or reads the mouse.
bool gEnabled = true;
bool gUsing = false;
LastHandles gLast;
bool gManipulatedThisFrame = false;
// Has no size until SetRect is called; MapAt refuses that, so no handles appear before then.
Rect gRect;
// Meaningful only while gUsing is true. Ending a drag just clears gUsing and leaves the old
// contents here until StartDrag replaces them.
Drag gDrag;

float FiniteOr0(double value)
{
    // Narrowed before the test, so a finite double that is too large for a float also ends up as
    // 0.
    const auto single = static_cast<float>(value);
    return std::isfinite(single) ? single : 0.0f;
}

bool AllFinite(const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

// a x b of two column-major 4x4 matrices, in double.
std::array<double, 16> Multiply(const float* a, const float* b)
{
    std::array<double, 16> out{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(a[k * 4 + row]) * static_cast<double>(b[column * 4 + k]);
            out[column * 4 + row] = sum;
        }
    return out;
}

std::optional<Point> Project(const std::array<double, 16>& viewProjection, double x, double y,
                             double z)
{
    std::array<double, 4> clip{};
    for (int row = 0; row < 4; ++row)
        clip[row] = viewProjection[row] * x + viewProjection[4 + row] * y +
                    viewProjection[8 + row] * z + viewProjection[12 + row];
    // Rejects points at or behind the camera plane, where the division below would mirror or blow
    // up the result. The negated comparison also catches NaN.
    if (!(clip[3] > 0.0) || !std::isfinite(clip[3]))
        return std::nullopt;
    const double ndcX = clip[0] / clip[3];
    const double ndcY = clip[1] / clip[3];
    // Maps the range -1 to 1 onto the rectangle, with y flipped because pixels count downwards: in
    // an 800 x 600 rectangle at the origin, (0.5, 0.5) becomes pixel (600, 150).
    const Point pixel{gRect.x + (ndcX * 0.5 + 0.5) * gRect.width,
                      gRect.y + (0.5 - ndcY * 0.5) * gRect.height};
    if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y))
        return std::nullopt;
    return pixel;
}

std::optional<ScreenMap> MapAt(const float* view, const float* projection, const float* at)
{
    // Written as negated comparisons so that a NaN size is refused along with zero and negative
    // ones.
    if (!(gRect.width > 0.0f) || !(gRect.height > 0.0f))
        return std::nullopt;
    const std::array<double, 16> viewProjection = Multiply(projection, view);
    const Point origin{at[0], at[1]};
    const auto base = Project(viewProjection, origin.x, origin.y, at[2]);
    // One world unit along each axis is projected, and the pixel differences from base become the
    // columns of the map. A failure of any of the three projections leaves no map.
    const auto alongX = Project(viewProjection, origin.x + 1.0, origin.y, at[2]);
    const auto alongY = Project(viewProjection, origin.x, origin.y + 1.0, at[2]);
    if (!base || !alongX || !alongY)
        return std::nullopt;
    ScreenMap map;
    map.origin = origin;
    map.base = *base;
    map.xx = alongX->x - base->x;
    map.yx = alongX->y - base->y;
    map.xy = alongY->x - base->x;
    map.yy = alongY->y - base->y;
    map.det = map.xx * map.yy - map.xy * map.yx;
    // Less than a millionth of a pixel per unit square: nothing to point at.
    if (!std::isfinite(map.det) || std::fabs(map.det) < 1e-12)
        return std::nullopt;
    return map;
}

Geometry GeometryFor(const ScreenMap& map, Operation operation, Mode mode, float degrees)
{
    Geometry geometry;
    geometry.centre = map.base;
    // Scaling acts along the object's own axes, because Recompose multiplies the scale in before
    // the rotation; its handles therefore ignore WORLD and follow the rotation.
    if (mode == WORLD && operation != SCALE)
        geometry.worldAxis = {Point{1.0, 0.0}, Point{0.0, 1.0}};
    else
    {
        const double angle = degrees * kPi / 180.0;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // The object's x and y axes after rotation: at 90 degrees they are (0, 1) and (-1, 0).
        // They stay perpendicular and of unit length, which TranslateDrag relies on for its
        // projections.
        geometry.worldAxis = {Point{c, s}, Point{-s, c}};
    }
    geometry.pixelAxis = {map.PixelDirection(geometry.worldAxis[0]),
                          map.PixelDirection(geometry.worldAxis[1])};
    return geometry;
}

Point AxisEnd(const Geometry& geometry, int axis)
{
    const Point& direction = geometry.pixelAxis[static_cast<std::size_t>(axis)];
    // The length is in pixels along a unit direction, so handles keep their size on screen
    // whatever the zoom.
    return {geometry.centre.x + direction.x * kAxisLength,
            geometry.centre.y + direction.y * kAxisLength};
}

double DistanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    // Position of the nearest point along the segment, 0 at a and 1 at b; a segment of no length
    // uses a. Clamping makes points beyond an end measure to that end: for a segment from 0 to
    // 100, a point at 150 has t = 1.5, cut to 1, and distance 50.
    double t = lengthSquared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool InCentreSquare(const Geometry& geometry, Point mouse, float half)
{
    return std::fabs(mouse.x - geometry.centre.x) <= half &&
           std::fabs(mouse.y - geometry.centre.y) <= half;
}

Handle HandleAt(const Geometry& geometry, Operation operation, Point mouse)
{
    if (operation == ROTATE)
    {
        const double distance =
            std::hypot(mouse.x - geometry.centre.x, mouse.y - geometry.centre.y);
        // Only a band around the ring can be grabbed, 74 to 86 pixels from the centre; the inside
        // stays free for clicks on the scene.
        return std::fabs(distance - kRingRadius) <= kGrabRadius ? Handle::Ring : Handle::None;
    }
    // Tested first because both axis lines start at the centre and would otherwise claim this
    // area.
    if (InCentreSquare(geometry, mouse, kCentreHalf))
        return Handle::Both;
    const double toX = DistanceToSegment(mouse, geometry.centre, AxisEnd(geometry, 0));
    const double toY = DistanceToSegment(mouse, geometry.centre, AxisEnd(geometry, 1));
    // Scale handles end in boxes that reach 5 pixels from the line, so the grab distance grows to
    // 11 to take in the box and a margin. It applies along the whole line, not just at the box.
    const double grab = operation == SCALE ? kScaleBoxHalf + kGrabRadius : kGrabRadius;
    // The nearer axis wins and a tie goes to x. When x is nearer but out of reach, y is farther
    // still, so the next test fails as well.
    if (toX <= toY && toX <= grab)
        return Handle::AxisX;
    if (toY <= grab)
        return Handle::AxisY;
    return Handle::None;
}

// Whole steps of `step` nearest `value`; a step that is not a positive number
// leaves the value.
double Snapped(double value, float step)
{
    if (!(step > 0.0f) || !std::isfinite(step))
        return value;
    // Halves round away from zero. With step 5, 7.4 gives 5 and -7.6 gives -10.
    return std::round(value / step) * step;
}

// A snapped scale change that would land on 0 stops one step short of it.
double SnappedScale(double start, double wanted, float step)
{
    if (!(step > 0.0f) || !std::isfinite(step))
        return wanted;
    // The change is snapped, not the scale itself. From 1 with step 0.5, a wanted 0.1 is a change
    // of -0.9, snapped to -1, which would give 0; the correction makes it -0.5 and the result 0.5.
    // A scale of 0 would flatten the object and leave later drags nothing to multiply.
    double change = Snapped(wanted - start, step);
    if (start + change == 0.0 && change != 0.0)
        change -= std::copysign(static_cast<double>(step), change);
    return start + change;
}

// Computes the new position from the press position plus the whole mouse movement since then, so
// rounding does not build up from call to call. The z value is returned as it was at the press.
std::array<float, 3> TranslateDrag(const Point& mouse, const float* snap)
{
    const Point world = gDrag.map.ToWorld(mouse);
    const Point delta{world.x - gDrag.startMouseWorld.x, world.y - gDrag.startMouseWorld.y};
    const auto& axes = gDrag.geometry.worldAxis;
    // Splits the movement into parts along the two handle axes by dot products; a single-axis
    // handle then drops the other part.
    double along[2] = {delta.x * axes[0].x + delta.y * axes[0].y,
                       delta.x * axes[1].x + delta.y * axes[1].y};
    if (gDrag.handle == Handle::AxisX)
        along[1] = 0.0;
    else if (gDrag.handle == Handle::AxisY)
        along[0] = 0.0;
    for (int axis = 0; axis < 2; ++axis)
        if (snap != nullptr)
            along[axis] = Snapped(along[axis], snap[axis]);
    // Snapping applies to the distance moved, not to the final coordinate: an object at 3 with
    // step 5 goes to 8, not to 5. The snap array needs two entries here, one for each axis.
    const double changeX = along[0] * axes[0].x + along[1] * axes[1].x;
    const double changeY = along[0] * axes[0].y + along[1] * axes[1].y;
    return {FiniteOr0(gDrag.translation[0] + changeX), FiniteOr0(gDrag.translation[1] + changeY),
            gDrag.translation[2]};
}

// Returns the new angle in degrees. Unlike the other two drags it carries state between calls:
// gDrag.turned adds up the mouse's turning about the object, so several full turns are kept and
// not folded back to one.
float RotateDrag(const Point& mouse, const float* snap)
{
    const Point world = gDrag.map.ToWorld(mouse);
    const double vx = world.x - gDrag.translation[0];
    const double vy = world.y - gDrag.translation[1];
    // With the mouse exactly on the centre there is no angle to measure, so the last one is kept.
    if (vx != 0.0 || vy != 0.0)
    {
        const double angle = std::atan2(vy, vx);
        // The remainder takes the shorter way round, so crossing the half-turn seam does not jump:
        // from 170 to -170 degrees the raw difference is -340, counted as +20. A move of more than
        // half a turn between two calls is therefore read as the opposite direction.
        gDrag.turned += std::remainder(angle - gDrag.lastAngle, 2.0 * kPi);
        gDrag.lastAngle = angle;
    }
    double degrees = gDrag.turned * 180.0 / kPi;
    // Snaps the total turn, while gDrag.turned stays unsnapped, so slow movements still add up to
    // the next step.
    if (snap != nullptr)
        degrees = Snapped(degrees, snap[0]);
    return FiniteOr0(gDrag.rotation[2] + degrees);
}

// Works in pixels, not world units: 100 pixels along a handle, the handle's own length, adds one
// times the starting scale. Pulling 50 pixels outwards gives a factor of 1.5; pulling inwards by
// more than 100 makes the factor negative and flips the object.
std::array<float, 3> ScaleDrag(const Point& mouse, const float* snap)
{
    const Point delta{mouse.x - gDrag.startMousePixel.x, mouse.y - gDrag.startMousePixel.y};
    std::array<double, 2> factor{1.0, 1.0};
    if (gDrag.handle == Handle::Both)
        factor[0] = factor[1] = 1.0 + (delta.x - delta.y) / kAxisLength; // right or up grows
    else
    {
        const int axis = gDrag.handle == Handle::AxisX ? 0 : 1;
        const Point& direction = gDrag.geometry.pixelAxis[static_cast<std::size_t>(axis)];
        factor[static_cast<std::size_t>(axis)] =
            1.0 + (delta.x * direction.x + delta.y * direction.y) / kAxisLength;
    }
    std::array<float, 3> scale = gDrag.scale;
    for (std::size_t axis = 0; axis < 2; ++axis)
    {
        // An axis that is not being dragged has a factor of exactly 1 and keeps its starting float
        // untouched, free of rounding or snapping.
        if (factor[axis] == 1.0)
            continue;
        const double start = gDrag.scale[axis];
        double wanted = start * factor[axis];
        if (snap != nullptr)
            wanted = SnappedScale(start, wanted, snap[0]);
        scale[axis] = FiniteOr0(wanted);
    }
    return scale;
}

// Applies the drag to `matrix`; true when it gave new values.
bool ApplyDrag(float* matrix, const Point& mouse, const float* snap)
{
    std::array<float, 3> values{};
    if (gDrag.operation == TRANSLATE)
        values = TranslateDrag(mouse, snap);
    else if (gDrag.operation == ROTATE)
        values = {0.0f, 0.0f, RotateDrag(mouse, snap)};
    else
        values = ScaleDrag(mouse, snap);
    // Compares with the previous result and not with the matrix, so a mouse at rest reports no
    // change. Moving back to the starting values does count as one.
    if (values == gDrag.applied)
        return false;
    gDrag.applied = values;

    // The translation comes from the matrix as passed in, so a rotate or scale drag keeps a
    // position that something else changed since the press. Rotation and scale, by contrast, come
    // from the values stored at the press.
    const float current[3] = {matrix[12], matrix[13], matrix[14]};
    if (gDrag.operation == TRANSLATE)
    {
        // Only the two translation entries are written; rotation, scale and z keep their exact
        // bits.
        matrix[12] = values[0];
        matrix[13] = values[1];
    }
    else if (gDrag.operation == ROTATE)
        Recompose(current, values.data(), gDrag.scale.data(), matrix);
    else
        Recompose(current, gDrag.rotation.data(), values.data(), matrix);
    return true;
}

void StartDrag(Handle handle, Operation operation, const ScreenMap& map, const Geometry& geometry,
               const Point& mouse, const float* matrix)
{
    // Starts from a fresh Drag so that turned and the other fields carry nothing over from the
    // previous drag.
    gDrag = Drag{};
    gDrag.handle = handle;
    gDrag.operation = operation;
    gDrag.map = map;
    gDrag.geometry = geometry;
    gDrag.startMousePixel = mouse;
    gDrag.startMouseWorld = map.ToWorld(mouse);
    Decompose(matrix, gDrag.translation.data(), gDrag.rotation.data(), gDrag.scale.data());
    gDrag.lastAngle = std::atan2(gDrag.startMouseWorld.y - gDrag.translation[1],
                                 gDrag.startMouseWorld.x - gDrag.translation[0]);
    // Seeds applied with what each kind of drag yields for no movement, so holding the button
    // still after the press is not reported as a change.
    if (operation == TRANSLATE)
        gDrag.applied = gDrag.translation;
    else if (operation == ROTATE)
        gDrag.applied = {0.0f, 0.0f, gDrag.rotation[2]};
    else
        gDrag.applied = gDrag.scale;
    gUsing = true;
}

// --- drawing ------------------------------------------------------------------

ImVec2 Pixel(Point p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

ImU32 ColourOf(Handle handle, Handle lit, ImU32 colour)
{
    return handle == lit ? kColourActive : colour;
}

void DrawCentreSquare(ImDrawList& list, const Geometry& geometry, Handle lit)
{
    const ImVec2 c = Pixel(geometry.centre);
    list.AddRectFilled({c.x - kCentreHalf, c.y - kCentreHalf},
                       {c.x + kCentreHalf, c.y + kCentreHalf},
                       ColourOf(Handle::Both, lit, kColourBoth));
}

void DrawTranslate(ImDrawList& list, const Geometry& geometry, Handle lit)
{
    const ImU32 colours[2] = {ColourOf(Handle::AxisX, lit, kColourX),
                              ColourOf(Handle::AxisY, lit, kColourY)};
    for (int axis = 0; axis < 2; ++axis)
    {
        const Point& d = geometry.pixelAxis[static_cast<std::size_t>(axis)];
        const Point end = AxisEnd(geometry, axis);
        // The line stops at the base of the arrow head, 90 pixels out, and the head's tip lies at
        // 100. The side vector is perpendicular to the direction and 5 pixels long, which makes
        // the head 10 wide.
        const Point back{end.x - d.x * kArrowHead, end.y - d.y * kArrowHead};
        const Point side{-d.y * kArrowHead * 0.5, d.x * kArrowHead * 0.5};
        list.AddLine(Pixel(geometry.centre), Pixel(back), colours[axis], 3.0f);
        list.AddTriangleFilled(Pixel(end), Pixel({back.x + side.x, back.y + side.y}),
                               Pixel({back.x - side.x, back.y - side.y}), colours[axis]);
    }
    DrawCentreSquare(list, geometry, lit);
}

void DrawScale(ImDrawList& list, const Geometry& geometry, Handle lit)
{
    const ImU32 colours[2] = {ColourOf(Handle::AxisX, lit, kColourX),
                              ColourOf(Handle::AxisY, lit, kColourY)};
    for (int axis = 0; axis < 2; ++axis)
    {
        const ImVec2 end = Pixel(AxisEnd(geometry, axis));
        list.AddLine(Pixel(geometry.centre), end, colours[axis], 3.0f);
        list.AddRectFilled({end.x - kScaleBoxHalf, end.y - kScaleBoxHalf},
                           {end.x + kScaleBoxHalf, end.y + kScaleBoxHalf}, colours[axis]);
    }
    DrawCentreSquare(list, geometry, lit);
}

void DrawRotate(ImDrawList& list, const Geometry& geometry, Handle lit)
{
    list.AddCircle(Pixel(geometry.centre), kRingRadius, ColourOf(Handle::Ring, lit, kColourRing),
                   64, 3.0f);
    const Point& d = geometry.pixelAxis[0]; // the object's x axis
    list.AddLine(
        Pixel(geometry.centre),
        Pixel({geometry.centre.x + d.x * kRingRadius, geometry.centre.y + d.y * kRingRadius}),
        kColourX, 1.0f);
}

// Into the "gizmo" window's draw list, when that window is open this frame.
void Draw(Operation operation, const Geometry& geometry, Handle lit)
{
    // Looked up by name because BeginFrame has already closed the window; its draw list still
    // takes shapes until the frame is rendered. Without an active window, nothing is drawn but
    // dragging goes on.
    ImGuiWindow* window = ImGui::FindWindowByName(kWindowName);
    if (window == nullptr || !window->Active)
        return;
    ImDrawList& list = *window->DrawList;
    list.PushClipRectFullScreen();
    if (operation == TRANSLATE)
        DrawTranslate(list, geometry, lit);
    else if (operation == ROTATE)
        DrawRotate(list, geometry, lit);
    else
        DrawScale(list, geometry, lit);
    list.PopClipRect();
}

// The handles where the drag has just put the object.
void DrawAfterChange(Operation operation, Mode mode, const float* view, const float* projection,
                     const float* matrix, Handle lit)
{
    std::array<float, 3> translation{};
    std::array<float, 3> rotation{};
    std::array<float, 3> scale{};
    Decompose(matrix, translation.data(), rotation.data(), scale.data());
    if (const auto map = MapAt(view, projection, translation.data()))
        Draw(operation, GeometryFor(*map, operation, mode, rotation[2]), lit);
}

bool InFrame()
{
    // Guards against calls outside NewFrame and EndFrame, where beginning a window or adding to
    // its draw list is not allowed.
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context != nullptr && context->WithinFrameScope;
}
} // namespace

void BeginFrame()
{
    // Handles not drawn in the last frame are gone (nothing is selected).
    if (!gManipulatedThisFrame)
        gLast.present = false;
    // Cleared for the new frame and set again by Manipulate; the test above has to read last
    // frame's value first.
    gManipulatedThisFrame = false;
    if (!InFrame())
        return;
    const ImGuiIO& io = ImGui::GetIO();
    // Ends a drag on release even when Manipulate is not called in this frame.
    if (!io.MouseDown[0])
        gUsing = false;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // The window covers the whole display, so it must take no input: otherwise it would count as
    // hovered, and the hover tests in Manipulate and IsOver would hide the handles.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::Begin(kWindowName, nullptr, flags);
    ImGui::End();
}

void Enable(bool enable)
{
    gEnabled = enable;
    // Drops a running drag, so enabling again does not resume it; a new press is needed.
    if (!enable)
        gUsing = false;
}

void SetRect(float x, float y, float width, float height)
{
    gRect = {x, y, width, height};
}

// Handles one frame and returns true only when it wrote new values into matrix. A drag step comes
// before picking, so the press itself changes nothing and the first edit can come with the next
// call. The snap pointer may be null for free movement.
bool Manipulate(const float* view, const float* projection, Operation operation, Mode mode,
                float* matrix, const float* snap)
{
    if (!gEnabled || view == nullptr || projection == nullptr || matrix == nullptr || !InFrame() ||
        !AllFinite(view, 16) || !AllFinite(projection, 16) || !AllFinite(matrix, 16))
    {
        // Bad input ends the drag and withdraws the handles, so IsOver does not go on answering
        // for handles that were not drawn.
        gUsing = false;
        gLast.present = false;
        return false;
    }
    std::array<float, 3> translation{};
    std::array<float, 3> rotation{};
    std::array<float, 3> scale{};
    Decompose(matrix, translation.data(), rotation.data(), scale.data());
    const auto map = MapAt(view, projection, translation.data());
    if (!map)
    {
        gUsing = false;
        gLast.present = false;
        return false;
    }
    const Geometry geometry = GeometryFor(*map, operation, mode, rotation[2]);
    // Holds the layout from before this call's edit. IsOver does not consult it during a drag,
    // since gUsing answers first.
    gLast = {true, geometry, operation};
    gManipulatedThisFrame = true;

    const ImGuiIO& io = ImGui::GetIO();
    const bool mouseValid = ImGui::IsMousePosValid(&io.MousePos);
    const Point mouse{io.MousePos.x, io.MousePos.y};
    bool changed = false;
    // A release, a switch of operation or a lost mouse position ends the drag before any further
    // edit; changes already made stay. After a switch with the button still down no drag starts,
    // because that needs a fresh click.
    if (gUsing && (!io.MouseDown[0] || gDrag.operation != operation || !mouseValid))
        gUsing = false;
    else if (gUsing)
        changed = ApplyDrag(matrix, mouse, snap);

    Handle lit = Handle::None;
    if (gUsing)
        lit = gDrag.handle;
    // Handles under another GUI window are out of reach.
    else if (mouseValid && !ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow))
    {
        lit = HandleAt(geometry, operation, mouse);
        // MouseClicked is true only in the frame of the press, so dragging a held button onto a
        // handle lights it but does not grab it.
        if (lit != Handle::None && io.MouseClicked[0])
            StartDrag(lit, operation, *map, geometry, mouse, matrix);
    }
    // The geometry above describes the matrix before the edit; drawn as it is, the handles would
    // trail the object by a frame.
    if (changed)
        DrawAfterChange(operation, mode, view, projection, matrix, lit);
    else
        Draw(operation, geometry, lit);
    return changed;
}

bool IsOver()
{
    // A drag owns the mouse even when the cursor has left the handle, as it does when snapping
    // holds the object back.
    if (gUsing)
        return true;
    if (!gLast.present || ImGui::GetCurrentContext() == nullptr)
        return false;
    const ImGuiIO& io = ImGui::GetIO();
    if (!ImGui::IsMousePosValid(&io.MousePos) ||
        ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow))
        return false;
    const Point mouse{io.MousePos.x, io.MousePos.y};
    return HandleAt(gLast.geometry, gLast.operation, mouse) != Handle::None;
}

bool IsUsing()
{
    return gUsing;
}

// Splits a matrix into position, rotation about z in degrees, and scale, with the scales taken as
// column lengths. The x and y rotations are reported as 0, so a matrix tilted out of the plane
// does not survive a round trip through Recompose.
void Decompose(const float* matrix, float* translation, float* rotation, float* scale)
{
    const auto m = [matrix](int i) { return static_cast<double>(matrix[i]); };
    for (int i = 0; i < 3; ++i)
        translation[i] = FiniteOr0(m(12 + i));
    const double sx = std::hypot(m(0), m(1), m(2));
    double sy = std::hypot(m(4), m(5), m(6));
    const double sz = std::hypot(m(8), m(9), m(10));
    // Lengths lose their sign, so a negative determinant is credited to y alone. A matrix built
    // with scale (-2, 3) and no rotation reads back as (2, -3) with a half turn, which recomposes
    // to the same matrix.
    if (m(0) * m(5) - m(1) * m(4) < 0.0)
        sy = -sy; // a reflection: the y axis is the flipped one
    double angle = 0.0;
    if (sx > 0.0)
        angle = std::atan2(m(1), m(0));
    else if (sy != 0.0)
        angle = std::atan2(-m(4) / sy, m(5) / sy);
    rotation[0] = 0.0f;
    rotation[1] = 0.0f;
    rotation[2] = FiniteOr0(angle * 180.0 / kPi);
    scale[0] = FiniteOr0(sx);
    scale[1] = FiniteOr0(sy);
    scale[2] = FiniteOr0(m(10) < 0.0 ? -sz : sz);
}

// Inverse of Decompose for matrices without tilt: scale first, then rotation about z, then
// translation. Only rotation[2] is read, and non-finite inputs count as 0.
void Recompose(const float* translation, const float* rotation, const float* scale, float* matrix)
{
    const auto finite = [](float value) { return std::isfinite(value) ? double{value} : 0.0; };
    const double angle = finite(rotation[2]) * kPi / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double sx = finite(scale[0]);
    const double sy = finite(scale[1]);
    // Listed column by column. All sixteen values are finished before the first write, so an input
    // pointer may refer into matrix itself.
    const std::array<double, 16> out = {c * sx,
                                        s * sx,
                                        0.0,
                                        0.0,
                                        -s * sy,
                                        c * sy,
                                        0.0,
                                        0.0,
                                        0.0,
                                        0.0,
                                        finite(scale[2]),
                                        0.0,
                                        finite(translation[0]),
                                        finite(translation[1]),
                                        finite(translation[2]),
                                        1.0};
    for (int i = 0; i < 16; ++i)
        matrix[i] = FiniteOr0(out[static_cast<std::size_t>(i)]);
}
} // namespace gizmo
