/*
 * Steers a level's camera through a list of rectangular regions and offers an editor panel for
 * laying them out. Each step works out the wanted view height, finds the region holding the
 * player, then sets the zoom and last the position, because the position is clamped with the view
 * size just written. Zoom and position share one blend clock: a region change starts it, the zoom
 * advances it and the move reads it and ends it. The panel edits the same list that is loaded and
 * saved, so its changes act on the running camera.
 */
#include "game/CameraMovement.h"

#include "core/FrameRateController.h"
#include "core/InputManager.h"
#include "core/JsonChecks.h"
#include "core/JsonValues.h"
#include "core/ObjectPlacement.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "game/AnimatorMGR.h"
#include "game/MovementStates.h"
#include "game/ScriptPanel.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "physics/Collider.h"
#include "physics/Raycast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <imgui.h>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

std::int32_t gSelectedRegion = std::numeric_limits<std::int32_t>::max();

namespace
{
constexpr float kMaskFactor = 0.9f;
constexpr float kZoomOutFactor = 2.0f;
constexpr float kDefaultViewHeight = 20.0f;
constexpr std::size_t kEntriesPerRegion = 4;

// 3u^2 - 2u^3 over the blend so far. u is kept within [0, 1]: a frame time
// longer than the blend would otherwise throw the curve far past its ends.
float Smoothstep(float blendTime, float blendLength)
{
    // At a quarter of the blend u is 0.25 and the result 0.1875 - 0.03125 = 0.15625, so the move
    // starts slowly; at half it is exactly 0.5.
    const float u = std::clamp(blendTime / blendLength, 0.0f, 1.0f);
    return 3.0f * u * u - 2.0f * u * u * u;
}

void SetView(Camera& camera, float viewHeight)
{
    // Width follows from height, so a height of 20 gives a view about 35.56 wide.
    camera.mViewRect = {viewHeight * CameraMovement::kAspect, viewHeight};
}

bool Contains(const CameraRegion& region, Vec2 p)
{
    // Edges count as inside. A player standing on a border shared by two regions is in both, and
    // the order of the list decides between them.
    const Vec2 half = Scale(region.Size, 0.5f);
    return region.Position.x - half.x <= p.x && p.x <= region.Position.x + half.x &&
           region.Position.y - half.y <= p.y && p.y <= region.Position.y + half.y;
}

// Keeps a view of half size (hw, hh) centred on `target` inside the range
// box; an edge lying at exactly 0 does not limit. Bottom and left are
// applied last, so they win when the view is larger than the range.
Vec2 ClampToRange(Vec2 target, const CameraRegion& region, float hw, float hh)
{
    // The range is placed relative to its region, so moving a region carries its range along.
    const Vec2 centre = Add(region.Position, region.RangePosition);
    const float top = centre.y + region.RangeSize.y / 2.0f;
    const float bottom = centre.y - region.RangeSize.y / 2.0f;
    const float right = centre.x + region.RangeSize.x / 2.0f;
    const float left = centre.x - region.RangeSize.x / 2.0f;
    // With a top of 25 and a half height of 10, a target at y 30 comes down to 15, which puts the
    // view's upper edge on the range's.
    if (top != 0.0f && target.y + hh > top)
        target.y = top - hh;
    // If the range runs from -5 to 5 and hh is 10, a target at 0 first becomes -5 and then 5: the
    // view's lower edge rests on the bottom.
    if (bottom != 0.0f && bottom > target.y - hh)
        target.y = bottom + hh;
    if (right != 0.0f && target.x + hw > right)
        target.x = right - hw;
    if (left != 0.0f && left > target.x - hw)
        target.x = left + hw;
    return target;
}

// --- region editor ----------------------------------------------------------

constexpr float kRegionGrabDistance = 1.0f; // Space takes a region this close to its centre
constexpr float kRangeGrabDistance = 0.5f;  // Left Shift takes a range this close to its centre
constexpr Vec4 kRegionColor{0.1333f, 0.69f, 0.29f, 0.5f};
constexpr Vec4 kRangeColor{0.7f, 0.7f, 0.7f, 1.0f};
constexpr Vec4 kViewColor{0.6f, 0.0f, 0.0f, 1.0f};
constexpr Vec4 kLinkColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec2 kRangeMarkHalfSize{0.25f, 0.25f};
constexpr Vec2 kRegionMarkHalfSize{0.5f, 0.5f};

bool Near(Vec2 a, Vec2 b, float distance)
{
    // Tests a square rather than a circle: with distance 1 an offset of (0.9, 0.9) is still near.
    // A NaN coordinate fails both comparisons, so it grabs nothing.
    return std::fabs(a.x - b.x) <= distance && std::fabs(a.y - b.y) <= distance;
}

bool IsSelected(int index)
{
    return index == gSelectedRegion;
}

// The selected region's range box, its centre mark and the view its height
// gives, centred on the range.
void DrawSelectedExtras(const CameraRegion& region, const ZGameObject* space)
{
    const Vec2 centre = Add(region.Position, region.RangePosition);
    DrawDebugBox(centre, Scale(region.RangeSize, 0.5f), kRangeColor, space);
    DrawDebugBox(centre, kRangeMarkHalfSize, kRangeColor, space);
    const Vec2 view{region.ViewHeight * CameraMovement::kAspect, region.ViewHeight};
    DrawDebugBox(centre, Scale(view, 0.5f), kViewColor, space);
}

// A two-float field over `value`, written back when edited.
void InputVec2(const char* label, Vec2& value)
{
    float fields[2] = {value.x, value.y};
    if (FiniteInputFloats(label, fields, 2, "%.3f"))
        value = {fields[0], fields[1]};
}

// The malformed-file error of a "RegionArray" that does not hold whole
// regions; the level loader reports it with the file's name.
[[noreturn]] void ThrowPartialRegion(const json& regions)
{
    throw json::other_error::create(501,
                                    "\"RegionArray\" holds " + std::to_string(regions.size()) +
                                        " entries, not a multiple of " +
                                        std::to_string(kEntriesPerRegion),
                                    &regions);
}
} // namespace

