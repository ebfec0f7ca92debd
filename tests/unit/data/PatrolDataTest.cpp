// The patrol test level, the first version of the final level and the two
// archetypes the enemies spawn, read as data: what they name, the order in
// which their components are read, and the geometry of a walk from the start
// past the checkpoint into a guard's lit cone (or, in the final level, into the
// gap).
#include "unit/data/DataFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using nlohmann::json;
using namespace datafiles;
namespace fs = std::filesystem;

namespace
{
constexpr float kWalkSpeed = 8.0f;         // the player's walking speed, units per second
constexpr float kFallLimit = -14.0f;       // below this the final level warps back
constexpr float kHalfCone = 0.2617995f;    // half the enemies' vision cone, radians
constexpr float kDefaultConeRange = 10.0f; // what a ConeRange below 0.1 becomes
constexpr float kEnemyDrawnBelow = 2.0f;   // the enemy figure is drawn this far below its object
constexpr float kConeAspect = 2.52f;       // the light cone's length over its height
const char* const kEnemyExport = "Data/Spine/enemy/export/enemy";

DataFile Load(const std::string& name)
{
    return LoadDataFile(name, RepoRoot() / "Data" / name);
}

const DataFile& Patrol()
{
    static const DataFile file = Load("Levels/PatrolTest.json");
    return file;
}

const DataFile& FinalLevel()
{
    static const DataFile file = Load("Levels/finallevel.json");
    return file;
}

const char* const kOurFiles[] = {"Levels/PatrolTest.json", "Levels/finallevel.json",
                                 "Archtypes/lightcone.json", "Archtypes/lights.json"};

std::vector<const json*> WithComponent(const DataFile& file, const std::string& type)
{
    std::vector<const json*> found;
    for (const Placed& placed : file.objects)
        if (Has(*placed.object, type))
            found.push_back(placed.object);
    return found;
}

const json& OnlyOne(const DataFile& file, const std::string& type)
{
    const std::vector<const json*> found = WithComponent(file, type);
    if (found.size() != 1)
        throw std::runtime_error(file.name + " has " + std::to_string(found.size()) +
                                 " objects with " + type);
    return *found.front();
}

Vec PositionOf(const json& object)
{
    return ReadVec(object.at("Position"));
}

Box ObjectBox(const json& object)
{
    return {PositionOf(object), ReadVec(object.at("Scale"))};
}

std::vector<Box> Floors(const DataFile& file)
{
    std::vector<Box> floors;
    for (const json* floor : WithComponent(file, "FloorComp"))
        floors.push_back(ColliderBox(*floor));
    return floors;
}

// The top of the highest floor under x that lies at or below y; NaN for none.
float FloorTopUnder(const DataFile& file, float x, float y)
{
    float top = std::nanf("");
    for (const Box& floor : Floors(file))
        if (floor.Left() <= x && x <= floor.Right() && floor.Top() <= y + 0.001f &&
            !(floor.Top() <= top))
            top = floor.Top();
    return top;
}

const json& ThePlayer(const DataFile& file)
{
    return OnlyOne(file, "MovementStates");
}

// The player's box as checkpoints test it: centred on its position, its scale.
Box PlayerBoxAt(const json& player, Vec at)
{
    return {at, ReadVec(player.at("Scale"))};
}

// Where a checkpoint puts the player: the middle of its box's bottom edge.
Vec RespawnPointOf(const json& checkpoint)
{
    const Box box = ObjectBox(checkpoint);
    return {box.centre.x, box.Bottom()};
}

// ---- the player's arm, which decides whether the player is lit ----------------

struct Lamp
{
    Vec position;
    float radius;
};

std::vector<Lamp> Lamps(const DataFile& file)
{
    std::vector<Lamp> lamps;
    for (const json* lamp : WithComponent(file, "Lighting"))
        lamps.push_back(
            {PositionOf(*lamp), FindComp(*lamp, "Lighting")->at("radius").get<float>()});
    return lamps;
}

// Whether a player with the feet at `feet`, facing right, stands in light: its
// arm within the reach (0.65 of the radius) of a lamp.
bool LitAt(const std::vector<Lamp>& lamps, Vec feet)
{
    const Vec arm = ArmInSetupPose();
    const Vec origin{feet.x + arm.x, feet.y + arm.y};
    return std::any_of(lamps.begin(), lamps.end(),
                       [&](const Lamp& lamp)
                       {
                           const float reach = 0.65f * lamp.radius;
                           return std::hypot(lamp.position.x - origin.x,
                                             lamp.position.y - origin.y) <= reach;
                       });
}

// ---- the enemies' eyes ---------------------------------------------------------

struct Guard
{
    std::string name;
    bool helmet = false;
    float range = kDefaultConeRange;
    Vec post;                 // where the enemy was placed
    std::vector<Vec> patrol;  // the path's points, placed
    std::vector<float> times; // their times
};

Guard ReadGuard(const json& enemy)
{
    Guard guard;
    guard.name = enemy.at(".name").get<std::string>();
    const json& behavior = *FindComp(enemy, "EnemyBehavior");
    guard.helmet = behavior.at("Helmet").get<bool>();
    const float range = behavior.at("ConeRange").get<float>();
    guard.range = range < 0.1f ? kDefaultConeRange : range;
    guard.post = PositionOf(enemy);
    const json& points = FindComp(enemy, "Path2D")->at("PointArray");
    if (points.is_array())
        for (const json& point : points)
        {
            const Vec offset = ReadVec(point);
            guard.patrol.push_back({guard.post.x + offset.x, guard.post.y + offset.y});
            guard.times.push_back(point.at("t").get<float>());
        }
    if (guard.patrol.empty())
        guard.patrol.push_back(guard.post);
    return guard;
}

std::vector<Guard> Guards(const DataFile& file)
{
    std::vector<Guard> guards;
    for (const json* enemy : WithComponent(file, "EnemyBehavior"))
        guards.push_back(ReadGuard(*enemy));
    return guards;
}

// Places along the patrol, every segment cut into small steps.
std::vector<Vec> PatrolPlaces(const Guard& guard)
{
    std::vector<Vec> places{guard.patrol.front()};
    for (std::size_t i = 1; i < guard.patrol.size(); ++i)
        for (int step = 1; step <= 20; ++step)
        {
            const float u = step / 20.0f;
            const Vec& a = guard.patrol[i - 1];
            const Vec& b = guard.patrol[i];
            places.push_back({a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u});
        }
    return places;
}

bool InTriangle(Vec p, Vec a, Vec b, Vec c)
{
    const auto side = [&](Vec from, Vec to)
    {
        const Vec d{to.x - from.x, to.y - from.y};
        const Vec mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
        const float length = std::hypot(d.x, d.y);
        return ((p.x - mid.x) * d.y - (p.y - mid.y) * d.x) / length >= -1e-4f;
    };
    return side(a, b) && side(b, c) && side(c, a);
}

// Whether an unrotated enemy at `at` facing `facing` (+1 right, -1 left) sees
// a player whose feet are at `feet`: its middle or its head within the cone.
bool Sees(const Guard& guard, Vec at, int facing, Vec feet)
{
    const Vec eye{at.x, at.y + 0.5f};
    const float s = static_cast<float>(facing);
    const Vec p1{eye.x + std::cos(kHalfCone) * s * guard.range,
                 eye.y + std::sin(kHalfCone) * s * guard.range};
    const Vec p2{eye.x + std::cos(-kHalfCone) * s * guard.range,
                 eye.y + std::sin(-kHalfCone) * s * guard.range};
    for (const float lift : {0.5f, 2.5f})
        if (InTriangle({feet.x, feet.y + lift}, eye, p1, p2))
            return true;
    return false;
}

// A walk holding D from the player's start: the player's x at each step, on
// the floor it starts on, until something blocks it or it runs off the floor.
std::vector<float> WalkFromTheStart(const DataFile& level)
{
    const json& player = ThePlayer(level);
    const Vec start = PositionOf(player);
    const Box body = ColliderBox(player);
    std::vector<Box> walls;
    for (const Placed& placed : level.objects)
        if (placed.object != &player && Has(*placed.object, "Collider"))
            walls.push_back(ColliderBox(*placed.object));
    std::vector<float> steps;
    for (float x = start.x; x < start.x + 100.0f; x += 0.05f)
    {
        const Box moved{{x + body.centre.x - start.x, body.centre.y + 0.01f}, body.size};
        const bool blocked = std::any_of(walls.begin(), walls.end(),
                                         [&](const Box& wall) { return wall.Overlaps(moved); });
        if (blocked || std::isnan(FloorTopUnder(level, x, start.y)))
            break;
        steps.push_back(x);
    }
    return steps;
}

struct Caught
{
    float firstX = std::nanf(""); // where the player is first lit and seen
    float stretch = 0.0f;         // how far on the player stays lit and seen
};

// Where a walk is first caught by a guard standing at `at` facing `facing`.
Caught CaughtOnTheWalk(const DataFile& level, const Guard& guard, Vec at, int facing)
{
    const std::vector<Lamp> lamps = Lamps(level);
    const float y = PositionOf(ThePlayer(level)).y;
    Caught caught;
    for (const float x : WalkFromTheStart(level))
    {
        const bool seen = LitAt(lamps, {x, y}) && Sees(guard, at, facing, {x, y});
        if (seen && std::isnan(caught.firstX))
            caught.firstX = x;
        else if (!seen && !std::isnan(caught.firstX))
            break;
        if (seen)
            caught.stretch = x - caught.firstX;
    }
    return caught;
}

struct Pixels
{
    struct Free
    {
        void operator()(unsigned char* pixels) const { stbi_image_free(pixels); }
    };
    std::unique_ptr<unsigned char, Free> data;
    int width = 0;
    int height = 0;

