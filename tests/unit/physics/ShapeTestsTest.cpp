#include "physics/ShapeTests.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
constexpr float kQuarterPi = 0.78539819f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTolerance = 1e-5f;
// Marks a contact point that a test must leave alone.
constexpr Vec2 kUnsetPoint{77.0f, -77.0f};

std::string Show(Vec2 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << " " << Show(actual);
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << " " << Show(actual);
}

Contact FreshContact()
{
    Contact contact;
    contact.point = kUnsetPoint;
    return contact;
}
} // namespace

// --- inside and overlap tests --------------------------------------------------

struct PointCase
{
    const char* name;
    Vec2 point;
    bool inside;
};

TEST(ShapeTests, PointInBoxCountsTheEdgesAsInside)
{
    // A 2 x 1 box centred at (1, 1): x in [0, 2], y in [0.5, 1.5].
    const std::vector<PointCase> cases = {
        {"centre", {1.0f, 1.0f}, true},        {"right edge", {2.0f, 1.0f}, true},
        {"left edge", {0.0f, 1.0f}, true},     {"top edge", {1.0f, 1.5f}, true},
        {"corner", {0.0f, 0.5f}, true},        {"just right", {2.001f, 1.0f}, false},
        {"just below", {1.0f, 0.499f}, false}, {"far away", {-5.0f, 9.0f}, false},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(PointInBox(c.point, {1.0f, 1.0f}, 2.0f, 1.0f), c.inside) << c.name;
}

TEST(ShapeTests, PointInOrientedBoxTurnsTheBox)
{
    // A 4 x 1 box at (1, 1) turned a quarter turn stands 1 wide and 4 tall.
    const std::vector<PointCase> cases = {
        {"centre", {1.0f, 1.0f}, true},
        {"high along the turned length", {1.0f, 2.9f}, true},
        {"where the unturned length was", {2.9f, 1.0f}, false},
        {"just beside the turned box", {1.6f, 1.0f}, false},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(PointInOrientedBox(c.point, {1.0f, 1.0f}, 4.0f, 1.0f, kHalfPi), c.inside)
            << c.name;

    // Unturned, the edges count as inside exactly as in PointInBox.
    EXPECT_TRUE(PointInOrientedBox({3.0f, 1.5f}, {1.0f, 1.0f}, 4.0f, 1.0f, 0.0f));
    EXPECT_FALSE(PointInOrientedBox({3.001f, 1.0f}, {1.0f, 1.0f}, 4.0f, 1.0f, 0.0f));
}

TEST(ShapeTests, BoxOverlapCountsTouchingBoxes)
{
    struct Case
    {
        const char* name;
        Vec2 centreB;
        float widthB;
        float heightB;
        bool overlap;
    };
    // Box A: 1 x 1 at the origin.
    const std::vector<Case> cases = {
        {"centres 1 apart on x", {1.0f, 0.0f}, 1.0f, 1.0f, true},
        {"centres 1 apart on y", {0.0f, -1.0f}, 1.0f, 1.0f, true},
        {"corners touching", {1.0f, 1.0f}, 1.0f, 1.0f, true},
        {"apart on x", {1.001f, 0.0f}, 1.0f, 1.0f, false},
        {"apart on y", {0.0f, 1.001f}, 1.0f, 1.0f, false},
        {"a wide box reaching back", {2.0f, 0.0f}, 3.0f, 0.5f, true},
        {"inside", {0.1f, 0.1f}, 0.2f, 0.2f, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BoxOverlap({0.0f, 0.0f}, 1.0f, 1.0f, c.centreB, c.widthB, c.heightB), c.overlap)
            << c.name;
        EXPECT_EQ(BoxOverlap(c.centreB, c.widthB, c.heightB, {0.0f, 0.0f}, 1.0f, 1.0f), c.overlap)
            << c.name << " (swapped)";
    }
}

// --- box against circle ----------------------------------------------------------

TEST(ShapeTests, BoxCircleContactFromOutside)
{
    struct Case
    {
        const char* name;
        Vec2 circle;
        float radius;
        bool hit;
        Vec2 normal;
        Vec2 point;
        float penetration;
    };
    constexpr float kDiagonal = 0.70710678f;
    // Box: 2 x 2 at the origin.
    // clang-format off
    const std::vector<Case> cases = {
        {"right", {1.5f, 0.0f}, 1.0f, true, {1.0f, 0.0f}, {1.0f, 0.0f}, 0.5f},
        {"left", {-1.5f, 0.5f}, 1.0f, true, {-1.0f, 0.0f}, {-1.0f, 0.5f}, 0.5f},
        {"below", {0.2f, -1.25f}, 0.5f, true, {0.0f, -1.0f}, {0.2f, -1.0f}, 0.25f},
        {"off a corner", {1.5f, 1.5f}, 1.0f, true, {kDiagonal, kDiagonal}, {1.0f, 1.0f}, 1.0f - kDiagonal},
        {"distance equal to the radius", {2.0f, 0.0f}, 1.0f, false, {}, {}, 0.0f},
        {"beyond the corner's reach", {1.8f, 1.8f}, 1.0f, false, {}, {}, 0.0f},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        Contact contact = FreshContact();
        ASSERT_EQ(BoxCircleContact({0.0f, 0.0f}, 2.0f, 2.0f, c.circle, c.radius, &contact), c.hit)
            << c.name;
        EXPECT_EQ(BoxCircleContact({0.0f, 0.0f}, 2.0f, 2.0f, c.circle, c.radius, nullptr), c.hit)
            << c.name << " without a contact";
        if (!c.hit)
        {
            ExpectNear(contact.point, kUnsetPoint, c.name);
            continue;
        }
        ExpectNear(contact.normal, c.normal, std::string(c.name) + " normal");
        ExpectNear(contact.point, c.point, std::string(c.name) + " point");
        EXPECT_NEAR(contact.penetration, c.penetration, kTolerance) << c.name;
    }
}

TEST(ShapeTests, BoxCircleContactWithTheCentreInside)
{
    struct Case
    {
        const char* name;
        Vec2 circle;
        Vec2 normal;
        float penetration; // radius 0.25 included
    };
    // Box: 2 x 2 at (1, 0); the normal leaves through the nearer edge, away
    // from the box's centre, and ties take the y axis.
    const std::vector<Case> cases = {
        {"near the right edge", {1.5f, 0.2f}, {1.0f, 0.0f}, 0.5f + 0.25f},
        {"near the left edge", {0.5f, 0.2f}, {-1.0f, 0.0f}, 0.5f + 0.25f},
        {"near the bottom edge", {1.2f, -0.7f}, {0.0f, -1.0f}, 0.3f + 0.25f},
        {"on the top edge", {1.0f, 1.0f}, {0.0f, 1.0f}, 0.25f},
        {"as near to x as to y", {1.5f, -0.5f}, {0.0f, -1.0f}, 0.5f + 0.25f},
        {"at the centre", {1.0f, 0.0f}, {0.0f, 1.0f}, 1.0f + 0.25f},
    };
    for (const Case& c : cases)
    {
        Contact contact = FreshContact();
        ASSERT_TRUE(BoxCircleContact({1.0f, 0.0f}, 2.0f, 2.0f, c.circle, 0.25f, &contact))
            << c.name;
        ExpectNear(contact.normal, c.normal, std::string(c.name) + " normal");
        ExpectNear(contact.point, c.circle, std::string(c.name) + " point");
        EXPECT_NEAR(contact.penetration, c.penetration, kTolerance) << c.name;
    }
}

TEST(ShapeTests, BoxCircleContactOnAnEdgeByRoundingHasAUnitNormal)
{
    // The centre's distance from the box centre rounds to just over half the
    // width, yet the clamped closest point rounds onto the centre itself: the
    // centre lies on the edge, and must not give a normal of 0 / 0.
    const Vec2 box{7.6185565f, 0.0f};
    const Vec2 circle{8.11855698f, 0.0f};
    ASSERT_GT(std::fabs(circle.x - box.x), 0.5f);
    ASSERT_EQ(circle.x, std::fmin(circle.x, box.x + 0.5f));

    Contact contact = FreshContact();
    ASSERT_TRUE(BoxCircleContact(box, 1.0f, 1.0f, circle, 0.25f, &contact));
    ExpectNear(contact.normal, {1.0f, 0.0f}, "normal");
    EXPECT_NEAR(contact.penetration, 0.25f, kTolerance);
    ExpectNear(contact.point, circle, "point");
}

// --- box against box ------------------------------------------------------------

struct BoxCase
{
    const char* name;
    Vec2 centreA;
    Vec2 sizeA;
    Vec2 centreB;
    Vec2 sizeB;
    bool hit;
    Vec2 normal;
    float penetration;
    Vec2 point;
};

TEST(ShapeTests, BoxBoxContact)
{
    const Vec2 unit{1.0f, 1.0f};
    // clang-format off
    const std::vector<BoxCase> cases = {
        {"B to the right", {0, 0}, unit, {0.9f, 0}, unit, true, {1, 0}, 0.1f, {0.4f, -0.5f}},
        {"B to the left", {0, 0}, unit, {-0.9f, 0}, unit, true, {-1, 0}, 0.1f, {-0.4f, -0.5f}},
        {"B above", {0, 0}, unit, {0.2f, 0.8f}, unit, true, {0, 1}, 0.2f, {-0.3f, 0.3f}},
        {"B below", {0, 0}, unit, {0, -0.8f}, unit, true, {0, -1}, 0.2f, {-0.5f, -0.3f}},
        {"equal overlaps take y", {0, 0}, unit, {0.9f, 0.9f}, unit, true, {0, 1}, 0.1f, {0.4f, 0.4f}},
        {"equal overlaps below take -y", {0, 0}, unit, {-0.9f, -0.9f}, unit, true, {0, -1}, 0.1f, {-0.4f, -0.4f}},
        // No corner of the big B lies in A: A's first corner inside B.
        {"A inside a big B", {0, 0}, unit, {1.0f, 0}, {4, 4}, true, {1, 0}, 1.5f, {-0.5f, -0.5f}},
        // A cross: no corner of either lies in the other.
        {"crossing bars", {0, 0}, {4, 1}, {0, 0}, {1, 4}, true, {0, 1}, 2.5f, kUnsetPoint},
        {"touching", {0, 0}, unit, {1.0f, 0}, unit, true, {1, 0}, 0.0f, {0.5f, -0.5f}},
        {"apart", {0, 0}, unit, {1.1f, 0}, unit, false, {}, 0.0f, kUnsetPoint},
    };
    // clang-format on
    for (const BoxCase& c : cases)
    {
        Contact contact = FreshContact();
        ASSERT_EQ(BoxBoxContact(c.centreA, c.sizeA, c.centreB, c.sizeB, &contact), c.hit) << c.name;
        EXPECT_EQ(BoxBoxContact(c.centreA, c.sizeA, c.centreB, c.sizeB, nullptr), c.hit)
            << c.name << " without a contact";
        ExpectNear(contact.point, c.point, std::string(c.name) + " point");
        if (!c.hit)
            continue;
        ExpectNear(contact.normal, c.normal, std::string(c.name) + " normal");
        EXPECT_NEAR(contact.penetration, c.penetration, kTolerance) << c.name;
    }
}

// --- oriented boxes --------------------------------------------------------------

TEST(ShapeTests, OrientedBoxContact)
{
    struct Case
    {
        const char* name;
        Transform2D a;
        Transform2D b;
        bool hit;
        Vec2 normal;
        float penetration;
        Vec2 point;
    };
    // Half the diagonal of a unit box.
    constexpr float kHalfDiagonal = 0.70710678f;
    // clang-format off
    const std::vector<Case> cases = {
        {"unturned, B to the right", {0, 0, 1, 1, 0}, {0.9f, 0, 1, 1, 0}, true, {1, 0}, 0.1f, {0.5f, 0.5f}},
        {"unturned, B to the left", {0, 0, 1, 1, 0}, {-0.9f, 0, 1, 1, 0}, true, {-1, 0}, 0.1f, {-0.5f, -0.5f}},
        {"unturned, B below", {0, 0, 1, 1, 0}, {0.2f, -0.8f, 1, 1, 0}, true, {0, -1}, 0.2f, {0.5f, -0.5f}},
        // Ties keep the first axis, A's x, where BoxBoxContact takes y.
        {"equal overlaps take A's x", {0, 0, 1, 1, 0}, {0.9f, 0.9f, 1, 1, 0}, true, {1, 0}, 0.1f, {0.5f, 0.5f}},
        // B's left corner pokes into A; no corner of A lies in B.
        {"B turned by 45 degrees", {0, 0, 1, 1, 0}, {1.2f, 0, 1, 1, kQuarterPi}, true, {1, 0},
         0.5f + kHalfDiagonal - 1.2f, {1.2f - kHalfDiagonal, 0.0f}},
        {"B turned by 45 degrees, apart", {0, 0, 1, 1, 0}, {1.3f, 0, 1, 1, kQuarterPi}, false, {}, 0.0f, kUnsetPoint},
        // A turned a quarter turn: its x axis is (0, 1), its y axis (-1, 0);
        // B lies along A's y axis, so the normal is -(A's y axis). No corner
        // of A lies in B; B's third corner lies in A.
        {"A turned a quarter turn", {0, 0, 4, 1, kHalfPi}, {0.9f, 0, 1, 1, 0}, true, {1, 0}, 0.1f, {0.4f, -0.5f}},
        {"crossing bars", {0, 0, 4, 1, 0}, {0, 0, 1, 4, 0}, true, {1, 0}, 2.5f, kUnsetPoint},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        Contact contact = FreshContact();
        ASSERT_EQ(OrientedBoxContact(c.a, c.b, &contact), c.hit) << c.name;
        EXPECT_EQ(OrientedBoxContact(c.a, c.b, nullptr), c.hit) << c.name << " without a contact";
        if (!c.hit)
        {
            ExpectNear(contact.point, kUnsetPoint, c.name);
            continue;
        }
        ExpectNear(contact.normal, c.normal, std::string(c.name) + " normal");
        EXPECT_NEAR(contact.penetration, c.penetration, kTolerance) << c.name;
        ExpectNear(contact.point, c.point, std::string(c.name) + " point");
    }
}

TEST(ShapeTests, OrientedBoxContactAgreesWithBoxBoxContactWhenUnturned)
{
    Contact boxes = FreshContact();
    Contact oriented = FreshContact();
    ASSERT_TRUE(BoxBoxContact({0, 0}, {1, 1}, {0.9f, 0}, {1, 1}, &boxes));
    ASSERT_TRUE(OrientedBoxContact({0, 0, 1, 1, 0}, {0.9f, 0, 1, 1, 0}, &oriented));
    ExpectNear(oriented.normal, boxes.normal, "normal");
    EXPECT_NEAR(oriented.penetration, boxes.penetration, kTolerance);
}