// Does not call the base Initialize, so no state machine is added; the Update here would not step
// one. The follow offset and both easing factors are set here, replacing whatever they held
// before.
void CameraMovement::Initialize()
{
    mName = "CameraMovement";
    FollowOffset = {0.0f, 5.0f};
    PositionEasing = 0.1f;
    ZoomEasing = 0.05f;
    CameraObject = mOwner;
    ViewCamera =
        mOwner != nullptr ? dynamic_cast<Camera*>(mOwner->FindComponent("Camera")) : nullptr;
    // Register tests for presence, so a second Initialize does not make the camera tick twice per
    // step.
    AnimatorMGR::GetInstance()->Register(this);
    if (ViewCamera != nullptr)
        SetView(*ViewCamera, ViewHeight);
    if (mOwner != nullptr && !mOwner->HasTag("Camera"))
        mOwner->mTags.push_back("Camera");
    // Regions already in the list are kept. The zero range takes the region's 50 by 50, so with a
    // view 20 high the camera's x stays within about 7.22 of the centre and its y within 15.
    if (Regions.empty())
        AddRegion({0.0f, 0.0f}, {50.0f, 50.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, kDefaultViewHeight);
    CurrentRegion = 0;
    if (Player != nullptr && CameraObject != nullptr)
        SetLocalPosition(*CameraObject, LocalPosition(*Player));
}

void CameraMovement::Update()
{
    if (CameraObject == nullptr)
        return;
    if (Player == nullptr)
    {
        const std::vector<ZGameObject*> players = FindAllWithTag("Player");
        if (players.empty())
            return;
        Player = players.front();
        // Jumps straight to the player on the step that finds it, so the camera does not glide in
        // from where the level placed it.
        SetLocalPosition(*CameraObject, LocalPosition(*Player));
        PlayerStates = dynamic_cast<MovementStates*>(Player->FindComponent("MovementStates"));
    }
    if (ViewCamera == nullptr)
        return;
    // Read before the region is selected, so on the step of a crossing this is still the old
    // region's height. The blend has barely begun then and the next step reads the new one.
    TargetHeight = RegionTargetHeight();
    SelectRegion();
    Zoom();
    Follow();
}

float CameraMovement::RegionTargetHeight() const
{
    const CameraRegion* region = CurrentRegionRecord();
    float height = region != nullptr ? region->ViewHeight : kDefaultViewHeight;
    // Both factors can apply together: a region height of 20 becomes 18 with the mask on and 36
    // with the zoom key held as well.
    if (PlayerStates != nullptr && PlayerStates->MaskOn)
        height *= kMaskFactor;
    if (InputManager::GetInstance()->KeyDown(kZoomOutKey))
        height *= kZoomOutFactor;
    return height;
}

void CameraMovement::Zoom()
{
    if (Blending)
    {
        // The only place the blend clock advances. Follow reads the same value later in the step,
        // so position and zoom stay in phase.
        BlendTime += static_cast<float>(FrameRateController::GetInstance()->mDeltaTime);
        const float s = Smoothstep(BlendTime, BlendLength);
        // Mixes from the height stored at the crossing, not from the last result; reading
        // ViewHeight here would compound the curve from step to step.
        ViewHeight = (1.0f - s) * BlendStartHeight + s * TargetHeight;
    }
    else
        ViewHeight = (1.0f - ZoomEasing) * ViewHeight + ZoomEasing * TargetHeight;
    SetView(*ViewCamera, ViewHeight);
}

void CameraMovement::Follow()
{
    // Needs Player, CameraObject and ViewCamera to be set; Update returns before this call when
    // one is null.
    TargetPosition = Add(LocalPosition(*Player), FollowOffset);
    if (const CameraRegion* region = CurrentRegionRecord())
        TargetPosition = ClampToRange(TargetPosition, *region, ViewCamera->mViewRect.x / 2.0f,
                                      ViewCamera->mViewRect.y / 2.0f);

    if (Blending)
    {
        // The start point is fixed but the target is computed anew each step, so the blend keeps
        // up with a player who goes on moving.
        const float s = Smoothstep(BlendTime, BlendLength);
        SetLocalPosition(*CameraObject,
                         Add(Scale(TargetPosition, s), Scale(BlendStartPosition, 1.0f - s)));
        // With a length of 1 second the blend stops just past 0.5, where the curve is about
        // halfway; the easing below covers the rest from the next step on.
        if (2.0f * BlendTime > BlendLength)
        {
            Blending = false;
            BlendTime = 0.0f;
        }
        return;
    }
    // Covers a fixed share of the gap per step, whatever the frame time: from 10 toward 20 with an
    // easing of 0.1 the camera moves to 11, then to 11.9.
    const Vec2 position = LocalPosition(*CameraObject);
    SetLocalPosition(*CameraObject, Add(Scale(position, 1.0f - PositionEasing),
                                        Scale(TargetPosition, PositionEasing)));
}

void CameraMovement::SelectRegion()
{
    if (Player == nullptr || CameraObject == nullptr)
        return;
    const Vec2 p = WorldPosition(*Player);
    // Reached when the regions have all been removed in the panel. CurrentRegion becomes 0 before
    // the previous index is read, so adopting this fallback starts no blend.
    if (Regions.empty())
    {
        AddRegion({-10.0f, 1.0f}, {100.0f, 100.0f}, {0.0f, 0.0f}, {100.0f, 100.0f},
                  kDefaultViewHeight);
        CurrentRegion = 0;
    }
    const int previous = CurrentRegion;
    const auto found =
        std::find_if(Regions.begin(), Regions.end(),
                     [p](const CameraRegion& region) { return Contains(region, p); });
    // A player outside all regions leaves the index alone, so the camera keeps working with the
    // last region entered.
    if (found != Regions.end())
        CurrentRegion = static_cast<int>(found - Regions.begin());
    if (CurrentRegion == previous)
        return;

    // Starts from the camera's present position and height, so a crossing in the middle of another
    // blend restarts it without a jump.
    Blending = true;
    BlendStartPosition = LocalPosition(*CameraObject);
    BlendStartHeight = ViewHeight;
    BlendTime = 0.0001f;
    // The player's height above the floor below, for laying out regions.
    RaycastHit hit;
    const Collider* floor = Raycast(p, {0.0f, -1.0f}, Player->mSpace, "Player", &hit);
    if (floor != nullptr && floor->mOwner != nullptr)
    {
        const Vec2 below = WorldPosition(*floor->mOwner);
        std::cout << "New FLoorPosVec: " << p.x - below.x << " " << p.y - below.y << std::endl;
    }
}

void CameraMovement::AddRegion(Vec2 position, Vec2 size, Vec2 rangePosition, Vec2 rangeSize,
                               float viewHeight)
{
    // Only the width is tested, so a range of {0, 7} for a 50 by 50 region becomes {50, 50} and
    // its height is dropped.
    if (rangeSize.x == 0.0f)
        rangeSize = size;
    Regions.push_back({position, size, rangePosition, rangeSize, viewHeight});
}

const CameraRegion* CameraMovement::CurrentRegionRecord() const
{
    if (CurrentRegion < 0 || static_cast<std::size_t>(CurrentRegion) >= Regions.size())
        return nullptr;
    // Points into Regions, so it must not be kept across a call that adds or removes regions.
    return &Regions[static_cast<std::size_t>(CurrentRegion)];
}

void CameraMovement::ToJson(json& out) const
{
    json regions = json::array();
    for (const CameraRegion& region : Regions)
    {
        regions.push_back(Vec2ToJson(region.Position));
        regions.push_back(Vec2ToJson(region.Size));
        regions.push_back(Vec2ToJson(region.RangePosition));
        // The view height travels as the third number of the range entry. The order of these four
        // entries must match the one FromJson reads.
        regions.push_back(Vec2TToJson({region.RangeSize.x, region.RangeSize.y, region.ViewHeight}));
    }
    out["RegionArray"] = std::move(regions);
}

void CameraMovement::FromJson(const json& in)
{
    const json& regions = RequireArrayOrNull(in.at("RegionArray"));
    // Checked before anything is appended, so an array of 6 entries adds no region at all, while 8
    // entries add two.
    if (regions.size() % kEntriesPerRegion != 0)
        ThrowPartialRegion(regions);
    for (std::size_t i = 0; i < regions.size(); i += kEntriesPerRegion)
    {
        const Vec2T range = Vec2TFromJson(regions[i + 3]);
        AddRegion(Vec2FromJson(regions[i]), Vec2FromJson(regions[i + 1]),
                  Vec2FromJson(regions[i + 2]), {range.x, range.y}, range.t);
    }
}

void CameraMovement::Inspect()
{
    if (PanelHeader("CameraMovement", "CameraMovement"))
    {
        // The script has left its owner after this call, so the rest of the panel is skipped.
        RemoveUnrecorded();
        return;
    }
    ImGui::Separator();
    ImGui::TextUnformatted("Region editor");
    DrawRegionEditor();

    if (!ImGui::TreeNode("Regions"))
        return;
    for (int i = 0; i < static_cast<int>(Regions.size()); ++i)
    {
        DrawRegionRow(i);
        // Drawn outside the region's tree node, so it shows even while the node is collapsed. At
        // most one index is selected, so the label occurs once.
        const bool removed = IsSelected(i) && ImGui::Button("Remove");
        if (removed)
            RemoveRegion(i);
        ImGui::Separator();
        // Erasing shifts the later regions down by one, so the loop stops here and the remaining
        // rows are drawn again in the next frame.
        if (removed)
            break;
    }
    if (ImGui::TreeNode("Add new Region"))
    {
        // ImGui edits the caller's storage, so the four numbers live in a member to last between
        // frames until the button is pressed.
        FiniteInputFloats("X,Y,width,height", NewRegion.data(), 4, "%.3f");
        if (ImGui::Button("Add Region"))
        {
            AddRegion({NewRegion[0], NewRegion[1]}, {NewRegion[2], NewRegion[3]}, {0.0f, 0.0f},
                      {0.0f, 0.0f}, kDefaultViewHeight);
            DraggedRegion = {};
        }
        ImGui::TreePop();
    }
    ImGui::TreePop();
}

void CameraMovement::DrawRegionRow(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Regions.size())
        return;
    // ImGui derives a node's identity from its label, so the index keeps the rows apart.
    const std::string label =
        "Region_" + std::to_string(index) + (IsSelected(index) ? "[X]" : "[ ]");
    if (!ImGui::TreeNode(label.c_str()))
        return;
    CameraRegion& region = Regions[static_cast<std::size_t>(index)];
    InputVec2("Region pos_", region.Position);
    InputVec2("Region size_", region.Size);
    ImGui::Separator();
    InputVec2("Range pos_", region.RangePosition);
    InputVec2("Range size_", region.RangeSize);
    FiniteInputFloat("View Rectangle size_", region.ViewHeight, 0.0f, 0.0f, "%.3f");
    ImGui::TreePop();
}

