/*
 * Exercises the tree of game objects: the components an object owns, its links to parent and
 * children, searches by tag and name, the pass that turns local blocks into world blocks, and the
 * memory objects and transforms lie in. Transform tests write mLocal and mWorld directly, run an
 * update from the top of a tree and read mWorld back. The strictest of them rebuilds the expected
 * blocks with ComposeTransform and compares raw bits. The memory tests compare addresses, so they
 * depend on the order in which objects are made and freed.
 */
#include "core/ZGameObject.h"
#include "core/MaskSpace.h"
#include "core/SlotPool.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "physics/Transform2D.h"
#include "support/WorldFixture.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace
{
// A top-level object in gObjectManager's list, named as given.
ZGameObject* TopLevel(const std::string& name)
{
    // Only the manager's list keeps this object from here on, and DestroyAll frees it; a test must
    // not delete it as well.
    auto* object = new ZGameObject();
    gObjectManager.AddTopLevel(object, name);
    return object;
}

// The six floats as raw bits: equal bits are the same floats, NaNs and
// signed zeros included.
std::array<std::uint32_t, 6> BitsOf(const Transform& t)
{
    return {std::bit_cast<std::uint32_t>(t.positionX), std::bit_cast<std::uint32_t>(t.positionY),
            std::bit_cast<std::uint32_t>(t.scaleX),    std::bit_cast<std::uint32_t>(t.scaleY),
            std::bit_cast<std::uint32_t>(t.rotation),  std::bit_cast<std::uint32_t>(t.zOrder)};
}

Transform WithBlock(const Transform2D& block, float zOrder)
{
    // Set2D leaves the Z-order alone, so it has to be set in a step of its own.
    Transform t;
    t.Set2D(block);
    t.zOrder = zOrder;
    return t;
}

// The world block of an object whose local block is `local`, under a parent
// whose world block is `parent`: the parent's scale does not reach it.
Transform2D Under(const Transform2D& local, Transform2D parent)
{
    // The parent was passed by value, so the caller's block keeps its scale.
    parent.scaleX = 1.0f;
    parent.scaleY = 1.0f;
    return ComposeTransform(local, parent);
}

bool InOneCacheLine(const void* first, const void* end)
{
    const auto from = reinterpret_cast<std::uintptr_t>(first);
    const auto to = reinterpret_cast<std::uintptr_t>(end) - 1;
    return from / SlotPool::kCacheLineBytes == to / SlotPool::kCacheLineBytes;
}

// Classes with fields of their own, too big for the pools' slots.
class WideObject : public ZGameObject
{
public:
    std::array<double, 16> mExtra{};
};

class WideTransform : public TransformComp
{
public:
    std::array<double, 16> mExtra{};
};

// The aligned member raises the alignment of the whole class to 256, more than the cache line that
// a pool slot is aligned to at most, so the object has to come from an allocation that honours it.
class AlignedObject : public ZGameObject
{
public:
    alignas(256) std::array<double, 2> mExtra{};
};
} // namespace

using ZGameObjectTest = WorldFixture;

