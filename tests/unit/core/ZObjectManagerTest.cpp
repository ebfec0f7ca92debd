/*
 * Checks how the global object manager names, destroys, looks up and rebuilds objects in a small
 * world made by the WorldFixture helpers. Destruction has two stages: DestroyObject strips an
 * object, queues it with its descendants and records an undo entry, then FlushDeletions empties
 * the queue and the top-level list. The tests read shared state directly: the manager's lists, the
 * editor's undo stack, the graphics manager's spaces and the HiJson file.
 */
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZGameObject.h"
#include "editor/DeleteBlock.h"
#include "graphics/GraphicsManager.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace
{
// Compares addresses only and never dereferences the pointer, so it can still be asked about a
// space after the flush.
bool Registered(const Space* space)
{
    const auto& spaces = GraphicsManager::GetInstance()->mSpaces;
    return std::find(spaces.begin(), spaces.end(), space) != spaces.end();
}

} // namespace

using ZObjectManagerTest = WorldFixture;

TEST_F(ZObjectManagerTest, TopLevelNamesAreUniqueInTheWholeWorld)
{
    Space* level = NewSpace("Layer");
    ChildOf(level, "Sky_5");
    EXPECT_EQ(NewSpace("Layer")->mName, "Layer_1");
    EXPECT_EQ(NewSpace("Layer")->mName, "Layer_2");
    // The expected name drops the underscore and the one character after it, then adds a number:
    // "Sky_5" becomes "Sky" and then "Sky_1".
    EXPECT_EQ(NewSpace("Sky_5")->mName, "Sky_1");         // the clash was deep in the tree
    EXPECT_EQ(NewSpace("Back_wall")->mName, "Back_wall"); // no clash, kept as it is
    // The same cut applies when the suffix is not a number: "Back_wall" loses "_w", leaving
    // "Backall", and gains "_1".
    EXPECT_EQ(NewSpace("Back_wall")->mName, "Backall_1");
    EXPECT_EQ(gObjectManager.AddTopLevel(nullptr, "x"), nullptr);
}

TEST_F(ZObjectManagerTest, DestroyedObjectsWaitForTheFlushWithoutComponentsOrChildren)
{
    Space* space = NewSpace("Space");
    ZGameObject* child = ChildOf(space, "child");
    child->AddComponent(std::make_unique<ProbeComp>());
    ChildOf(child, "grandchild");
    ASSERT_TRUE(Registered(space));

    gObjectManager.DestroyObject(space);

    // Reading through the pointer is valid here because the object stays allocated until the
    // flush; after that only its address may be used.
    EXPECT_FALSE(space->mAlive);
    EXPECT_TRUE(space->mChildren.empty());
    EXPECT_TRUE(space->mComponents.empty());
    EXPECT_EQ(ProbeComp::Calls().shutdown, 1);
    ASSERT_EQ(gObjectManager.mObjects.size(), 1u); // still listed until the flush
    // Three entries: the space, its child and the grandchild. Descendants are queued one by one,
    // although only the space was in the top-level list.
    EXPECT_EQ(gObjectManager.mPendingDelete.size(), 3u);
    // Lookups do not see it any more.
    EXPECT_EQ(gObjectManager.FindByName("Space"), nullptr);
    EXPECT_EQ(gObjectManager.FindByName("child"), nullptr);

    gObjectManager.FlushDeletions();
    EXPECT_TRUE(gObjectManager.mObjects.empty());
    EXPECT_TRUE(gObjectManager.mPendingDelete.empty());
    EXPECT_FALSE(Registered(space));
}

TEST_F(ZObjectManagerTest, DestroyingDirectlyRecordsOnceAndRewritesHiJson)
{
    Space* space = NewSpace("Space");
    ZGameObject* child = ChildOf(space, "child");
    ChildOf(child, "grandchild");
    Editor* editor = Editor::GetInstance();

    gObjectManager.DestroyObject(child); // the grandchild goes with it, unrecorded
    // An assertion that stops the test, since calling back() on an empty undo stack would be
    // undefined.
    ASSERT_EQ(editor->mUndo.size(), 1u);
    EXPECT_TRUE(editor->mUndo.back().target.IsNull());
    const auto* record = dynamic_cast<const DeleteBlock*>(editor->mUndo.back().record.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mJson.at(".name"), "child");
    EXPECT_TRUE(record->mHasParent);
    EXPECT_EQ(record->mParentId, space->mId);
    // The file and the undo record must hold the same JSON; both are compared parsed, so
    // formatting does not matter.
    EXPECT_EQ(nlohmann::json::parse(mScratch.Read("HiJson")), record->mJson);
    EXPECT_TRUE(space->mChildren.empty());
}

