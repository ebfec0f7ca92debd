// The undo records and the undo and redo steps, with identity by mId:
// entries find their objects among the live ones,
// a rebuild gives the old ids back, stale entries are dropped.
#include "core/FrameRateController.h"
#include "core/MaskSpace.h"
#include "core/TransformComp.h"
#include "editor/ComponentAdd.h"
#include "editor/CreateBlock.h"
#include "editor/DeleteBlock.h"
#include "editor/DeleteComp.h"
#include "editor/LiveObjects.h"
#include "editor/TranslationChangeBlock.h"
#include "graphics/GraphicsManager.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace
{
// Tests drive the shared editor and object manager through an edit, then step the editor back and
// forth and compare the live world and the two stack sizes with what is expected. Edits get onto
// the undo stack in two ways: the helpers push a record for creations, moves and component
// removals, while destroying an object or loading a level outside play records by itself. A step
// that applies takes its entry off one stack and leaves its opposite on the other. Destroyed
// objects stay in memory until deletions are flushed, so a test keeps an id, not a pointer, across
// a step that may free the object.
Editor& TheEditor()
{
    return *Editor::GetInstance();
}

// Returns the component as its own type so a test can read or remove it. Ownership passes to the
// object in the move, which leaves the local pointer empty, so the result has to come from
// AddComponent; the downcast holds because a ProbeComp was what went in.
ProbeComp* AddProbe(ZGameObject* object, float value)
{
    auto probe = std::make_unique<ProbeComp>();
    probe->mValue = value;
    return static_cast<ProbeComp*>(object->AddComponent(std::move(probe)));
}

// What the editor's tools do for a new object: a CreateBlock, pushed.
void RecordCreation(ZGameObject* object)
{
    auto record = std::make_unique<CreateBlock>();
    // Capture runs once the object is already in the world, and the target handed to PushUndo is
    // that same object.
    record->Capture(object);
    TheEditor().PushUndo(object, std::move(record));
}

// What the transform panel does: the block from before the change, pushed.
void RecordMove(ZGameObject* object, float x, float y)
{
    auto record = std::make_unique<TranslationChangeBlock>();
    // The old placement must be captured before the two assignments below overwrite it. For a box
    // at 0, 0 moved to 40, 50, the record holds 0, 0; captured afterwards it would hold 40, 50 and
    // undoing would change nothing.
    record->Capture(object->mTransform->mLocal);
    TheEditor().PushUndo(object, std::move(record));
    object->mTransform->mLocal.positionX = x;
    object->mTransform->mLocal.positionY = y;
}

// A remove button: the record, then Shutdown and removal.
void RemoveWithUndo(IComp* component)
{
    // The record comes first, while the component still has its values and its owner. Shutdown
    // follows while it is still attached, and the removal goes last because it reads mOwner from
    // the component.
    PushRemoveComponentUndo(component);
    component->Shutdown();
    component->mOwner->RemoveComponent(component);
}

// The live top-level objects' names, in list order.
std::vector<std::string> TopLevelNames()
{
    std::vector<std::string> names;
    // Destroying an object clears mAlive before the flush frees it, so this filter gives the right
    // answer on either side of a flush.
    for (const ZGameObject* top : gObjectManager.mObjects)
        if (top->mAlive)
            names.push_back(top->mName);
    return names;
}

// Lists the object's own id, then each child's whole subtree in child order. A root 1 with
// children 2 and 4, where 2 has the child 3, gives 1, 2, 3, 4. Comparing two such lists therefore
// checks the ids and the order of the children together.
std::vector<std::int32_t> PreOrderIds(const ZGameObject* object)
{
    std::vector<std::int32_t> ids{object->mId};
    for (const ZGameObject* child : object->mChildren)
    {
        const std::vector<std::int32_t> below = PreOrderIds(child);
        ids.insert(ids.end(), below.begin(), below.end());
    }
    return ids;
}

// Compares addresses, so a rebuilt space counts as registered when that very object is in the
// graphics manager's list, not when one of the same name is.
bool Registered(const ZGameObject* space)
{
    const auto& spaces = GraphicsManager::GetInstance()->mSpaces;
    return std::find(spaces.begin(), spaces.end(), space) != spaces.end();
}

// Builds one object of a level file, with a ProbeComp whose value is 4 and a position of 1, 2. The
// nested pairs that start with a string become JSON objects, and without an argument "children" is
// written as null. Names loaded from such a tree come out with a suffix: "Back" is found as
// "Back_1".
json Tree(const std::string& name, json children = nullptr)
{
    return {{".name", name},
            {"Position", {{"x", 1}, {"y", 2}}},
            {"Scale", {{"x", 1}, {"y", 1}}},
            {"Orientation", 0},
            {"Z-Order", 0},
            {"comps", {{{".type", "ProbeComp"}, {"Value", 4}}}},
            {"children", std::move(children)}};
}

// Takes the tree by value, so the caller's copy stays as it was. The key is what sets a nested
// object's JSON apart from a top-level one here; its value is null.
json Child(json tree)
{
    tree[".Obj:"] = nullptr;
    return tree;
}

enum class Step
{
    Undo,
    Redo,
};

// Runs one step and the end of the frame that frees what it destroyed.
bool StepOnce(Step step)
{
    // False means that no entry could be applied, either because the stack was empty or because
    // what was on it was dropped. The flush runs in both cases, so pointers to objects destroyed
    // by the step, or earlier and not yet flushed, must not be used after this call.
    const bool applied = step == Step::Undo ? TheEditor().UndoStep() : TheEditor().RedoStep();
    gObjectManager.FlushDeletions();
    return applied;
}

const char* NameOf(Step step)
{
    return step == Step::Undo ? "undo" : "redo";
}

// The editor is a single shared instance, so its playing flag outlives a test. It is cleared on
// both sides of the test body, since edits are recorded only while it is false and a test may
// leave early with it set.
class UndoRecordsTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        TheEditor().mPlaying = false;
    }
    void TearDown() override
    {
        TheEditor().mPlaying = false;
        WorldFixture::TearDown();
    }

