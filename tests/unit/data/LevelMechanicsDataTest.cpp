// The level mechanics of the shipped game levels, read as data: the way from
// each level to the next (a wall trigger, the fader it spawns and the level
// that fader loads), the camera regions as the camera reads them, the switch
// lamps and what the arm picks from where the player can stand, the jars and
// the guards that hear them, and the checkpoint and the see-through pillar of
// the tutorial. Places are where the player's feet can stand: on a floor,
// between the level's walls, with room for its collider.
#include "game/CameraMovement.h"
#include "game/GameplaySound.h"
#include "game/LightSwitch.h"
#include "game/WallTrigger.h"
#include "graphics/AlphaComp.h"
#include "unit/data/DataFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

using nlohmann::json;
using namespace datafiles;
namespace fs = std::filesystem;

namespace
{
constexpr float kFollowHeight = 5.0f;  // the camera aims this far above the feet
constexpr float kFigureHeight = 2.5f;  // the player's figure, feet to head
constexpr float kHookRange = 13.872f;  // the arm's reach
constexpr float kPadCone = 30.0f;      // the aim cone of a throw without aiming input, degrees
constexpr float kStandingStep = 0.25f; // between the places tried along a floor
const char* const kOurLevels[] = {"Tutorial.json", "vasijalevel.json", "PatrolTest.json",
                                  "finallevel.json"};

DataFile Level(const std::string& name)
{
    return LoadDataFile("Levels/" + name, RepoRoot() / "Data" / "Levels" / name);
}

std::vector<const json*> With(const DataFile& file, const std::string& type)
{
    std::vector<const json*> found;
    for (const Placed& placed : file.objects)
        if (Has(*placed.object, type))
            found.push_back(placed.object);
    return found;
}

const json& ThePlayer(const DataFile& level)
{
    const std::vector<const json*> players = With(level, "MovementStates");
    if (players.size() != 1)
        throw std::runtime_error(level.name + " has " + std::to_string(players.size()) +
                                 " players");
    return *players.front();
}

Vec PositionOf(const json& object)
{
    return ReadVec(object.at("Position"));
}

Box ObjectBox(const json& object)
{
    return {PositionOf(object), ReadVec(object.at("Scale"))};
}

Box Moved(const Box& box, float dx, float dy)
{
    return {{box.centre.x + dx, box.centre.y + dy}, box.size};
}

bool Within(const Box& inner, const Box& outer)
{
    constexpr float slack = 1e-3f;
    return outer.Left() <= inner.Left() + slack && inner.Right() <= outer.Right() + slack &&
           outer.Bottom() <= inner.Bottom() + slack && inner.Top() <= outer.Top() + slack;
}

// ---- where the player can stand ------------------------------------------------

// The x span between the nearest walls (colliders other than floors) on
// either side of the player's start, which no walk or hook crosses.
std::pair<float, float> WalledSpan(const DataFile& level)
{
    const json& player = ThePlayer(level);
    const Vec start = PositionOf(player);
    float left = -std::numeric_limits<float>::infinity();
    float right = std::numeric_limits<float>::infinity();
    for (const Placed& placed : level.objects)
    {
        const json& object = *placed.object;
        if (&object == &player || !Has(object, "Collider") || Has(object, "FloorComp"))
            continue;
        const Box wall = ColliderBox(object);
        if (wall.Top() <= start.y + 1.0f || wall.Bottom() >= start.y + 1.0f)
            continue;
        if (wall.Right() <= start.x)
            left = std::max(left, wall.Right());
        else if (wall.Left() >= start.x)
            right = std::min(right, wall.Left());
    }
    return {left, right};
}

// Every place on a floor's top where the player's collider fits: it touches
// no other collider when lifted clear of the floor.
std::vector<Vec> StandingPlaces(const DataFile& level)
{
    const json& player = ThePlayer(level);
    const Vec start = PositionOf(player);
    const Box body = ColliderBox(player);
    const auto [left, right] = WalledSpan(level);
    std::vector<Box> colliders;
    for (const Placed& placed : level.objects)
        if (placed.object != &player && Has(*placed.object, "Collider"))
            colliders.push_back(ColliderBox(*placed.object));
    std::vector<Vec> places;
    for (const json* floor : With(level, "FloorComp"))
    {
        const Box top = ColliderBox(*floor);
        for (float x = top.Left(); x <= top.Right(); x += kStandingStep)
        {
            if (x - body.size.x / 2 < left || x + body.size.x / 2 > right)
                continue;
            const Box standing = Moved(body, x - start.x, top.Top() - start.y + 0.01f);
            if (std::none_of(colliders.begin(), colliders.end(),
                             [&](const Box& other) { return other.Overlaps(standing); }))
                places.push_back({x, top.Top()});
        }
    }
    return places;
}

// The box scripts test the player with: its feet as centre, its scale.
Box PlayerBoxAt(const json& player, Vec feet)
{
    return {feet, ReadVec(player.at("Scale"))};
}

// ---- the camera ------------------------------------------------------------------

const json& CameraObject(const DataFile& level)
{
    return level.trees.front()->at("children").at(0);
}

// The level's regions, read by the camera's own reader.
std::vector<CameraRegion> RegionsOf(const DataFile& level)
{
    const json* entry = FindComp(CameraObject(level), "CameraMovement");
    if (entry == nullptr)
        throw std::runtime_error(level.name + ": the camera has no CameraMovement");
    CameraMovement camera;
    camera.FromJson(*entry);
    return camera.Regions;
}

Box RegionBox(const CameraRegion& region)
{
    return {{region.Position.x, region.Position.y}, {region.Size.x, region.Size.y}};
}

std::optional<CameraRegion> RegionAt(const std::vector<CameraRegion>& regions, Vec feet)
{
    for (const CameraRegion& region : regions)
        if (RegionBox(region).Contains(feet))
            return region;
    return std::nullopt;
}

// Where the camera settles over a player standing still at `feet`: the view
// of the region's height, 5 above the feet, kept inside the range (an edge at
// exactly 0 does not limit; bottom and left are applied last).
Box SettledView(const CameraRegion& region, Vec feet)
{
    const Vec half{region.ViewHeight * CameraMovement::kAspect / 2, region.ViewHeight / 2};
    const Vec centre{region.Position.x + region.RangePosition.x,
                     region.Position.y + region.RangePosition.y};
    const float top = centre.y + region.RangeSize.y / 2;
    const float bottom = centre.y - region.RangeSize.y / 2;
    const float right = centre.x + region.RangeSize.x / 2;
    const float left = centre.x - region.RangeSize.x / 2;
    Vec at{feet.x, feet.y + kFollowHeight};
    if (top != 0.0f && at.y + half.y > top)
        at.y = top - half.y;
    if (bottom != 0.0f && bottom > at.y - half.y)
        at.y = bottom + half.y;
    if (right != 0.0f && at.x + half.x > right)
        at.x = right - half.x;
    if (left != 0.0f && left > at.x - half.x)
        at.x = left + half.x;
    return {at, {2 * half.x, 2 * half.y}};
}

// The sprite drawn below everything else.
const json& Backdrop(const DataFile& level)
{
    const json* lowest = nullptr;
    for (const Placed& placed : level.objects)
        if (placed.depth > 0 && Has(*placed.object, "Renderable") &&
            (lowest == nullptr || placed.object->at("Z-Order") < lowest->at("Z-Order")))
            lowest = placed.object;
    if (lowest == nullptr)
        throw std::runtime_error(level.name + " has no sprite");
    return *lowest;
}

// ---- the arm ---------------------------------------------------------------------

// Whether the segment from a to b passes through the box (slab test).
bool SegmentCrosses(Vec a, Vec b, const Box& box)
{
    float enter = 0.0f;
    float leave = 1.0f;
    const float from[] = {a.x, a.y};
    const float delta[] = {b.x - a.x, b.y - a.y};
    const float low[] = {box.Left(), box.Bottom()};
    const float high[] = {box.Right(), box.Top()};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (delta[axis] == 0.0f)
        {
            if (from[axis] < low[axis] || from[axis] > high[axis])
                return false;
            continue;
        }
        float t0 = (low[axis] - from[axis]) / delta[axis];
        float t1 = (high[axis] - from[axis]) / delta[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    return enter <= leave;
}

// What a throw without aiming input from feet at `feet` facing `facing`
// picks: of the targets within the arm's reach and strictly inside the cone
// along the facing, the best by nearness and by angle.
const json* ThrowTarget(const DataFile& level, Vec feet, float facing)
{
    const Vec arm = ArmInSetupPose();
    const Vec origin{feet.x + facing * arm.x, feet.y + arm.y};
    const json* best = nullptr;
    float bestScore = 0.0f;
    for (const Placed& placed : level.objects)
    {
        const json& object = *placed.object;
        const json* lightSwitch = FindComp(object, "LightSwitch");
        const bool target = Has(object, "TargetComp") || Has(object, "MaskScript") ||
                            Has(object, "VasijaComp") || Has(object, "GameplaySound") ||
                            Has(object, "EnemyBehavior") || Has(object, "AltarComp") ||
                            (lightSwitch != nullptr && lightSwitch->at("Target").get<bool>());
        if (!target)
            continue;
        const Vec p = PositionOf(object);
        const float distance = std::hypot(p.x - origin.x, p.y - origin.y);
        float off =
            std::fabs(std::atan2(p.y - origin.y, (p.x - origin.x) * facing)) * 180.0f / 3.1415927f;
        if (distance > kHookRange || !(off < kPadCone))
            continue;
        const float score = (1.0f - distance / kHookRange) * (1.0f - off / kPadCone);
        if (score > bestScore)
        {
            bestScore = score;
            best = &object;
        }
    }
    return best;
}

// Whether the arm's way from feet at `feet` to `object` is free of colliders.
bool ClearThrow(const DataFile& level, Vec feet, float facing, const json& object)
{
    const Vec arm = ArmInSetupPose();
    const Vec origin{feet.x + facing * arm.x, feet.y + arm.y};
    const json& player = ThePlayer(level);
    for (const Placed& placed : level.objects)
        if (placed.object != &player && Has(*placed.object, "Collider") &&
            SegmentCrosses(origin, PositionOf(object), ColliderBox(*placed.object)))
            return false;
    return true;
}

// ---- the way on ----------------------------------------------------------------

struct WayOn
{
    std::string archetype;
    std::string level; // what the archetype's fader loads
};

// The archetype a fader file is, and the level its Warper loads.
std::string LevelTheFaderLoads(const std::string& archetype)
{
    const fs::path path = RepoRoot() / "Data" / "Archtypes" / archetype;
    if (!fs::exists(path))
        throw std::runtime_error("no archetype " + archetype);
    const json root = ReadJsonFile(path).at("..Main");
    EXPECT_EQ(ComponentTypes(root),
              (std::vector<std::string>{"TransformComp", "Renderable", "Warper"}))
        << archetype;
    EXPECT_EQ(FindComp(root, "Renderable")->at("filenameDay"), "Data/Sprites/Black.png")
        << archetype;
    const json& warper = *FindComp(root, "Warper");
    EXPECT_EQ(EntryKeys(warper), (std::set<std::string>{"Fade begin", "FadeInEnd", "FadeOutBegin",
                                                        "FadeOutEnd", "lvl"}))
        << archetype;
    return warper.at("lvl").get<std::string>();
}
} // namespace

// ---- the way from level to level ---------------------------------------------

TEST(LevelMechanicsData, EachLevelOfTheFlowLeadsOnThroughOneWallTrigger)
{
    const struct
    {
        const char* level;
        const char* next;
    } flow[] = {
        {"Tutorial.json", "vasijalevel.json"},
        {"vasijalevel.json", "PatrolTest.json"},
        {"PatrolTest.json", "finallevel.json"},
    };
    for (const auto& step : flow)
    {
        SCOPED_TRACE(step.level);
        const DataFile level = Level(step.level);
        const std::vector<const json*> triggers = With(level, "WallTrigger");
        ASSERT_EQ(triggers.size(), 1u);
        const json& trigger = *triggers.front();
        EXPECT_EQ(ComponentTypes(trigger),
                  (std::vector<std::string>{"TransformComp", "WallTrigger"}));
        WallTrigger reader;
        reader.FromJson(*FindComp(trigger, "WallTrigger"));
        // A plain file name: the trigger spawns nothing for a path.
        EXPECT_EQ(fs::path(reader.Archtype).filename().string(), reader.Archtype);
        EXPECT_EQ(LevelTheFaderLoads(reader.Archtype), step.next);
        EXPECT_TRUE(fs::exists(RepoRoot() / "Data" / "Levels" / step.next)) << step.next;

        // It fires where the player can stand, and not at the start.
        const json& player = ThePlayer(level);
        const Box box = ObjectBox(trigger);
        EXPECT_FALSE(box.Overlaps(PlayerBoxAt(player, PositionOf(player))));
        const std::vector<Vec> places = StandingPlaces(level);
        EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                                [&](Vec feet) { return box.Overlaps(PlayerBoxAt(player, feet)); }));
    }
}