TEST_F(ZGameObjectTest, ANewObjectHasOnlyItsTransform)
{
    ZGameObject object;
    ASSERT_EQ(object.mComponents.size(), 1u);
    // mTransform is a plain pointer to a component that mComponents owns, so the two must agree.
    EXPECT_EQ(object.mComponents[0].get(), object.mTransform);
    EXPECT_EQ(object.mTransform->mOwner, &object);
    EXPECT_FLOAT_EQ(object.mTransform->mLocal.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(object.mTransform->mLocal.scaleY, 1.0f);
    EXPECT_EQ(object.GetExactComponent<TransformComp>(), object.mTransform);

    ZGameObject next;
    // Ids go up by one for each object made, so nothing may create another object between these
    // two.
    EXPECT_EQ(next.mId, object.mId + 1);
}

TEST_F(ZGameObjectTest, ASecondComponentOfATypeIsRefusedAndFreed)
{
    ZGameObject object;
    IComp* first = object.AddComponent(std::make_unique<ProbeComp>());
    // The refused component is freed with the argument that owned it, and the caller gets the one
    // already there, so the result can be used without checking which case applied.
    IComp* again = object.AddComponent(std::make_unique<ProbeComp>());

    EXPECT_EQ(first, again);
    // The transform and one probe.
    EXPECT_EQ(object.mComponents.size(), 2u);
    EXPECT_EQ(ProbeComp::Calls().initialize, 1);
    EXPECT_EQ(first->mOwner, &object);
    EXPECT_EQ(object.AddComponent(nullptr), nullptr);
}

TEST_F(ZGameObjectTest, GetComponentFollowsRegisteredParentsGetExactDoesNot)
{
    ZGameObject object;
    object.AddComponent(std::make_unique<DerivedProbeComp>());

    // A lookup by base type finds the derived component, while the exact lookup asks for the very
    // type.
    EXPECT_NE(object.GetComponent<ProbeComp>(), nullptr);
    EXPECT_EQ(object.GetExactComponent<ProbeComp>(), nullptr);
    EXPECT_NE(object.GetExactComponent<DerivedProbeComp>(), nullptr);
    EXPECT_NE(object.FindComponent("DerivedProbeComp"), nullptr);
    // Type names are matched with case.
    EXPECT_EQ(object.FindComponent("derivedprobecomp"), nullptr);
}

TEST_F(ZGameObjectTest, RemovingComponentsHandsThemBackOrFreesThemAll)
{
    ZGameObject object;
    IComp* probe = object.AddComponent(std::make_unique<ProbeComp>());

    // Ownership passes to the caller: the component stays alive with its owner cleared, and
    // shutdown is not run since it may be added again.
    std::unique_ptr<IComp> taken = object.RemoveComponent(probe);
    EXPECT_EQ(taken.get(), probe);
    EXPECT_EQ(taken->mOwner, nullptr);
    EXPECT_EQ(ProbeComp::Calls().shutdown, 0);
    // The pointer is still valid because the caller holds the component, but the object no longer
    // lists it, so there is nothing to hand back.
    EXPECT_EQ(object.RemoveComponent(probe), nullptr);

    object.AddComponent(std::move(taken));
    // The transform goes too, and mTransform has to be cleared with it or it would dangle.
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

    // A new object is already active, so this call is no change and must not overwrite the probe's
    // own state.
    object.SetActive(true);
    EXPECT_FALSE(probe->mActive);
    object.SetActive(false);
    EXPECT_FALSE(object.mActive);
    EXPECT_FALSE(probe->mActive);
    // A real change pushes the new state to the components, even to one that was switched off by
    // itself.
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

    // The object the search starts from is left out, although it carries the tag too.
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

    // Two objects bear the name. The whole subtree of the first child is searched before the
    // second child is looked at, so the deeper one wins.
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
    // SetParent returns the parent the object has after the call, so a refusal shows as the old
    // parent, or as null for a top-level object. Accepting this move would cut both objects off
    // from the space in a loop, and a walk of the tree would never end.
    EXPECT_EQ(child->SetParent(grandchild), space);
    EXPECT_EQ(space->SetParent(grandchild), nullptr);
    EXPECT_EQ(space->mChildren, std::vector<ZGameObject*>{child});
    EXPECT_EQ(grandchild->mChildren.size(), 0u);

    // To the top level and back under another parent.
    EXPECT_EQ(grandchild->SetParent(nullptr), nullptr);
    // A null parent moves the object into the manager's own list, at the end.
    EXPECT_EQ(gObjectManager.mObjects.back(), grandchild);
    EXPECT_TRUE(child->mChildren.empty());
    EXPECT_EQ(grandchild->SetParent(space), space);
    // The object must have left the top-level list, or it would be reached, and freed, from two
    // places.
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
    // The child's rotation turns the parent's position, not its own. In the second row (10, 5)
    // turned a quarter becomes (-5, 10), and adding (2, 0) gives (-3, 10); in the third (10, 0)
    // becomes (0, 10), giving (1, 10).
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
        // A top-level object's world block is input to the update, so it is written here directly
        // and the local block is left alone.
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
        // Each case starts from an empty world.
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

    // The space goes first: the follower copies the camera's world block as it stands, so updating
    // the mask space earlier would copy a block not yet computed.
    space->UpdateTransformTree();
    mask->UpdateTransformTree();

    const Transform& world = follower->mTransform->mWorld;
    EXPECT_FLOAT_EQ(world.positionX, 3.0f);
    EXPECT_FLOAT_EQ(world.positionY, 4.0f);
    // The link overwrites the follower's local block as well as its world block.
    EXPECT_FLOAT_EQ(follower->mTransform->mLocal.positionX, 3.0f);
    EXPECT_FLOAT_EQ(follower->mTransform->mLocal.zOrder, 2.0f); // Z-orders are not copied
}

TEST_F(ZGameObjectTest, ChildrenSortByZOrderStably)
{
    ZGameObject* space = TopLevel("Space");
    // Each child is named after its index. The two at 1 must stay in the order "1", "4" and the
    // two at 5 in the order "0", "2", after "3" at 0.
    const float z[] = {5, 1, 5, 0, 1};
    for (int i = 0; i < 5; ++i)
        ChildOf(space, std::to_string(i))->mTransform->mLocal.zOrder = z[i];
    space->SortChildrenByZ();
    EXPECT_EQ(NamesOf(space->mChildren), (std::vector<std::string>{"3", "1", "4", "0", "2"}));
}

TEST_F(ZGameObjectTest, WorldBlocksAreTheComposedBlocksBitForBit)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Transform2D spaceWorld{3.5f, -2.25f, 2.0f, 0.5f, 0.7f};
    const Transform2D kept{-7.0f, 8.5f, 3.0f, 0.25f, -0.4f}; // what no update may write
    const float keptZ = -3.0f;                               // no world Z-order is written
    const Transform2D bLocal{-0.6f, 2.3f, 0.5f, 4.0f, -1.1f};
    const Transform2D cLocal{123.456f, 0.001f, 1.0f, 1.0f, 2.9f};
    // A NaN and a negative zero, which a comparison with == would misjudge: NaN differs from
    // itself, and -0 equals 0.
    const Transform2D eLocal{1.0f, -0.0f, 1.0f, 1.0f, nan};
    const Transform2D gLocal{-5.5f, 0.125f, 2.5f, 2.5f, 3.3f};

    // Space: a(b(c)), d(e) with d following b. c is made first and moved
    // under b later, so that memory order is not tree order.
    Space* space = NewSpace("Level");
    ZGameObject* c = ChildOf(space, "c");
    ZGameObject* a = ChildOf(space, "a");
    ZGameObject* b = ChildOf(a, "b");
    c->SetParent(b);
    ZGameObject* d = ChildOf(space, "d");
    ZGameObject* e = ChildOf(d, "e");
    // In an ordinary space a link copies the local block only; d is then composed under its own
    // parent, not placed where b is.
    d->mLinkedObject = b;
    // Mask space: f(g) with f following c, and h on its own.
    auto* mask = new MaskSpace();
    gObjectManager.AddTopLevel(mask, "MaskLevel");
    ZGameObject* f = ChildOf(mask, "f");
    ZGameObject* g = ChildOf(f, "g");
    ZGameObject* h = ChildOf(mask, "h");
    f->mLinkedObject = c;
    // An object whose parent lost its transform keeps its world block.
    ZGameObject* top = TopLevel("Top");
    ZGameObject* bare = ChildOf(top, "bare");
    ZGameObject* below = ChildOf(bare, "below");
    // The component is held to the end of the test, while its former owner stays in the tree with
    // no transform at all.
    std::unique_ptr<IComp> removed = bare->RemoveComponent(bare->mTransform);

    // Every world block starts from the same marker value, so a block the update should leave
    // alone can be told from one it wrote. The bare object is missing from the list since it has
    // no transform to write to.
    for (ZGameObject* object :
         {a, b, c, d, e, f, g, h, top, below, static_cast<ZGameObject*>(mask)})
        object->mTransform->mWorld = WithBlock(kept, keptZ);
    // Replaces the marker in the top block that the whole tree is composed from.
    space->mTransform->mWorld = WithBlock(spaceWorld, keptZ);
    b->mTransform->mLocal.Set2D(bLocal);
    c->mTransform->mLocal.Set2D(cLocal);
    e->mTransform->mLocal.Set2D(eLocal);
    g->mTransform->mLocal.Set2D(gLocal);
    // Neither object's world block may be derived from these values: h has no link in a mask
    // space, and the parent of the other has no transform.
    for (ZGameObject* object : {h, below})
        object->mTransform->mLocal.Set2D({1.0f, 2.0f, 3.0f, 4.0f, 5.0f});

    // The second update follows a direct write to a local block.
    const Transform2D aLocals[] = {{10.1f, -4.2f, 1.5f, 0.75f, 0.3f},
                                   {-1e7f, 3e-8f, 0.1f, 9.0f, -2.6f}};
    // The second local block mixes -1e7, where neighbouring floats are 1 apart, with 3e-8, so
    // adding or multiplying in another order would show in the bits.
    for (const Transform2D& aLocal : aLocals)
    {
        a->mTransform->mLocal.Set2D(aLocal);
        UpdateAllTransforms();

        // Built from parent to child, each step taking the block before it, through the same
        // ComposeTransform the comparison relies on for equal rounding.
        const Transform2D aWorld = Under(aLocal, spaceWorld);
        const Transform2D bWorld = Under(bLocal, aWorld);
        const Transform2D cWorld = Under(cLocal, bWorld);
        // d composes b's local block, copied; f keeps c's world block, copied.
        const Transform2D dWorld = Under(bLocal, spaceWorld);
        const struct
        {
            const ZGameObject* object;
            Transform2D world;
        } expected[] = {{space, spaceWorld}, {a, aWorld}, {b, bWorld},
                        {c, cWorld},         {d, dWorld}, {e, Under(eLocal, dWorld)},
                        {mask, kept},        {f, cWorld}, {g, Under(gLocal, cWorld)},
                        {h, kept},           {top, kept}, {below, kept}};
        for (const auto& entry : expected)
            EXPECT_EQ(BitsOf(entry.object->mTransform->mWorld),
                      BitsOf(WithBlock(entry.world, keptZ)))
                << entry.object->mName;
        // The copy through the link takes position, scale and rotation; the Z-order stays at its
        // default of 0.
        EXPECT_EQ(BitsOf(d->mTransform->mLocal), BitsOf(WithBlock(bLocal, 0.0f)));
        EXPECT_EQ(BitsOf(f->mTransform->mLocal), BitsOf(WithBlock(cLocal, 0.0f)));
    }
}

