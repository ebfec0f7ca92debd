#pragma once
// The transform panel at the top of the selected object's part of the "Game
// Object" window, with the on-screen gizmo: it moves, rotates and scales the
// object in world terms and records every changed frame for undo.
#include "gizmo/Gizmo.h"

class Camera;
class ZGameObject;

// What the panel keeps for the life of the program, across objects and
// levels.
struct TransformInspectorSettings
{
    gizmo::Operation operation = gizmo::TRANSLATE;
    gizmo::Mode mode = gizmo::LOCAL;
    bool snapping = false;
};

// The one set of settings the panel uses.
TransformInspectorSettings& TransformInspectorState();

// Draws the panel and the gizmo for `object` seen through `camera` and applies
// the user's changes: only in a frame where the gizmo or a field changed the
// object's matrix is the object's transform written, so a merely selected
// object never drifts. Each frame that changes the local block leaves one
// TranslationChangeBlock holding the block from before. Nothing for a null
// object or one without a transform.
void DrawTransformInspector(Camera& camera, ZGameObject* object);
