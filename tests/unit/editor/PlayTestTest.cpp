// Play-testing from the editor as the bar's "|>", "||" and "Stop" run it:
// one snapshot per test run, the level and its name back after "Stop".
#include "editor/PlayTest.h"

#include "core/TransformComp.h"
#include "support/EditorFilesFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Drives TogglePlayTest and StopPlayTest on a small saved level and checks what each press leaves
// behind. A test loads level A first, sends its presses, then reads the play state, the run
// counter, the file names and whether the snapshot exists. The box is looked up afresh through the
// object manager, since a stop that ends a run reloads the world and leaves older pointers stale.
enum class Click
{
    Play, // "|>" or "||"
    Stop,
};

struct Step
{
    Click click;
    bool playing;
    int count;
    // Whether the snapshot file must exist after the press: a pause keeps it, a stop that ends the
    // run removes it.
    bool snapshot;
};

class PlayTest : public EditorFilesFixture
{
protected:
    // The level "A.json": a space with a box at x = 1, loaded as the editor
    // would have it.
    void LoadLevelA()
    {
        Space* space = NewSpace("World");
        ZGameObject* box = ChildOf(space, "Box");
        box->AddComponent(std::make_unique<ProbeComp>());
        box->mTransform->mLocal.positionX = 1.0f;
        ASSERT_TRUE(gObjectManager.SaveLevel("A.json"));
        Load("A.json");
        ASSERT_EQ(editor.mCurrentFile, "A.json");
    }

    // The box of level A, which the game would move.
    static ZGameObject* Box()
    {
        // An empty world gives null, which a test can assert on; a first object without children
        // makes at(0) throw instead.
        return gObjectManager.mObjects.empty() ? nullptr
                                               : gObjectManager.mObjects.front()->mChildren.at(0);
    }

    // Drops the result of TogglePlayTest, so the test of a failed start calls that function
    // directly to see its false.
    void Press(Click click)
    {
        SkipFrameWait();
        if (click == Click::Play)
            TogglePlayTest(editor);
        else
            StopPlayTest(editor);
    }
};
} // namespace

TEST_F(PlayTest, TheStateTableHoldsThroughPlayPauseAndStop)
{
    LoadLevelA();
    // The count rises when play starts and stays over a pause: 1, 1, 2, 2, then 0. The second stop
    // in a row must change nothing, and the play after it counts from 1 again.
    const std::vector<Step> steps = {
        {Click::Play, true, 1, true},   {Click::Play, false, 1, true}, // "||" keeps the snapshot
        {Click::Play, true, 2, true},   {Click::Play, false, 2, true},
        {Click::Stop, false, 0, false}, {Click::Stop, false, 0, false},
        {Click::Play, true, 1, true},   {Click::Play, false, 1, true},
        {Click::Stop, false, 0, false},
    };
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        Press(steps[i].click);
        EXPECT_EQ(editor.mPlaying, steps[i].playing) << "step " << i;
        EXPECT_EQ(editor.mPlayCount, steps[i].count) << "step " << i;
        EXPECT_EQ(LevelExists(kPlayTestSnapshot), steps[i].snapshot) << "step " << i;
        EXPECT_EQ(editor.mCurrentFile, "A.json") << "step " << i;
    }
}

TEST_F(PlayTest, PlayTwiceSavesOnceAndStopRestoresTheLevelOfTheFirstPlay)
{
    LoadLevelA();
    // The same world saved under another name gives the text that the snapshot has to match.
    ASSERT_TRUE(gObjectManager.SaveLevel("Before.json"));
    Press(Click::Play);
    const std::string snapshot = Level(kPlayTestSnapshot);
    EXPECT_EQ(snapshot, Level("Before.json"));
    EXPECT_NE(Console().find("Play is now:"), std::string::npos);

    // If the second start took a snapshot, it would hold 50 instead of 1 and the text comparison
    // below would fail.
    Box()->mTransform->mLocal.positionX = 50.0f; // the test run moves the box
    Press(Click::Play);                          // "||"
    EXPECT_EQ(Box()->mTransform->mLocal.positionX, 50.0f) << "a pause leaves the world as it is";
    Press(Click::Play); // "|>" again: no new snapshot
    EXPECT_EQ(Level(kPlayTestSnapshot), snapshot);
    Press(Click::Play);

    Press(Click::Stop);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(Box()->mTransform->mLocal.positionX, 1.0f);
    EXPECT_FALSE(LevelExists(kPlayTestSnapshot));
    EXPECT_EQ(editor.mCurrentFile, "A.json");
}

TEST_F(PlayTest, EveryClickClearsTheSelectionAndTheCurrentSpace)
{
    LoadLevelA();
    for (Click click : {Click::Play, Click::Play, Click::Stop})
    {
        editor.mSelected = Box();
        editor.mCurrentSpace = gObjectManager.mObjects.front();
        Press(click);
        EXPECT_EQ(editor.mSelected, nullptr);
        EXPECT_EQ(editor.mCurrentSpace, nullptr);
    }
}

TEST_F(PlayTest, StopWithoutATestRunOnlyKeepsTheCurrentName)
{
    LoadLevelA();
    ZGameObject* box = Box();
    editor.mCurrentSpace = gObjectManager.mObjects.front();
    // Differs from the current file, so the check after the stop sees the name being overwritten.
    editor.mPreviousFile = "Other.json";

    Press(Click::Stop);
    EXPECT_EQ(editor.mPreviousFile, "A.json");
    EXPECT_EQ(Box(), box) << "the world was not reloaded";
    // A stop that ends a run clears this field; one without a run leaves it.
    EXPECT_EQ(editor.mCurrentSpace, gObjectManager.mObjects.front());
    EXPECT_FALSE(editor.mPlaying);
    EXPECT_EQ(editor.mPlayCount, 0);
}

TEST_F(PlayTest, StopGivesBackTheSnapshotsNameAfterTheGameChangedLevels)
{
    LoadLevelA();
    // Gives B.json two top-level spaces against the one in A.json, so the size check at the end
    // can tell the levels apart.
    NewSpace("Other");
    ASSERT_TRUE(gObjectManager.SaveLevel("B.json"));
    Load("A.json");

    Press(Click::Play);
    // Changes mCurrentFile during the run, so the stop cannot take the name to restore from there.
    Load("B.json"); // a fade during the test goes to another level
    ASSERT_EQ(editor.mCurrentFile, "B.json");
    Press(Click::Play); // "||"

    Press(Click::Stop);
    EXPECT_EQ(editor.mCurrentFile, "A.json");
    EXPECT_EQ(editor.mPreviousFile, "B.json");
    EXPECT_EQ(gObjectManager.mObjects.size(), 1u) << "the level of A.json is back";
    EXPECT_FALSE(LevelExists(kPlayTestSnapshot));
}

TEST_F(PlayTest, NoTestStartsWhenTheSnapshotCannotBeWritten)
{
    LoadLevelA();
    // Has to come after LoadLevelA, which writes A.json into this same folder.
    const ReadOnlyFolder levels(mScratch.Path() / "Data" / "Levels");
    ForgetOutput();

    EXPECT_FALSE(TogglePlayTest(editor));
    EXPECT_FALSE(editor.mPlaying);
    EXPECT_EQ(editor.mPlayCount, 0);
    EXPECT_FALSE(LevelExists(kPlayTestSnapshot));
    EXPECT_EQ(Console(), "Could not save Data/Levels/TempLevel.json\n");
    EXPECT_EQ(Errors(), "halvenor: could not save Data/Levels/TempLevel.json\n");
}
