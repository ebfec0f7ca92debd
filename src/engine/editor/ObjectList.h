#pragma once
// The editor's lists of objects: the object list (a tree of the top-level
// objects, with a searchable list of the current space's objects), the
// parent picker of "Set Parent", and the "SelectedList" window of the point
// picker. Labels that come from object names are shown verbatim, each item
// under an id of its object, so equal names and "#" or "%" in names work.
#include "basictypes/Vec2.h"

#include <string>
#include <vector>

class Editor;
class ZGameObject;
struct ImGuiTextFilter;

// The object list over `objects` (a copy of the top-level list): a tree node
// per object; the current space's node lists its direct children that pass
// "Search Object" (a click selects one, moving the camera to it when it lies
// outside the view); any other node has a check box "Select this object".
// Destroyed objects still waiting for the frame's flush are not shown.
void DrawObjectList(std::vector<ZGameObject*> objects);

// A tree for choosing a new parent among `objects` and, one level at a time,
// their children; `excluded` and everything below it are never offered, nor
// are destroyed objects. Opening a node lists that object's children in
// place of the rest of the list. The chosen object, or null.
ZGameObject* PickParent(const std::vector<ZGameObject*>& objects, const ZGameObject* excluded);

// The window "ObjectList" with the object list of the top-level objects.
void DrawObjectListWindow(Editor& editor);

// The window "SelectedList" at SelectedListPosition(): a menu item per entry
// of SelectedObjects; a click selects that object.
void DrawSelectedListWindow(Editor& editor);

// Where the "SelectedList" window is shown, in window pixels: the point
// picker stores the mouse position of its right click here. (0, 0) at start.
Vec2& SelectedListPosition();

// The "Search Object" filter, made on first use and kept for the process.
ImGuiTextFilter& ObjectSearchFilter();
