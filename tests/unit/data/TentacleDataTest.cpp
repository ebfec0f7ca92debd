// The tentacle of the first level a player reaches, as the game reads it: a
// direct child of the space, its skeleton (the tentacle export) read before
// the script that starts its animations.
#include "unit/data/DataFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace datafiles;

TEST(TentacleData, TheTutorialHasATentacleReadAfterItsSkeleton)
{
    const DataFile level =
        LoadDataFile("Levels/Tutorial.json", RepoRoot() / "Data" / "Levels" / "Tutorial.json");
    std::vector<const Placed*> tentacles;
    for (const Placed& placed : level.objects)
        if (Has(*placed.object, "Tentacle"))
            tentacles.push_back(&placed);
    ASSERT_EQ(tentacles.size(), 1u);
    const Placed& tentacle = *tentacles.front();
    const json& object = *tentacle.object;
    EXPECT_EQ(tentacle.depth, 1) << Describe(level, object);
    EXPECT_EQ(ComponentTypes(object),
              (std::vector<std::string>{"TransformComp", "SpineSkeletonComp", "Tentacle"}));

    const json& skeleton = *FindComp(object, "SpineSkeletonComp");
    EXPECT_EQ(skeleton.at("Path"), "Data/Spine/tentacle/export/tentacle");
    EXPECT_EQ(skeleton.at("AnimName"), "Hand_animation");
    EXPECT_TRUE(skeleton.at("active").get<bool>());
    EXPECT_EQ(EntryKeys(*FindComp(object, "Tentacle")), (std::set<std::string>{"lerp delay"}));
}
