// The destroy hook: ZObjectManager::DestroyObject tells the editor about
// every object it marks dead, and the editor keeps no reference to it.
#include "support/WorldFixture.h"

#include <functional>

namespace
{
using EditorDestroyHookTest = WorldFixture;

// Pairs a field's name, used in failure messages, with access to that field, so one loop can plant
// a pointer in each field and check it afterwards.
struct Reference
{
    const char* field;
    // Returns a reference to the pointer itself, so `reference.get(editor) = object` writes into
    // the editor. The lambdas below spell out their return type because a deduced one would drop
    // the reference and yield a copy.
    std::function<ZGameObject*&(Editor&)> get;
};

const Reference kReferences[] = {
    {"mSelected", [](Editor& e) -> ZGameObject*& { return e.mSelected; }},
    {"mCurrentSpace", [](Editor& e) -> ZGameObject*& { return e.mCurrentSpace; }},
    {"mGroup", [](Editor& e) -> ZGameObject*& { return e.mGroup; }},
    {"mClipboardSpace", [](Editor& e) -> ZGameObject*& { return e.mClipboardSpace; }},
    {"mClipboardParent", [](Editor& e) -> ZGameObject*& { return e.mClipboardParent; }},
};
} // namespace

TEST_F(EditorDestroyHookTest, EveryReferenceToADestroyedObjectIsCleared)
{
    Editor& editor = *Editor::GetInstance();
    struct Row
    {
        const char* destroyed;
        bool directly; // destroyed itself, or as part of its parent
    };
    for (const Row& row : {Row{"the object itself", true}, Row{"its parent", false}})
    {
        for (const Reference& reference : kReferences)
        {
            SCOPED_TRACE(std::string(reference.field) + " when destroying " + row.destroyed);
            Reset();
            Space* level = NewSpace("Level");
            ZGameObject* parent = ChildOf(level, "Parent");
            ZGameObject* object = ChildOf(parent, "Object");
            ZGameObject* other = ChildOf(level, "Other");
            reference.get(editor) = object;
            // `object` stands between two entries of `other`, so the check below shows that only
            // the dead one is taken out and that a live object listed twice stays listed twice.
            SelectedObjects = {other, object, other};
            editor.mCloneCounts = {{object, 2}, {other, 3}};

            // In the second row only the parent is passed in, so the object has to be reported as
            // a child that dies with it.
            gObjectManager.DestroyObject(row.directly ? object : parent);

            EXPECT_EQ(reference.get(editor), nullptr);
            EXPECT_EQ(SelectedObjects, (std::vector<ZGameObject*>{other, other}));
            EXPECT_EQ(editor.mCloneCounts.size(), 1u);
            EXPECT_EQ(editor.mCloneCounts.count(other), 1u);

            // A reference to a live object stays.
            reference.get(editor) = other;
            gObjectManager.DestroyObject(ChildOf(level, "Unrelated"));
            EXPECT_EQ(reference.get(editor), other);
            // The editor is one instance that outlives this pass, so the pointer is cleared before
            // the next pass builds new objects.
            reference.get(editor) = nullptr;
        }
    }
    SelectedObjects.clear();
    editor.mCloneCounts.clear();
}

TEST_F(EditorDestroyHookTest, ALevelLoadLeavesTheEditorHoldingNoOldObject)
{
    Editor& editor = *Editor::GetInstance();
    Space* level = NewSpace("Level");
    ZGameObject* object = ChildOf(level, "Object");
    for (const Reference& reference : kReferences)
        reference.get(editor) = object;
    // A child and its top-level space, so both depths are covered.
    SelectedObjects = {object, level};
    editor.mCloneCounts = {{object, 1}, {level, 1}};

    gObjectManager.DestroyAll();

    for (const Reference& reference : kReferences)
        EXPECT_EQ(reference.get(editor), nullptr) << reference.field;
    EXPECT_TRUE(SelectedObjects.empty());
    EXPECT_TRUE(editor.mCloneCounts.empty());
}
