#pragma once
#include "game/Animator.h"

class ZGameObject;

// A darkening overlay: keeps its object centred on the camera, 2.9 times the
// camera's view, and fades its sprite in by 15 alpha per second up to 2. The
// object carries the Renderable whose alpha it drives (the picture
// "Data/Sprites/Darkness.png").
class Darkness : public Animator
{
public:
    ZENTRIK_TYPE(Darkness, Animator)

    // Joins the ticked list; the player and camera are looked up by Update.
    void Initialize() override;
    // Waits for the player and the camera, then places, sizes and fades the
    // overlay. A step whose camera object lacks its Camera, or whose owner
    // lacks its Renderable, changes nothing.
    void Update() override;
    // The editor panel: "Darkness" and its remove button, which leaves no undo record.
    void Inspect() override;

    static constexpr float kViewScale = 2.9f; // overlay size per unit of view
    static constexpr float kFadeRate = 15.0f; // alpha per second
    static constexpr float kMaxAlpha = 2.0f;

    ZGameObject* Player = nullptr;       // the first object tagged "Player"; only waited for
    ZGameObject* CameraObject = nullptr; // the first object tagged "Camera"; null until found
};
