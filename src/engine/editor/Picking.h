#pragma once
// Selecting in the level view with the mouse: the point picker (which also
// paints and erases the tiles of a Tilemap while tile mode is on) and the
// rectangle selection that gathers objects into a temporary group object.
// Editor::DrawFrame runs one of Editor::ClickSelect and Editor::BoxSelect at
// the start of every edit-mode frame, then DrawGroupOutlines.
//
// An object's box is the axis-aligned box of its world scale centred on its
// world position (rotation is ignored).
#include "basictypes/Vec2.h"

#include <functional>
#include <vector>

class Camera;
class Editor;
class ZGameObject;

// What the pickers keep from one frame to the next. The position of the
// "SelectedList" window, which a right-button pick sets, is
// SelectedListPosition (ObjectList.h).
struct PickerState
{
    Vec2 rectStart;              // world point where the left button went down
    bool rectStartTaken = false; // rectStart is set: the first BoxSelect takes the mouse's point
    Vec2 rectEnd;                // world point under the mouse during the drag
    bool pressPending = true;    // the next left press starts a new rectangle
    bool groupNeeded = true;     // the next drag creates a new group object
};

// The pickers' one state.
PickerState& Pickers();
// Back to the state of a program that has not picked yet, the list position
// included.
void ResetPickers();

// Where the pickers read the mouse's world point seen through a camera (null
// when the current space has none). By default MouseToWorld in the current
// window; tests give a window of their own. Null restores the default.
using MouseWorldSource = std::function<Vec2(const Camera* camera)>;
void SetMouseWorldSource(MouseWorldSource source);
Vec2 MouseWorldPoint(const Camera* camera);

// The GUI owns the mouse: a GUI window or item is hovered, or one is active
// or has keyboard focus.
bool GuiBusy();
// The gizmo's handles are hovered or being dragged.
bool GizmoBusy();

// `value` snapped to a cell of size `cell`: truncate(value / cell) x cell,
// toward zero, the index clamped to 32-bit integers (NaN: 0). A zero or
// non-finite cell snaps to 0; the result is always finite.
float SnapToCell(float value, float cell);
Vec2 SnapToCell(Vec2 point, Vec2 cell);

// Appends to SelectedObjects every object of `list` and below whose box
// holds `point`, parents before children, earlier siblings first. A search
// of a list that ends with nothing found clears mSelected unless the gizmo is
// busy: a click on empty space deselects.
void CollectObjectsAtPoint(const std::vector<ZGameObject*>& list, Vec2 point);
// Outlines every object of `list` and below whose world position lies in the
// rectangle of `size` centred on `centre`, except camera holders and the
// selected object (the group), and appends them to SelectedObjects once each,
// except skeleton objects.
void CollectObjectsInRect(const std::vector<ZGameObject*>& list, Vec2 centre, Vec2 size);

// While a rectangle-selection group exists, each of its children outlined in
// white in the current space's debug lines.
void DrawGroupOutlines(Editor& editor);
