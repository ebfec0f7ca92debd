/*
 * Draws object trees and lists with ImGui and writes the user's pick to Editor::mSelected, or
 * returns it in the case of PickParent. The lists keep no selection of their own: a check mark is
 * worked out from mSelected while drawing. Child lists and SelectedObjects are copied before they
 * are walked, and null or destroyed objects are skipped. The search filter and the window position
 * are function-local statics, so they last from frame to frame.
 */
#include "editor/ObjectList.h"

#include "editor/GuiText.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "editor/WorldPlacement.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"

#include <algorithm>
#include <cmath>
#include <imgui.h>
#include <imgui_internal.h>

namespace
{
bool Listable(const ZGameObject* object)
{
    return object != nullptr && object->mAlive;
}

// A tree node labelled with the object's name verbatim, under the object's
// own id.
bool ObjectNode(const ZGameObject& object)
{
    return ImGui::TreeNodeEx(static_cast<const void*>(&object), ImGuiTreeNodeFlags_None, "%s",
                             object.mName.c_str());
}

// The camera follows a pick that lies outside its view, so the picked object
// is on screen.
void BringIntoView(const Editor& editor, const ZGameObject& object)
{
    Camera* camera = FindSpaceCamera(editor.mCurrentSpace);
    if (camera == nullptr || camera->mOwner == nullptr || camera->mOwner->mTransform == nullptr ||
        object.mTransform == nullptr)
        return;
    const Transform& target = object.mTransform->mWorld;
    const Transform& view = camera->mOwner->mTransform->mWorld;
    // Distances run from the view's centre, hence the halves: with a width of 20 and the camera at
    // x = 0, an object at 10 leaves the camera alone and one at 11 moves it. The object's position
    // counts, not its size.
    const bool outside =
        std::fabs(target.positionX - view.positionX) > camera->mViewRect.x / 2.0f ||
        std::fabs(target.positionY - view.positionY) > camera->mViewRect.y / 2.0f;
    if (outside)
        PlaceAtWorldPosition(*camera->mOwner, {target.positionX, target.positionY});
}

// The current space's node: the search field and its direct children.
void DrawSpaceContents(Editor& editor, const ZGameObject& space)
{
    ImGuiTextFilter& filter = ObjectSearchFilter();
    filter.Draw("Search Object");
    const std::vector<ZGameObject*> children = space.mChildren;
    for (ZGameObject* child : children)
    {
        if (!Listable(child) || !filter.PassFilter(child->mName.c_str()))
            continue;
        // Scopes the item's id to the object, so two children with the same name remain two items.
        ImGui::PushID(child);
        if (VerbatimMenuItem(child->mName))
        {
            BringIntoView(editor, *child);
            editor.mSelected = child;
            // A pick ends the search; the siblings still to come in this loop already pass the
            // emptied filter.
            filter.Clear();
        }
        ImGui::PopID();
    }
}
} // namespace

Vec2& SelectedListPosition()
{
    static Vec2 position;
    return position;
}

ImGuiTextFilter& ObjectSearchFilter()
{
    static ImGuiTextFilter filter;
    return filter;
}

void DrawObjectList(std::vector<ZGameObject*> objects)
{
    Editor& editor = *Editor::GetInstance();
    for (ZGameObject* object : objects)
    {
        // An open node owes the TreePop at the loop's end and a closed one must not have it, so
        // leaving here keeps ImGui's id stack balanced.
        if (!Listable(object) || !ObjectNode(*object))
            continue;
        if (object == editor.mCurrentSpace)
            DrawSpaceContents(editor, *object);
        else
        {
            bool ticked = object == editor.mSelected;
            // A click in either direction selects: unticking the selected object sets mSelected to
            // it again.
            if (ImGui::Checkbox("Select this object", &ticked))
                editor.mSelected = object;
        }
        ImGui::TreePop();
    }
}

ZGameObject* PickParent(const std::vector<ZGameObject*>& objects, const ZGameObject* excluded)
{
    const Editor& editor = *Editor::GetInstance();
    for (ZGameObject* object : objects)
    {
        if (object == excluded || !Listable(object) || !ObjectNode(*object))
            continue;
        bool ticked = object == editor.mSelected;
        // Unticking the box of the object now selected is not a pick, hence the test of `ticked`
        // after the click.
        const bool picked = ImGui::Checkbox("Select this as parent", &ticked) && ticked;
        // Popped before either return, so the id stack is balanced on both paths and the children
        // appear at their parent's indentation.
        ImGui::TreePop();
        if (picked)
            return object;
        // An open node stands for its children; the rest of this list waits
        // until it is closed.
        const std::vector<ZGameObject*> children = object->mChildren;
        return PickParent(children, excluded);
    }
    return nullptr;
}

void DrawObjectListWindow(Editor& /*editor*/)
{
    // Until the user moves it: at the right, clear of the level's middle.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x - 330.0f, 30.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(320.0f, 400.0f), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("ObjectList"))
        DrawObjectList(gObjectManager.mObjects);
    ImGui::End();
}

void DrawSelectedListWindow(Editor& editor)
{
    const Vec2 position = SelectedListPosition();
    // Set on each frame, so the window stays at the stored point and cannot be dragged away.
    ImGui::SetNextWindowPos(ImVec2(position.x, position.y), ImGuiCond_Always);
    if (ImGui::Begin("SelectedList"))
    {
        const std::vector<ZGameObject*> objects = SelectedObjects;
        for (ZGameObject* object : objects)
        {
            if (!Listable(object))
                continue;
            ImGui::PushID(object);
            if (VerbatimMenuItem(object->mName))
                editor.mSelected = object;
            ImGui::PopID();
        }
    }
    ImGui::End();
}
