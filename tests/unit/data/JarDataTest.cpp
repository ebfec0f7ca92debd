// The jar level and the jar pictures, read as data: every jar is one object
// built in the order its scripts need, directly in its space, within the
// hearing of a guard wherever that guard walks, and both jar pictures stay
// small enough that breaking a jar never resizes it.
#include "unit/data/DataFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;
using namespace datafiles;
namespace fs = std::filesystem;

namespace
{
constexpr const char* kNoiseExport = "Data/Spine/noise/export/noise";
// A picture a script sets at this many pixels or more on an axis resizes
// its object (75 pixels to a world unit).
constexpr int kResizingPixels = 75;

const DataFile& JarLevel()
{
    static const DataFile file =
        LoadDataFile("Levels/vasijalevel.json", RepoRoot() / "Data/Levels/vasijalevel.json");
    return file;
}

std::vector<const Placed*> Having(const DataFile& file, const std::string& type)
{
    std::vector<const Placed*> found;
    for (const Placed& placed : file.objects)
        if (Has(*placed.object, type))
            found.push_back(&placed);
    return found;
}

// Where an enemy stands at each point of its patrol (its path's points are
// offsets from where it starts); a walk between two points comes no farther
// from anything than one of them.
std::vector<Vec> PatrolOf(const json& enemy)
{
    const Vec start = ReadVec(enemy.at("Position"));
    std::vector<Vec> stops{start};
    const json& points = FindComp(enemy, "Path2D")->at("PointArray");
    if (points.is_array())
        for (const json& point : points)
            stops.push_back(
                {start.x + point.at("x").get<float>(), start.y + point.at("y").get<float>()});
    return stops;
}

float Distance(Vec a, Vec b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

TEST(JarData, EveryJarIsOneObjectReadInTheOrderItsScriptsNeed)
{
    const std::vector<const Placed*> jars = Having(JarLevel(), "VasijaComp");
    ASSERT_GE(jars.size(), 2u);
    for (const Placed* jar : jars)
    {
        const json& object = *jar->object;
        SCOPED_TRACE(Describe(JarLevel(), object));
        EXPECT_EQ(ComponentTypes(object),
                  (std::vector<std::string>{"TransformComp", "Renderable", "SpineSkeletonComp",
                                            "GameplaySound", "VasijaComp"}));
        // Directly in its space: the skeleton's draw keeps it where it stands.
        EXPECT_EQ(jar->depth, 1);
        EXPECT_EQ(FindComp(object, "Renderable")->at("filenameDay"), "Data/Sprites/Jar.png");

        const json& skeleton = *FindComp(object, "SpineSkeletonComp");
        EXPECT_EQ(skeleton.at("Path"), kNoiseExport);
        EXPECT_EQ(skeleton.at("AnimName"), "animation");
        EXPECT_EQ(skeleton.at("loop"), false);
        EXPECT_EQ(skeleton.at("active"), false); // hidden until the noise is made

        EXPECT_EQ(EntryKeys(*FindComp(object, "GameplaySound")), std::set<std::string>{"Radius"});
        EXPECT_TRUE(EntryKeys(*FindComp(object, "VasijaComp")).empty());
    }
    for (const char* extension : {".atlas", ".json"})
        EXPECT_TRUE(fs::exists(RepoRoot() / (std::string(kNoiseExport) + extension)));
}

TEST(JarData, EveryJarIsWithinTheHearingOfAGuardWhereverTheGuardWalks)
{
    const std::vector<const Placed*> guards = Having(JarLevel(), "EnemyBehavior");
    for (const Placed* jar : Having(JarLevel(), "VasijaComp"))
    {
        const Vec at = ReadVec(jar->object->at("Position"));
        const float radius = FindComp(*jar->object, "GameplaySound")->at("Radius").get<float>();
        bool heard = false;
        for (const Placed* guard : guards)
        {
            bool always = true;
            for (const Vec stop : PatrolOf(*guard->object))
                always = always && Distance(stop, at) <= radius;
            heard = heard || always;
        }
        EXPECT_TRUE(heard) << Describe(JarLevel(), *jar->object);
    }
}

TEST(JarData, TheLevelHasAPlayerAndAnEarForTheBreak)
{
    EXPECT_EQ(Having(JarLevel(), "MovementStates").size(), 1u);
    EXPECT_FALSE(Having(JarLevel(), "SoundListener").empty());
    const DataFile sound =
        LoadDataFile("Archtypes/VasijaSound.json", RepoRoot() / "Data/Archtypes/VasijaSound.json");
    EXPECT_TRUE(Has(*sound.trees.front(), "SoundEmitter"));
}

TEST(JarData, TheJarPicturesStayBelowTheSizeThatResizesTheirObject)
{
    for (const char* picture : {"Jar.png", "Jar_night.png", "Jar_Broken.png"})
    {
        const fs::path path = RepoRoot() / "Data/Sprites" / picture;
        int width = 0;
        int height = 0;
        int channels = 0;
        ASSERT_EQ(stbi_info(path.string().c_str(), &width, &height, &channels), 1) << path;
        EXPECT_LT(width, kResizingPixels) << picture;
        EXPECT_LT(height, kResizingPixels) << picture;
        EXPECT_EQ(channels, 4) << picture; // transparent around the jar
    }
}
