// The editor's keyboard shortcuts, fed as the input manager's tables show a
// released key: switching spaces, copy and paste, save, undo and redo, delete,
// and the keys that do nothing while a GUI text field is being typed into.
#include "core/InputManager.h"
#include "core/TransformComp.h"
#include "editor/CreateBlock.h"
#include "editor/ImGuiGlue.h"
#include "support/EditorFilesFixture.h"
#include "support/ImGuiHarness.h"
#include "support/TestKeyboard.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Feeds key releases to the editor's HandleShortcuts and checks the clipboard, the undo and redo
// stacks, the selection, the current space and the files written. A test builds a level with the
// fixture's helpers, sends a key through Tap and reads the editor, whose clipboard is reset around
// each test. HistoryKeys and TypingGuard run one body over rows of key combinations. TypingGuard
// also draws ImGui frames, so that a text field owns the keyboard at the moment the key arrives.
constexpr int kLCtrl = SDL_SCANCODE_LCTRL;
constexpr int kRCtrl = SDL_SCANCODE_RCTRL;
constexpr int kLShift = SDL_SCANCODE_LSHIFT;
constexpr int kRShift = SDL_SCANCODE_RSHIFT;

// Sets the local position alone; the world position follows once UpdateTransformTree has run.
// Returning the object lets a ChildOf call be wrapped in place.
ZGameObject* At(ZGameObject* object, float x, float y)
{
    object->mTransform->mLocal.positionX = x;
    object->mTransform->mLocal.positionY = y;
    return object;
}

// The live top-level objects and everything below them.
std::size_t LiveObjectCount()
{
    std::size_t count = 0;
    // An explicit stack instead of recursion: each live object taken off it puts its children on.
    std::vector<ZGameObject*> open(gObjectManager.mObjects.begin(), gObjectManager.mObjects.end());
    while (!open.empty())
    {
        ZGameObject* object = open.back();
        open.pop_back();
        // Leaves out the whole subtree too, since the children of a dead object are never pushed.
        // Destroyed objects may still be listed, so a plain size would count them.
        if (!object->mAlive)
            continue;
        ++count;
        open.insert(open.end(), object->mChildren.begin(), object->mChildren.end());
    }
    return count;
}

class Shortcuts : public EditorFilesFixture
{
protected:
    void SetUp() override
    {
        EditorFilesFixture::SetUp();
        ResetClipboard();
    }
    void TearDown() override
    {
        ResetClipboard();
        keys.Clear();
        EditorFilesFixture::TearDown();
    }

    // The clipboard fields live on the editor and outlast a test, so a copy made in one test would
    // otherwise let the next one paste. "Copy" is also the file name that CopyExists and the paste
    // tests use.
    void ResetClipboard()
    {
        editor.mClipboardValid = false;
        editor.mClipboardName = "Copy";
        editor.mClipboardSpace = nullptr;
        editor.mClipboardParent = nullptr;
    }

    // One editor frame in which `key` was released while `held` are down,
    // as the poll leaves the tables; the next poll clears the release.
    void Tap(const std::vector<int>& held, int key)
    {
        // The held keys go down before the release is set, so the combination is complete when the
        // editor looks at it.
        for (int down : held)
            keys.Press(down);
        keys.Release(key);
        // Written by hand because no poll runs here; HandleShortcuts must find the flag already
        // set.
        InputManager::GetInstance()->mKeyReleased[static_cast<std::size_t>(key)] = true;
        editor.HandleShortcuts();
        // Lets go of the held keys as well, so every Tap has to name its own modifiers.
        keys.Clear();
    }

    // `count` creations recorded for undo, as the editor's tools push them.
    void RecordCreations(ZGameObject* space, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            ZGameObject* object = ChildOf(space, "Made" + std::to_string(i));
            // The record captures the object while it is alive and is then moved into the undo
            // stack, which owns it from there. Each pass adds one entry, so `count` is also how
            // far the stack grows.
            auto record = std::make_unique<CreateBlock>();
            record->Capture(object);
            editor.PushUndo(object, std::move(record));
        }
    }

    bool CopyExists() const
    {
        return std::filesystem::exists(mScratch.Path() / "Data" / "Archtypes" / "Copy");
    }

    TestKeyboard keys;
};
} // namespace

// ---- undo and redo ----------------------------------------------------------------

struct HistoryCase
{
    std::vector<int> held;
    int key;
    // Steps expected out of twelve: ten with left ctrl and left shift, one with left ctrl alone or
    // with the right shift, none without the left ctrl.
    std::size_t steps;
};

