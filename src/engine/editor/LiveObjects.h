#pragma once
// Undo identity: records and entries name objects by mId (unique per
// construction, handed back by a DeleteBlock to what it rebuilds) and find
// them among the objects that are alive in the world. A destroyed object,
// even one still waiting in the object manager's lists for the frame's
// flush, is never found.
#include <cstdint>
#include <unordered_set>

class IComp;
class ZGameObject;

// The live object of the world whose mId is `id`: each live top-level object
// and the trees below them, in pre-order; null when none.
ZGameObject* FindLiveObject(std::int32_t id);

// The mIds of every live object of the world.
std::unordered_set<std::int32_t> LiveObjectIds();

// The component of exactly the type named `typeName` on the live object
// `ownerId`; null when either is gone.
IComp* FindLiveComponent(std::int32_t ownerId, const char* typeName);
