#pragma once
// The naming rules of the world: every loaded object is called base, "_" and
// the smallest free number from 1 among the top two levels, and top-level
// objects get names unique in the whole world.
#include <string>

class ZGameObject;

// Gives a loaded object its name: `name` cut at its first "_", then "_" and
// the smallest number from depth + 1 up that no top-level object and no
// direct child of one (other than `object`) carries.
// Inside a NameIndex::Scope (every object tree read opens one) the names are
// looked up in the index instead of the world. Until the scope closes, code
// must not write mName of an object that is at top level or a direct child
// of one: name an object before SetParent or AddTopLevel puts it there, or
// rename it through SetUniqueName.
void SetUniqueName(ZGameObject* object, const std::string& name, int depth = 0);

// The next name AddTopLevel tries after `name` clashed at retry `depth`: the
// first "_" and the character after it are dropped (a whole UTF-8 character,
// never a part of one), then "_" and depth + 1 are appended.
std::string NextTopLevelName(const std::string& name, int depth);