    int Alpha(int x, int y) const { return data.get()[(y * width + x) * 4 + 3]; }
};

Pixels ReadRgba(const fs::path& path)
{
    Pixels pixels;
    int channels = 0;
    pixels.data.reset(
        stbi_load(path.string().c_str(), &pixels.width, &pixels.height, &channels, 4));
    if (!pixels.data)
        throw std::runtime_error("cannot decode " + path.string());
    return pixels;
}
} // namespace

// ---- every file ------------------------------------------------------------------

TEST(PatrolData, EveryFileTheNewLevelsAndArchetypesNameExists)
{
    // A "lvl" names a level; any other bare ".json" name an archetype to spawn.
    for (const char* name : kOurFiles)
    {
        const DataFile file = Load(name);
        for (const Placed& placed : file.objects)
            for (const json& comp : placed.object->at("comps"))
            {
                const std::string type = comp.at(".type").get<std::string>();
                const std::string where = Describe(file, *placed.object) + " " + type;
                if (type == "SpineSkeletonComp")
                    for (const char* extension : {".atlas", ".json"})
                    {
                        const std::string base = comp.at("Path").get<std::string>();
                        EXPECT_TRUE(fs::exists(RepoRoot() / (base + extension)))
                            << where << ": " << base << extension;
                    }
                ForEachString(comp, "",
                              [&](const std::string& key, const std::string& text)
                              {
                                  const fs::path named(text);
                                  if (named.extension() != ".png" && named.extension() != ".json")
                                      return;
                                  const fs::path path =
                                      named.has_parent_path() ? RepoRoot() / named
                                      : key == "lvl" ? RepoRoot() / "Data" / "Levels" / named
                                                     : RepoRoot() / "Data" / "Archtypes" / named;
                                  EXPECT_TRUE(fs::exists(path))
                                      << where << " \"" << key << "\": " << text;
                              });
            }
    }
}

