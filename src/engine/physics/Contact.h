#pragma once
#include "basictypes/Vec2.h"

// What a contact test found between two shapes.
struct Contact
{
    Vec2 point{0.0f, 0.0f};   // a point of the contact; tests without one leave it alone
    Vec2 normal{0.0f, 0.0f};  // unit length, from the first shape toward the second
    float penetration = 0.0f; // overlap depth along the normal, positive when overlapping
};