class HistoryKeys : public Shortcuts, public ::testing::WithParamInterface<HistoryCase>
{
};

TEST_P(HistoryKeys, OnlyTheLeftHandCtrlAndShiftCount)
{
    const HistoryCase& row = GetParam();
    // More than ten records, so that a tap of ten steps leaves two and cannot be mistaken for one
    // that empties the stack.
    RecordCreations(NewSpace("Level"), 12);
    const bool redo = row.key == SDL_SCANCODE_Y;
    // Redo rows need a full redo stack: the loop undoes until UndoStep returns false, which moves
    // all twelve entries across.
    if (redo)
        while (editor.UndoStep())
        {
        }
    const std::size_t before = redo ? editor.mRedo.size() : editor.mUndo.size();
    ASSERT_EQ(before, 12u);

    for (int down : row.held)
        keys.Press(down);
    Tap({}, row.key);

    // Each step moves one entry to the other stack, so ten steps leave 12 - 10 = 2 here and put 10
    // there.
    EXPECT_EQ(redo ? editor.mRedo.size() : editor.mUndo.size(), 12u - row.steps);
    EXPECT_EQ(redo ? editor.mUndo.size() : editor.mRedo.size(), row.steps);
}

INSTANTIATE_TEST_SUITE_P(CtrlAndShift, HistoryKeys,
                         ::testing::Values(HistoryCase{{kLCtrl, kLShift}, SDL_SCANCODE_Z, 10},
                                           HistoryCase{{kLCtrl, kRShift}, SDL_SCANCODE_Z, 1},
                                           HistoryCase{{kLCtrl}, SDL_SCANCODE_Z, 1},
                                           HistoryCase{{kRCtrl, kLShift}, SDL_SCANCODE_Z, 0},
                                           HistoryCase{{kRCtrl}, SDL_SCANCODE_Z, 0},
                                           HistoryCase{{}, SDL_SCANCODE_Z, 0},
                                           HistoryCase{{kLCtrl, kLShift}, SDL_SCANCODE_Y, 10},
                                           HistoryCase{{kLCtrl, kRShift}, SDL_SCANCODE_Y, 1},
                                           HistoryCase{{kLCtrl}, SDL_SCANCODE_Y, 1},
                                           HistoryCase{{kRCtrl, kLShift}, SDL_SCANCODE_Y, 0},
                                           HistoryCase{{kRCtrl}, SDL_SCANCODE_Y, 0}));

TEST_F(Shortcuts, TenStepsStopWhenTheStackRunsEmpty)
{
    // Fewer records than the ten steps, so the tap must end after the third one without failing;
    // the redo tap then brings the same three back.
    RecordCreations(NewSpace("Level"), 3);
    Tap({kLCtrl, kLShift}, SDL_SCANCODE_Z);
    EXPECT_TRUE(editor.mUndo.empty());
    EXPECT_EQ(editor.mRedo.size(), 3u);
    Tap({kLCtrl, kLShift}, SDL_SCANCODE_Y);
    EXPECT_EQ(editor.mUndo.size(), 3u);
    EXPECT_TRUE(editor.mRedo.empty());
}

// ---- copy and paste ---------------------------------------------------------------

TEST_F(Shortcuts, APasteLandsAtTheSelectedObjectsWorldPositionAndCanBeUndone)
{
    Space* level = NewSpace("Level");
    ZGameObject* box = At(ChildOf(level, "Box"), 30.0f, 40.0f);
    // The target sits in another space than the copied box. This shows that the paste goes back to
    // the space of the copy and takes just the position from the selection.
    Space* other = NewSpace("Other");
    ZGameObject* group = At(ChildOf(other, "Group"), 20.0f, 10.0f);
    // At sets local values, so the group's offset has to be added by the tree update: 20 + 80 =
    // 100 and 10 - 15 = -5.
    ZGameObject* target = At(ChildOf(group, "Target"), 80.0f, -15.0f);
    other->UpdateTransformTree(); // Target's world position: (100, -5)

    editor.mSelected = box;
    Tap({kLCtrl}, SDL_SCANCODE_C);
    EXPECT_TRUE(CopyExists());
    EXPECT_TRUE(editor.mClipboardValid);
    EXPECT_EQ(editor.mClipboardSpace, level);
    EXPECT_EQ(editor.mClipboardParent, level);
    EXPECT_EQ(Console(), "Copy\n");

    RecordCreations(other, 1);
    editor.UndoStep(); // something to redo, which the paste must clear
    ASSERT_EQ(editor.mRedo.size(), 1u);
    // Counted after the extra undo above, so the paste alone accounts for the one new entry.
    const std::size_t undoBefore = editor.mUndo.size();
    const std::size_t childrenBefore = level->mChildren.size();
    ForgetOutput();
    editor.mSelected = target;
    Tap({kLCtrl}, SDL_SCANCODE_V);

    ASSERT_EQ(level->mChildren.size(), childrenBefore + 1);
    // The paste appends, so the new object is the last child, after the box.
    ZGameObject* pasted = level->mChildren.back();
    EXPECT_EQ(pasted->mSpace, level);
    EXPECT_FLOAT_EQ(pasted->mTransform->mLocal.positionX, 100.0f);
    EXPECT_FLOAT_EQ(pasted->mTransform->mLocal.positionY, -5.0f);
    EXPECT_EQ(Console(), "Paste\n");
    ASSERT_EQ(editor.mUndo.size(), undoBefore + 1);
    EXPECT_EQ(editor.mUndo.back().target.Resolve(), pasted);
    EXPECT_NE(dynamic_cast<CreateBlock*>(editor.mUndo.back().record.get()), nullptr);
    EXPECT_TRUE(editor.mRedo.empty());

    Tap({kLCtrl}, SDL_SCANCODE_Z);
    // Undoing the creation marks the object dead, and its memory is still read here, so nothing
    // that frees dead objects may run before this check.
    EXPECT_FALSE(pasted->mAlive);
}