TEST(PatrolData, WhatTheScriptsOfTheseLevelsSpawnExists)
{
    // Enemies spawn their cone at their first update and a hand light when
    // scared; a fall in the final level spawns the fade back to its start.
    const struct
    {
        const char* archetype;
        const char* component;
    } spawns[] = {
        {"lightcone.json", "Renderable"},
        {"lights.json", "Lighting"},
        {"fadertolast.json", "Warper"},
    };
    for (const auto& spawn : spawns)
    {
        SCOPED_TRACE(spawn.archetype);
        const fs::path path = RepoRoot() / "Data" / "Archtypes" / spawn.archetype;
        ASSERT_TRUE(fs::exists(path));
        EXPECT_TRUE(Has(ReadJsonFile(path).at("..Main"), spawn.component));
    }
    // The warp back names the final level itself, which the game manager
    // reloads with the player at its checkpoint.
    const json fade = ReadJsonFile(RepoRoot() / "Data/Archtypes/fadertolast.json");
    EXPECT_EQ(FindComp(fade.at("..Main"), "Warper")->at("lvl"), "finallevel.json");
}

TEST(PatrolData, ScriptEntriesHoldExactlyTheKeysTheirClassesSave)
{
    const struct
    {
        const char* type;
        std::set<std::string> keys;
    } scripts[] = {
        {"EnemyBehavior", {"ConeRange", "Helmet"}},
        {"Path2D", {"PingPong", "PointArray"}},
        {"Checkpoint", {}},
        {"Door", {}},
        {"Fader", {"Fade begin", "FadeInEnd", "FadeOutBegin", "FadeOutEnd", "lvl"}},
        {"Lighting", {"radius"}},
    };
    for (const char* name : kOurFiles)
    {
        const DataFile file = Load(name);
        for (const Placed& placed : file.objects)
            for (const auto& script : scripts)
                if (const json* comp = FindComp(*placed.object, script.type))
                {
                    EXPECT_EQ(EntryKeys(*comp), script.keys) << Describe(file, *placed.object);
                }
    }
}

