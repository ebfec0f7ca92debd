// The menu bar's file actions, run as functions: archetypes created and
// saved, levels made, saved and opened, and the editor's closing.
#include "editor/EditorFiles.h"

#include "core/TransformComp.h"
#include "support/EditorFilesFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// An archetype file's object tree: `name` at (5, 6) with a probe.
json ArchetypeTree(const std::string& name)
{
    // The extra braces around "comps" matter: the inner pair is one object with ".type" and
    // "Value", the outer one makes it an array with that single element. With one pair less,
    // nlohmann::json would build a plain object instead of a list.
    return {{".name", name},
            {"Position", {{"x", 5}, {"y", 6}}},
            {"Scale", {{"x", 1}, {"y", 1}}},
            {"Orientation", 0},
            {"Z-Order", 0},
            {"comps", {{{".type", "ProbeComp"}, {"Value", 3}}}},
            {"children", nullptr}};
}

std::size_t Lines(const std::string& text)
{
    // Counts line feeds, so a message counts as one line only when it ends in '\n' and has no
    // other line feed inside.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class EditorFiles : public EditorFilesFixture
{
protected:
    // A space "World" holding a camera object at (30, 40) and a box.
    void MakeWorld(bool withCamera = true)
    {
        // Sets mSpace, mBox and the editor's current space together, so a second call in one test
        // points all three at new objects. Without the camera, the space has nothing to place a
        // created archetype at.
        mSpace = NewSpace("World");
        if (withCamera)
        {
            ZGameObject* view = ChildOf(mSpace, "View");
            view->mTransform->mLocal.positionX = 30.0f;
            view->mTransform->mLocal.positionY = 40.0f;
            view->AddComponent(std::make_unique<Camera>());
        }
        mBox = ChildOf(mSpace, "Box");
        mBox->AddComponent(std::make_unique<ProbeComp>());
        editor.mCurrentSpace = mSpace;
    }

    void WriteArchetype(const std::string& fileName, const std::string& rootName = "Enemy")
    {
        // The object tree goes under the "..Main" key. File name and root name are separate
        // arguments, so a test can make them differ and see which of the two names the created
        // object.
        mScratch.Write("Data/Archtypes/" + fileName,
                       json{{"..Main", ArchetypeTree(rootName)}}.dump(4));
    }

    Space* mSpace = nullptr;
    ZGameObject* mBox = nullptr;
};
} // namespace

// ---- typed names -------------------------------------------------------------

struct NameCase
{
    const char* what;
    // A std::string and not a C string, because one case holds a NUL byte in the middle.
    std::string name;
    bool plain;
};

class PlainFileNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(PlainFileNames, AcceptOnlyNamesThatStayOneFileInTheFolder)
{
    EXPECT_EQ(IsPlainFileName(GetParam().name), GetParam().plain) << GetParam().what;
}

// U+00A0 (C2 A0) and U+0085 (C2 85) share their first byte, so a check must look at the second one
// to accept the first name and refuse the other. The literal before "b" is split because a hex
// escape would swallow the b as another digit. The NUL case passes its length, 3, since the
// constructor would otherwise stop after "a".
INSTANTIATE_TEST_SUITE_P(
    Table, PlainFileNames,
    ::testing::Values(
        NameCase{"a word", "Test", true}, NameCase{"spaces and dots", "my level.v2", true},
        NameCase{"a percent sign", "100%d", true}, NameCase{"UTF-8 letters", "caf\xC3\xA9", true},
        NameCase{"U+00A0 is no control",
                 "a\xC2\xA0"
                 "b",
                 true},
        NameCase{"a dot name", ".hidden", true}, NameCase{"empty", "", false},
        NameCase{"a slash", "sub/level", false}, NameCase{"parent folder", "../Levels", false},
        NameCase{"a backslash", "sub\\level", false}, NameCase{"a tab", "a\tb", false},
        NameCase{"a line feed", "a\nb", false},
        NameCase{"a NUL byte", std::string("a\0b", 3), false}, NameCase{"DEL", "a\x7F", false},
        NameCase{"a C1 control (U+0085)", "a\xC2\x85", false}));

