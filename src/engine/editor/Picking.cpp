/*
 * Turns mouse buttons and positions into a selection, painted tiles or a temporary group.
 * ClickSelect works within one frame: it reads the world point, collects the objects under it in
 * SelectedObjects and takes the first, or edits a tile instead. BoxSelect spreads over many frames
 * and keeps its place in Pickers(): a press fixes a corner, a drag creates the group and collects
 * objects again and again, the release moves them under the group, and a right press dissolves it.
 * SelectedObjects is shared by both, so it is cleared before a new search. While Editor::mGroup is
 * set, ClickSelect picks nothing.
 */
#include "editor/Picking.h"

#include "basictypes/Vec3.h"
#include "core/InputManager.h"
#include "core/ObjectNames.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "core/ZObjectManager.h"
#include "editor/CreateBlock.h"
#include "editor/Editor.h"
#include "editor/ImGuiGlue.h"
#include "editor/ObjectList.h"
#include "editor/Tilemap.h"
#include "editor/WorldPlacement.h"
#include "gizmo/Gizmo.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace
{
constexpr int kScancodeC = 6;
constexpr float kDragThreshold = 3.0f; // world units the mouse moves before a rectangle counts
constexpr float kTileZStep = 0.01f;    // Z-order per unit of x + y, so tiles overlap in order
constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kOrange{1.0f, 0.64f, 0.12f, 1.0f};

MouseWorldSource& Source()
{
    static MouseWorldSource source;
    return source;
}

Camera* CurrentCamera(const Editor& editor)
{
    return FindSpaceCamera(editor.mCurrentSpace);
}

Vec2 MouseInSpace(const Editor& editor)
{
    return MouseWorldPoint(CurrentCamera(editor));
}

// --- outlines ---------------------------------------------------------------

void Line(Vec2 from, Vec2 to, Vec4 color, const ZGameObject* space)
{
    GraphicsManager::GetInstance()->AddDebugLine({from.x, from.y, 0.0f}, {to.x, to.y, 0.0f}, color,
                                                 nullptr, space);
}

// `a` and `b` are opposite corners in any order, so a rectangle dragged up or to the left needs no
// sorting.
void OutlineRect(Vec2 a, Vec2 b, Vec4 color, const ZGameObject* space)
{
    Line({a.x, a.y}, {b.x, a.y}, color, space);
    Line({b.x, a.y}, {b.x, b.y}, color, space);
    Line({b.x, b.y}, {a.x, b.y}, color, space);
    Line({a.x, b.y}, {a.x, a.y}, color, space);
}

void OutlineBox(const ZGameObject& object, Vec4 color, const ZGameObject* space)
{
    if (object.mTransform == nullptr)
        return;
    const Transform& world = object.mTransform->mWorld;
    const Vec2 half{world.scaleX / 2.0f, world.scaleY / 2.0f};
    OutlineRect({world.positionX - half.x, world.positionY - half.y},
                {world.positionX + half.x, world.positionY + half.y}, color, space);
}

// --- tiles ------------------------------------------------------------------

Vec2 LocalPosition(const ZGameObject& object)
{
    return {object.mTransform->mLocal.positionX, object.mTransform->mLocal.positionY};
}

// The first child of `map` whose local position is exactly `cell`.
ZGameObject* TileAt(const ZGameObject& map, Vec2 cell)
{
    // Exact float comparison works because PaintTile stores the very values SnapToCell gave, and
    // the same cell size yields them again. A child moved off its cell by a fraction is not found.
    for (ZGameObject* child : map.mChildren)
        if (child->mTransform != nullptr && LocalPosition(*child).x == cell.x &&
            LocalPosition(*child).y == cell.y)
            return child;
    return nullptr;
}

// Builds the tilemap's archetype as a new tile of `map` at `cell`, recorded
// for undo. Nothing when the cell holds a tile or the archetype cannot be
// built.
void PaintTile(Editor& editor, ZGameObject& map, const Tilemap& tilemap, Vec2 cell)
{
    // The test for a tile also makes a held button harmless: later frames over the same cell find
    // the tile painted by the first.
    if (TileAt(map, cell) != nullptr || !IsPlainArchetypeName(tilemap.mArchtype))
        return;
    ZGameObject* tile = gObjectManager.LoadArchetype(tilemap.mArchtype, editor.mCurrentSpace);
    if (tile == nullptr)
        return;
    // The cell is a position in the map's local space, so the tile gets its parent before its
    // local position, and its world transform is worked out from both.
    tile->SetParent(&map);
    Transform& local = tile->mTransform->mLocal;
    local.positionX = cell.x;
    local.positionY = cell.y;
    tile->UpdateWorldTransform();
    SetUniqueName(tile, "tile", static_cast<int>(map.mChildren.size()));
    const float raise = (cell.x + cell.y) * kTileZStep;
    local.zOrder += raise;
    // UpdateWorldTransform has already run, so the world value is raised by hand as well. Cell (3,
    // 2) gives 5 x 0.01 = 0.05.
    tile->mTransform->mWorld.zOrder += raise;
    auto record = std::make_unique<CreateBlock>();
    // Captured after parent, name, position and Z-order are set, so that redoing the creation has
    // the finished tile to work from.
    record->Capture(tile);
    editor.PushUndo(tile, std::move(record));
    map.SortChildrenByZ();
}

void EraseTile(ZGameObject& map, Vec2 cell)
{
    if (ZGameObject* tile = TileAt(map, cell))
        gObjectManager.DestroyObject(tile); // records it for undo
}

void PaintOrErase(Editor& editor, const InputManager& input)
{
    ZGameObject* map = editor.mSelected;
    const Tilemap* tilemap = map != nullptr ? map->GetExactComponent<Tilemap>() : nullptr;
    if (tilemap == nullptr)
        return;
    const Vec2 cell = SnapToCell(MouseInSpace(editor), tilemap->mOffset);
    if (input.mLeftDown)
        PaintTile(editor, *map, *tilemap, cell);
    if (input.mRightDown)
        EraseTile(*map, cell);
}

// --- point picking ----------------------------------------------------------

void PickAtMouse(Editor& editor, const InputManager& input)
{
    SelectedObjects.clear();
    const Vec2 point = MouseInSpace(editor);
    if (editor.mCurrentSpace != nullptr && !editor.mCurrentSpace->mChildren.empty())
        CollectObjectsAtPoint(editor.mCurrentSpace->mChildren, point);
    if (editor.mShowSelectedList && SelectedObjects.empty())
    {
        editor.mShowSelectedList = false;
        return;
    }
    // Parents are collected before their children, so where both hold the point the parent is
    // selected; the list window offers the others.
    if (!SelectedObjects.empty())
        editor.mSelected = SelectedObjects.front();
    if (SelectedObjects.size() < 2)
        editor.mShowSelectedList = false;
    else if (input.mRightDown)
    {
        // The window is placed in pixels, so the mouse position comes from ImGui and not from the
        // world point used for the search.
        const ImVec2 mouse = ImGui::GetIO().MousePos;
        SelectedListPosition() = {mouse.x, mouse.y};
        editor.mShowSelectedList = true;
    }
}

// Alt+C selects the holder of the current space's camera.
void SelectCameraHolder(Editor& editor, const InputManager& input)
{
    if (!input.AltDown() || TextFieldBeingEdited() || !ImGui::IsKeyPressed(kScancodeC))
        return;
    if (const Camera* camera = CurrentCamera(editor))
        editor.mSelected = camera->mOwner;
}

// --- rectangle selection ----------------------------------------------------

bool Beyond(Vec2 start, Vec2 end)
{
    // One axis is enough, and the limit itself does not count: from (0, 0), a move to (4, 0) is a
    // drag, one to (3, 3) is not.
    return std::fabs(end.x - start.x) > kDragThreshold ||
           std::fabs(end.y - start.y) > kDragThreshold;
}

void CreateGroup(Editor& editor)
{
    auto* group = new ZGameObject(); // owned by the current space from here
    group->mAlive = true;
    group->mSpace = editor.mCurrentSpace;
    group->SetParent(editor.mCurrentSpace);
    SetUniqueName(group, "VizaziDaded", editor.mNameCounter);
    ++editor.mNameCounter;
    editor.mGroup = group;
    // Only what this rectangle collects joins the group, not an earlier pick.
    SelectedObjects.clear();
}

// 1 / the parent's local scale on each axis, so the group's own scale
// undoes its parent's; a zero parent scale leaves that axis alone.
void CounterParentScale(ZGameObject& group)
{
    if (group.mParent == nullptr || group.mParent->mTransform == nullptr)
        return;
    const Transform& parent = group.mParent->mTransform->mLocal;
    Transform& local = group.mTransform->mLocal;
    // A parent scale of 2 gives 0.5, and the two multiply to 1. The finite test catches a scale so
    // tiny that its reciprocal overflows a float.
    if (parent.scaleX != 0.0f && std::isfinite(1.0f / parent.scaleX))
        local.scaleX = 1.0f / parent.scaleX;
    if (parent.scaleY != 0.0f && std::isfinite(1.0f / parent.scaleY))
        local.scaleY = 1.0f / parent.scaleY;
    group.UpdateWorldTransform();
}

void DragRectangle(Editor& editor, const PickerState& state)
{
    ZGameObject* group = editor.mGroup;
    if (group == nullptr || group->mTransform == nullptr)
        return;
    // Corners (2, 2) and (10, 6) give the centre (6, 4) and, below, the size (8, 4). The size is
    // negative on an axis dragged backwards.
    const Vec2 centre = Scale(Add(state.rectStart, state.rectEnd), 0.5f);
    PlaceAtWorldPosition(*group, centre);
    CounterParentScale(*group);
    // Must come before the search below: CollectObjectsInRect leaves out the selected object,
    // which is what keeps the group from being collected into itself.
    editor.mSelected = group;
    OutlineRect(state.rectStart, state.rectEnd, kOrange, editor.mCurrentSpace);
    // Collected afresh on each frame of the drag, so objects the rectangle no longer covers drop
    // out.
    SelectedObjects.clear();
    CollectObjectsInRect(editor.mCurrentSpace->mChildren, centre,
                         Subtract(state.rectEnd, state.rectStart));
}

// On release: the collected objects move under the group, keeping their
// world places.
void LinkCollectedUnderGroup(ZGameObject& group)
{
    // A parent and its child that were both collected end up side by side under the group; the
    // nesting between them is not kept.
    for (ZGameObject* object : SelectedObjects)
    {
        if (object->mParent == &group || object->mTransform == nullptr)
            continue;
        // A copy, not a reference: the steps below change the object's transform, and the old
        // place is still needed afterwards.
        const Transform world = object->mTransform->mWorld;
        if (object->SetParent(&group) != &group)
            continue; // the group lies below it
        SetWorldRotation(*object, world.rotation);
        PlaceAtWorldPosition(*object, {world.positionX, world.positionY});
    }
}

// The group's children go back under the current space with their world
// transforms as local ones; the group is deleted at the frame's end without
// an undo record.
void DissolveGroup(Editor& editor)
{
    ZGameObject* group = editor.mGroup;
    // Copied because SetParent takes children out of the group's own list during the loop.
    const std::vector<ZGameObject*> children = group->mChildren;
    for (ZGameObject* child : children)
    {
        if (child->mTransform != nullptr)
        {
            const Transform& world = child->mTransform->mWorld;
            child->mTransform->mLocal.Set2D(world.As2D());
        }
        child->SetParent(editor.mCurrentSpace);
        child->UpdateWorldTransform();
    }
    // The group stays in memory until the pending list is flushed. Marking it dead hides it from
    // the object lists meanwhile, and the editor's pointers to it are dropped below so that none
    // outlives it.
    group->mAlive = false;
    group->RemoveAllComponents();
    group->SetParent(nullptr);
    gObjectManager.mPendingDelete.push_back(group);
    editor.ForgetObject(group);
    editor.mGroup = nullptr;
    editor.mSelected = nullptr;
}

bool BoxSelectBlocked(const Editor& editor)
{
    // Hovering a gizmo handle stops a new rectangle from starting but not one already being
    // dragged across it. A gizmo in use blocks in either case.
    return (GizmoBusy() && !editor.mDragSelecting) || gizmo::IsUsing() || GuiBusy() ||
           editor.mTileMode || editor.mShowSelectedList;
}
} // namespace

