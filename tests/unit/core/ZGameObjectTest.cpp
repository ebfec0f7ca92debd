#include "core/ZGameObject.h"
#include "core/MaskSpace.h"
#include "core/TransformComp.h"
#include "support/WorldFixture.h"

#include <cmath>
#include <numbers>

namespace
{
// A top-level object in gObjectManager's list, named as given.
ZGameObject* TopLevel(const std::string& name)
{
    auto* object = new ZGameObject();
    gObjectManager.AddTopLevel(object, name);
    return object;
}

} // namespace

using ZGameObjectTest = WorldFixture;

TEST_F(ZGameObjectTest, ANewObjectHasOnlyItsTransform)
{
    ZGameObject object;
    ASSERT_EQ(object.mComponents.size(), 1u);
    EXPECT_EQ(object.mComponents[0].get(), object.mTransform);
    EXPECT_EQ(object.mTransform->mOwner, &object);
    EXPECT_FLOAT_EQ(object.mTransform->mLocal.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(object.mTransform->mLocal.scaleY, 1.0f);
    EXPECT_EQ(object.GetExactComponent<TransformComp>(), object.mTransform);

    ZGameObject next;
    EXPECT_EQ(next.mId, object.mId + 1);
}

TEST_F(ZGameObjectTest, ASecondComponentOfATypeIsRefusedAndFreed)
{
    ZGameObject object;
    IComp* first = object.AddComponent(std::make_unique<ProbeComp>());
    IComp* again = object.AddComponent(std::make_unique<ProbeComp>());

    EXPECT_EQ(first, again);
    EXPECT_EQ(object.mComponents.size(), 2u);
    EXPECT_EQ(ProbeComp::Calls().initialize, 1);
    EXPECT_EQ(first->mOwner, &object);
    EXPECT_EQ(object.AddComponent(nullptr), nullptr);
}

TEST_F(ZGameObjectTest, GetComponentFollowsRegisteredParentsGetExactDoesNot)
{
    ZGameObject object;
    object.AddComponent(std::make_unique<DerivedProbeComp>());

    EXPECT_NE(object.GetComponent<ProbeComp>(), nullptr);
    EXPECT_EQ(object.GetExactComponent<ProbeComp>(), nullptr);
    EXPECT_NE(object.GetExactComponent<DerivedProbeComp>(), nullptr);
    EXPECT_NE(object.FindComponent("DerivedProbeComp"), nullptr);
    EXPECT_EQ(object.FindComponent("derivedprobecomp"), nullptr);
}

TEST_F(ZGameObjectTest, RemovingComponentsHandsThemBackOrFreesThemAll)
{
    ZGameObject object;
    IComp* probe = object.AddComponent(std::make_unique<ProbeComp>());

    std::unique_ptr<IComp> taken = object.RemoveComponent(probe);
    EXPECT_EQ(taken.get(), probe);
    EXPECT_EQ(taken->mOwner, nullptr);
    EXPECT_EQ(ProbeComp::Calls().shutdown, 0);
    EXPECT_EQ(object.RemoveComponent(probe), nullptr);

    object.AddComponent(std::move(taken));
    object.RemoveAllComponents();
    EXPECT_TRUE(object.mComponents.empty());
    EXPECT_EQ(object.mTransform, nullptr);
    EXPECT_EQ(ProbeComp::Calls().shutdown, 1);
}

TEST_F(ZGameObjectTest, SetActiveReachesComponentsOnlyOnAChange)
{
    ZGameObject object;
    IComp* probe = object.AddComponent(std::make_unique<ProbeComp>());
    probe->mActive = false; // a component's own state, left alone by a non-change

    object.SetActive(true);
    EXPECT_FALSE(probe->mActive);
    object.SetActive(false);
    EXPECT_FALSE(object.mActive);
    EXPECT_FALSE(probe->mActive);
    object.SetActive(true);
    EXPECT_TRUE(probe->mActive);
}

TEST_F(ZGameObjectTest, TagsCollectDescendantsBeforeTheirAncestors)
{
    ZGameObject* space = TopLevel("Space");
    ZGameObject* child = ChildOf(space, "child");
    ZGameObject* grandchild = ChildOf(child, "grandchild");
    ZGameObject* other = ChildOf(space, "other");
    for (ZGameObject* tagged : {space, child, grandchild, other})
        tagged->mTags.push_back("Enemy");

    EXPECT_EQ(NamesOf(child->CollectWithTag("Enemy")), (std::vector<std::string>{"grandchild"}));
    EXPECT_EQ(NamesOf(space->CollectWithTag("Enemy")),
              (std::vector<std::string>{"grandchild", "child", "other"}));
}

TEST_F(ZGameObjectTest, NameSearchIsDepthFirstAndAChildComesBeforeItsSubtree)
{
    ZGameObject* space = TopLevel("Space");
    ZGameObject* a = ChildOf(space, "a");
    ZGameObject* deep = ChildOf(a, "x");
    ZGameObject* b = ChildOf(space, "x");

    EXPECT_EQ(space->FindDescendantByName("x"), deep);
    EXPECT_EQ(a->FindDescendantByName("x"), deep);
    EXPECT_EQ(space->FindDescendantByName("nobody"), nullptr);
    (void)b;
}

TEST_F(ZGameObjectTest, SetParentMovesBetweenListsAndRefusesCycles)
{
    ZGameObject* space = TopLevel("Space");
    ZGameObject* child = ChildOf(space, "child");
    ZGameObject* grandchild = ChildOf(child, "grandchild");

    // Under itself or under its own descendant: refused, nothing changes.
    EXPECT_EQ(child->SetParent(child), space);
    EXPECT_EQ(child->SetParent(grandchild), space);
    EXPECT_EQ(space->SetParent(grandchild), nullptr);
    EXPECT_EQ(space->mChildren, std::vector<ZGameObject*>{child});
    EXPECT_EQ(grandchild->mChildren.size(), 0u);

    // To the top level and back under another parent.
    EXPECT_EQ(grandchild->SetParent(nullptr), nullptr);
    EXPECT_EQ(gObjectManager.mObjects.back(), grandchild);
    EXPECT_TRUE(child->mChildren.empty());
    EXPECT_EQ(grandchild->SetParent(space), space);
    EXPECT_EQ(gObjectManager.mObjects.back(), space);
    EXPECT_EQ(space->mChildren.back(), grandchild);
}

TEST_F(ZGameObjectTest, WorldPositionAddsTheParentsTurnedByTheChildsOwnRotation)
{
    struct Case
    {
        float localX, localY, localRotation;
        float parentX, parentY, parentRotation, parentScale;
        float worldX, worldY;
    };
    const float quarter = std::numbers::pi_v<float> / 2;
    const Case cases[] = {
        {2, 0, 0, 10, 5, 0, 1, 12, 5},
        {2, 0, quarter, 10, 5, 0, 1, -3, 10},
        {1, 0, quarter, 10, 0, 0, 1, 1, 10},
        {2, 0, 0, 10, 5, 0.5f, 3, 12, 5}, // the parent's rotation and scale do not move it
    };
    for (const Case& c : cases)
    {
        ZGameObject* parent = TopLevel("Parent");
        ZGameObject* child = ChildOf(parent, "Child");
        parent->mTransform->mWorld = {c.parentX,     c.parentY,        c.parentScale,
                                      c.parentScale, c.parentRotation, 0};
        child->mTransform->mLocal = {c.localX, c.localY, 0.5f, 2, c.localRotation, 7};
        parent->UpdateTransformTree();

        const Transform& world = child->mTransform->mWorld;
        EXPECT_NEAR(world.positionX, c.worldX, 1e-5f);
        EXPECT_NEAR(world.positionY, c.worldY, 1e-5f);
        EXPECT_FLOAT_EQ(world.rotation, c.localRotation + c.parentRotation);
        EXPECT_FLOAT_EQ(world.scaleX, 0.5f);
        EXPECT_FLOAT_EQ(world.scaleY, 2.0f);
        EXPECT_FLOAT_EQ(world.zOrder, 0.0f); // the world Z-order is never written
        // Top-level objects keep the world block they have.
        EXPECT_FLOAT_EQ(parent->mTransform->mWorld.positionX, c.parentX);
        gObjectManager.DestroyAll();
    }
}

TEST_F(ZGameObjectTest, ObjectsOfAMaskSpaceTakeTheirLinkedObjectsTransform)
{
    ZGameObject* space = TopLevel("Space");
    ZGameObject* camera = ChildOf(space, "Camera");
    camera->mTransform->mLocal = {3, 4, 1, 1, 0, 9};
    auto* mask = new MaskSpace();
    gObjectManager.AddTopLevel(mask, "MaskSpace");
    ZGameObject* follower = ChildOf(mask, "Follower");
    follower->mLinkedObject = camera;
    follower->mTransform->mLocal.zOrder = 2;

    space->UpdateTransformTree();
    mask->UpdateTransformTree();

    const Transform& world = follower->mTransform->mWorld;
    EXPECT_FLOAT_EQ(world.positionX, 3.0f);
    EXPECT_FLOAT_EQ(world.positionY, 4.0f);
    EXPECT_FLOAT_EQ(follower->mTransform->mLocal.positionX, 3.0f);
    EXPECT_FLOAT_EQ(follower->mTransform->mLocal.zOrder, 2.0f); // Z-orders are not copied
}

TEST_F(ZGameObjectTest, ChildrenSortByZOrderStably)
{
    ZGameObject* space = TopLevel("Space");
    const float z[] = {5, 1, 5, 0, 1};
    for (int i = 0; i < 5; ++i)
        ChildOf(space, std::to_string(i))->mTransform->mLocal.zOrder = z[i];
    space->SortChildrenByZ();
    EXPECT_EQ(NamesOf(space->mChildren), (std::vector<std::string>{"3", "1", "4", "0", "2"}));
}