// The cut is at the first ".json", not at the last extension: "a.json.json" gives "a" and
// "Big.json.bak" gives "Big". A name without ".json" is returned whole.
TEST(ArchetypeBaseNames, CutTheFileNameAtItsFirstJson)
{
    EXPECT_EQ(ArchetypeBaseName("Enemy.json"), "Enemy");
    EXPECT_EQ(ArchetypeBaseName("Copy"), "Copy");
    EXPECT_EQ(ArchetypeBaseName("a.json.json"), "a");
    EXPECT_EQ(ArchetypeBaseName("Big.json.bak"), "Big");
}

// ---- Archetype > Create, Create Last -------------------------------------------

struct CreateCase
{
    const char* fileName;
    const char* firstName;
    const char* secondName;
};

// EditorFiles already derives from the GoogleTest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring that base in a second time.
class CreateNaming : public EditorFiles, public ::testing::WithParamInterface<CreateCase>
{
};

TEST_P(CreateNaming, NamesTheObjectFromTheFileNameAndCreateLastBuildsItAgain)
{
    const CreateCase& c = GetParam();
    MakeWorld();
    // The root inside the file is called "Stored", so a created name such as "Enemy_1" can only
    // come from the file name.
    WriteArchetype(c.fileName, "Stored");
    const std::size_t undoBefore = editor.mUndo.size();

    ZGameObject* first = CreateArchetype(editor, c.fileName);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mName, c.firstName);
    EXPECT_EQ(first->mParent, mSpace);
    EXPECT_EQ(editor.mLastArchetype, c.fileName);
    EXPECT_EQ(Console(), std::string("Creating Archetype : ") + c.fileName + "\n");

    // Takes no file name: it builds from mLastArchetype, which the first creation set. The first
    // object still stands in the space, so the number goes up to 2.
    ZGameObject* second = CreateLastArchetype(editor);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->mName, c.secondName);
    EXPECT_EQ(second->mParent, mSpace);
    EXPECT_EQ(editor.mUndo.size(), undoBefore) << "creating is not recorded for undo";
}

// In the last case the base name is "Enemy_7", yet the objects are numbered from 1: a number
// already at the end is replaced, not extended to "Enemy_7_1".
INSTANTIATE_TEST_SUITE_P(Files, CreateNaming,
                         ::testing::Values(CreateCase{"Enemy.json", "Enemy_1", "Enemy_2"},
                                           CreateCase{"Copy", "Copy_1", "Copy_2"},
                                           CreateCase{"Big.json.bak", "Big_1", "Big_2"},
                                           CreateCase{"Enemy_7.json", "Enemy_1", "Enemy_2"}));

TEST_F(EditorFiles, ACreatedObjectStandsWhereTheSpacesCameraIs)
{
    MakeWorld();
    WriteArchetype("Enemy.json");
    ZGameObject* enemy = CreateArchetype(editor, "Enemy.json");
    ASSERT_NE(enemy, nullptr);
    // The file says (5, 6); the camera object's (30, 40) replaces it.
    EXPECT_EQ(enemy->mTransform->mLocal.positionX, 30.0f);
    EXPECT_EQ(enemy->mTransform->mLocal.positionY, 40.0f);
}

TEST_F(EditorFiles, WithoutACameraOrASpaceTheArchetypesPositionStays)
{
    MakeWorld(false);
    WriteArchetype("Enemy.json");
    ZGameObject* inSpace = CreateArchetype(editor, "Enemy.json");
    ASSERT_NE(inSpace, nullptr);
    EXPECT_EQ(inSpace->mParent, mSpace);
    EXPECT_EQ(inSpace->mTransform->mLocal.positionX, 5.0f);
    EXPECT_EQ(inSpace->mTransform->mLocal.positionY, 6.0f);

    // With no current space the object gets no parent and is appended to the manager's top-level
    // list. The archetype's name is still remembered from the creation above, so
    // CreateLastArchetype finds the file.
    editor.mCurrentSpace = nullptr;
    ZGameObject* alone = CreateLastArchetype(editor);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->mParent, nullptr);
    EXPECT_EQ(gObjectManager.mObjects.back(), alone);
    EXPECT_EQ(alone->mTransform->mLocal.positionX, 5.0f);
}

TEST_F(EditorFiles, CreateLastBeforeAnyChoiceAndAMissingFileBuildNothing)
{
    MakeWorld();
    const std::size_t children = mSpace->mChildren.size();

    EXPECT_EQ(CreateLastArchetype(editor), nullptr);
    EXPECT_EQ(Console(), "") << "no name is no file to report";
    EXPECT_EQ(Errors(), "");

    EXPECT_EQ(CreateArchetype(editor, "Gone.json"), nullptr);
    // The name is remembered even though nothing could be built from it, so a later Create Last
    // would try "Gone.json" again.
    EXPECT_EQ(editor.mLastArchetype, "Gone.json");
    EXPECT_EQ(mSpace->mChildren.size(), children);
}