TEST(PatrolData, ComponentsComeAfterTheOnesTheirInitializeLooksUp)
{
    // The enemy copies its path's points and sets its skeleton's offset when it
    // is read; a fade finds its sprite; every object sits under its space.
    for (const char* name : kOurFiles)
    {
        const DataFile file = Load(name);
        for (const Placed& placed : file.objects)
        {
            const json& object = *placed.object;
            const std::vector<std::string> types = ComponentTypes(object);
            if (placed.depth > 0 || file.name.rfind("Archtypes/", 0) == 0)
            {
                ASSERT_FALSE(types.empty());
                EXPECT_EQ(types.front(), "TransformComp") << Describe(file, object);
            }
            if (Has(object, "EnemyBehavior"))
            {
                EXPECT_EQ(types, (std::vector<std::string>{"TransformComp", "SpineSkeletonComp",
                                                           "Path2D", "EnemyBehavior"}))
                    << Describe(file, object);
                EXPECT_EQ(placed.depth, 1) << Describe(file, object);
            }
            if (Has(object, "Fader"))
            {
                EXPECT_EQ(types, (std::vector<std::string>{"TransformComp", "Renderable", "Fader"}))
                    << Describe(file, object);
            }
            if (Has(object, "MovementStates") || Has(object, "SpineSkeletonComp"))
            {
                EXPECT_EQ(placed.depth, file.name.rfind("Levels/", 0) == 0 ? 1 : 0)
                    << Describe(file, object);
            }
        }
    }
}

// ---- both levels ---------------------------------------------------------------

class BothLevels : public ::testing::TestWithParam<const char*>
{
protected:
    const DataFile& Level() const
    {
        return std::string(GetParam()) == "PatrolTest" ? Patrol() : FinalLevel();
    }
};

INSTANTIATE_TEST_SUITE_P(PatrolData, BothLevels, ::testing::Values("PatrolTest", "finallevel"),
                         [](const ::testing::TestParamInfo<const char*>& test)
                         { return std::string(test.param); });

TEST_P(BothLevels, OneSpaceWhoseFirstChildIsAFixedCameraOverTheWholeLevel)
{
    const DataFile& level = Level();
    ASSERT_EQ(level.trees.size(), 1u);
    const json& space = *level.trees.front();
    const json& cameraObject = space.at("children").at(0);
    const json* camera = FindComp(cameraObject, "Camera");
    ASSERT_NE(camera, nullptr);
    const Vec view = ReadVec(camera->at("mViewportDimension"));
    EXPECT_FLOAT_EQ(view.x, 32.0f);
    EXPECT_FLOAT_EQ(view.y, 18.0f);
    EXPECT_EQ(camera->at("mViewRect"), camera->at("mViewportDimension"));
    // A camera that expects a mask but finds none draws its sprites without
    // pictures; the mask space exists only where a light builds it.
    const bool lit = !WithComponent(level, "Lighting").empty();
    EXPECT_EQ(camera->at("mHasMask").get<bool>(), lit);
    if (lit)
    {
        EXPECT_EQ(camera->at("mMaskSpaceName"), "MaskMain_1");
        EXPECT_EQ(camera->at("mMaskObjectName"), "MaskCamera_1");
        EXPECT_EQ(space.at(".name"), "Main");
        EXPECT_EQ(cameraObject.at(".name"), "Camera");
    }
    const Vec centre = PositionOf(cameraObject);
    for (const Placed& placed : level.objects)
    {
        if (placed.depth == 0)
            continue;
        const Vec p = PositionOf(*placed.object);
        EXPECT_LE(std::fabs(p.x - centre.x), view.x / 2) << Describe(level, *placed.object);
        EXPECT_LE(std::fabs(p.y - centre.y), view.y / 2) << Describe(level, *placed.object);
        if (placed.object != &cameraObject)
        {
            EXPECT_FALSE(Has(*placed.object, "Camera")) << Describe(level, *placed.object);
        }
    }
}