void CameraMovement::RemoveRegion(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Regions.size())
        return;
    Regions.erase(Regions.begin() + index);
    // Keeps the index on the same region: with region 3 current, removing region 1 makes it 2.
    // Without a current region the view is unclamped until the player is found inside one.
    if (CurrentRegion == index || Regions.empty())
        CurrentRegion = kNoRegion;
    else if (CurrentRegion > index)
        --CurrentRegion;
    // The stored drag index could name a different region after the shift.
    DraggedRegion = {};
}

void CameraMovement::DrawRegionEditor()
{
    if (mOwner == nullptr)
        return;
    const ZGameObject* space = mOwner->mSpace;
    const Vec2 mouse = MouseInSpace(*mOwner);
    // A camera whose view is not finite gives no point to drag to.
    const bool mouseUsable = IsFinite(mouse);
    const bool released = PanelKeyReleased(kDragKey);
    const bool dragging = PanelKeyDown(kDragKey);
    const bool draggingRange = PanelKeyDown(kRangeDragKey);
    GraphicsManager* graphics = GraphicsManager::GetInstance();

    for (int i = 0; i < static_cast<int>(Regions.size()); ++i)
    {
        CameraRegion& region = Regions[static_cast<std::size_t>(i)];
        if (released)
            DraggedRegion = {};
        if (dragging)
        {
            // Nearness matters only for the grab. Once the index is stored, the region follows the
            // mouse even when it jumps further than the grab distance in one frame.
            if (Near(region.Position, mouse, kRegionGrabDistance))
                DraggedRegion = {RegionDrag::Part::Region, i};
            if (DraggedRegion.part == RegionDrag::Part::Region && DraggedRegion.index == i &&
                mouseUsable)
            {
                region.Position = mouse;
                gSelectedRegion = i;
            }
        }
        else if (draggingRange && IsSelected(i))
        {
            if (Near(Add(region.Position, region.RangePosition), mouse, kRangeGrabDistance))
                DraggedRegion = {RegionDrag::Part::Range, i};
            // Stored relative to the region: with the region at (10, 0) and the mouse at (13, 2),
            // the range position becomes (3, 2).
            const Vec2 moved = Subtract(mouse, region.Position);
            if (DraggedRegion.part == RegionDrag::Part::Range && DraggedRegion.index == i &&
                IsFinite(moved))
                region.RangePosition = moved;
        }

        Vec4 color = kRegionColor;
        if (IsSelected(i))
        {
            color.w = 1.0f;
            DrawSelectedExtras(region, space);
        }
        DrawDebugBox(region.Position, Scale(region.Size, 0.5f), color, space);
        DrawDebugBox(region.Position, kRegionMarkHalfSize, color, space);
        // Links each region to its successor, which makes the list order visible; the last one has
        // none.
        if (static_cast<std::size_t>(i) + 1 < Regions.size())
            graphics->AddDebugLine2D(region.Position,
                                     Regions[static_cast<std::size_t>(i) + 1].Position, kLinkColor,
                                     space);
    }
}