// ---- Archetype > Current Obj to Arch ----------------------------------------------

TEST_F(EditorFiles, TheSelectedObjectSavedAsCrateIsWhatCreateLastBuilds)
{
    MakeWorld();
    editor.mSelected = mBox;
    editor.mNewArchetypeName = "Crate";

    ASSERT_TRUE(SaveSelectedAsArchetype(editor));
    EXPECT_EQ(Console(), "New Archetype\n");
    // The typed name has no extension; ".json" is added on saving, and the result is what Create
    // Last will look for.
    EXPECT_EQ(editor.mLastArchetype, "Crate.json");
    EXPECT_EQ(editor.mNewArchetypeName, "");
    const json saved = json::parse(mScratch.Read("Data/Archtypes/Crate.json"));
    // The file keeps the box's own name. The object built from it below is still called "Crate_1",
    // because creation names it after the file.
    EXPECT_EQ(saved.at("..Main").at(".name"), mBox->mName);

    ZGameObject* crate = CreateLastArchetype(editor);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->mName, "Crate_1");
    EXPECT_NE(crate->GetComponent<ProbeComp>(), nullptr);
}

TEST_F(EditorFiles, AnArchetypeNameThatIsNoPlainFileNameIsRefused)
{
    MakeWorld();
    editor.mSelected = mBox;
    editor.mLastArchetype = "Enemy.json";
    // Four ways to fail: no name, a path into another folder, a backslash and a control character.
    for (const std::string name : {"", "../Levels/Tutorial", "a\\b", "a\nb"})
    {
        ForgetOutput();
        editor.mNewArchetypeName = name;
        EXPECT_FALSE(SaveSelectedAsArchetype(editor)) << name;
        // For "a\nb" this also demands that the refusal does not print the name raw with its
        // closing line feed, which would make two lines.
        EXPECT_EQ(Lines(Console()), 1u) << Console();
        EXPECT_EQ(editor.mLastArchetype, "Enemy.json") << name;
        // A refused name stays in the input field, while a successful save empties it.
        EXPECT_EQ(editor.mNewArchetypeName, name);
    }
    EXPECT_TRUE(std::filesystem::is_empty(mScratch.Path() / "Data" / "Archtypes"));
    // From Data/Archtypes, "../Levels/Tutorial" would lead to exactly this file, a level
    // overwritten by an archetype.
    EXPECT_FALSE(std::filesystem::exists(mScratch.Path() / "Data" / "Levels" / "Tutorial.json"));
}

TEST_F(EditorFiles, WithNothingSelectedNoArchetypeIsSaved)
{
    MakeWorld();
    editor.mNewArchetypeName = "Crate";
    EXPECT_FALSE(SaveSelectedAsArchetype(editor));
    // A missing selection is refused silently, unlike a bad name, which gets one line.
    EXPECT_EQ(Console(), "");
    EXPECT_EQ(editor.mLastArchetype, "");
    EXPECT_TRUE(std::filesystem::is_empty(mScratch.Path() / "Data" / "Archtypes"));
}

// ---- Levels > New Empty, Save, Open Level ----------------------------------------------

TEST_F(EditorFiles, NewEmptyLeavesAnEmptyWorldAndFileAndUndoBringsTheSpacesBack)
{
    MakeWorld();
    NewSpace("Front");
    editor.mCurrentFile = "A.json";
    editor.mNewLevelName = "Test";

    ASSERT_TRUE(NewEmptyLevel(editor));
    EXPECT_EQ(editor.mCurrentFile, "Test.json");
    EXPECT_EQ(editor.mNewLevelName, "");
    EXPECT_EQ(editor.mCurrentSpace, nullptr);
    EXPECT_TRUE(gObjectManager.mObjects.empty());
    // An empty level is written with a null list of spaces, not with an empty array.
    EXPECT_EQ(json::parse(Level("Test.json")), json({{"..Spaces", nullptr}}));
    EXPECT_NE(Console().find("New Level\n"), std::string::npos);

    // Undoes until nothing is left to undo, so the test does not depend on how many steps the two
    // spaces took.
    while (editor.UndoStep())
    {
    }
    // Rebuilt from their files, the spaces carry the names a load gives.
    std::vector<std::string> back = NamesOf(gObjectManager.mObjects);
    // Sorted first, because the order in which undo brings the spaces back is not part of what is
    // checked.
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, (std::vector<std::string>{"Front_1", "World_1"}));
}

