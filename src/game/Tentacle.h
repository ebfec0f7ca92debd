#pragma once
#include "game/Animator.h"

class Camera;
class ZGameObject;

// A creature rising from below, held just outside the right of the view at a
// fixed height relative to the camera. Once the player comes within 22 units
// of it in x it slides toward the camera's right side in repeated two-second
// eases. The object carries a SpineSkeletonComp (the tentacle export), read
// before this script; the skeleton's drawing carries the world position
// written here into the local block, so the writes last.
class Tentacle : public Animator
{
public:
    ZENTRIK_TYPE(Tentacle, Animator)

    // Joins the ticked list, finds the camera, records the height, starts
    // both animations and draws the slide's delay. The three random draws
    // happen even without a skeleton or a camera, so the sequence stays the
    // same for everything drawn later.
    void Initialize() override;
    // Finds the player, runs the slide, keeps the object by the camera.
    // Without a camera the object is not moved.
    void Update() override;
    // "lerp delay".
    void ToJson(nlohmann::json& out) const override;
    // "lerp delay", an integer or a floating number (not a boolean).
    // Initialize replaces it, so a file's value does not change the play.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: "Tentacles" and its remove button, which records the removal for undo.
    void Inspect() override;

    static constexpr float kReach = 22.0f;        // player distance in x that starts a slide
    static constexpr float kRestOffset = 27.419f; // x right of the camera before any slide
    static constexpr float kViewFraction = 0.85f; // slide target: this much of the view width
    static constexpr float kTargetMargin = 4.0f;  // plus this, right of the camera
    static constexpr float kSlideSeconds = 2.0f;  // LerpTime from Initialize
    static constexpr double kMaxLerpDelay = 0.5;  // LerpDelay lies in 0..0.5

    ZGameObject* Player = nullptr; // the first "Player" of the space; null until found
    Camera* ViewCamera = nullptr;  // the camera of the space, found at Initialize
    float InitialY = 0.0f;         // world y at Initialize: the height above the camera
    float Timer = 0.0f;            // seconds into the current slide
    float LerpTime = 0.0f;         // seconds of one slide
    bool Sliding = false;          // a slide is running
    double LerpDelay = 0.0;        // seconds of a slide before the object moves
    bool FirstUpdate = false;      // the first update is still to come

private:
    // The part of an update once the player is known: starts, advances and
    // ends a slide.
    void Slide(float frameTime);
};
