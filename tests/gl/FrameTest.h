#pragma once
// A world of its own drawn by the renderer's real window: the window is
// open, GL errors cleared, the resource manager's importers in place, the
// frame time fixed and the game unpaused; the window size, frame time and
// pause flag are given back afterwards.
#include "GLTestWindow.h"

#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "graphics/DebugLineBuffer.h"
#include "resourcemanager/ResourceManager.h"
#include "support/WorldFixture.h"

class FrameTest : public WorldFixture
{
protected:
    // `frameTime`: the frame time sprites animate by while the test runs.
    explicit FrameTest(double frameTime = 0.0) : mFrameTime(frameTime) {}

    void SetUp() override
    {
        WorldFixture::SetUp();
        mGraphics = &OpenTestWindow();
        while (glGetError() != GL_NO_ERROR)
        {
        }
        ResourceManager::GetInstance()->Initialize();
        ClearDebugLines();
        FrameRateController& clock = *FrameRateController::GetInstance();
        mSavedDeltaTime = clock.mDeltaTime;
        clock.mDeltaTime = mFrameTime;
        mSavedPaused = gPaused;
        gPaused = false;
        Graphics().WindowSize(mStartWidth, mStartHeight);
        ASSERT_GT(mStartWidth, 0);
        // Another suite's camera would draw over these worlds.
        ASSERT_TRUE(Graphics().mCameras.empty());
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        ClearDebugLines();
        if (mStartWidth > 0 && !Sizes(Graphics().mWindow, mStartWidth, mStartHeight))
        {
            EXPECT_TRUE(ResizeWindow(Graphics().mWindow, mStartWidth, mStartHeight));
        }
        FrameRateController::GetInstance()->mDeltaTime = mSavedDeltaTime;
        gPaused = mSavedPaused;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindVertexArray(0);
        glUseProgram(0);
        glDisable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
    }

    GraphicsManager& Graphics() { return *mGraphics; }

    GraphicsManager* mGraphics = nullptr;
    int mStartWidth = 0; // the window's size before the test
    int mStartHeight = 0;

private:
    double mFrameTime;
    double mSavedDeltaTime = 0.0;
    bool mSavedPaused = false;
};