TEST_F(Shortcuts, CopyAndPasteNeedASelectedObject)
{
    Space* level = NewSpace("Level");
    ChildOf(level, "Box");
    Tap({kLCtrl}, SDL_SCANCODE_C);
    EXPECT_FALSE(CopyExists());
    EXPECT_FALSE(editor.mClipboardValid);

    editor.mSelected = level->mChildren.front();
    Tap({kLCtrl}, SDL_SCANCODE_C);
    ASSERT_TRUE(editor.mClipboardValid);
    // The clipboard is valid at this point, so the missing selection is all that can stop the
    // paste.
    editor.mSelected = nullptr;
    const std::size_t objects = LiveObjectCount();
    Tap({kLCtrl}, SDL_SCANCODE_V);
    EXPECT_EQ(LiveObjectCount(), objects);
    EXPECT_TRUE(editor.mUndo.empty());
    // The one line comes from the second copy; the refused copy and the refused paste print
    // nothing.
    EXPECT_EQ(Console(), "Copy\n");
}

TEST_F(Shortcuts, CopyAndPasteIgnoreTheRightCtrl)
{
    Space* level = NewSpace("Level");
    editor.mSelected = ChildOf(level, "Box");
    Tap({kRCtrl}, SDL_SCANCODE_C);
    EXPECT_FALSE(CopyExists());
    EXPECT_FALSE(editor.mClipboardValid);
}

TEST_F(Shortcuts, APasteThatCannotBeBuiltDoesNothing)
{
    struct Row
    {
        const char* why;
        std::string file; // the "Copy" archetype's text; empty: no file
        // True makes the row do a real copy and then destroy its space. False fills in the
        // clipboard by hand, so that only the file is at fault.
        bool spaceGone;
    };
    const Row rows[] = {
        {"no file", "", false},
        {"malformed file", "{ not json", false},
        {"the copy's space was destroyed", "", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.why);
        Reset();
        // SetUp runs once for the whole loop, so each row has to empty the clipboard that the row
        // before it filled.
        ResetClipboard();
        Space* level = NewSpace("Level");
        ZGameObject* box = ChildOf(level, "Box");
        Space* other = NewSpace("Other");
        editor.mSelected = box;
        if (row.spaceGone)
        {
            Tap({kLCtrl}, SDL_SCANCODE_C);
            // Moves the selection to the surviving space, so the paste has a selected object and
            // fails just because its own space is gone.
            editor.mSelected = ChildOf(other, "Target");
            gObjectManager.DestroyObject(level);
            editor.ClearHistory();
        }
        else
        {
            // The "no file" row needs the archetype absent. Removing a file that does not exist
            // returns false and does not throw.
            std::filesystem::remove(mScratch.Path() / "Data" / "Archtypes" / "Copy");
            if (!row.file.empty())
                mScratch.Write("Data/Archtypes/Copy", row.file);
            // Claims a valid copy, so that the paste gets past the clipboard check and as far as
            // the file.
            editor.mClipboardValid = true;
            editor.mClipboardSpace = level;
        }
        // Counted after the setup, so the destroyed space and its box are already left out.
        const std::size_t objects = LiveObjectCount();
        ForgetOutput();

        Tap({kLCtrl}, SDL_SCANCODE_V);

        EXPECT_EQ(LiveObjectCount(), objects);
        EXPECT_TRUE(editor.mUndo.empty());
        // Looks for the word instead of comparing the whole output, which leaves room for error
        // messages about the file.
        EXPECT_EQ(Console().find("Paste"), std::string::npos);
    }
}

