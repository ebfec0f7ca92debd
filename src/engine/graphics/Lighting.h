#pragma once
#include "graphics/Renderable.h"

class Space;
class ZGameObject;

// Makes its owner a light source. The light is not drawn in the owner's
// space: the space gets a mask space ("Mask" + its name) whose camera renders
// the lights into the texture the space's camera uses as its light mask, and
// this component keeps one object "Light" there, drawn additively, on its
// owner. It also tags and sizes its owner by the radius. Its own sprite part
// is built but never drawn.
class Lighting : public Renderable
{
public:
    ZENTRIK_TYPE(Lighting, Renderable)

    Lighting() = default;
    // A Lighting freed without Shutdown takes its light object with it too.
    ~Lighting() override;
    Lighting(const Lighting&) = delete;
    Lighting& operator=(const Lighting&) = delete;

    // The sprite part as Renderable's own; the mask space found or built;
    // while a level or archetype loads, the light object made at once. Tags
    // the owner "IgnoreByRaycast" and "Light" (each once) and gives it the
    // local scale (2 x mRadius, 2 x mRadius).
    void Initialize() override;
    // Leaves the render list and destroys the light object, which links to
    // the owner and must not outlive this component.
    void Shutdown() override;
    // "radius" only.
    void ToJson(nlohmann::json& out) const override;
    // "radius": a number, or a boolean as 0 or 1; other types raise the JSON
    // library's type error 302.
    void FromJson(const nlohmann::json& in) override;
    // The editor panel: the radius, which sizes the owner at once, and the
    // light's reach drawn as a circle around the owner.
    void Inspect() override;

    // While active: makes the light object when the mask space exists and it
    // has none (a Lighting added outside loading), then puts it onto the
    // owner's world block. Draws nothing in the owner's space.
    void Render() override;

    // The live mask space of the owner's space, or null; never builds it.
    Space* FindMaskSpace() const;

    Renderable* mLightRenderable = nullptr; // the light object's sprite, owned by that object
    float mRadius = 10.0f;                  // world units
    ZGameObject* mLightObject = nullptr;    // "Light" in the mask space, owned by that space
    float mReachFactor = 0.65f; // the light reaches points within mReachFactor x mRadius

private:
    // The owner's local scale (2 x mRadius, 2 x mRadius).
    void ScaleOwnerByRadius();
    // A new "Light" object under `mask`, linked to the owner, with the
    // additive light sprite.
    void CreateLightObject(Space& mask);
    // True when mLightObject is still this component's light and a child of
    // `mask`. Compares pointers before reading through them: the object may
    // have gone with its space.
    bool HoldsLightObject(const Space& mask) const;
    // Destroys the light object when it still lives in some mask space, and
    // forgets it either way.
    void ReleaseLightObject();
};