TEST(LevelMechanicsData, TheFaderFromTheJarLevelLoadsThePatrolLevel)
{
    EXPECT_EQ(LevelTheFaderLoads("FaderToPatrol.json"), "PatrolTest.json");
}

// ---- the camera ------------------------------------------------------------------

class EveryLevel : public ::testing::TestWithParam<const char*>
{
};

INSTANTIATE_TEST_SUITE_P(LevelMechanicsData, EveryLevel, ::testing::ValuesIn(kOurLevels),
                         [](const ::testing::TestParamInfo<const char*>& test)
                         { return fs::path(test.param).stem().string(); });

TEST_P(EveryLevel, TheCameraMovesThroughRegionsOfDifferentHeightsFromTheStartsRegion)
{
    const DataFile level = Level(GetParam());
    // The camera it follows with and the view it writes are read first.
    const std::vector<std::string> types = ComponentTypes(CameraObject(level));
    const auto camera = std::find(types.begin(), types.end(), "Camera");
    const auto movement = std::find(types.begin(), types.end(), "CameraMovement");
    ASSERT_NE(movement, types.end());
    EXPECT_LT(camera, movement);

    const std::vector<CameraRegion> regions = RegionsOf(level);
    ASSERT_GE(regions.size(), 2u);
    std::set<float> heights;
    for (const CameraRegion& region : regions)
        heights.insert(region.ViewHeight);
    EXPECT_GE(heights.size(), 2u);
    // The camera starts in the first region: a start elsewhere would blend
    // away from it at once.
    EXPECT_TRUE(RegionBox(regions.front()).Contains(PositionOf(ThePlayer(level))));
}