public: // the table rows call them
    void WriteLevel(const std::string& name, const json& level)
    {
        mScratch.Write("Data/Levels/" + name, level.dump(4));
    }
    // Public because TEST_F derives a class from this one, and a lambda in that class may not call
    // a protected member through a reference to the base.
    void Load(const std::string& name)
    {
        FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
        gObjectManager.LoadLevel(name);
    }
};
} // namespace

TEST_F(UndoRecordsTest, CreateUndoRedoUndoTakesTheObjectAwayBringsItBackAndTakesItAgain)
{
    Space* level = NewSpace("Level");
    ZGameObject* box = ChildOf(level, "Box");
    AddProbe(box, 6);
    const std::int32_t id = box->mId;
    RecordCreation(box);

    struct Row
    {
        Step step;
        bool present; // a live child of the space carries the box's id
        std::size_t undo;
        std::size_t redo;
    };
    // The steps alternate, so the second round works on an object that was itself rebuilt. The
    // entry moves between the stacks, and the two sizes add up to 1 in each row.
    const Row rows[] = {
        {Step::Undo, false, 0, 1},
        {Step::Redo, true, 1, 0},
        {Step::Undo, false, 0, 1},
        {Step::Redo, true, 1, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(NameOf(row.step));
        EXPECT_TRUE(StepOnce(row.step));
        // The first undo frees the original box, so the object is looked up by id from here on,
        // and a rebuilt one must answer to the same id.
        ZGameObject* found = FindLiveObject(id);
        EXPECT_EQ(found != nullptr, row.present);
        EXPECT_EQ(level->mChildren.size(), row.present ? 1u : 0u);
        EXPECT_EQ(TheEditor().mUndo.size(), row.undo);
        EXPECT_EQ(TheEditor().mRedo.size(), row.redo);
        if (found != nullptr)
        {
            // A new object from the same JSON, under the same parent, in its space.
            EXPECT_EQ(found->mParent, level);
            EXPECT_EQ(found->mSpace, level);
            // The suffix shows that this is a rebuild, as the original was plain "Box". The second
            // redo follows the removal of an object already called "Box_1" and still expects
            // "Box_1", so suffixes do not pile up.
            EXPECT_EQ(found->mName, "Box_1");
            ASSERT_NE(found->GetExactComponent<ProbeComp>(), nullptr);
            EXPECT_EQ(found->GetExactComponent<ProbeComp>()->mValue, 6.0f);
        }
    }
}

TEST_F(UndoRecordsTest, UndoingACreationClearsTheCurrentSpaceAndTheSelectionAndRecordsNothing)
{
    Space* level = NewSpace("Level");
    ZGameObject* box = ChildOf(level, "Box");
    ZGameObject* other = ChildOf(level, "Other");
    RecordCreation(box);
    TheEditor().mCurrentSpace = level;
    TheEditor().mSelected = other;

    // UndoStep is called directly rather than through StepOnce, because the next line reads
    // box->mAlive and a flush would already have freed the box.
    ASSERT_TRUE(TheEditor().UndoStep());
    EXPECT_FALSE(box->mAlive);
    EXPECT_EQ(TheEditor().mCurrentSpace, nullptr);
    EXPECT_EQ(TheEditor().mSelected, nullptr);
    EXPECT_TRUE(TheEditor().mUndo.empty()) << "the destruction itself leaves no record";
    ASSERT_EQ(TheEditor().mRedo.size(), 1u);
    // The redo entry for an undone creation is a deletion record: redoing the creation means
    // rebuilding the object that the undo destroyed.
    EXPECT_NE(dynamic_cast<const DeleteBlock*>(TheEditor().mRedo.back().record.get()), nullptr);
}

TEST_F(UndoRecordsTest, UndoingADeletedSpaceBuildsASpaceWithItsNameChildrenAndComponents)
{
    NewSpace("First");
    Space* level = NewSpace("Level");
    AddProbe(level, 7);
    ZGameObject* cam = ChildOf(level, "Cam");
    AddProbe(cam, 3);
    ChildOf(cam, "Lamp");

    // No helper is needed here, as DestroyObject pushes the record itself when the editor is not
    // playing. One record covers the space with its whole subtree, hence the stack size of 1
    // below.
    gObjectManager.DestroyObject(level);
    gObjectManager.FlushDeletions();
    ASSERT_EQ(TopLevelNames(), (std::vector<std::string>{"First"}));
    ASSERT_EQ(TheEditor().mUndo.size(), 1u);

    ASSERT_TRUE(StepOnce(Step::Undo));
    ASSERT_EQ(TopLevelNames(), (std::vector<std::string>{"First", "Level_1"}));
    // A rebuilt top-level object is appended to the list, so it is the last one. The cast gives
    // null if a plain object was built instead of a Space.
    auto* rebuilt = dynamic_cast<Space*>(gObjectManager.mObjects.back());
    ASSERT_NE(rebuilt, nullptr) << "a top-level object comes back as a Space";
    EXPECT_EQ(rebuilt->mSpace, rebuilt);
    EXPECT_TRUE(Registered(rebuilt));
    ASSERT_NE(rebuilt->GetExactComponent<ProbeComp>(), nullptr);
    EXPECT_EQ(rebuilt->GetExactComponent<ProbeComp>()->mValue, 7.0f);
    ASSERT_EQ(rebuilt->mChildren.size(), 1u);
    const ZGameObject* newCam = rebuilt->mChildren[0];
    EXPECT_EQ(newCam->mName, "Cam_1");
    EXPECT_EQ(newCam->mSpace, rebuilt);
    ASSERT_NE(newCam->GetExactComponent<ProbeComp>(), nullptr);
    EXPECT_EQ(newCam->GetExactComponent<ProbeComp>()->mValue, 3.0f);
    ASSERT_EQ(newCam->mChildren.size(), 1u);
    EXPECT_EQ(newCam->mChildren[0]->mName, "Lamp_1");

    // Redo destroys what the undo built.
    ASSERT_TRUE(StepOnce(Step::Redo));
    EXPECT_EQ(TopLevelNames(), (std::vector<std::string>{"First"}));
    // The redo destroys the space again, and its entry goes back to the undo stack, so the
    // deletion could be undone once more.
    EXPECT_EQ(TheEditor().mUndo.size(), 1u);
    EXPECT_TRUE(TheEditor().mRedo.empty());
}

TEST_F(UndoRecordsTest, ARebuildGivesTheSubtreesIdsBackSoOlderRecordsFindIt)
{
    Space* level = NewSpace("Level");
    ZGameObject* group = ChildOf(level, "Group");
    ZGameObject* lamp = ChildOf(group, "Lamp");
    ChildOf(group, "Jar");
    ChildOf(level, "Floor");
    // Taken before the deletion, in the order level, group, lamp, jar, floor. The rebuilt tree has
    // to give the same five ids in the same places.
    const std::vector<std::int32_t> ids = PreOrderIds(level);
    const std::int32_t lampId = lamp->mId;
    // Lies below the deletion on the stack, so it is reached on the second undo, when the lamp it
    // was recorded for has been freed and replaced by a rebuilt one.
    RecordMove(lamp, 40, 50); // older than the deletion: it needs the lamp back

    gObjectManager.DestroyObject(level);
    gObjectManager.FlushDeletions();
    NewSpace("Meanwhile"); // takes fresh ids in between
    ASSERT_TRUE(StepOnce(Step::Undo));

    const ZGameObject* rebuilt = gObjectManager.mObjects.back();
    EXPECT_EQ(PreOrderIds(rebuilt), ids);
    // The deletion captured the lamp at 40, 50, so the rebuilt lamp starts there, and this step is
    // what takes it back to 0, 0.
    ASSERT_TRUE(StepOnce(Step::Undo)) << "the move finds the rebuilt lamp by its id";
    ZGameObject* newLamp = FindLiveObject(lampId);
    ASSERT_NE(newLamp, nullptr);
    EXPECT_EQ(newLamp->mName, "Lamp_1");
    EXPECT_EQ(newLamp->mTransform->mLocal.positionX, 0.0f);
    EXPECT_EQ(newLamp->mTransform->mLocal.positionY, 0.0f);
    // Redoing the move puts it back where it was moved to.
    ASSERT_TRUE(StepOnce(Step::Redo));
    EXPECT_EQ(newLamp->mTransform->mLocal.positionX, 40.0f);
    EXPECT_EQ(newLamp->mTransform->mLocal.positionY, 50.0f);
}

TEST_F(UndoRecordsTest, RemovingAComponentUndoesAndRedoes)
{
    Space* level = NewSpace("Level");
    ZGameObject* box = ChildOf(level, "Box");
    RemoveWithUndo(AddProbe(box, 5));
    ASSERT_EQ(box->GetExactComponent<ProbeComp>(), nullptr);
    ASSERT_EQ(TheEditor().mUndo.size(), 1u);
    EXPECT_EQ(TheEditor().mUndo.back().target.Resolve(), box) << "the entry's target is the owner";

    struct Row
    {
        Step step;
        bool present;
        int initialize; // ProbeComp initialisations so far
        int shutdown;
    };
    // The counts start at 1 and 1, from adding the probe and then removing it. An undo builds and
    // initialises a new component, making 2 and 1; a redo shuts that one down, making 2 and 2; the
    // next undo makes 3 and 2.
    const Row rows[] = {
        {Step::Undo, true, 2, 1},
        {Step::Redo, false, 2, 2},
        {Step::Undo, true, 3, 2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(NameOf(row.step));
        EXPECT_TRUE(StepOnce(row.step));
        // Fetched again for each row, because an undo creates a new component and a redo takes it
        // away; the box itself stays the same object throughout.
        const auto* probe = box->GetExactComponent<ProbeComp>();
        ASSERT_EQ(probe != nullptr, row.present);
        if (probe != nullptr)
        {
            EXPECT_EQ(probe->mValue, 5.0f) << "the same saved values";
            EXPECT_EQ(probe->mOwner, box);
        }
        EXPECT_EQ(ProbeComp::Calls().initialize, row.initialize);
        EXPECT_EQ(ProbeComp::Calls().shutdown, row.shutdown);
    }
}

TEST_F(UndoRecordsTest, AnAddedComponentUndoesAndRedoesWithItsValues)
{
    Space* level = NewSpace("Level");
    ZGameObject* box = ChildOf(level, "Box");
    IComp* probe = AddProbe(box, 8);
    auto record = std::make_unique<ComponentAdd>();
    // Unlike a removal, an addition is recorded after it has happened, when the component has its
    // owner and its value of 8. The redo has to restore that value, not a default.
    record->Capture(probe);
    TheEditor().PushUndo(box, std::move(record));

    ASSERT_TRUE(StepOnce(Step::Undo));
    EXPECT_EQ(box->GetExactComponent<ProbeComp>(), nullptr);
    EXPECT_NE(box->mTransform, nullptr) << "the transform is never taken";
    ASSERT_TRUE(StepOnce(Step::Redo));
    ASSERT_NE(box->GetExactComponent<ProbeComp>(), nullptr);
    EXPECT_EQ(box->GetExactComponent<ProbeComp>()->mValue, 8.0f);
}

TEST_F(UndoRecordsTest, ANewEditAfterAnUndoEmptiesTheRedoStack)
{
    struct Row
    {
        const char* edit;
        std::function<void(Space*, ZGameObject*)> make;
    };
    // The rows reach the stack by different routes: three through a pushed record, the deletion
    // through DestroyObject. The probe in the third row is added without a record, so its removal
    // is the one new entry.
    const Row rows[] = {
        {"a creation", [](Space* level, ZGameObject*) { RecordCreation(ChildOf(level, "New")); }},
        {"a move", [](Space*, ZGameObject* box) { RecordMove(box, 1, 1); }},
        {"a removed component", [](Space*, ZGameObject* box) { RemoveWithUndo(AddProbe(box, 1)); }},
        {"a deletion", [](Space*, ZGameObject* box) { gObjectManager.DestroyObject(box); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.edit);
        // The stack sizes checked below count from empty, so each row starts from a fresh world,
        // and the level and box are made anew for it.
        Reset();
        Space* level = NewSpace("Level");
        ZGameObject* box = ChildOf(level, "Box");
        RecordMove(box, 3, 4);
        // Two moves and one undo leave one entry on each stack. Without the undone move there
        // would be nothing for the new edit to clear.
        RecordMove(box, 5, 6);
        ASSERT_TRUE(StepOnce(Step::Undo));
        ASSERT_EQ(TheEditor().mRedo.size(), 1u);

        row.make(level, box);
        EXPECT_TRUE(TheEditor().mRedo.empty());
        EXPECT_FALSE(StepOnce(Step::Redo)) << "nothing can be redone";
    }
}

TEST_F(UndoRecordsTest, ALoadsRecordsRebuildTheOldSpacesBesideTheNewOnes)
{
    WriteLevel("A.json", {{"..Spaces", {Tree("Back", {Child(Tree("Lamp"))}), Tree("Front")}}});
    WriteLevel("B.json", {{"..Spaces", {Tree("Only")}}});
    Load("A.json");
    EXPECT_TRUE(TheEditor().mUndo.empty()) << "the world was empty";
    Load("B.json");

    ASSERT_EQ(TheEditor().mUndo.size(), 2u) << "one record per top-level object";
    // Loading B destroys the old spaces from last to first, Front_1 and then Back_1, and each
    // capture overwrites the file, so Back_1 is what remains in it.
    EXPECT_EQ(json::parse(mScratch.Read("HiJson")).at(".name"), "Back_1")
        << "the last capture is the first space";
    ASSERT_EQ(TopLevelNames(), (std::vector<std::string>{"Only_1"}));

    ASSERT_TRUE(StepOnce(Step::Undo));
    ASSERT_TRUE(StepOnce(Step::Undo));
    EXPECT_FALSE(StepOnce(Step::Undo));
    // The undo stack gives back the latest record first, so Back_1 is rebuilt before Front_1 and
    // their old order returns. Both are appended after Only_1, which the undo leaves in place.
    EXPECT_EQ(TopLevelNames(), (std::vector<std::string>{"Only_1", "Back_1", "Front_1"}));
    const ZGameObject* back = gObjectManager.FindByName("Back_1");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->mChildren.size(), 1u);
    EXPECT_EQ(back->mChildren[0]->mName, "Lamp_1");
    EXPECT_EQ(TheEditor().mRedo.size(), 2u);
}

TEST_F(UndoRecordsTest, AStaleEntryAfterALoadIsDroppedAndTheNextOneApplied)
{
    WriteLevel("A.json", {{"..Spaces", {Tree("Back"), Tree("Front")}}});
    WriteLevel("B.json", {{"..Spaces", {Tree("Only", {Child(Tree("Box"))})}}});
    Load("A.json");
    Load("B.json"); // records Front_1, then Back_1
    ZGameObject* box = gObjectManager.FindByName("Box_1");
    ASSERT_NE(box, nullptr);
    const std::int32_t boxId = box->mId;
    RecordMove(box, 9, 9);
    // Two records from the load, with the move on top of them.
    ASSERT_EQ(TheEditor().mUndo.size(), 3u);

    // A respawn reload while playing records nothing; the moved box is gone.
    TheEditor().mPlaying = true;
    Load("B.json");
    TheEditor().mPlaying = false;
    ASSERT_EQ(TheEditor().mUndo.size(), 3u);
    // The reloaded box has the same name as the moved one, so a lookup by name would find it; the
    // differing id is what makes the move's entry stale.
    ZGameObject* newBox = gObjectManager.FindByName("Box_1");
    ASSERT_NE(newBox, nullptr);
    ASSERT_NE(newBox->mId, boxId) << "a new object";

    ASSERT_TRUE(StepOnce(Step::Undo));
    EXPECT_EQ(newBox->mTransform->mLocal.positionX, 1.0f) << "the stale move touched nothing";
    EXPECT_EQ(TopLevelNames(), (std::vector<std::string>{"Only_1", "Back_1"}));
    // One step used up two entries: from three, the stale move was discarded and Back_1 was
    // rebuilt, leaving Front_1. The discarded move does not reach the redo stack, which holds one
    // entry.
    EXPECT_EQ(TheEditor().mUndo.size(), 1u) << "the move was dropped, Back_1 applied";
    EXPECT_EQ(TheEditor().mRedo.size(), 1u);
}

TEST_F(UndoRecordsTest, EntriesWhoseObjectsAreGoneAreDroppedUntilOneApplies)
{
    Space* level = NewSpace("Level");
    ZGameObject* keep = ChildOf(level, "Keep");
    ZGameObject* parent = ChildOf(level, "Parent");
    ZGameObject* child = ChildOf(parent, "Child");
    ZGameObject* gone = ChildOf(level, "Gone");
    // Entries are undone from the bottom of this list upwards, so the one that can still be
    // applied is pushed first and lies beneath four that cannot.
    RecordMove(keep, 2, 2);              // applies
    gObjectManager.DestroyObject(child); // its parent will be gone
    RemoveWithUndo(AddProbe(gone, 1));   // its owner will be gone
    RecordMove(gone, 3, 3);              // its target will be gone
    RecordCreation(gone);                // its object will be gone
    ASSERT_EQ(TheEditor().mUndo.size(), 5u);

    // With the flag set, these deletions add no entries of their own, which would otherwise lie on
    // top and be undone first.
    TheEditor().mPlaying = true; // the game destroys them, unrecorded
    gObjectManager.DestroyObject(parent);
    gObjectManager.DestroyObject(gone);
    TheEditor().mPlaying = false;
    gObjectManager.FlushDeletions();

    // A single step discards the creation, the move, the component removal and the child's
    // deletion in turn, then applies the move of Keep. Just that last one has an opposite to leave
    // for redo.
    ASSERT_TRUE(StepOnce(Step::Undo));
    EXPECT_TRUE(TheEditor().mUndo.empty());
    EXPECT_EQ(keep->mTransform->mLocal.positionX, 0.0f);
    EXPECT_EQ(TheEditor().mRedo.size(), 1u);
    EXPECT_FALSE(StepOnce(Step::Undo)) << "an empty stack does nothing";
    EXPECT_EQ(TheEditor().mRedo.size(), 1u);
}

TEST_F(UndoRecordsTest, NothingIsRecordedWhilePlayingButHiJsonIsStillWritten)
{
    struct Row
    {
        const char* action;
        std::function<void(UndoRecordsTest&, Space*, ZGameObject*)> run;
        // The component row expects no file because removing a component does not write one,
        // whereas destroying an object writes its capture even during play.
        const char* hiJsonName; // null: "HiJson" is not written
    };
    const Row rows[] = {
        {"destroying a space",
         [](UndoRecordsTest&, Space* level, ZGameObject*) { gObjectManager.DestroyObject(level); },
         "Level"},
        {"destroying a child",
         [](UndoRecordsTest&, Space*, ZGameObject* box) { gObjectManager.DestroyObject(box); },
         "Box"},
        {"a level load", [](UndoRecordsTest& test, Space*, ZGameObject*) { test.Load("A.json"); },
         "Level"},
        {"a removed component",
         [](UndoRecordsTest&, Space*, ZGameObject* box) { RemoveWithUndo(AddProbe(box, 2)); },
         nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.action);
        Reset();
        // A row must not read the file left by the row before it. The level load leaves "Level"
        // there, which would make the component row fail, as it expects nothing to be read.
        std::filesystem::remove(mScratch.Path() / "HiJson");
        WriteLevel("A.json", {{"..Spaces", {Tree("Other")}}});
        Space* level = NewSpace("Level");
        ZGameObject* box = ChildOf(level, "Box");
        RecordMove(box, 1, 1);
        RecordMove(box, 2, 2);
        ASSERT_TRUE(StepOnce(Step::Undo)); // one entry on each stack

        TheEditor().mPlaying = true;
        row.run(*this, level, box);
        TheEditor().mPlaying = false;
        EXPECT_EQ(TheEditor().mUndo.size(), 1u);
        // Pushing a record empties the redo stack, so its surviving entry shows that no push took
        // place, which the size of the undo stack alone would not show as directly.
        EXPECT_EQ(TheEditor().mRedo.size(), 1u) << "nothing pushed, so nothing cleared";
        const std::string hiJson = mScratch.Read("HiJson");
        if (row.hiJsonName == nullptr)
        {
            EXPECT_TRUE(hiJson.empty());
        }
        else
        {
            EXPECT_EQ(json::parse(hiJson).at(".name"), row.hiJsonName);
        }
    }
}

TEST_F(UndoRecordsTest, AMaskSpaceLeavesNoRecord)
{
    NewSpace("Level");
    auto* mask = new MaskSpace();
    // A MaskSpace is a top-level object like the level beside it, so the missing record comes from
    // its type and not from its place in the world.
    gObjectManager.AddTopLevel(mask, "MaskLevel");

    gObjectManager.DestroyObject(mask);
    EXPECT_TRUE(TheEditor().mUndo.empty());
    EXPECT_TRUE(mScratch.Read("HiJson").empty()) << "no capture at all";
    gObjectManager.FlushDeletions();

    auto* again = new MaskSpace();
    gObjectManager.AddTopLevel(again, "MaskLevel");
    // Level and mask go in one call, yet one record results. The mask being destroyed first shows
    // that skipping it does not stop the level after it from being recorded.
    gObjectManager.DestroyAll(); // the mask first, as it was added last
    ASSERT_EQ(TheEditor().mUndo.size(), 1u);
    // A cast to a reference throws if the record is of another type, so the test fails here rather
    // than reading through a null pointer.
    const auto& record = dynamic_cast<const DeleteBlock&>(*TheEditor().mUndo.back().record);
    EXPECT_EQ(record.mJson.at(".name"), "Level");
    // The old level has been destroyed but not yet flushed at this point. The rebuild happens
    // beside it, and the flush at the end of the step frees the old one.
    ASSERT_TRUE(StepOnce(Step::Undo));
    EXPECT_EQ(TopLevelNames(), (std::vector<std::string>{"Level_1"}));
    EXPECT_FALSE(StepOnce(Step::Undo));
}

TEST_F(UndoRecordsTest, ADeletedChildComesBackUnderItsParentInItsSpace)
{
    Space* level = NewSpace("Level");
    ZGameObject* group = ChildOf(level, "Group");
    ChildOf(group, "Before");
    ZGameObject* box = ChildOf(group, "Box");
    AddProbe(box, 2);

    gObjectManager.DestroyObject(box);
    const auto& record = dynamic_cast<const DeleteBlock&>(*TheEditor().mUndo.back().record);
    // A child's record keeps the ids of its parent and its space, not pointers, so both can be
    // looked up among the live objects when the step runs.
    EXPECT_TRUE(record.mHasParent);
    EXPECT_EQ(record.mParentId, group->mId);
    EXPECT_EQ(record.mSpaceId, level->mId);
    gObjectManager.FlushDeletions();

    ASSERT_TRUE(StepOnce(Step::Undo));
    // Group still has Before, and the rebuilt box is added after it, which is why the last child
    // is the one examined.
    ASSERT_EQ(group->mChildren.size(), 2u);
    const ZGameObject* rebuilt = group->mChildren.back();
    EXPECT_EQ(rebuilt->mName, "Box_1");
    EXPECT_EQ(rebuilt->mSpace, level);
    EXPECT_EQ(dynamic_cast<const Space*>(rebuilt), nullptr) << "a plain object";
}
