// F1 in an editor run: let go while playing, it ends the play-test as the
// bar's "||" does; it does nothing in a plain run or while editing.
#include "core/GameLoop.h"
#include "core/InputManager.h"
#include "editor/Editor.h"
#include "support/WorldFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace
{
SDL_Event KeyEvent(SDL_Scancode scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    return event;
}

struct KeyCase
{
    const char* what;
    bool editorRun;
    bool playing;
    bool release; // F1 goes up this frame (else it goes down)
    bool playingAfter;
};

class PlayTestKey : public WorldFixture, public ::testing::WithParamInterface<KeyCase>
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mOldOut = std::cout.rdbuf(mOut.rdbuf());
    }
    void TearDown() override
    {
        std::cout.rdbuf(mOldOut);
        gEditorRun = false;
        Editor* editor = Editor::GetInstance();
        editor->mPlaying = false;
        editor->mPlayCount = 0;
        WorldFixture::TearDown();
    }

    InputManager input;
    std::ostringstream mOut;
    std::streambuf* mOldOut = nullptr;
};
} // namespace

TEST_P(PlayTestKey, EndsATestOnlyOnReleaseWhilePlayingInAnEditorRun)
{
    const KeyCase& c = GetParam();
    Editor& editor = *Editor::GetInstance();
    gEditorRun = c.editorRun;
    editor.mPlaying = c.playing;
    editor.mPlayCount = 1; // a test is running or paused: no snapshot is written
    Space* space = NewSpace("Main");
    editor.mCurrentSpace = space;

    if (c.release)
        input.HandleEvent(KeyEvent(SDL_SCANCODE_F1, true));
    input.mKeyReleased.fill(false); // a new frame's poll
    input.HandleEvent(KeyEvent(SDL_SCANCODE_F1, c.release ? false : true));
    HandlePlayTestKey(input, editor);

    EXPECT_EQ(editor.mPlaying, c.playingAfter) << c.what;
    EXPECT_EQ(editor.mPlayCount, 1) << c.what;
    if (c.playing && !c.playingAfter)
    {
        EXPECT_EQ(editor.mCurrentSpace, nullptr) << c.what;
        EXPECT_NE(mOut.str().find("Play is now:0"), std::string::npos) << mOut.str();
    }
    else
        EXPECT_EQ(editor.mCurrentSpace, space) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayTestKey,
    ::testing::Values(KeyCase{"released while playing", true, true, true, false},
                      KeyCase{"pressed, not yet released", true, true, false, true},
                      KeyCase{"a plain run", false, true, true, true},
                      KeyCase{"while editing", true, false, true, false}));