TEST_P(BothLevels, FloorsAreStaticBoxesAtLeastTenThick)
{
    const DataFile& level = Level();
    const std::vector<const json*> floors = WithComponent(level, "FloorComp");
    EXPECT_FALSE(floors.empty());
    for (const json* floor : floors)
    {
        ASSERT_TRUE(Has(*floor, "RigidBody") && Has(*floor, "Collider")) << Describe(level, *floor);
        EXPECT_FALSE(FindComp(*floor, "RigidBody")->at("Dynamic").get<bool>())
            << Describe(level, *floor);
        EXPECT_GE(ColliderBox(*floor).size.y, kMinFloorThickness) << Describe(level, *floor);
    }
}

TEST_P(BothLevels, ThePlayerIsTheArchetypeStandingOnAFloor)
{
    const DataFile& level = Level();
    const json archetype = ReadJsonFile(RepoRoot() / "Data/Archtypes/Player.json").at("..Main");
    const json& player = ThePlayer(level);
    EXPECT_EQ(player.at("Scale"), archetype.at("Scale"));
    EXPECT_EQ(player.at("Z-Order"), archetype.at("Z-Order"));
    ASSERT_EQ(ComponentTypes(player), ComponentTypes(archetype));
    ExpectEntriesAsInTheArchetype(player, archetype);
    const Vec feet = PositionOf(player);
    const Vec body = ReadVec(FindComp(player, "RigidBody")->at("Position"));
    EXPECT_FLOAT_EQ(body.x, feet.x);
    EXPECT_FLOAT_EQ(body.y, feet.y);
    EXPECT_NEAR(FloorTopUnder(level, feet.x, feet.y), feet.y, 0.001f);
}

TEST_P(BothLevels, TheCheckpointLiesAheadOfTheStartAndRespawnsOnTheFloor)
{
    const DataFile& level = Level();
    const json& player = ThePlayer(level);
    const json& checkpoint = OnlyOne(level, "Checkpoint");
    const Vec start = PositionOf(player);
    const Box box = ObjectBox(checkpoint);
    EXPECT_FALSE(box.Overlaps(PlayerBoxAt(player, start)));
    // The walk to the right touches it a few units on.
    const std::vector<float> walk = WalkFromTheStart(level);
    const auto touch = std::find_if(walk.begin(), walk.end(),
                                    [&](float x) {
                                        return box.Overlaps(PlayerBoxAt(player, {x, start.y}));
                                    });
    ASSERT_NE(touch, walk.end());
    EXPECT_LE(*touch - start.x, 5.0f);
    const Vec respawn = RespawnPointOf(checkpoint);
    EXPECT_NEAR(FloorTopUnder(level, respawn.x, respawn.y), respawn.y, 0.001f);
}

TEST_P(BothLevels, TheBackdropFillsTheViewAtTheStartAndAfterARespawn)
{
    // The respawn puts the camera on the respawn point, so the fixed view
    // moves there.
    const DataFile& level = Level();
    const json* lowest = nullptr;
    for (const Placed& placed : level.objects)
        if (placed.depth > 0 &&
            (lowest == nullptr || placed.object->at("Z-Order") < lowest->at("Z-Order")))
            lowest = placed.object;
    ASSERT_NE(lowest, nullptr);
    ASSERT_TRUE(Has(*lowest, "Renderable"));
    const json& cameraObject = level.trees.front()->at("children").at(0);
    const Vec view = ReadVec(FindComp(cameraObject, "Camera")->at("mViewportDimension"));
    const Box backdrop = ObjectBox(*lowest);
    for (const Vec centre :
         {PositionOf(cameraObject), RespawnPointOf(OnlyOne(level, "Checkpoint"))})
    {
        EXPECT_LE(backdrop.Left(), centre.x - view.x / 2) << "view at " << centre.x;
        EXPECT_GE(backdrop.Right(), centre.x + view.x / 2) << "view at " << centre.x;
        EXPECT_LE(backdrop.Bottom(), centre.y - view.y / 2) << "view at " << centre.y;
        EXPECT_GE(backdrop.Top(), centre.y + view.y / 2) << "view at " << centre.y;
    }
}