TEST_F(ZGameObjectTest, ARemovedTransformOutlivesItsObject)
{
    auto object = std::make_unique<ZGameObject>();
    // Taken out before the object dies, since destroying the object frees the components it still
    // owns.
    std::unique_ptr<IComp> taken = object->RemoveComponent(object->mTransform);
    auto* transform = static_cast<TransformComp*>(taken.get());
    transform->mLocal = {1, 2, 3, 4, 5, 6};
    transform->mWorld = {7, 8, 9, 10, 11, 12};
    object.reset();

    // Objects made now get memory of their own, not the kept transform's.
    std::vector<std::unique_ptr<ZGameObject>> made;
    // If any of these objects were given the kept transform's memory, the writes of -1 would show
    // in the checks after the loop.
    for (int i = 0; i < 100; ++i)
    {
        made.push_back(std::make_unique<ZGameObject>());
        EXPECT_NE(made.back()->mTransform, transform);
        made.back()->mTransform->mLocal = {-1, -1, -1, -1, -1, -1};
        made.back()->mTransform->mWorld = {-1, -1, -1, -1, -1, -1};
    }
    EXPECT_EQ(BitsOf(transform->mLocal), BitsOf({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(BitsOf(transform->mWorld), BitsOf({7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(transform->mOwner, nullptr);

    // Swapped with another object's own, each goes with its new owner.
    ZGameObject& holder = *made.front();
    // The holder's own transform has to leave first; with one still in place, the added one would
    // be refused as a second of its type and freed.
    std::unique_ptr<IComp> swapped = holder.RemoveComponent(holder.mTransform);
    EXPECT_EQ(holder.AddComponent(std::move(taken)), transform);
    EXPECT_EQ(transform->mOwner, &holder);
    // This destroys the holder and the transform it took over, so neither may be used afterwards.
    // The swapped one belongs to the test and lives on.
    made.clear();
    EXPECT_EQ(swapped->mOwner, nullptr);
}

TEST_F(ZGameObjectTest, AFreedObjectsMemoryGoesToTheNextObjectMade)
{
    auto first = std::make_unique<ZGameObject>();
    auto second = std::make_unique<ZGameObject>();
    auto third = std::make_unique<ZGameObject>();
    // Both addresses are noted while the object is alive and later only compared, never followed.
    const void* secondMemory = second.get();
    const TransformComp* secondTransform = second->mTransform;
    // Leaves traces in the old memory, so that a field not set afresh in the next object would
    // show.
    second->mName = "gone";
    second->mTags.push_back("Enemy");
    second->mLinkedObject = first.get();
    second->mTransform->mWorld.positionX = 5.0f;
    second.reset();

    auto next = std::make_unique<ZGameObject>();
    // The three objects took free slots in ascending order, so the one freed in the middle is now
    // the first free slot, whatever the pool held before.
    EXPECT_EQ(next.get(), secondMemory);
    EXPECT_EQ(next->mTransform, secondTransform);
    // A fresh object all the same.
    EXPECT_TRUE(next->mName.empty());
    EXPECT_TRUE(next->mTags.empty());
    EXPECT_EQ(next->mLinkedObject, nullptr);
    ASSERT_EQ(next->mComponents.size(), 1u);
    EXPECT_EQ(next->mTransform->mOwner, next.get());
    EXPECT_EQ(BitsOf(next->mTransform->mWorld), BitsOf(Transform{}));
}

TEST_F(ZGameObjectTest, AReloadedWorldLiesInMemoryAsTheFirstOne)
{
    // Several thousand objects, three levels below each space, made depth
    // first as a level file makes them.
    const auto build = []
    {
        // Each group brings 1 + 3 * (1 + 2) = 10 objects, so a space has 1 + 150 * 10 = 1501 and
        // the whole world 6004, listed in the order they were made.
        std::vector<const ZGameObject*> made;
        for (int s = 0; s < 4; ++s)
        {
            Space* space = NewSpace("Layer");
            made.push_back(space);
            for (int i = 0; i < 150; ++i)
            {
                ZGameObject* group = ChildOf(space, "group");
                made.push_back(group);
                for (int j = 0; j < 3; ++j)
                {
                    ZGameObject* member = ChildOf(group, "member");
                    made.push_back(member);
                    for (int k = 0; k < 2; ++k)
                        made.push_back(ChildOf(member, "part"));
                }
            }
        }
        return made;
    };
    const auto transformsOf = [](const std::vector<const ZGameObject*>& objects)
    {
        std::vector<const TransformComp*> transforms;
        for (const ZGameObject* object : objects)
            transforms.push_back(object->mTransform);
        return transforms;
    };

    const std::vector<const ZGameObject*> firstWorld = build();
    // Collected before the world is destroyed, because it reads through the objects.
    const std::vector<const TransformComp*> firstTransforms = transformsOf(firstWorld);
    for (const ZGameObject* object : firstWorld)
    {
        // What the world update reads shares a line: of the object, and of
        // its transform.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % SlotPool::kCacheLineBytes, 0u);
        // The range runs from the start of mChildren to the end of mParent, so moving these fields
        // apart or adding others between them can break it.
        EXPECT_TRUE(InOneCacheLine(&object->mChildren, &object->mParent + 1));
        const TransformComp* transform = object->mTransform;
        // Two blocks of six floats take 48 bytes and fit in one 64-byte line only if the
        // transform's start leaves room for both.
        EXPECT_TRUE(InOneCacheLine(&transform->mLocal, &transform->mWorld + 1));
        EXPECT_EQ(transform->mOwner, object);
    }

    gObjectManager.DestroyAll();
    const std::vector<const ZGameObject*> secondWorld = build();
    // The old pointers dangle by now and serve as plain addresses. Equal lists mean that each
    // object got the slot its counterpart had, which holds only if freed slots are handed out from
    // the front again, regardless of the order they were freed in.
    EXPECT_EQ(secondWorld, firstWorld);
    EXPECT_EQ(transformsOf(secondWorld), firstTransforms);
}

// Memory handed to the wrong allocator shows under AddressSanitizer.
TEST_F(ZGameObjectTest, DerivedClassesOfAnotherSizeUseTheHeap)
{
    ZGameObject* space = TopLevel("Space");
    auto* wide = new WideObject(); // owned by the space from here
    wide->SetParent(space);
    wide->mExtra.fill(1.0);
    std::unique_ptr<IComp> transform = std::make_unique<WideTransform>();
    // Touches the extra field, which a slot sized for the base class could not hold.
    static_cast<WideTransform*>(transform.get())->mExtra.fill(2.0);

    // Of the same type as the transform it has: refused and freed.
    EXPECT_EQ(wide->AddComponent(std::move(transform)), wide->mTransform);
    auto* own = new WideTransform();
    ZGameObject* plain = ChildOf(space, "plain");
    // Emptied first, as the wide transform would otherwise be refused like the one above.
    plain->RemoveAllComponents();
    plain->AddComponent(std::unique_ptr<IComp>(own));
    // Points the object at the new component, so that the update below works on the wide one.
    plain->mTransform = own;
    auto* aligned = new AlignedObject();
    aligned->SetParent(space);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&aligned->mExtra) % 256, 0u);
    // Walks through all three objects, so the derived ones must behave like plain ones in the
    // update.
    space->UpdateTransformTree();
    gObjectManager.DestroyAll(); // frees them all through their base classes
}
