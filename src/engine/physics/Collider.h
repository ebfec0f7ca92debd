#pragma once
#include "basictypes/Vec2.h"
#include "core/IComp.h"
#include "physics/Transform2D.h"

// Collision shapes; the solver indexes its pair tests by the bitwise OR of
// two shapes.
enum ColliderShape : int
{
    Square = 1, // axis-aligned box
    Circle = 2,
    OrientedSquare = 4, // rotated box
};

// A collision shape for its object, sized from the owner's transform plus
// offsets. It collides only when its owner also has a RigidBody; its world
// block serves raycasts, ground tests and the editor.
class Collider : public IComp
{
public:
    ZENTRIK_TYPE(Collider, IComp)

    // Registers with the physics system.
    void Initialize() override;
    // Refreshes the world block from the owner's world transform.
    void Update() override;
    void Shutdown() override;
    std::unique_ptr<IComp> Clone() const override;
    void ToJson(nlohmann::json& out) const override;
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the offsets, "Ghost" and the shape.
    void Inspect() override;

    int mShape = Square; // ColliderShape bits; files may hold other values
    Transform2D mWorld;  // centre, full width and height, angle
    Vec2 mPositionOffset{0.0f, 0.0f};
    Vec2 mScaleOffset{0.0f, 0.0f}; // added to the owner's scale, not a factor
    float mRotationOffset = 0.0f;
    bool mGhost = false; // the solver ignores every pair with a ghost

    // The space whose list holds the collider.
    const class ZGameObject* mListedSpace = nullptr;
};