// ---- the patrol level ---------------------------------------------------------

TEST(PatrolLevel, EnemiesStandTwoUnitsAboveTheFloorTheyWalk)
{
    // The figure is drawn two units below its object, so its feet touch the
    // floor; its path keeps it there, walking.
    const DataFile& level = Patrol();
    const std::vector<const json*> enemies = WithComponent(level, "EnemyBehavior");
    ASSERT_EQ(enemies.size(), 2u);
    for (const json* enemy : enemies)
    {
        SCOPED_TRACE(Describe(level, *enemy));
        EXPECT_EQ(FindComp(*enemy, "SpineSkeletonComp")->at("Path"), kEnemyExport);
        const Guard guard = ReadGuard(*enemy);
        ASSERT_GE(guard.patrol.size(), 2u);
        EXPECT_GE(std::fabs(guard.patrol[1].x - guard.post.x), 0.1f); // walks, not idles
        EXPECT_TRUE(std::is_sorted(guard.times.begin(), guard.times.end()));
        for (const Vec& place : PatrolPlaces(guard))
        {
            EXPECT_NEAR(FloorTopUnder(level, place.x, place.y), place.y - kEnemyDrawnBelow, 0.001f)
                << "at x " << place.x;
        }
    }
}

TEST(PatrolLevel, AGuardInTheLampsLightCatchesTheWalkWithinThreeSecondsWhereverItStands)
{
    // Holding D from the start, the player passes the checkpoint and walks into
    // the light; the unhelmeted guard sees it there whichever way it faces, on
    // a stretch long enough for several frames.
    const DataFile& level = Patrol();
    const std::vector<Lamp> lamps = Lamps(level);
    ASSERT_EQ(lamps.size(), 1u);
    const Vec start = PositionOf(ThePlayer(level));
    const Box checkpoint = ObjectBox(OnlyOne(level, "Checkpoint"));
    const std::vector<float> walk = WalkFromTheStart(level);
    const auto lit = std::find_if(walk.begin(), walk.end(),
                                  [&](float x) {
                                      return LitAt(lamps, {x, start.y});
                                  });
    ASSERT_NE(lit, walk.end());
    EXPECT_LT(checkpoint.Right() + 0.5f, *lit); // touched in the dark, before the light
    EXPECT_LT(checkpoint.centre.x, lamps.front().position.x);

    int unhelmeted = 0;
    for (const Guard& guard : Guards(level))
    {
        if (guard.helmet)
            continue;
        ++unhelmeted;
        for (const Vec& place : PatrolPlaces(guard))
        {
            EXPECT_TRUE(LitAt(lamps, {place.x, place.y - kEnemyDrawnBelow})) << place.x;
            for (const int facing : {1, -1})
            {
                const Caught caught = CaughtOnTheWalk(level, guard, place, facing);
                ASSERT_FALSE(std::isnan(caught.firstX)) << place.x << " facing " << facing;
                EXPECT_GE(caught.stretch, 1.0f) << place.x << " facing " << facing;
                EXPECT_LE((caught.firstX - start.x) / kWalkSpeed, 2.5f)
                    << place.x << " facing " << facing;
            }
        }
    }
    EXPECT_EQ(unhelmeted, 1);
}

