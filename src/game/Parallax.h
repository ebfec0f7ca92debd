#pragma once
#include "basictypes/Vec2.h"
#include "game/Animator.h"

class ZGameObject;

// Moves a background with the camera at a scaled copy of its position, so
// the background seems nearer or farther than the level: the owner's local
// position is the followed camera object's times Factor, plus Offset, axis
// by axis. The followed camera is the object named "CAM_2": a level using
// parallax has two spaces with a "CAM" object each, the followed one second.
class Parallax : public Animator
{
public:
    ZENTRIK_TYPE(Parallax, Animator)

    // Joins the ticked list, looks up "CAM_2", sets Factor and Offset.
    void Initialize() override;
    // Places the owner; without "CAM_2" looks it up again instead (one try
    // per step).
    void Update() override;
    // The editor panel: "Parallax" and its remove button, which records the removal for undo.
    void Inspect() override;

    static constexpr const char* kCameraName = "CAM_2";

    Vec2 Factor{0.0f, 0.0f};             // (1.2, 0.2) from Initialize
    Vec2 Offset{0.0f, 0.0f};             // world units
    ZGameObject* CameraObject = nullptr; // "CAM_2"; null until found
};