TEST_P(EveryLevel, WhereverThePlayerStandsTheSettledViewShowsItOverTheBackdrop)
{
    const DataFile level = Level(GetParam());
    const std::vector<CameraRegion> regions = RegionsOf(level);
    const Box backdrop = ObjectBox(Backdrop(level));
    const std::vector<Vec> places = StandingPlaces(level);
    ASSERT_FALSE(places.empty());
    for (const Vec feet : places)
    {
        const std::optional<CameraRegion> region = RegionAt(regions, feet);
        ASSERT_TRUE(region.has_value()) << "no region at x " << feet.x << ", y " << feet.y;
        const Box view = SettledView(*region, feet);
        EXPECT_TRUE(view.Contains(feet) && view.Contains({feet.x, feet.y + kFigureHeight}))
            << "the player at x " << feet.x << ", y " << feet.y << " is outside the view";
        EXPECT_TRUE(Within(view, backdrop))
            << "the view over x " << feet.x << ", y " << feet.y << " passes the backdrop";
    }
}

// ---- lamps -------------------------------------------------------------------------

TEST_P(EveryLevel, ASwitchIsALampWithItsGlowAndEveryTargetSwitchIsTheArmsPickSomewhere)
{
    const DataFile level = Level(GetParam());
    const std::vector<Vec> places = StandingPlaces(level);
    for (const json* lamp : With(level, "LightSwitch"))
    {
        SCOPED_TRACE(Describe(level, *lamp));
        // The switch turns the light and its glow; the glow is read before the
        // Lighting, which is a Renderable too.
        EXPECT_EQ(ComponentTypes(*lamp), (std::vector<std::string>{"TransformComp", "Renderable",
                                                                   "Lighting", "LightSwitch"}));
        const json& glow = *FindComp(*lamp, "Renderable");
        EXPECT_EQ(glow.at("mBlendParamDST"), 0); // added onto what lies behind
        EXPECT_TRUE(fs::exists(RepoRoot() / glow.at("filenameDay").get<std::string>()));
        const float radius = FindComp(*lamp, "Lighting")->at("radius").get<float>();
        EXPECT_FLOAT_EQ(ReadVec(lamp->at("Scale")).x, 2 * radius);
        EXPECT_FLOAT_EQ(ReadVec(lamp->at("Scale")).y, 2 * radius);

        LightSwitch reader;
        reader.FromJson(*FindComp(*lamp, "LightSwitch"));
        if (!reader.IsTarget)
            continue;
        const bool picked = std::any_of(places.begin(), places.end(),
                                        [&](Vec feet)
                                        {
                                            for (const float facing : {1.0f, -1.0f})
                                                if (ThrowTarget(level, feet, facing) == lamp &&
                                                    ClearThrow(level, feet, facing, *lamp))
                                                    return true;
                                            return false;
                                        });
        EXPECT_TRUE(picked) << "no place to throw the arm at it from";
    }
}