TEST(PatrolLevel, AHelmetedGuardPatrolsInTheDarkThroughADoorOutOfSightOfTheWalk)
{
    // Seeing the player in the dark would make it light its hand light, which
    // lights the player too: the walk must stay below its eyes.
    const DataFile& level = Patrol();
    const std::vector<Lamp> lamps = Lamps(level);
    const std::vector<float> walk = WalkFromTheStart(level);
    const float y = PositionOf(ThePlayer(level)).y;
    const std::vector<const json*> doors = WithComponent(level, "Door");
    int helmeted = 0;
    for (const Guard& guard : Guards(level))
    {
        if (!guard.helmet)
            continue;
        ++helmeted;
        SCOPED_TRACE(guard.name);
        for (const Vec& place : PatrolPlaces(guard))
        {
            for (const Lamp& lamp : lamps)
                for (const float height : {-kEnemyDrawnBelow, 1.0f})
                {
                    // Outside the light's picture in the mask, feet to head.
                    EXPECT_GT(
                        std::hypot(place.x - lamp.position.x, place.y + height - lamp.position.y),
                        lamp.radius)
                        << place.x;
                }
            for (const int facing : {1, -1})
                for (const float x : walk)
                    if (Sees(guard, place, facing, {x, y}))
                    {
                        ADD_FAILURE() << "at " << place.x << " facing " << facing
                                      << " it sees the player at " << x;
                        return;
                    }
        }
        // A door it passes: the enemy stops at it within 0.1 in x and half the
        // door's width in y, between the turns of its path.
        bool passes = false;
        for (const json* door : doors)
        {
            const Box box = ObjectBox(*door);
            const float low = std::min(guard.patrol.front().x, guard.patrol.back().x);
            const float high = std::max(guard.patrol.front().x, guard.patrol.back().x);
            passes = passes || (low + 0.5f < box.centre.x && box.centre.x < high - 0.5f &&
                                std::fabs(box.centre.y - guard.post.y) < box.size.x / 2);
        }
        EXPECT_TRUE(passes);
    }
    EXPECT_EQ(helmeted, 1);
}

TEST(PatrolLevel, TheRestartFaderIsHiddenOnTopOfEverythingAndCoversTheView)
{
    const DataFile& level = Patrol();
    const json& fader = OnlyOne(level, "Fader");
    const json& sprite = *FindComp(fader, "Renderable");
    EXPECT_EQ(sprite.at("filenameDay"), "Data/Sprites/Black.png");
    EXPECT_TRUE(fs::exists(RepoRoot() / "Data/Sprites/Black.png"));
    // Until a restart starts it (and while its script is not there) it shows nothing.
    EXPECT_EQ(sprite.at("mAlpha").get<float>(), 0.0f);
    // The menus show only while the game is paused, and a restart closes them.
    const std::set<const json*> menus = MenuObjects(level);
    for (const Placed& placed : level.objects)
        if (placed.depth > 0 && placed.object != &fader && menus.count(placed.object) == 0)
        {
            EXPECT_LT(placed.object->at("Z-Order"), fader.at("Z-Order"))
                << Describe(level, *placed.object);
        }
    const json& cameraObject = level.trees.front()->at("children").at(0);
    const Vec view = ReadVec(FindComp(cameraObject, "Camera")->at("mViewportDimension"));
    const Box box = ObjectBox(fader);
    const Vec centre = PositionOf(cameraObject);
    EXPECT_LE(box.Left(), centre.x - view.x / 2);
    EXPECT_GE(box.Right(), centre.x + view.x / 2);
    EXPECT_LE(box.Bottom(), centre.y - view.y / 2);
    EXPECT_GE(box.Top(), centre.y + view.y / 2);
    EXPECT_EQ(FindComp(fader, "Fader")->at("lvl"), "PatrolTest.json");
}

// ---- the final level ---------------------------------------------------------

TEST(FinalLevel, TheWalkPastTheCheckpointFallsThroughAGapBelowTheWarpLine)
{
    const DataFile& level = FinalLevel();
    const json& player = ThePlayer(level);
    const Vec start = PositionOf(player);
    const std::vector<float> walk = WalkFromTheStart(level);
    ASSERT_FALSE(walk.empty());
    const float edge = walk.back(); // the last place on the floor
    EXPECT_LE((edge - start.x) / kWalkSpeed, 3.0f);
    // The walk ends at a gap, not at a wall.
    EXPECT_TRUE(std::isnan(FloorTopUnder(level, edge + 0.1f, start.y)));
    EXPECT_LT(ObjectBox(OnlyOne(level, "Checkpoint")).Right() + 0.5f, edge);
    // The gap is wider than the body, and nothing in it stops the fall above
    // the warp line.
    const Box body = ColliderBox(player);
    float gapEnd = edge + 0.1f;
    while (gapEnd < edge + 50.0f && std::isnan(FloorTopUnder(level, gapEnd, start.y)))
        gapEnd += 0.05f;
    EXPECT_GE(gapEnd - edge, 2.0f * body.size.x);
    const Box shaft{{(edge + gapEnd) / 2, (start.y + kFallLimit) / 2 - 0.5f},
                    {gapEnd - edge - 0.2f, start.y - kFallLimit + 1.0f}};
    for (const Placed& placed : level.objects)
        if (placed.object != &player && Has(*placed.object, "Collider"))
        {
            EXPECT_FALSE(ColliderBox(*placed.object).Overlaps(shaft))
                << Describe(level, *placed.object);
        }
}

