#pragma once
#include "core/IComp.h"
#include "core/SlotPool.h"
#include "graphics/Mat4.h"
#include "physics/Transform2D.h"

#include <cstddef>
#include <new>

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

// The two blocks hold the same six floats, bit for bit (so a NaN read from a
// file still equals itself).
bool SameTransform(const Transform& a, const Transform& b);

// Every object's first component: its local block (what files, scripts and
// the editor set) and its world block (computed from the parent's).
class TransformComp : public IComp
{
public:
    ZENTRIK_TYPE(TransformComp, IComp)

    // From a pool of their own in the order they are made, as game objects
    // are: every object makes its transform as it is made itself. Other sizes
    // and alignments (a derived class) use the heap.
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* transform, std::size_t size,
                                std::align_val_t alignment) noexcept;

    // "position" and "scale" as {"x", "y"} of the local block, "rotation".
    void ToJson(nlohmann::json& out) const override;
    // Reads only "rotation", and only when present; position and scale come
    // from the object's own keys.
    void FromJson(const nlohmann::json& in) override;

    // The editor panel: position, Z-order, scale and rotation of the local
    // block; a frame that changes it leaves one TranslationChangeBlock with
    // the block from before. A field given a value that is not a finite
    // number keeps its old value.
    void Inspect() override;

    // translation(world position, world Z-order) x rotation(world rotation
    // about z) x scale(world scale, 1).
    Mat4 WorldMatrix() const;

    // Both blocks in one cache line: the world update reads both of every
    // object.
    alignas(SlotPool::kCacheLineBytes) Transform mLocal;
    Transform mWorld; // position, scale, rotation written by the world update
};