TEST(LevelMechanicsData, TheTutorialHasASwitchLamp)
{
    const DataFile level = Level("Tutorial.json");
    const std::vector<const json*> switches = With(level, "LightSwitch");
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_TRUE(FindComp(*switches.front(), "LightSwitch")->at("Target").get<bool>());
}

// ---- jars --------------------------------------------------------------------------

TEST(LevelMechanicsData, AJarIsOneObjectReadInItsOrder)
{
    // The skeleton finds nothing; the noise finds the skeleton; the jar finds
    // the noise and the sprite it breaks.
    for (const auto& entry : fs::directory_iterator(RepoRoot() / "Data" / "Levels"))
    {
        if (entry.path().extension() != ".json" || entry.path().filename() == "Last.json")
            continue;
        const DataFile level = Level(entry.path().filename().string());
        for (const Placed& placed : level.objects)
        {
            const json& object = *placed.object;
            if (!Has(object, "VasijaComp"))
                continue;
            SCOPED_TRACE(Describe(level, object));
            EXPECT_EQ(ComponentTypes(object),
                      (std::vector<std::string>{"TransformComp", "Renderable", "SpineSkeletonComp",
                                                "GameplaySound", "VasijaComp"}));
            EXPECT_EQ(placed.depth, 1); // the skeleton keeps a jar of its space in place
            EXPECT_EQ(FindComp(object, "Renderable")->at("filenameDay"), "Data/Sprites/Jar.png");
            const json& noise = *FindComp(object, "SpineSkeletonComp");
            EXPECT_EQ(noise.at("AnimName"), "animation");
            EXPECT_FALSE(noise.at("loop").get<bool>()); // the rings spread once
            const json exported =
                ReadJsonFile(RepoRoot() / (noise.at("Path").get<std::string>() + ".json"));
            EXPECT_TRUE(exported.at("animations").contains("animation"));
        }
    }
}

