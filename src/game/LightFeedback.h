#pragma once
#include "game/Animator.h"

class ZGameObject;

// A full-screen overlay that follows the camera and tints brighter while
// the player stands in light. Its object carries the Renderable whose colour
// it drives. It finds the player and the camera as MaskFeedback does.
class LightFeedback : public Animator
{
public:
    ZENTRIK_TYPE(LightFeedback, Animator)

    // MaskFeedback::InitializeOverlay with this overlay's fields.
    void Initialize() override;
    // Alpha 0.5; the grey colour shift climbs toward 0.4 in light and sinks
    // toward 0.15 in the dark; the overlay sits on the camera.
    void Update() override;
    // The editor panel: "Light Feedback" and its remove button, which leaves no undo record.
    void Inspect() override;

    // Colour shift per second of change, and its two resting values.
    static constexpr float kShiftRate = 5.0f;
    static constexpr float kLitShift = 0.4f;
    static constexpr float kDarkShift = 0.15f;
    static constexpr float kAlpha = 0.5f;

    ZGameObject* Player = nullptr;       // the first object tagged "Player"; null until found
    ZGameObject* CameraObject = nullptr; // the first object tagged "Camera"; null until found
};
