#pragma once
// Stateless 2D shape tests. Boxes are given by centre and full width and
// height; every "inside" test counts the edges as inside. The contact tests
// answer only the question when given a null Contact.
#include "basictypes/Vec2.h"
#include "physics/Contact.h"
#include "physics/Transform2D.h"

bool PointInBox(Vec2 point, Vec2 centre, float width, float height);
// The box turned by `angle` radians about its centre.
bool PointInOrientedBox(Vec2 point, Vec2 centre, float width, float height, float angle);
// Touching boxes overlap.
bool BoxOverlap(Vec2 centreA, float widthA, float heightA, Vec2 centreB, float widthB,
                float heightB);

// Box first: the normal points from the box toward the circle. A circle that
// only touches the box (distance equal to the radius) does not hit.
bool BoxCircleContact(Vec2 boxCentre, float width, float height, Vec2 circleCentre, float radius,
                      Contact* contact);
// Axis-aligned boxes; sizes are full width and height. Equal overlaps on both
// axes resolve along y. The point is a corner of one box inside the other,
// left alone when there is none.
bool BoxBoxContact(Vec2 centreA, Vec2 sizeA, Vec2 centreB, Vec2 sizeB, Contact* contact);
// Oriented boxes as blocks (centre, full width and height, angle), by
// separating axes; equal overlaps keep the earliest axis (A's x, A's y, B's x,
// B's y). The point is a corner of one box inside the other, left alone when
// there is none.
bool OrientedBoxContact(const Transform2D& a, const Transform2D& b, Contact* contact);
