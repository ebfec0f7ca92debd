#pragma once
// The editor's 2D transform gizmo: handles drawn over the level into the
// full-screen "gizmo" window, with which the user moves, rotates and scales
// the selected object. Matrices are 4x4, column-major (as Mat4).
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

// Opens and closes the full-screen "gizmo" window of this frame (never
// hovered or focused) and forgets last frame's hover.
void BeginFrame();
// A disabled gizmo draws nothing and takes no input.
void Enable(bool enable);
// The screen rectangle, in window pixels, that the view and projection map to.
void SetRect(float x, float y, float width, float height);
// Draws the handles for `matrix` and applies a drag to it. True when the
// matrix changed in this call. `snap`: null for none, else the step (three
// floats for translate, one for rotate and scale).
bool Manipulate(const float* view, const float* projection, Operation operation, Mode mode,
                float* matrix, const float* snap = nullptr);
// The mouse is over a handle of the last Manipulate.
bool IsOver();
// A handle is being dragged.
bool IsUsing();
// Translation, rotation in degrees (x, y, z; only z is used in 2D) and scale
// of `matrix`, and the inverse.
void Decompose(const float* matrix, float* translation, float* rotation, float* scale);
void Recompose(const float* translation, const float* rotation, const float* scale, float* matrix);
} // namespace gizmo
