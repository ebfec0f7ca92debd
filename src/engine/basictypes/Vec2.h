#pragma once

// A 2D vector of floats, laid out as two consecutive floats so arrays of it
// can be uploaded to GL buffers as they are.
struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;
};
static_assert(sizeof(Vec2) == 2 * sizeof(float));

inline Vec2 Add(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}

inline Vec2 Subtract(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}

inline Vec2 Scale(Vec2 v, float s)
{
    return {v.x * s, v.y * s};
}

inline float Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