struct RefusedLevelCase
{
    const char* what;
    std::string name;
};

class NewEmptyRefusals : public EditorFiles, public ::testing::WithParamInterface<RefusedLevelCase>
{
};

TEST_P(NewEmptyRefusals, SayOneLineAndChangeNothing)
{
    MakeWorld();
    // Puts A.json on disk, so the name "A" in the table meets an existing file, and its text can
    // be compared afterwards.
    ASSERT_TRUE(gObjectManager.SaveLevel("A.json"));
    const std::string levelA = Level("A.json");
    editor.mCurrentFile = "A.json";
    editor.mNewLevelName = GetParam().name;
    const std::size_t objects = gObjectManager.mObjects.size();
    // Counts the folder's entries; the empty braces become the end iterator. An equal count
    // afterwards shows that no new file appeared in the folder under whatever name.
    const auto filesBefore =
        std::distance(std::filesystem::directory_iterator(mScratch.Path() / "Data" / "Levels"), {});
    // Drops what saving A.json may have printed, so the line count below belongs to the refusal
    // alone.
    ForgetOutput();

    EXPECT_FALSE(NewEmptyLevel(editor)) << GetParam().what;
    EXPECT_EQ(Lines(Console()), 1u) << Console();
    EXPECT_EQ(gObjectManager.mObjects.size(), objects);
    EXPECT_EQ(editor.mCurrentSpace, mSpace);
    EXPECT_EQ(editor.mCurrentFile, "A.json");
    EXPECT_EQ(editor.mNewLevelName, GetParam().name);
    EXPECT_EQ(Level("A.json"), levelA);
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(mScratch.Path() / "Data" / "Levels"), {}),
        filesBefore);
}

// "A" is refused because A.json exists once the extension is added. "TempLevel" is refused for the
// name itself, as the test writes no such file.
INSTANTIATE_TEST_SUITE_P(
    Names, NewEmptyRefusals,
    ::testing::Values(RefusedLevelCase{"the level file exists", "A"},
                      RefusedLevelCase{"the play-test snapshot's name", "TempLevel"},
                      RefusedLevelCase{"empty", ""}, RefusedLevelCase{"a slash", "../A"},
                      RefusedLevelCase{"a backslash", "sub\\A"},
                      RefusedLevelCase{"a control character", "A\r"}));

TEST_F(EditorFiles, SaveWritesTheCurrentLevelAndSaysSo)
{
    MakeWorld();
    editor.mCurrentFile = "A.json";
    ASSERT_TRUE(SaveCurrentLevel(editor));
    EXPECT_EQ(Console(), "Saving level: A.json\n");
    const json saved = json::parse(Level("A.json"));
    // Has to stop the test on failure: the next line indexes element 0 with the unchecked operator
    // of a const json, which needs the key and the element to exist.
    ASSERT_EQ(saved.at("..Spaces").size(), 1u);
    EXPECT_EQ(saved["..Spaces"][0].at(".name"), mSpace->mName);
}

TEST_F(EditorFiles, OpenLevelKeepsThePreviousNameAndLoadsTheFile)
{
    MakeWorld();
    // B.json is saved before "Extra" is made, so it holds one space. The single object expected at
    // the end proves that the old world was replaced and not added to.
    ASSERT_TRUE(gObjectManager.SaveLevel("B.json"));
    NewSpace("Extra");
    editor.mCurrentFile = "A.json";
    editor.mSelected = mBox;

    SkipFrameWait();
    OpenLevel(editor, "B.json");
    // A search backwards from position 0 can only match at the very start, so this asks whether
    // the output begins with the line; loading may print more after it.
    EXPECT_EQ(Console().rfind("Opening level : B.json\n", 0), 0u) << Console();
    EXPECT_EQ(editor.mPreviousFile, "A.json");
    EXPECT_EQ(editor.mCurrentFile, "B.json");
    // The selected box belonged to the world that the load replaced, so a kept pointer would
    // dangle.
    EXPECT_EQ(editor.mSelected, nullptr);
    EXPECT_EQ(gObjectManager.mObjects.size(), 1u);
}

