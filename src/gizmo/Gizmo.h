#pragma once
// The editor's 2D transform gizmo: handles drawn over the level into the
// full-screen "gizmo" window, with which the user moves, rotates and scales
// the selected object. Matrices are 4x4, column-major (as Mat4).
//
// Handles have fixed screen sizes: translate arrows of 100 px along the
// object's axes (local) or the world's (world) with a 16 px centre square for
// both axes, a rotate ring of 80 px radius, scale handles of 100 px along the
// object's axes (scale is always local) with a centre square for both. The
// mouse grabs a handle within 6 px. A drag keeps the screen-to-world mapping
// of its press, so moving the camera's own object does not feed back.
namespace gizmo
{
enum Operation
{
    TRANSLATE,
    ROTATE,
    SCALE,
};

enum Mode
{
    LOCAL,
    WORLD,
};

// The name of the window BeginFrame opens.
inline constexpr const char* kWindowName = "gizmo";

// Opens and closes the full-screen "gizmo" window of this frame (never
// hovered or focused). Handles that the last frame did not draw are
// forgotten. A drag ends here when the left button is up, even if Manipulate
// is not called any more.
void BeginFrame();
// A disabled gizmo draws nothing and takes no input.
void Enable(bool enable);
// The screen rectangle, in window pixels, that the view and projection map to.
void SetRect(float x, float y, float width, float height);
// Draws the handles for `matrix` and applies a drag to it. True when the
// matrix changed in this call. `snap`: null for none, else the step (three
// floats for translate, one for rotate and scale); a step that is not a
// positive number does not snap. A degenerate view, projection or rectangle
// draws nothing and changes nothing.
bool Manipulate(const float* view, const float* projection, Operation operation, Mode mode,
                float* matrix, const float* snap = nullptr);
// The mouse, where it is now, is over a handle drawn by the last Manipulate
// (this frame's or, before it runs, the last frame's), or a drag is on.
bool IsOver();
// A handle is being dragged.
bool IsUsing();
// Translation, rotation in degrees (x, y, z; only z is used in 2D) and scale
// of `matrix`, and the inverse. A reflection shows as a negative y scale; a
// zero x scale takes the angle from the y axis. Values that would not be
// finite come out as 0.
void Decompose(const float* matrix, float* translation, float* rotation, float* scale);
void Recompose(const float* translation, const float* rotation, const float* scale, float* matrix);
} // namespace gizmo