// ---- save ---------------------------------------------------------------------------

TEST_F(Shortcuts, CtrlSSavesTheLevelUnderTheCurrentFile)
{
    ChildOf(NewSpace("Level"), "Box");
    editor.mCurrentFile = "Saved.json";
    // The right ctrl goes first, while no such file exists; after a real save this check could not
    // tell the two keys apart.
    Tap({kRCtrl}, SDL_SCANCODE_S);
    EXPECT_FALSE(LevelExists("Saved.json"));

    Tap({kLCtrl}, SDL_SCANCODE_S);
    ASSERT_TRUE(LevelExists("Saved.json"));
    // The object's quoted name in the text shows that the level's contents were written, not just
    // a file created.
    EXPECT_NE(Level("Saved.json").find("\"Box\""), std::string::npos);
}

// ---- switching spaces -------------------------------------------------------------

TEST_F(Shortcuts, UpAndDownMoveThroughTheTopLevelButNotPastItsEnds)
{
    struct Row
    {
        int from;
        int key;
        int to;
    };
    // Indexes into `spaces`. Up from 0 and down from 2 stay where they are, with no wrap to the
    // other end.
    const Row rows[] = {
        {0, SDL_SCANCODE_UP, 0}, {2, SDL_SCANCODE_DOWN, 2}, {1, SDL_SCANCODE_DOWN, 2},
        {1, SDL_SCANCODE_UP, 0}, {0, SDL_SCANCODE_DOWN, 1}, {2, SDL_SCANCODE_UP, 1},
    };
    const std::vector<Space*> spaces = {NewSpace("A"), NewSpace("B"), NewSpace("C")};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.from) + " key " + std::to_string(row.key));
        // Set anew for each row, so no row depends on where the one before it ended.
        editor.mCurrentSpace = spaces[static_cast<std::size_t>(row.from)];
        Tap({}, row.key);
        EXPECT_EQ(editor.mCurrentSpace, spaces[static_cast<std::size_t>(row.to)]);
    }
}

TEST_F(Shortcuts, UpAndDownPassOverASpaceDestroyedThisFrame)
{
    Space* first = NewSpace("A");
    Space* gone = NewSpace("B");
    Space* last = NewSpace("C");
    gObjectManager.DestroyObject(gone); // listed until the frame's flush
    editor.mCurrentSpace = first;
    // Down goes from A to C and up goes back from C to A, so the dead space is passed over in both
    // directions.
    Tap({}, SDL_SCANCODE_DOWN);
    EXPECT_EQ(editor.mCurrentSpace, last);
    Tap({}, SDL_SCANCODE_UP);
    EXPECT_EQ(editor.mCurrentSpace, first);
}

// ---- delete -------------------------------------------------------------------------

TEST_F(Shortcuts, DeleteDestroysTheSelectedObjectForUndo)
{
    Space* level = NewSpace("Level");
    ZGameObject* box = ChildOf(level, "Box");
    editor.mCurrentSpace = level;
    editor.mSelected = box;
    // Kept because the undo brings back a different object with the same id, while `box` remains
    // the dead one.
    const std::int32_t id = box->mId;

    Tap({}, SDL_SCANCODE_DELETE);

    EXPECT_FALSE(box->mAlive);
    EXPECT_EQ(editor.mSelected, nullptr);
    // The current space is cleared as well, though only the box inside it was deleted.
    EXPECT_EQ(editor.mCurrentSpace, nullptr);
    ASSERT_EQ(editor.mUndo.size(), 1u);
    editor.UndoStep();
    ASSERT_FALSE(level->mChildren.empty());
    // The dead box may still be listed, so the restored object is taken from the end, where the
    // undo appends it.
    const ZGameObject* back = level->mChildren.back();
    EXPECT_EQ(back->mId, id); // the object back under its parent
    EXPECT_TRUE(back->mAlive);
    // rfind from position 0 returns 0 only if the name starts with "Box", so a suffix added to
    // make it unique still passes.
    EXPECT_EQ(back->mName.rfind("Box", 0), 0u); // made unique beside the dead one
}

TEST_F(Shortcuts, DeleteWithoutASelectionDoesNothing)
{
    Space* level = NewSpace("Level");
    ChildOf(level, "Box");
    editor.mCurrentSpace = level;
    Tap({}, SDL_SCANCODE_DELETE);
    EXPECT_EQ(LiveObjectCount(), 2u);
    EXPECT_EQ(editor.mCurrentSpace, level);
    EXPECT_TRUE(editor.mUndo.empty());
}

