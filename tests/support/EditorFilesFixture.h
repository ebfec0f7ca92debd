#pragma once
// A world of its own for the editor's file and play-test actions: the
// editor's fields at their defaults, standard output and standard error
// captured, and level loads that do not wait out a frame. Everything the
// actions change globally (the editor, std::cout's flags, the frame clock,
// the frame-end flag) is put back afterwards.
#include "core/AtomicFile.h"
#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/ZObjectManager.h"
#include "editor/Editor.h"
#include "factory/Factory.h"
#include "graphics/Camera.h"
#include "support/WorldFixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>

// Makes `folder` refuse new files while it lives. Root writes into a
// read-only folder all the same; for root the rename step of every atomic
// save into that folder fails instead, which is where such a save fails.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::filesystem::path& folder)
        : mFolder(std::filesystem::absolute(folder))
    {
        std::filesystem::permissions(
            mFolder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
            std::filesystem::perm_options::replace);
        if (CanCreateFileIn(mFolder))
        {
            RefusedFolder() = mFolder.string() + "/";
            mPreviousRename = SetFileRenameForTesting(&RefuseRenameIntoFolder);
            mHooked = true;
        }
    }
    ~ReadOnlyFolder()
    {
        if (mHooked)
            SetFileRenameForTesting(mPreviousRename);
        std::error_code ignored;
        std::filesystem::permissions(mFolder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    static bool CanCreateFileIn(const std::filesystem::path& folder)
    {
        const std::string probe = (folder / ".write-probe").string();
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    static std::string& RefusedFolder()
    {
        static std::string folder;
        return folder;
    }
    static int RefuseRenameIntoFolder(const char* from, const char* to)
    {
        const std::string target = std::filesystem::absolute(to).string();
        if (target.rfind(RefusedFolder(), 0) == 0)
            return -1;
        return std::rename(from, to);
    }

    std::filesystem::path mFolder;
    FileRenameFunction mPreviousRename = nullptr;
    bool mHooked = false;
};

class EditorFilesFixture : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        RegisterCreator<Camera>(*Factory::GetInstance());
        ResetEditor();
        FrameRateController* clock = FrameRateController::GetInstance();
        mClockBefore = {clock->mFps, clock->mDeltaTime, clock->mFrameStart, clock->mFrameEnd,
                        clock->mFrameCount};
        mFlagsBefore = std::cout.flags();
        mOldOut = std::cout.rdbuf(mOut.rdbuf());
        mOldErr = std::cerr.rdbuf(mErr.rdbuf());
    }
    void TearDown() override
    {
        ResetEditor();
        WorldFixture::TearDown();
        std::cout.rdbuf(mOldOut);
        std::cerr.rdbuf(mOldErr);
        std::cout.flags(mFlagsBefore);
        FrameRateController* clock = FrameRateController::GetInstance();
        clock->mFps = mClockBefore.fps;
        clock->mDeltaTime = mClockBefore.deltaTime;
        clock->mFrameStart = mClockBefore.frameStart;
        clock->mFrameEnd = mClockBefore.frameEnd;
        clock->mFrameCount = mClockBefore.frameCount;
        gSkipFrameEnd = false;
    }

    static void ResetEditor()
    {
        Editor& editor = *Editor::GetInstance();
        editor.mConsoleOpen = false;
        editor.mPlaying = false;
        editor.mPlayCount = 0;
        editor.mNewLevelName.clear();
        editor.mCurrentFile.clear();
        editor.mPreviousFile.clear();
        editor.mNewArchetypeName.clear();
        editor.mLastArchetype.clear();
        editor.mCurrentSpace = nullptr;
        editor.mSelected = nullptr;
        editor.mAmbientColor = {};
    }

    // Loads the level as the editor does, without waiting out the rest of a
    // frame.
    static void Load(const std::string& fileName)
    {
        SkipFrameWait();
        gObjectManager.LoadLevel(fileName);
    }
    // The next level load finds its frame's time already over.
    static void SkipFrameWait()
    {
        FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
    }

    bool LevelExists(const std::string& fileName) const
    {
        return std::filesystem::exists(mScratch.Path() / "Data" / "Levels" / fileName);
    }
    std::string Level(const std::string& fileName) const
    {
        return mScratch.Read("Data/Levels/" + fileName);
    }

    // What was written to std::cout (the console) and std::cerr so far.
    std::string Console() const { return mOut.str(); }
    std::string Errors() const { return mErr.str(); }
    void ForgetOutput()
    {
        mOut.str(std::string());
        mErr.str(std::string());
    }

    Editor& editor = *Editor::GetInstance();

private:
    struct ClockState
    {
        double fps;
        double deltaTime;
        double frameStart;
        double frameEnd;
        std::int32_t frameCount;
    };

    std::ostringstream mOut;
    std::ostringstream mErr;
    std::streambuf* mOldOut = nullptr;
    std::streambuf* mOldErr = nullptr;
    std::ios::fmtflags mFlagsBefore{};
    ClockState mClockBefore{};
};