// ---- the archetypes the enemies spawn ---------------------------------------------

TEST(EnemyArchetypes, TheLightConeIsOneSpriteAsLongAsTheConeOfRangeTen)
{
    const json content = ReadJsonFile(RepoRoot() / "Data/Archtypes/lightcone.json");
    EXPECT_FALSE(content.contains("..Sons"));
    const json& cone = content.at("..Main");
    EXPECT_TRUE(cone.at("children").is_null());
    EXPECT_EQ(ComponentTypes(cone), (std::vector<std::string>{"TransformComp", "Renderable"}));
    const json& sprite = *FindComp(cone, "Renderable");
    EXPECT_EQ(sprite.at("filenameDay"), "Data/Sprites/LightCone.png");
    EXPECT_EQ(sprite.at("filenameNight"), "Data/Sprites/LightCone_night.png");
    EXPECT_EQ(sprite.at("mBorderMode"), 2); // clamped: the apex must not wrap
    EXPECT_EQ(sprite.at("mTexSize"), json({{"x", 1.0}, {"y", 1.0}}));
    EXPECT_EQ(sprite.at("frames"), 1);
    // The enemy fixes the cone's height from its length at spawn: the length
    // it then stretches to for ConeRange 10 is the range plus the height of
    // the vision cone's far edge.
    const Vec scale = ReadVec(cone.at("Scale"));
    const float length = kDefaultConeRange + 2.0f * kDefaultConeRange * std::sin(kHalfCone);
    EXPECT_NEAR(scale.x, length, 0.05f);
    EXPECT_NEAR(scale.y, scale.x / kConeAspect, 0.01f);
}

TEST(EnemyArchetypes, TheConePictureHasItsApexAtTheLeftMiddleAndFadesOut)
{
    // Spawned under a masked camera, the cone shows its night face in the dark.
    const Pixels day = ReadRgba(RepoRoot() / "Data/Sprites/LightCone.png");
    const Pixels night = ReadRgba(RepoRoot() / "Data/Sprites/LightCone_night.png");
    ASSERT_EQ(night.width, day.width);
    ASSERT_EQ(night.height, day.height);
    EXPECT_TRUE(
        std::equal(day.data.get(), day.data.get() + day.width * day.height * 4, night.data.get()));
    EXPECT_NEAR(static_cast<float>(day.width) / day.height, kConeAspect, 0.02f);
    const int middle = day.height / 2;
    const int nearApex = day.width / 20;
    EXPECT_GT(day.Alpha(nearApex, middle), 128); // brightest at the apex
    EXPECT_EQ(day.Alpha(nearApex, 0), 0);        // and narrow there
    EXPECT_EQ(day.Alpha(nearApex, day.height - 1), 0);
    EXPECT_LT(day.Alpha(day.width - 1, middle), 16); // faded out at the far end
    EXPECT_GT(day.Alpha(day.width / 2, middle), day.Alpha(day.width / 2, day.height / 8));
}

TEST(EnemyArchetypes, TheHandLightIsOneLightSizedByItsRadius)
{
    const json content = ReadJsonFile(RepoRoot() / "Data/Archtypes/lights.json");
    EXPECT_FALSE(content.contains("..Sons"));
    const json& light = content.at("..Main");
    EXPECT_TRUE(light.at("children").is_null());
    EXPECT_EQ(ComponentTypes(light), (std::vector<std::string>{"TransformComp", "Lighting"}));
    const float radius = FindComp(light, "Lighting")->at("radius").get<float>();
    EXPECT_GT(radius, 0.0f);
    const Vec scale = ReadVec(light.at("Scale"));
    EXPECT_FLOAT_EQ(scale.x, 2.0f * radius);
    EXPECT_FLOAT_EQ(scale.y, 2.0f * radius);
}
