#pragma once
// The actions of the "Game Object" window (Editor::DrawGameObjectWindow),
// each as its button or menu item runs it. Every creation is recorded for
// undo.
#include <string>

class Editor;
class IComp;
class Space;
class ZGameObject;
struct ImGuiTextFilter;

// "Create Space": a new space named uniquely from "Space", made the current
// space, with a camera object named from "Camera" at depth mNameCounter. One
// CreateBlock records the space; undoing it takes the camera too.
Space* CreateSpaceWithCamera(Editor& editor);

// "Create Object": a new object in the current space named from "New_Obj"
// at depth mNameCounter, recorded and selected. Null without a current
// space.
ZGameObject* CreateObjectInCurrentSpace(Editor& editor);

// "Clone": a copy of `original` (transform, children, components) in the
// current space, named from the original's name at the depth of its clone
// count. The copy goes through "Data/Levels/TempClone.json", which is
// removed again; it is built from memory when the file cannot be written.
// Null without a current space, or when the original cannot be read back
// (a mask space writes nothing).
ZGameObject* CloneObject(Editor& editor, ZGameObject& original);

// A component button of "Components": adds a new component of `typeName` to
// `object` and records it. When the object has a component of that type
// already, the new one is freed, nothing is recorded and the existing one is
// returned. A plain Renderable sizes its owner to its texture in pixels.
// Null for a name without a creator.
IComp* AddComponentByName(Editor& editor, ZGameObject& object, const std::string& typeName);

// The "Search Component" filter, made on first use and kept for the process.
ImGuiTextFilter& ComponentSearchFilter();
