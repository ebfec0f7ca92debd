#pragma once
#include "core/IComp.h"
#include "graphics/Mat4.h"
#include "physics/Transform2D.h"

// A game object's transform block: the 2D block and a draw-order key.
struct Transform
{
    float positionX = 0.0f;
    float positionY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f; // radians, counter-clockwise
    float zOrder = 0.0f;   // draw order key; the z of the 4x4 world matrix

    Transform2D As2D() const { return {positionX, positionY, scaleX, scaleY, rotation}; }
    // Writes the five 2D floats; the Z-order is left alone.
    void Set2D(const Transform2D& t);
};

// Every object's first component: its local block (what files, scripts and
// the editor set) and its world block (computed from the parent's).
class TransformComp : public IComp
{
public:
    ZENTRIK_TYPE(TransformComp, IComp)

    // "position" and "scale" as {"x", "y"} of the local block, "rotation".
    void ToJson(nlohmann::json& out) const override;
    // Reads only "rotation", and only when present; position and scale come
    // from the object's own keys.
    void FromJson(const nlohmann::json& in) override;

    // translation(world position, world Z-order) x rotation(world rotation
    // about z) x scale(world scale, 1).
    Mat4 WorldMatrix() const;

    Transform mLocal;
    Transform mWorld; // position, scale, rotation written by the world update
};
