// Broken sprite and sound files, as a user might leave them in Data: each
// gives one line naming the file and the decoder's reason, on the console and
// on standard error, and an empty resource as before. Runs on SDL's dummy
// audio driver; textures are made without a GL context.
#include "audio/ChannelPool.h"
#include "graphics/Texture.h"
#include "resourcemanager/AudioImporter.h"
#include "resourcemanager/MAudio.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/TextureImporter.h"
#include "support/RepositoryData.h"
#include "support/ScopedEnvironment.h"
#include "support/ScratchDirectory.h"
#include "support/StreamCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Reads in binary so that no byte is changed. A file that cannot be opened gives an empty string,
// which the callers rule out before using it.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The same bytes on every run.
std::string NoiseBytes(std::size_t count)
{
    std::string bytes;
    // A linear congruential generator with a fixed seed; unsigned arithmetic wraps at 32 bits by
    // definition. The top byte is taken because the low bits of such a generator repeat after
    // short periods. The first step gives x = 87628868, so the first byte is 5.
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < count; ++i)
    {
        x = x * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(x >> 24));
    }
    return bytes;
}

// One way to break a file: make receives the bytes of a good file and returns what to write
// instead. It is a plain function pointer, so the lambdas below cannot capture anything. The name
// also becomes the file name, spaces included.
struct Variant
{
    const char* name;
    std::string (*make)(const std::string& good);
};

// The variants fail at different depths. Half a file still has a valid beginning, so the decoder
// gets past the header. Eight bytes of a PNG are exactly its signature with no chunk after it. The
// noise and the JSON text do not depend on the good file at all.
const Variant kVariants[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"cut in half", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
    {"eight bytes", [](const std::string& good) { return good.substr(0, 8); }},
    {"random bytes", [](const std::string&) { return NoiseBytes(4096); }},
    {"JSON", [](const std::string&) { return std::string("{\n    \"..Spaces\": null\n}\n"); }},
};

// What one import wrote to each stream, kept apart so that the two can be compared.
struct Reports
{
    std::string console;
    std::string error;
};

class BrokenFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // These relative paths land in the scratch directory, since mScratch is constructed before
        // SetUp runs.
        std::filesystem::create_directories("Data/Sprites");
        std::filesystem::create_directories("Data/Music");
        mEnvironment.Set("SDL_AUDIODRIVER", "dummy");
        StartSoundSystem();
        ASSERT_NE(gFmodSystem, nullptr);
    }
    void TearDown() override { ShutdownAudio(); }

    // Both streams are captured for the whole import, and their texts are taken in the return
    // statement while the captures are still alive.
    template <class Import> static Reports Capture(Import import)
    {
        const StreamCapture console(std::cout);
        const StreamCapture error(std::cerr);
        import();
        return {console.Text(), error.Text()};
    }

    // The resource goes to the caller through out, because the return value carries the reports.
    // Assigning it destroys whatever out held before.
    static Reports ImportSprite(const std::string& path, std::unique_ptr<IResource>& out)
    {
        return Capture([&] { out = TextureImporter().Import(path); });
    }

    static Reports ImportSound(const std::string& path, std::unique_ptr<IResource>& out)
    {
        return Capture([&] { out = AudioImporter().Import(path); });
    }

    // One line on each stream: "<path>: <what> (<reason>)" on the console,
    // the same after "halvenor: " on standard error.
    static void ExpectOneLineNaming(const Reports& reports, const std::string& path,
                                    const std::string& what, const std::string& variant)
    {
        // For the empty sprite this is "Data/Sprites/empty.png: the image could not be decoded (",
        // and the reason follows the bracket.
        const std::string start = path + ": " + what + " (";
        EXPECT_EQ(std::count(reports.console.begin(), reports.console.end(), '\n'), 1) << variant;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(reports.console.rfind(start, 0), 0u) << variant << ": " << reports.console;
        // The 2 stands for the closing bracket and the newline; a longer text has at least one
        // character of reason.
        EXPECT_GT(reports.console.size(), start.size() + 2) << variant << ": no reason given";
        EXPECT_EQ(reports.console.substr(reports.console.size() - 2), ")\n") << variant;
        // The prefix is expected once, which fits because the console text was checked to be a
        // single line.
        EXPECT_EQ(reports.error, "halvenor: " + reports.console) << variant;
    }

    ScratchDirectory mScratch;
    ScopedEnvironment mEnvironment;
};

