/*
 * Checks three pieces of the render path without drawing: the centred 16:9 box for a window size,
 * the graphics manager's per-space sprite lists, and the lookup of a space's camera. The list and
 * camera tests build small object trees on the shared object manager, where a space is a top-level
 * object whose mSpace points to itself. A sprite reaches a list through its owner's mSpace, so the
 * owner must be set before the sprite is added.
 */
#include "core/Space.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsManager.h"
#include "graphics/Renderable.h"
#include "support/WorldFixture.h"

TEST(LetterboxViewport, IsTheLargestCentredSixteenByNineBox)
{
    struct Case
    {
        int w, h;
        Viewport expected;
    };
    // The side that is too long gets the bars, split evenly: 1920x1200 keeps the full width, needs
    // 1920 * 9 / 16 = 1080 rows and leaves (1200 - 1080) / 2 = 60 above. A 0x0 window must give an
    // empty box.
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},
        {1920, 1200, {0, 60, 1920, 1080}},
        {1000, 1000, {0, 218.75f, 1000, 562.5f}},
        {2560, 1080, {320, 0, 1920, 1080}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const Viewport v = LetterboxViewport(c.w, c.h);
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.height, c.expected.height) << c.w << "x" << c.h;
    }
    // GL takes the box truncated.
    const Viewport odd = LetterboxViewport(1000, 1000);
    EXPECT_EQ(static_cast<int>(odd.y), 218);
    EXPECT_EQ(static_cast<int>(odd.height), 562);
}

namespace
{
// A sprite that never touches GL: registered and listed like any other.
struct ListedSprite : Renderable
{
    void Initialize() override { GraphicsManager::GetInstance()->AddRenderable(this); }
};
} // namespace

using RenderListsTest = WorldFixture;

TEST_F(RenderListsTest, ASpriteIsListedOnceAtTheEndAndLeavesTheListItJoined)
{
    GraphicsManager& graphics = *GraphicsManager::GetInstance();
    auto* space = new Space();
    space->mSpace = space;
    gObjectManager.AddTopLevel(space, "Room");
    auto* other = new Space();
    other->mSpace = other;
    gObjectManager.AddTopLevel(other, "Hall");

    ListedSprite a;
    ListedSprite b;
    a.mOwner = space;
    b.mOwner = space;
    graphics.AddRenderable(&a);
    graphics.AddRenderable(&b);
    // Adding a listed sprite again moves it to the end instead of listing it twice, hence b before
    // a.
    graphics.AddRenderable(&a);
    EXPECT_EQ(graphics.RenderablesOf(space), (std::vector<Renderable*>{&b, &a}));

    // The owner moves to another space; the sprite still leaves its own list.
    space->mSpace = other;
    graphics.RemoveRenderable(&a);
    graphics.RemoveRenderable(&b);
    EXPECT_TRUE(graphics.RenderablesOf(space).empty());
    EXPECT_TRUE(graphics.RenderablesOf(other).empty());
    space->mSpace = space;
}

TEST_F(RenderListsTest, TheSpaceCameraIsAmongTheParentsChildren)
{
    auto* space = new Space();
    space->mSpace = space;
    gObjectManager.AddTopLevel(space, "Room");
    ZGameObject* first = ChildOf(space, "plain");
    ZGameObject* camObject = ChildOf(space, "cam");
    auto* camera = static_cast<Camera*>(camObject->AddComponent(std::make_unique<Camera>()));
    ZGameObject* nested = ChildOf(first, "nested");

    EXPECT_EQ(FindSpaceCamera(space), camera);
    // The search covers the children of the object's parent, so "plain" finds its sibling "cam".
    EXPECT_EQ(FindSpaceCamera(first), camera);
    EXPECT_EQ(FindSpaceCamera(nested), nullptr); // looks among "plain"'s children
    EXPECT_EQ(FindSpaceCamera(nullptr), nullptr);
}
