#pragma once
#include "game/Animator.h"

class ZGameObject;

// A full-screen overlay that follows the camera and fades in while the
// player wears the mask. Its object carries the Renderable whose alpha it
// drives.
//
// The finding of the player and the camera is shared with LightFeedback,
// the other overlay: the static operations below work on the caller's own
// Player and CameraObject.
class MaskFeedback : public Animator
{
public:
    ZENTRIK_TYPE(MaskFeedback, Animator)

    // InitializeOverlay with this overlay's fields.
    void Initialize() override;
    // Fades the alpha toward 3 while the mask is on, toward 0 otherwise, and
    // covers the camera's view with a margin.
    void Update() override;
    // The editor panel: "Mask Feedback" and its remove button, which leaves no undo record.
    void Inspect() override;

    // --- shared by both overlays -------------------------------------------
    // Joins the ticked list, AcquirePlayer, then AcquireCamera when no camera
    // is known.
    static void InitializeOverlay(Animator& overlay, ZGameObject*& player, ZGameObject*& camera);
    // True at once when `player` is set; otherwise `player` := the first
    // object tagged "Player" (null without one), true when there is one.
    static bool AcquirePlayer(ZGameObject*& player);
    // The same with the first object tagged "Camera".
    static bool AcquireCamera(ZGameObject*& camera);
    // The first step of each overlay's update: true when both are known.
    // Otherwise looks for them (the camera once the player is found) and
    // returns false: that update does nothing else.
    static bool HasPlayerAndCamera(ZGameObject*& player, ZGameObject*& camera);

    // Alpha per second of fading, and the most it reaches.
    static constexpr float kFadeRate = 15.0f;
    static constexpr float kMaxAlpha = 3.0f;
    // The overlay's size against the camera's view.
    static constexpr float kViewMargin = 1.1f;

    ZGameObject* Player = nullptr;       // the first object tagged "Player"; null until found
    ZGameObject* CameraObject = nullptr; // the first object tagged "Camera"; null until found
};