TEST(LevelMechanicsData, ThePatrolLevelsJarStandsOnTheFloorWhereTheGuardHearsItAllAlongItsWalk)
{
    const DataFile level = Level("PatrolTest.json");
    const std::vector<const json*> jars = With(level, "VasijaComp");
    ASSERT_EQ(jars.size(), 1u);
    const json& jar = *jars.front();
    const Vec at = PositionOf(jar);
    const Box box = ObjectBox(jar);
    const std::vector<Vec> places = StandingPlaces(level);
    EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                            [&](Vec feet)
                            {
                                return std::fabs(feet.y - box.Bottom()) < 0.01f &&
                                       std::fabs(feet.x - at.x) < 0.01f + kStandingStep;
                            }))
        << "the jar does not stand on a floor";

    GameplaySound noise;
    noise.FromJson(*FindComp(jar, "GameplaySound"));
    EXPECT_FLOAT_EQ(noise.Radius, 5.0f);
    // The player breaks it within its width: not from the start, but walking by.
    const float reach = box.size.x;
    const Vec start = PositionOf(ThePlayer(level));
    EXPECT_GT(std::hypot(start.x - at.x, start.y - at.y), reach);
    EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                            [&](Vec feet)
                            { return std::hypot(feet.x - at.x, feet.y - at.y) <= reach; }));

    // A guard hears it wherever on its path the jar breaks.
    bool heard = false;
    for (const json* enemy : With(level, "EnemyBehavior"))
    {
        const Vec post = PositionOf(*enemy);
        bool everywhere = true;
        for (const json& point : FindComp(*enemy, "Path2D")->at("PointArray"))
        {
            const Vec offset = ReadVec(point);
            everywhere = everywhere && std::hypot(post.x + offset.x - at.x,
                                                  post.y + offset.y - at.y) <= noise.Radius;
        }
        heard = heard || everywhere;
    }
    EXPECT_TRUE(heard);
}

