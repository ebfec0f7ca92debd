#pragma once
#include "basictypes/Vec2.h"
#include "game/Animator.h"
#include "game/CameraRegion.h"

#include <array>
#include <cstdint>
#include <vector>

class Camera;
class MovementStates;
class ZGameObject;

// Sits on a level's camera object: follows the player 5 units above it with
// easing, keeps the view inside the range of the region the player stands
// in, zooms to that region's view height, and blends position and zoom along
// a smoothstep when the player crosses into another region. G held doubles
// the view height; the player's mask narrows it to 90 %.
// The index of the region selected in the region editor, shared by every
// CameraMovement; the largest int when none is.
extern std::int32_t gSelectedRegion;

class CameraMovement : public Animator
{
public:
    ZENTRIK_TYPE(CameraMovement, Animator)

    // Names itself, takes the owner and its Camera, joins the ticked list,
    // sizes the view, tags the owner "Camera" and makes sure there is a
    // region to work with.
    void Initialize() override;
    // One game step: find the player once, zoom, select the region, follow.
    void Update() override;
    // "RegionArray": four entries per region (position, size, range
    // position, range size with "t" the view height).
    void ToJson(nlohmann::json& out) const override;
    // Appends a region per group of four entries; an array whose length is
    // not a multiple of four is a malformed file (the JSON library's
    // other_error, which the level loader reports).
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the remove button (no undo record), the region
    // editor, the regions' rows with the selected one's "Remove", and the
    // "Add new Region" row.
    void Inspect() override;

    // Makes the first region holding the player current; a change starts a
    // blend and reports the player's height above the floor below it.
    void SelectRegion();
    // Appends a region; a range width of exactly 0 takes the region's size
    // as the range size. CurrentRegion stays valid: it is an index.
    void AddRegion(Vec2 position, Vec2 size, Vec2 rangePosition, Vec2 rangeSize, float viewHeight);

    // The region CurrentRegion names; null when it names none.
    const CameraRegion* CurrentRegionRecord() const;

    // The editor overlay: every region's box (the selected one's range and
    // view too) into the owner's space's debug lines. Space held drags a
    // region by its centre, which selects it; Left Shift held drags the
    // selected region's range by its centre. The keys do nothing while a GUI
    // text field is being edited.
    void DrawRegionEditor();
    // The inspector's tree node of region `index`: its boxes and view height.
    void DrawRegionRow(int index);
    // Removes region `index`; CurrentRegion keeps naming the same region, or
    // kNoRegion when that one went, and nothing stays dragged.
    void RemoveRegion(int index);

    static constexpr float kAspect = 1.7777778f; // view width per unit of view height
    static constexpr int kZoomOutKey = 10;       // G: doubles the view height while down
    static constexpr int kNoRegion = -1;         // CurrentRegion before there is one

    // What the region editor is dragging.
    struct RegionDrag
    {
        enum class Part
        {
            None,
            Region, // the region's position
            Range,  // the selected region's range position
        };
        Part part = Part::None;
        int index = kNoRegion; // into Regions; kNoRegion with Part::None
    };

    float ViewHeight = 20.0f;            // the current view height, world units
    ZGameObject* Player = nullptr;       // the first object tagged "Player"; null until found
    ZGameObject* CameraObject = nullptr; // the owner, set by Initialize
    Camera* ViewCamera = nullptr;        // the owner's Camera; null without one
    // The player's script, read for its mask; null without one (no mask factor).
    MovementStates* PlayerStates = nullptr;
    Vec2 FollowOffset{0.0f, 0.0f};   // the camera aims this far from the player
    Vec2 TargetPosition{0.0f, 0.0f}; // aimed at in the current step
    Vec2 BlendStartPosition{0.0f, 0.0f};
    float BlendStartHeight = 0.0f;
    float TargetHeight = 0.0f;
    float PositionEasing = 0.0f; // fraction of the way per step, both axes
    float ZoomEasing = 0.0f;     // fraction of the way per step
    float BlendTime = 0.0f;      // seconds since the blend began
    float BlendLength = 1.0f;    // seconds; a blend hands over to easing halfway
    bool Blending = false;
    std::vector<CameraRegion> Regions; // "RegionArray"
    // Index into Regions of the region the camera works with; kNoRegion at
    // first. An index, so that Regions may grow without invalidating it.
    int CurrentRegion = kNoRegion;
    RegionDrag DraggedRegion;
    // x, y, width and height of the inspector's "Add new Region" row.
    std::array<float, 4> NewRegion{0.0f, 0.0f, 16.0f, 9.0f};

private:
    // The current region's view height, narrowed by the mask and widened by
    // G; 20 while there is no region.
    float RegionTargetHeight() const;
    // The eased or blended view height, written to the camera's view.
    void Zoom();
    // The target above the player, clamped to the range, and the camera's
    // eased or blended move toward it.
    void Follow();
};
