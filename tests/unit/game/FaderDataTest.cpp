// The fades in Data: the splash, the stop-gap title level and the transition
// archetypes, read as the game reads them, and the pictures they show.
#include "core/TransformComp.h"
#include "core/WorldQueries.h"
#include "core/ZObjectManager.h"
#include "graphics/GraphicsManager.h"
#include "support/RepositoryData.h"
#include "unit/game/FaderTestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using nlohmann::json;
namespace fs = std::filesystem;

namespace
{
json ReadJson(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return json::parse(in);
}

// The type names of the object's components, in order.
std::vector<std::string> ComponentTypes(const ZGameObject& object)
{
    std::vector<std::string> types;
    for (const auto& component : object.mComponents)
        types.push_back(component->GetType()->name);
    return types;
}

void ExpectDefaultTimes(const Fader& fade)
{
    EXPECT_EQ(fade.mFadeBegin, 1.0f);
    EXPECT_EQ(fade.mFadeInEnd, 2.0f);
    EXPECT_EQ(fade.mFadeOutBegin, 2.5f);
    EXPECT_EQ(fade.mFadeOutEnd, 3.5f);
}

// The repository's levels, archetypes and sprites in the scratch directory.
class FaderDataTest : public FadeWorld
{
protected:
    void SetUp() override
    {
        FadeWorld::SetUp();
        RegisterCreator<Camera>(*Factory::GetInstance());
        RegisterCreator<Renderable>(*Factory::GetInstance());
        gObjectManager.DestroyAll(); // the levels bring their own spaces
        for (const char* folder : {"Levels", "Archtypes"})
            for (const auto& entry : fs::directory_iterator(RepositoryData() / folder))
                fs::copy_file(entry.path(),
                              mScratch.Path() / "Data" / folder / entry.path().filename());
        fs::create_directory_symlink(RepositoryData() / "Sprites",
                                     mScratch.Path() / "Data" / "Sprites");
    }
};

TEST_F(FaderDataTest, TheSplashFadesItsLogoToTheTitleAndCanBeSkipped)
{
    gObjectManager.LoadLevel("SarvoltLogo.json");
    const std::vector<ZGameObject*> logos = FindAllWithComponent("Logo");
    ASSERT_EQ(logos.size(), 1u);
    const ZGameObject& object = *logos.front();
    EXPECT_EQ(ComponentTypes(object),
              (std::vector<std::string>{"TransformComp", "Renderable", "Logo", "Skipper"}));
    const auto* logo = static_cast<const Logo*>(object.FindComponent("Logo"));
    EXPECT_EQ(logo->mNextLevel, "MainMenu.json");
    EXPECT_EQ(logo->mLevel, "SarvoltLogo.json");
    ExpectDefaultTimes(*logo);
    ASSERT_NE(logo->mRenderable, nullptr);
    EXPECT_EQ(logo->mRenderable->filenameDay, "Data/Sprites/SarvoltLogo.png");
    EXPECT_EQ(logo->mRenderable->mAlpha, 0.0f); // hidden until it fades in
    EXPECT_TRUE(logo->mLogoRunning);
}

TEST_F(FaderDataTest, TheSplashIsTheStaticLogoWithTheTwoScriptsAdded)
{
    // Camera and sprite stay as they were; the end-to-end tests keep the
    // static splash as a fixture.
    json splash = ReadJson(RepositoryData() / "Levels" / "SarvoltLogo.json");
    json& comps = splash["..Spaces"][0]["children"][1]["comps"];
    ASSERT_EQ(comps.size(), 4u);
    EXPECT_EQ(comps[2][".type"], "Logo");
    EXPECT_EQ(comps[3], json::parse(R"({".type": "Skipper"})"));
    comps.erase(3);
    comps.erase(2);
    EXPECT_EQ(splash, ReadJson(RepositoryData().parent_path() / "tests" / "e2e" / "fixtures" /
                               "StaticLogo.json"));
}

struct TransitionCase
{
    const char* file;
    const char* level;
};

class TransitionArchetypeTest : public FaderDataTest,
                                public ::testing::WithParamInterface<TransitionCase>
{
};

TEST_P(TransitionArchetypeTest, IsABlackWarperToItsLevel)
{
    const TransitionCase& c = GetParam();
    ASSERT_TRUE(fs::exists(RepositoryData() / "Archtypes" / c.file));
    ZGameObject* space = NewSpace("Main");
    ZGameObject* spawned = gObjectManager.LoadArchetype(c.file, space);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(ComponentTypes(*spawned),
              (std::vector<std::string>{"TransformComp", "Renderable", "Warper"}));
    const auto* warper = static_cast<const Warper*>(spawned->FindComponent("Warper"));
    EXPECT_EQ(warper->mNextLevel, c.level);
    ExpectDefaultTimes(*warper);
    EXPECT_TRUE(warper->mLogoRunning);
    ASSERT_NE(warper->mRenderable, nullptr);
    EXPECT_EQ(warper->mRenderable->filenameDay, "Data/Sprites/Black.png");
    EXPECT_EQ(warper->mRenderable->mAlpha, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Data, TransitionArchetypeTest,
                         ::testing::Values(TransitionCase{"FaderToControls.json", "Controls.json"},
                                           TransitionCase{"FaderToCredits.json", "Credits.json"},
                                           TransitionCase{"FaderToManu.json", "MainMenu.json"},
                                           TransitionCase{"FederToTutorial.json", "Tutorial.json"},
                                           TransitionCase{"fadertolast.json", "finallevel.json"}));

struct PictureCase
{
    const char* file;
    int width;
    int height;
};

class FadePictureTest : public ::testing::TestWithParam<PictureCase>
{
};

TEST_P(FadePictureTest, IsOpaqueAndSized)
{
    const PictureCase& c = GetParam();
    const std::string path = (RepositoryData() / "Sprites" / c.file).string();
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << path;
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    bool opaque = true;
    bool black = true;
    for (int i = 0; i < width * height; ++i)
    {
        const stbi_uc* p = pixels + 4 * i;
        opaque = opaque && p[3] == 255;
        black = black && p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
    stbi_image_free(pixels);
    EXPECT_TRUE(opaque);
    EXPECT_EQ(black, std::string(c.file).rfind("Black", 0) == 0);
}

INSTANTIATE_TEST_SUITE_P(Data, FadePictureTest,
                         ::testing::Values(PictureCase{"Black.png", 4, 4},
                                           PictureCase{"Black_night.png", 4, 4},
                                           PictureCase{"Title.png", 320, 180}));
} // namespace
