#pragma once
#include "game/Animator.h"

#include <cstdint>
#include <string>

class Path2D;
class ZGameObject;

// Leads the player along another object's Path2D: eases toward the point after
// the one last reached, and moves on to the next point once "player_1" has
// caught up with it. The followed path stands still and only lends its
// points. Path and player are looked up once, in Initialize.
class Guide : public Animator
{
public:
    ZENTRIK_TYPE(Guide, Animator)

    // Joins the ticked list, finds the player and the path (printing a line
    // when the path object or its Path2D is missing) and stops the path.
    void Initialize() override;
    // FollowPath, once a path of at least two points was found.
    void Update() override;
    // "PathObjectName".
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: "Path Object" edits PathObjectName (31 characters at
    // most); there is no remove button.
    void Inspect() override;

    // One step: advance CurrentIndex when the player is on the guide, then
    // ease a tenth of the way toward the next point (a fixed fraction per
    // step, not scaled by the frame time).
    void FollowPath();

    ZGameObject* PathObject = nullptr; // the object whose path is followed; null until found
    Path2D* TargetPath = nullptr;      // its Path2D; null until found
    std::string PathObjectName;        // looked up in the owner's space
    ZGameObject* Player = nullptr;     // the object named "player_1", or null
    std::int32_t CurrentIndex = 0;     // index of the point last reached
};