PickerState& Pickers()
{
    static PickerState state;
    return state;
}

void ResetPickers()
{
    Pickers() = PickerState{};
    SelectedListPosition() = {};
}

void SetMouseWorldSource(MouseWorldSource source)
{
    Source() = std::move(source);
}

Vec2 MouseWorldPoint(const Camera* camera)
{
    // An empty std::function tests as false, which is how a null source brings the default back.
    return Source() ? Source()(camera) : MouseToWorld(camera);
}

bool GuiBusy()
{
    return ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow) || ImGui::IsAnyItemHovered() ||
           ImGui::IsAnyItemActive() || ImGui::IsAnyItemFocused() ||
           ImGui::IsWindowFocused(ImGuiFocusedFlags_AnyWindow);
}

bool GizmoBusy()
{
    return gizmo::IsOver() || gizmo::IsUsing();
}

float SnapToCell(float value, float cell)
{
    if (cell == 0.0f || !std::isfinite(cell))
        return 0.0f;
    const float quotient = value / cell;
    std::int32_t index = 0;
    // The limit as a float is 2147483648, one past the largest index. Casting a quotient outside
    // the 32-bit range would be undefined, so both ends are caught first; NaN fails each test and
    // leaves the index at 0.
    if (quotient >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        index = std::numeric_limits<std::int32_t>::max();
    else if (quotient <= static_cast<float>(std::numeric_limits<std::int32_t>::min()))
        index = std::numeric_limits<std::int32_t>::min();
    else if (!std::isnan(quotient))
        index = static_cast<std::int32_t>(quotient); // toward zero
    // With a cell of 2, 7.5 gives index 3 and 6, while -7.5 gives -3 and -6. The product is formed
    // in double because a clamped index times a huge cell can exceed FLT_MAX; it is then cut to
    // the float range.
    const double snapped = static_cast<double>(index) * static_cast<double>(cell);
    return static_cast<float>(
        std::clamp(snapped, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

Vec2 SnapToCell(Vec2 point, Vec2 cell)
{
    return {SnapToCell(point.x, cell.x), SnapToCell(point.y, cell.y)};
}

void CollectObjectsAtPoint(const std::vector<ZGameObject*>& list, Vec2 point)
{
    for (ZGameObject* object : list)
    {
        if (object->mTransform != nullptr)
        {
            const Transform& world = object->mTransform->mWorld;
            // Edges count as inside: at position 10 with scale 4 the box takes x from 8 to 12.
            if (std::fabs(point.x - world.positionX) <= world.scaleX / 2.0f &&
                std::fabs(point.y - world.positionY) <= world.scaleY / 2.0f)
                SelectedObjects.push_back(object);
        }
        CollectObjectsAtPoint(object->mChildren, point);
    }
    // Nested searches reach this too, so mSelected may be cleared at a childless object before a
    // later sibling is hit. PickAtMouse makes up for it by setting mSelected from the first entry
    // afterwards.
    if (SelectedObjects.empty() && !GizmoBusy())
        Editor::GetInstance()->mSelected = nullptr;
}

void CollectObjectsInRect(const std::vector<ZGameObject*>& list, Vec2 centre, Vec2 size)
{
    Editor& editor = *Editor::GetInstance();
    for (ZGameObject* object : list)
    {
        if (object->mTransform != nullptr)
        {
            const Transform& world = object->mTransform->mWorld;
            // The absolute values let a rectangle dragged up or left, whose size is negative, work
            // like any other.
            const bool inside = std::fabs(world.positionX - centre.x) <= std::fabs(size.x) / 2.0f &&
                                std::fabs(world.positionY - centre.y) <= std::fabs(size.y) / 2.0f;
            if (inside && object->FindComponent("Camera") == nullptr && object != editor.mSelected)
            {
                OutlineBox(*object, kWhite, editor.mCurrentSpace);
                // Skeleton objects get the outline but do not join the group. The search of the
                // list keeps an object from being entered twice.
                if (object->FindComponent("SpineSkeletonComp") == nullptr &&
                    std::find(SelectedObjects.begin(), SelectedObjects.end(), object) ==
                        SelectedObjects.end())
                    SelectedObjects.push_back(object);
            }
        }
        CollectObjectsInRect(object->mChildren, centre, size);
    }
}

void DrawGroupOutlines(Editor& editor)
{
    if (editor.mGroup == nullptr)
        return;
    for (const ZGameObject* child : editor.mGroup->mChildren)
        OutlineBox(*child, kWhite, editor.mCurrentSpace);
}

void Editor::ClickSelect()
{
    InputManager& input = *InputManager::GetInstance();
    // Runs before the mouse tests below, so the shortcut works without a button being down.
    SelectCameraHolder(*this, input);
    if (SelectedObjects.size() < 2)
        mShowSelectedList = false;

    if (gizmo::IsUsing())
        mShowSelectedList = false;
    if (!(input.mLeftDown || input.mRightDown) || GuiBusy() || GizmoBusy() || mDragSelecting ||
        mGroup != nullptr)
        return;

    if (mTileMode)
    {
        PaintOrErase(*this, input);
        return;
    }
    if (!gObjectManager.mObjects.empty() && !GuiBusy() && !GizmoBusy())
        PickAtMouse(*this, input);
    // An object that is its own mSpace is a space; selecting it makes it the space that later
    // picks search.
    if (mSelected != nullptr && mSelected->mAlive && mSelected->mSpace == mSelected)
        mCurrentSpace = mSelected;
}

void Editor::BoxSelect()
{
    InputManager& input = *InputManager::GetInstance();
    PickerState& state = Pickers();
    // Done ahead of the blocking test, so rectStart holds a real point even if the first frames
    // are blocked.
    if (!state.rectStartTaken)
    {
        state.rectStart = MouseInSpace(*this);
        state.rectStartTaken = true;
    }
    if (BoxSelectBlocked(*this))
        return;

    if (input.mLeftDown)
    {
        // The first frame of a press fixes the corner; later ones move the opposite corner. Once
        // that passes the threshold, the same frame creates the group, and the frames after it
        // place the group and collect objects.
        if (state.pressPending)
        {
            state.rectStart = MouseInSpace(*this);
            state.pressPending = false;
        }
        else
        {
            state.rectEnd = MouseInSpace(*this);
            if (Beyond(state.rectStart, state.rectEnd))
                mDragSelecting = true;
        }
    }
    if (input.mLeftDown && mDragSelecting && mCurrentSpace != nullptr)
    {
        if (state.groupNeeded)
        {
            state.groupNeeded = false;
            CreateGroup(*this);
        }
        else if (Beyond(state.rectStart, state.rectEnd))
            DragRectangle(*this, state);
    }
    if (input.mLeftReleased)
        mDragSelecting = false;
    // pressPending is false during a press and set here, so the linking runs once per rectangle.
    // It uses what the last DragRectangle left in SelectedObjects.
    if (mGroup != nullptr && !state.pressPending && input.mLeftReleased)
    {
        state.pressPending = true;
        LinkCollectedUnderGroup(*mGroup);
    }
    if (!state.groupNeeded && input.mLeftReleased)
        state.groupNeeded = true;
    // pressPending is true again only after the release, so a right press in the middle of a drag
    // does not dissolve the group.
    if (mGroup != nullptr && state.pressPending && input.mRightDown)
    {
        input.mRightDown = false; // the press is used up
        DissolveGroup(*this);
    }
}
