/*
 * Gates the input manager's key queries on whether a text field is being edited, and turns mouse
 * and box requests into calls on the space's camera and the graphics manager.
 */
#include "game/ScriptPanel.h"

#include "core/InputManager.h"
#include "core/ZGameObject.h"
#include "editor/ImGuiGlue.h"
#include "graphics/GraphicsManager.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <vector>

bool PanelKeyDown(int scancode)
{
    return !TextFieldBeingEdited() && InputManager::GetInstance()->KeyDown(scancode);
}

bool PanelKeyReleased(int scancode)
{
    return !TextFieldBeingEdited() && InputManager::GetInstance()->KeyReleased(scancode);
}

Vec2 MouseInSpace(const ZGameObject& object)
{
    return MouseToWorld(FindSpaceCamera(object.mSpace));
}

void DrawDebugBox(Vec2 centre, Vec2 half, Vec4 color, const ZGameObject* space)
{
    // Corners in order round the box, so each line starts where the last one ended: centre (0, 0)
    // with half (2, 1) gives (-2, -1), (2, -1), (2, 1), (-2, 1).
    const Vec2 a{centre.x - half.x, centre.y - half.y};
    const Vec2 b{centre.x + half.x, centre.y - half.y};
    const Vec2 c{centre.x + half.x, centre.y + half.y};
    const Vec2 d{centre.x - half.x, centre.y + half.y};
    GraphicsManager* graphics = GraphicsManager::GetInstance();
    graphics->AddDebugLine2D(a, b, color, space);
    graphics->AddDebugLine2D(b, c, color, space);
    graphics->AddDebugLine2D(c, d, color, space);
    graphics->AddDebugLine2D(d, a, color, space);
}
