#pragma once
// Pieces the game scripts' editor panels share: the editor keys that must
// not act while a GUI text field is being typed into, the mouse in a
// script's space, number fields that never store a NaN or an infinity, and
// outlines drawn as debug lines.
#include "basictypes/Vec2.h"
#include "basictypes/Vec3.h"
#include "editor/FiniteFields.h"

class ZGameObject;

// Scancodes of the overlay keys.
inline constexpr int kDragKey = 44;       // Space: drag points and regions
inline constexpr int kAddPointKey = 19;   // P: append a point while down
inline constexpr int kRangeDragKey = 225; // Left Shift: drag the selected range

// The input manager's KeyDown and KeyReleased, false while a GUI text field
// is being edited (the keys are typed into the field then).
bool PanelKeyDown(int scancode);
bool PanelKeyReleased(int scancode);

// The mouse in world units through the camera of `object`'s space; (0, 0)
// when the space has no camera.
Vec2 MouseInSpace(const ZGameObject& object);

// The four edges of the box around `centre` with half extents `half`, into
// the debug lines of `space`.
void DrawDebugBox(Vec2 centre, Vec2 half, Vec4 color, const ZGameObject* space);