TEST_F(BrokenFiles, EveryBrokenSpriteIsNamedWithTheDecodersReasonAndStaysEmpty)
{
    const std::string good = ReadFile(RepositoryData() / "Sprites/Dados.png");
    // An empty original would turn the two cut variants into further copies of the empty one and
    // prove nothing.
    ASSERT_FALSE(good.empty());
    for (const Variant& variant : kVariants)
    {
        const std::string path = std::string("Data/Sprites/") + variant.name + ".png";
        mScratch.Write(path, variant.make(good));
        std::unique_ptr<IResource> resource;
        const Reports reports = ImportSprite(path, resource);

        ExpectOneLineNaming(reports, path, "the image could not be decoded", variant.name);
        auto* texture = dynamic_cast<TResource<Texture>*>(resource.get());
        // A failed decode still yields a resource of the right type; zero channels and zero width
        // are what mark its texture as empty.
        ASSERT_NE(texture, nullptr) << variant.name;
        EXPECT_EQ(texture->Get()->mChannels, 0) << variant.name;
        EXPECT_EQ(texture->Get()->mWidth, 0) << variant.name;
    }
}

TEST_F(BrokenFiles, EveryBrokenSoundIsNamedWithTheDecodersReasonAndHasNoRecord)
{
    const std::string good = ReadFile(RepositoryData() / "Music/Click.ogg");
    ASSERT_FALSE(good.empty());
    for (const Variant& variant : kVariants)
    {
        const std::string path = std::string("Data/Music/") + variant.name + ".ogg";
        mScratch.Write(path, variant.make(good));
        std::unique_ptr<IResource> resource;
        const Reports reports = ImportSound(path, resource);

        ExpectOneLineNaming(reports, path, "the sound could not be decoded", variant.name);
        auto* audio = dynamic_cast<TResource<MAudio>*>(resource.get());
        // The resource type is checked before the record, so a null record means a failed decode
        // and not a missing resource.
        ASSERT_NE(audio, nullptr) << variant.name;
        EXPECT_EQ(audio->Get()->Record(), nullptr) << variant.name;
    }
}

// Night variants are asked for whether they exist or not: a missing file is
// no broken one. A good file says nothing either.
TEST_F(BrokenFiles, MissingAndGoodFilesSayNothing)
{
    // The night variant is deliberately not copied: it is the missing sprite in the loop below, as
    // Missing.ogg is the missing sound.
    std::filesystem::copy_file(RepositoryData() / "Sprites/Dados.png", "Data/Sprites/Dados.png");
    std::filesystem::copy_file(RepositoryData() / "Music/Click.ogg", "Data/Music/Click.ogg");
    std::unique_ptr<IResource> resource;

    for (const char* path : {"Data/Sprites/Dados.png", "Data/Sprites/Dados_night.png"})
    {
        const Reports reports = ImportSprite(path, resource);
        EXPECT_EQ(reports.console, "") << path;
        EXPECT_EQ(reports.error, "") << path;
    }
    for (const char* path : {"Data/Music/Click.ogg", "Data/Music/Missing.ogg"})
    {
        const Reports reports = ImportSound(path, resource);
        EXPECT_EQ(reports.console, "") << path;
        EXPECT_EQ(reports.error, "") << path;
    }
    // The good sound did decode: the silence is not that of a dead system.
    ImportSound("Data/Music/Click.ogg", resource);
    // The cast needs no check of its own, as the sound tests above establish the type that
    // AudioImporter returns.
    EXPECT_NE(static_cast<TResource<MAudio>*>(resource.get())->Get()->Record(), nullptr);
}

} // namespace
