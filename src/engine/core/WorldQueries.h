#pragma once
// Whole-world lookups and updates over gObjectManager's top-level objects.
// Dead objects (destroyed, waiting for the frame's flush) are skipped.
#include <string>
#include <vector>

class ZGameObject;

// For each top-level object in order: the matches below it, then itself.
std::vector<ZGameObject*> FindAllWithTag(const std::string& tag);
// Depth first below `object` (not itself): the first with a component of the
// type named `typeName`; an object is tested before its descendants.
ZGameObject* FindDescendantWithComponent(const ZGameObject* object, const char* typeName);
// Each top-level object, else its descendants: the first with such a
// component.
ZGameObject* FindWithComponent(const char* typeName);
// Every object with such a component, once each, in pre-order.
std::vector<ZGameObject*> FindAllWithComponent(const char* typeName);
// World transforms of every tree, parents before children.
void UpdateAllTransforms();