TEST_F(ZObjectManagerTest, DestroyAllGoesLastFirstAndLeavesTheFirstObjectInHiJson)
{
    NewSpace("First");
    NewSpace("Second");
    NewSpace("Third");
    Editor* editor = Editor::GetInstance();

    gObjectManager.DestroyAll();

    ASSERT_EQ(editor->mUndo.size(), 3u);
    std::vector<std::string> order;
    for (const UndoEntry& entry : editor->mUndo)
        order.push_back(static_cast<const DeleteBlock&>(*entry.record).mJson.at(".name"));
    // Undo entries are appended, so their order is the order of destruction. HiJson is rewritten
    // for each object, which is why it ends up holding "First".
    EXPECT_EQ(order, (std::vector<std::string>{"Third", "Second", "First"}));
    EXPECT_EQ(nlohmann::json::parse(mScratch.Read("HiJson")).at(".name"), "First");
    EXPECT_TRUE(gObjectManager.mObjects.empty());
}

TEST_F(ZObjectManagerTest, AnObjectDestroyedTwiceInOneFrameIsFreedOnce)
{
    Space* space = NewSpace("Space");
    ChildOf(space, "child");
    gObjectManager.DestroyObject(space);
    gObjectManager.DestroyObject(space); // ignored: it is queued already
    EXPECT_EQ(Editor::GetInstance()->mUndo.size(), 1u);
    // Two entries, the space and its child; a second queueing would have raised the count.
    EXPECT_EQ(gObjectManager.mPendingDelete.size(), 2u);
    // DestroyAll in the same frame meets it again in the top-level list.
    gObjectManager.DestroyAll();
    EXPECT_TRUE(gObjectManager.mObjects.empty());
    // Still one record, so DestroyAll did not record the queued space again. It also emptied the
    // top-level list without a separate flush.
    EXPECT_EQ(Editor::GetInstance()->mUndo.size(), 1u);
}

TEST_F(ZObjectManagerTest, WorldLookupsWalkInPreOrderAndTagsPutDescendantsFirst)
{
    Space* a = NewSpace("A");
    ZGameObject* group = ChildOf(a, "group");
    ZGameObject* enemy = ChildOf(group, "enemy");
    Space* b = NewSpace("B");
    ZGameObject* other = ChildOf(b, "other");
    // The cast gives the braced list a single element type; a mix of Space* and ZGameObject* would
    // not compile.
    for (ZGameObject* object : {static_cast<ZGameObject*>(a), enemy, other})
        object->AddComponent(std::make_unique<ProbeComp>());
    for (ZGameObject* object : {static_cast<ZGameObject*>(a), group, enemy})
        object->mTags.push_back("Light");

    EXPECT_EQ(NamesOf(FindAllWithComponent("ProbeComp")),
              (std::vector<std::string>{"A", "enemy", "other"}));
    EXPECT_EQ(FindWithComponent("ProbeComp"), a);
    // The search starts below the given object: A carries the component itself, yet the result is
    // enemy.
    EXPECT_EQ(FindDescendantWithComponent(a, "ProbeComp"), enemy);
    EXPECT_EQ(FindWithComponent("Nothing"), nullptr);
    // The reverse of the component order within a branch: enemy, then its parent group, then the
    // root A.
    EXPECT_EQ(NamesOf(FindAllWithTag("Light")), (std::vector<std::string>{"enemy", "group", "A"}));
    EXPECT_EQ(gObjectManager.FindByName("enemy"), enemy);

    gObjectManager.DestroyObject(a);
    // No flush has run, so the lookups themselves must skip the whole destroyed tree at once.
    EXPECT_EQ(NamesOf(FindAllWithComponent("ProbeComp")), (std::vector<std::string>{"other"}));
    EXPECT_TRUE(FindAllWithTag("Light").empty());
}

TEST_F(ZObjectManagerTest, ARecordedTopLevelObjectIsBuiltAgainAsASpace)
{
    Space* space = NewSpace("Hall_1");
    space->mTransform->mLocal.positionX = 4;
    ChildOf(space, "lamp_1")->AddComponent(std::make_unique<ProbeComp>());
    gObjectManager.DestroyObject(space);
    // Flushing first empties the top-level list, so the single object found after Apply can only
    // be the rebuilt one.
    gObjectManager.FlushDeletions();

    // The entry is moved out before pop_back, which destroys the stack's element; the record must
    // outlive that to be applied.
    UndoEntry entry = std::move(Editor::GetInstance()->mUndo.back());
    Editor::GetInstance()->mUndo.pop_back();
    ASSERT_TRUE(entry.record->CanApply(entry.target.Resolve()));
    entry.record->Apply(entry.target.Resolve());

    ASSERT_EQ(gObjectManager.mObjects.size(), 1u);
    auto* rebuilt = dynamic_cast<Space*>(gObjectManager.mObjects.back());
    ASSERT_NE(rebuilt, nullptr);
    // A rebuilt top-level object must be a real Space that names itself as its own space, not a
    // plain game object.
    EXPECT_EQ(rebuilt->mSpace, rebuilt);
    EXPECT_EQ(rebuilt->mName, "Hall_1");
    EXPECT_FLOAT_EQ(rebuilt->mTransform->mLocal.positionX, 4.0f);
    ASSERT_EQ(rebuilt->mChildren.size(), 1u);
    EXPECT_NE(rebuilt->mChildren[0]->GetComponent<ProbeComp>(), nullptr);
}
