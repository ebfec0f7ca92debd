#pragma once

// A 3D vector of floats (also a point with z).
struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A 4D vector of floats; as a colour r, g, b, a.
struct Vec4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};