// ---- Close editor ----------------------------------------------------------------------

TEST_F(EditorFiles, ClosingSavesTheListTheLevelAndItsNameThenEmptiesWorldAndHistory)
{
    MakeWorld();
    editor.mCurrentFile = "A.json";
    gObjectManager.DestroyObject(mBox); // leaves an undo record
    ASSERT_FALSE(editor.mUndo.empty());

    ASSERT_TRUE(SaveForClosing(editor));
    EXPECT_TRUE(std::filesystem::exists(mScratch.Path() / "Data" / "resourcefiles.json"));
    // The saved level still holds its space although the world is empty by now, so the save has to
    // come before the emptying.
    const json saved = json::parse(Level("A.json"));
    EXPECT_EQ(saved.at("..Spaces").size(), 1u);
    EXPECT_EQ(json::parse(Level("Last.json")), json({{"name", "A.json"}}));
    EXPECT_TRUE(gObjectManager.mObjects.empty());
    EXPECT_TRUE(editor.mUndo.empty());
    EXPECT_TRUE(editor.mRedo.empty());
}

TEST_F(EditorFiles, CloseEditorEndsTheProcessWithCodeOne)
{
    // Forked where it stands, so the scratch folder is this test's and goes with it.
    GTEST_FLAG_SET(death_test_style, "fast");
    MakeWorld();
    editor.mCurrentFile = "A.json";
    // The statement runs in a child process, so the exit ends only the child and the test itself
    // goes on.
    EXPECT_EXIT(CloseEditor(editor), ::testing::ExitedWithCode(1), "");
}

// ---- saves into a read-only folder ---------------------------------------------------

TEST_F(EditorFiles, EveryFailedSaveIsSaidOnTheConsoleAndStandardError)
{
    MakeWorld();
    editor.mCurrentFile = "A.json";
    editor.mSelected = mBox;
    {
        // Each guard lives in its own block, so the level folder and the archetype folder are
        // tested one after the other.
        const ReadOnlyFolder levels(mScratch.Path() / "Data" / "Levels");
        EXPECT_FALSE(SaveCurrentLevel(editor));
        // The console line starts with a capital and the one on standard error does not. The
        // search is case-sensitive, so the two texts must be kept as they are.
        EXPECT_NE(Console().find("Could not save Data/Levels/A.json\n"), std::string::npos)
            << Console();
        EXPECT_NE(Errors().find("could not save Data/Levels/A.json\n"), std::string::npos)
            << Errors();
        EXPECT_FALSE(LevelExists("A.json"));

        // Without this, text from the failed save above would still be there when the next checks
        // search the output.
        ForgetOutput();
        editor.mNewLevelName = "Fresh";
        EXPECT_FALSE(NewEmptyLevel(editor));
        EXPECT_NE(Errors().find("could not save Data/Levels/Fresh.json"), std::string::npos);
    }
    {
        const ReadOnlyFolder archetypes(mScratch.Path() / "Data" / "Archtypes");
        ForgetOutput();
        // Builds new objects, so the selection below does not depend on what the failed
        // NewEmptyLevel left standing.
        MakeWorld();
        editor.mSelected = mBox;
        editor.mNewArchetypeName = "Crate";
        EXPECT_FALSE(SaveSelectedAsArchetype(editor));
        EXPECT_NE(Console().find("Could not save Data/Archtypes/Crate.json"), std::string::npos)
            << Console();
        EXPECT_NE(Errors().find("could not save Data/Archtypes/Crate.json"), std::string::npos);
    }
}

TEST_F(EditorFiles, ClosingKeepsTheWorldAndTheProcessWhenTheLevelCannotBeSaved)
{
    MakeWorld();
    editor.mCurrentFile = "A.json";
    gObjectManager.DestroyObject(mBox);
    // Taken after the destruction, so the record it leaves is part of the history that a failed
    // closing must keep.
    const std::size_t undo = editor.mUndo.size();
    const ReadOnlyFolder levels(mScratch.Path() / "Data" / "Levels");

    EXPECT_FALSE(SaveForClosing(editor));
    CloseEditor(editor); // returns: the process goes on
    EXPECT_NE(Errors().find("could not save Data/Levels/A.json"), std::string::npos);
    EXPECT_EQ(gObjectManager.mObjects.size(), 1u);
    EXPECT_EQ(editor.mUndo.size(), undo);
    EXPECT_FALSE(LevelExists("Last.json"));
}
