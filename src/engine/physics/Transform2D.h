#pragma once

// A 2D transform block: five consecutive floats. It is the leading part of
// a game object's Transform, of a collider's world block and of an oriented
// box (centre, full width and height, angle).
struct Transform2D
{
    float positionX = 0.0f;
    float positionY = 0.0f;
    float scaleX = 1.0f; // full width for boxes and sprites
    float scaleY = 1.0f;
    float rotation = 0.0f; // radians, counter-clockwise
};

// The world block of an object from its local block `a` and its parent's
// world block `b` (pass b with scale (1, 1) for the game-object rule):
// position = a.position + b.position (scaled by b.scale) turned by
// a.rotation; scale = a.scale x b.scale; rotation = a.rotation + b.rotation.
Transform2D ComposeTransform(const Transform2D& a, const Transform2D& b);
