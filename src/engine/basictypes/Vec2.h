#pragma once

// A 2D vector of floats, laid out as two consecutive floats so arrays of it
// can be uploaded to GL buffers as they are.
struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;
};
static_assert(sizeof(Vec2) == 2 * sizeof(float));