// ---- while a text field is being typed into ---------------------------------------

struct TypingCase
{
    // Becomes the suffix of the generated test's name, so it must be unique among the rows and
    // hold only letters, digits or underscores.
    const char* name;
    std::vector<int> held;
    int key;
};

class TypingGuard : public Shortcuts, public ::testing::WithParamInterface<TypingCase>
{
protected:
    // A frame of a window whose text field has the keyboard; `then` runs
    // inside it, after the field.
    void TypingFrame(bool focus, const std::function<void()>& then)
    {
        gui.Frame(
            [&]
            {
                ImGui::Begin("Typing");
                if (focus)
                    ImGui::SetKeyboardFocusHere();
                // Must be the next widget after the focus request, because SetKeyboardFocusHere
                // applies to the widget that follows it.
                ImGui::InputText("Name", mText, sizeof mText);
                ImGui::End();
                then();
            });
    }

    ImGuiHarness gui;
    // A member, so that the text lives across frames: InputText writes what is typed back into
    // this buffer.
    char mText[32] = {};
};

TEST_P(TypingGuard, KeysDoNothingWhileATextFieldIsEdited)
{
    const TypingCase& row = GetParam();
    // The middle one of three becomes the current space, so both up and down would have somewhere
    // to go if the guard let them through.
    const std::vector<Space*> spaces = {NewSpace("A"), NewSpace("B"), NewSpace("C")};
    ZGameObject* box = ChildOf(spaces[1], "Box");
    RecordCreations(spaces[1], 2);
    editor.UndoStep(); // one to undo, one to redo
    editor.mCurrentSpace = spaces[1];
    editor.mSelected = box;
    editor.mClipboardValid = true; // a copy to paste
    editor.mClipboardSpace = spaces[1];
    // Puts a real archetype on disk; without it the paste row would pass simply because there was
    // nothing to build.
    ASSERT_TRUE(SaveArchetype(*box, "Copy"));
    const std::size_t objects = LiveObjectCount();

    // One frame asks for the focus and the next lets it take hold. The third checks that the field
    // is being edited before it sends the key, so a lost focus fails the test instead of hiding.
    TypingFrame(true, [] {});
    TypingFrame(false, [] {});
    TypingFrame(false,
                [&]
                {
                    ASSERT_TRUE(TextFieldBeingEdited());
                    Tap(row.held, row.key);
                });

    EXPECT_EQ(editor.mCurrentSpace, spaces[1]);
    EXPECT_EQ(editor.mSelected, box);
    EXPECT_TRUE(box->mAlive);
    EXPECT_EQ(LiveObjectCount(), objects);
    // One entry on each stack: an undo or a redo that slipped through would change both sizes.
    EXPECT_EQ(editor.mUndo.size(), 1u);
    EXPECT_EQ(editor.mRedo.size(), 1u);
    EXPECT_EQ(Console(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TypingGuard,
    ::testing::Values(TypingCase{"Down", {}, SDL_SCANCODE_DOWN},
                      TypingCase{"Up", {}, SDL_SCANCODE_UP},
                      TypingCase{"CtrlC", {kLCtrl}, SDL_SCANCODE_C},
                      TypingCase{"CtrlV", {kLCtrl}, SDL_SCANCODE_V},
                      TypingCase{"CtrlZ", {kLCtrl}, SDL_SCANCODE_Z},
                      TypingCase{"CtrlShiftZ", {kLCtrl, kLShift}, SDL_SCANCODE_Z},
                      TypingCase{"CtrlY", {kLCtrl}, SDL_SCANCODE_Y},
                      TypingCase{"Delete", {}, SDL_SCANCODE_DELETE}),
    [](const ::testing::TestParamInfo<TypingCase>& row) { return row.param.name; });

TEST_F(TypingGuard, CtrlSStillSavesWhileATextFieldIsEdited)
{
    ChildOf(NewSpace("Level"), "Box");
    editor.mCurrentFile = "Typed.json";
    TypingFrame(true, [] {});
    TypingFrame(false, [] {});
    TypingFrame(false,
                [&]
                {
                    ASSERT_TRUE(TextFieldBeingEdited());
                    // Sent in the same state that blocks the keys above, yet the file must appear:
                    // saving is not held back by typing.
                    Tap({kLCtrl}, SDL_SCANCODE_S);
                });
    EXPECT_TRUE(LevelExists("Typed.json"));
}
