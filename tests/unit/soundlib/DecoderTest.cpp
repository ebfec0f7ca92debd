// Sound decoding through System::CreateSound on SDL's dummy audio driver:
// whatever the file holds, the decoder gives back the file it opened.
#include "soundlib/Decoder.h"
#include "soundlib/SoundSystem.h"
#include "support/RepositoryData.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace soundlib
{
namespace
{
namespace fs = std::filesystem;

// Entries of /proc/self/fd: one per open descriptor (the listing's own
// included, the same every time).
std::size_t OpenDescriptors()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry :
         fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Decoder : public testing::Test
{
protected:
    void SetUp() override
    {
        mEnvironment.Set("SDL_AUDIODRIVER", "dummy");
        ASSERT_EQ(CreateSystem(&mSystem), kOk);
        ASSERT_EQ(mSystem->Init(8), kOk);
        mOgg = ReadFile(RepositoryData() / "Music/Click.ogg");
        ASSERT_GT(mOgg.size(), 12u);
    }
    void TearDown() override
    {
        if (mSystem != nullptr)
            mSystem->Release();
    }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const fs::path path = mDirectory.Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    Result Create(const std::string& path) const
    {
        Sound sound;
        return mSystem->CreateSound(path.c_str(), kModeLoopNormal | kMode2D, &sound);
    }

    ScopedEnvironment mEnvironment;
    TemporaryDirectory mDirectory{"halvenor-decoder."};
    System* mSystem = nullptr;
    std::string mOgg; // a good ogg file
};

// 4 to 11 bytes: long enough for the first look at the file, too short for
// the second, the one failure on which the decoding library kept the file.
TEST_F(Decoder, ShortFilesLeaveNoDescriptorOpen)
{
    for (const std::size_t size : {3u, 4u, 8u, 11u, 12u})
    {
        const std::string path = Write("short.ogg", mOgg.substr(0, size));
        const std::size_t before = OpenDescriptors();
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(Create(path), kErrFormat) << size << " bytes";
        EXPECT_EQ(OpenDescriptors(), before) << size << " bytes";
    }
}

TEST_F(Decoder, GoodAndUnreadableFilesLeaveNoDescriptorOpen)
{
    const std::string good = Write("good.ogg", mOgg);
    const std::string noise = Write("noise.ogg", std::string(4096, '\x5a'));
    const std::size_t before = OpenDescriptors();
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_EQ(Create(good), kOk);
        ASSERT_EQ(Create(noise), kErrFormat);
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(Decoder, AFailureLeavesTheLibrarysReasonUntilTheNextSuccess)
{
    ASSERT_EQ(Create(Write("eight.ogg", mOgg.substr(0, 8))), kErrFormat);
    EXPECT_NE(LastDecodeError(), "");
    const std::string shortReason = LastDecodeError();

    ASSERT_EQ(Create(Write("empty.ogg", "")), kErrFormat);
    EXPECT_NE(LastDecodeError(), "");
    EXPECT_NE(LastDecodeError(), shortReason);

    ASSERT_EQ(Create(Write("good.ogg", mOgg)), kOk);
    EXPECT_EQ(LastDecodeError(), "");
}
} // namespace
} // namespace soundlib