// ---- the tutorial's checkpoint and pillar ----------------------------------------------

TEST(LevelMechanicsData, TheTutorialsCheckpointIsWalkedIntoAndRespawnsOnAFloor)
{
    const DataFile level = Level("Tutorial.json");
    const std::vector<const json*> checkpoints = With(level, "Checkpoint");
    ASSERT_EQ(checkpoints.size(), 1u);
    const Box box = ObjectBox(*checkpoints.front());
    const json& player = ThePlayer(level);
    const std::vector<Vec> places = StandingPlaces(level);
    EXPECT_FALSE(box.Overlaps(PlayerBoxAt(player, PositionOf(player))));
    EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                            [&](Vec feet) { return box.Overlaps(PlayerBoxAt(player, feet)); }));
    const Vec respawn{box.centre.x, box.Bottom()};
    EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                            [&](Vec feet)
                            {
                                return std::fabs(feet.x - respawn.x) <= kStandingStep / 2 &&
                                       std::fabs(feet.y - respawn.y) < 0.01f;
                            }));
}

TEST(LevelMechanicsData, TheTutorialsPillarStandsInFrontOfAPlaceThePlayerCountsAsBehindIt)
{
    const DataFile level = Level("Tutorial.json");
    const std::vector<const json*> pillars = With(level, "AlphaComp");
    ASSERT_EQ(pillars.size(), 1u);
    const json& pillar = *pillars.front();
    EXPECT_EQ(ComponentTypes(pillar),
              (std::vector<std::string>{"TransformComp", "Renderable", "AlphaComp"}));
    AlphaComp reader;
    reader.FromJson(*FindComp(pillar, "AlphaComp"));
    EXPECT_FLOAT_EQ(reader.mAlphaEnd, 0.5f); // as Initialize sets it: what a save writes back

    const json& player = ThePlayer(level);
    EXPECT_GT(pillar.at("Z-Order").get<float>(), player.at("Z-Order").get<float>());
    // Behind it: the player's width wholly within the pillar's, and not below it.
    const Vec o = PositionOf(pillar);
    const Vec s = ReadVec(pillar.at("Scale"));
    const Vec q = ReadVec(player.at("Scale"));
    const std::vector<Vec> places = StandingPlaces(level);
    EXPECT_TRUE(std::any_of(places.begin(), places.end(),
                            [&](Vec p) {
                                return (s.x - q.x) * 0.5f > std::fabs(o.x - p.x) &&
                                       (s.y + q.y) * 0.5f > o.y - p.y;
                            }));
    EXPECT_FALSE(Has(pillar, "Collider")); // walked behind, not into
}

// ---- every entry as the classes read it ----------------------------------------------

TEST(LevelMechanicsData, ScriptEntriesHoldExactlyTheKeysTheirClassesSave)
{
    const struct
    {
        const char* type;
        std::set<std::string> keys;
    } scripts[] = {
        {"CameraMovement", {"RegionArray"}},
        {"WallTrigger", {"Archtype"}},
        {"LightSwitch", {"Target"}},
        {"GameplaySound", {"Radius"}},
        {"VasijaComp", {}},
        {"AlphaComp", {"AlphaEnd", "AlphaStart", "AnimSpeed"}},
        {"Checkpoint", {}},
    };
    for (const char* name : kOurLevels)
    {
        const DataFile level = Level(name);
        for (const Placed& placed : level.objects)
            for (const auto& script : scripts)
                if (const json* comp = FindComp(*placed.object, script.type))
                {
                    EXPECT_EQ(EntryKeys(*comp), script.keys) << Describe(level, *placed.object);
                }
    }
}
