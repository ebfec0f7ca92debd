#pragma once
// Moving an object to a new parent in the editor. The systems that keep
// lists per space (sprites, particles, text, rigid bodies and colliders,
// sound emitters) key each component by its owner's mSpace when it
// registered; an object moved into another space must take that space and
// be listed there, or it would still be drawn, simulated and heard with the
// old one (and with the old space's camera).
class IComp;
class ZGameObject;

// Makes `parent` the object's parent (ZGameObject::SetParent: the local
// transform stays). The object and its whole subtree then belong to the
// parent's space, and their components' per-space registrations move to it.
// Components keep their state: nothing is shut down or initialised again.
// A null parent, a dead one or a cycle changes nothing. True when moved.
bool ReparentObject(ZGameObject& object, ZGameObject* parent);

// Sets mSpace of `root` and of every object below it to `space` and moves
// their components' registrations to it.
void MoveSubtreeToSpace(ZGameObject& root, ZGameObject* space);

// Moves the registrations of one component from the list it joined to the
// list of its owner's current space. A component that is not registered
// (shut down, or never initialised) stays unregistered.
void MoveRegistrations(IComp& component);
