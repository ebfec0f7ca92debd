// The player's archetype and the level files in Data, read as data: the order
// in which their components are read (a component's Initialize runs before
// the next one is read), the player the first level carries, every file they
// name, and the geometry that the physics and the hook arm rely on.
#include "audio/SoundEmitter.h"
#include "graphics/Camera.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "spine/Animation.h"
#include "spine/Bone.h"
#include "spine/Event.h"
#include "spine/EventTimeline.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "support/WorldFixture.h"
#include "unit/data/DataFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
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
constexpr float kHookRange = 13.872f;   // the player's arm reach, world units
constexpr float kNarrowestCone = 15.0f; // the aim cone before any aiming input, degrees

// The label joins the folder and the bare file name, as in "Levels/Tutorial.json".
// SkeletonObjectsAreDirectChildrenOfTheirSpace tells levels from archetypes by the "Levels/" at
// its front, so the folder must stay first.
DataFile Load(const std::string& folder, const fs::path& path)
{
    return LoadDataFile(folder + "/" + path.filename().string(), path);
}

// Every level (a file with "..Spaces"; Last.json only names one) and every
// archetype in Data, in file-name order.
std::vector<DataFile> AllDataFiles()
{
    std::vector<DataFile> files;
    for (const char* folder : {"Levels", "Archtypes"})
    {
        std::vector<fs::path> paths;
        for (const auto& entry : fs::directory_iterator(RepoRoot() / "Data" / folder))
            if (entry.path().extension() == ".json")
                paths.push_back(entry.path());
        // directory_iterator gives its entries in no fixed order, so the paths are sorted to make
        // failures come out in the same order on every machine.
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths)
        {
            DataFile file = Load(folder, path);
            if (!file.trees.empty())
                files.push_back(std::move(file));
        }
    }
    return files;
}

// The file is parsed on the first call and then kept for the whole run. Tests compare the
// addresses of objects inside it, such as the player's, so every caller must get this same
// instance and not a fresh parse or a copy.
const DataFile& Tutorial()
{
    static const DataFile file = Load("Levels", RepoRoot() / "Data/Levels/Tutorial.json");
    return file;
}

// The result refers into a static document, so it stays valid after the call. A file without
// "..Main" makes at() throw, which fails the calling test.
const json& PlayerArchetype()
{
    static const json content = ReadJsonFile(RepoRoot() / "Data/Archtypes/Player.json");
    return content.at("..Main");
}

// Whether the segment from a to b passes through the box (slab test).
bool SegmentCrosses(Vec a, Vec b, const Box& box)
{
    // enter and leave bound the part of the segment still inside the slabs looked at so far, as
    // fractions of the way from a to b. Starting at 0 and 1 keeps hits before a or beyond b from
    // counting. From (0,0) to (10,0), a box with x 4..6 and y -1..1 gives 0.4..0.6 and crosses;
    // with x 12..14, enter becomes 1.2 while leave stays 1, so it does not.
    float enter = 0.0f;
    float leave = 1.0f;
    const float start[] = {a.x, a.y};
    const float delta[] = {b.x - a.x, b.y - a.y};
    const float low[] = {box.Left(), box.Bottom()};
    const float high[] = {box.Right(), box.Top()};
    for (int axis = 0; axis < 2; ++axis)
    {
        // A segment with no movement on this axis has no crossing times, and dividing would give
        // infinities or, from a start exactly on an edge, NaN. It is either within the slab for
        // its whole length or misses the box.
        if (delta[axis] == 0.0f)
        {
            if (start[axis] < low[axis] || start[axis] > high[axis])
                return false;
            continue;
        }
        float t0 = (low[axis] - start[axis]) / delta[axis];
        float t1 = (high[axis] - start[axis]) / delta[axis];
        // With a negative delta the high edge is met first, so the two times are swapped to keep
        // t0 as the entry.
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    // Equality counts as crossing, so a segment that only touches an edge or a corner is treated
    // as blocked.
    return enter <= leave;
}

// When an animation keys the event `name`; a missing key fails the test.
float KeyTime(const spine::Animation& animation, const std::string& name)
{
    // The cast passes over timelines that key something other than events. If the event is keyed
    // more than once, the first one found is returned.
    for (const auto& timeline : animation.GetTimelines())
        if (const auto* events = dynamic_cast<const spine::EventTimeline*>(timeline.get()))
            for (const auto& event : events->GetEvents())
                if (event->GetData().GetName() == name)
                    return event->GetTime();
    throw std::runtime_error(animation.GetName() + " does not key " + name);
}

// Cuts the name at its first underscore: "Main_1" gives "Main". Without an underscore find returns
// npos, and substr then keeps the whole name.
std::string BaseName(const std::string& name)
{
    return name.substr(0, name.find('_'));
}

// Paths in the data may be written with backslashes. Outside Windows a backslash is an ordinary
// character in a file name, so std::filesystem would not split the path there.
std::string ForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The night picture a sprite shows: its day path up to the first ".", then
// "_night.png".
std::string NightNameOf(const std::string& day)
{
    // "Data/Sprites/Wall.png" gives "Data/Sprites/Wall_night.png". The cut is at the first dot of
    // the whole path, not at the extension, so "a.b.png" would give "a_night.png".
    return day.substr(0, day.find('.')) + "_night.png";
}

// The player is recognised by its MovementStates component, not by a name. None or more than one
// throws, so callers can take the result as the only player. The reference points into
// Tutorial()'s tree, which lets them skip the player by comparing addresses.
const json& TheTutorialsPlayer()
{
    const json* found = nullptr;
    for (const Placed& placed : Tutorial().objects)
        if (Has(*placed.object, "MovementStates"))
        {
            if (found != nullptr)
                throw std::runtime_error("the tutorial has two players");
            found = placed.object;
        }
    if (found == nullptr)
        throw std::runtime_error("the tutorial has no player");
    return *found;
}
} // namespace

// ---- the player archetype ---------------------------------------------------

TEST(PlayerData, ArchetypeReadsEveryComponentBeforeTheOnesThatLookItUp)
{
    // MovementStates finds the body, collider, aim and skeleton at Initialize.
    const json& player = PlayerArchetype();
    // The vectors are compared element by element, so a component that is added, dropped or moved
    // fails here even if the lookups would still succeed.
    EXPECT_EQ(ComponentTypes(player),
              (std::vector<std::string>{"TransformComp", "RigidBody", "Collider", "Aiming",
                                        "SpineSkeletonComp", "MovementStates"}));
    EXPECT_TRUE(player.at("children").is_null());
}

TEST(PlayerData, ArchetypeFallsHardAndFacesRight)
{
    const json& player = PlayerArchetype();
    EXPECT_FLOAT_EQ(ReadVec(player.at("Scale")).x, 1.0f);
    EXPECT_FLOAT_EQ(ReadVec(player.at("Scale")).y, 1.0f);
    const json& body = *FindComp(player, "RigidBody");
    EXPECT_TRUE(body.at("Dynamic").get<bool>());
    EXPECT_FLOAT_EQ(ReadVec(body.at("Gravity")).x, 0.0f);
    EXPECT_FLOAT_EQ(ReadVec(body.at("Gravity")).y, -80.0f);
    const json& skeleton = *FindComp(player, "SpineSkeletonComp");
    EXPECT_EQ(skeleton.at("Path"), kCharacter);
    EXPECT_EQ(skeleton.at("flip"), 1);
    // The engine's own readers take the physics entries as they stand.
    RigidBody readBody;
    EXPECT_NO_THROW(readBody.FromJson(body));
    Collider readCollider;
    EXPECT_NO_THROW(readCollider.FromJson(*FindComp(player, "Collider")));
    // Reading without an exception does not show that the value arrived, so the flag is checked on
    // the body that was filled above.
    EXPECT_TRUE(readBody.mDynamic);
}

TEST(PlayerData, ColliderSpansTheFeetToOneUnitUpBelowTheArm)
{
    // The box ends at 1.0 and the arm sits at about 1.29, which leaves roughly 0.29 units between
    // them. Raising the collider or lowering the arm bone by more than that puts the start of a
    // throw inside the player's own box.
    const Box box = ColliderBox(PlayerArchetype());
    EXPECT_FLOAT_EQ(box.Bottom(), 0.0f); // the skeleton's origin is at its feet
    EXPECT_FLOAT_EQ(box.Top(), 1.0f);
    EXPECT_FLOAT_EQ(box.centre.x, 0.0f);
    const Vec arm = ArmInSetupPose();
    EXPECT_NEAR(arm.y, 1.29f, 0.01f);
    EXPECT_FALSE(box.Contains(arm));
}

TEST(PlayerData, NoPoseAThrowStartsFromPutsTheArmBoneInTheCollider)
{
    // A throw that starts inside a box stops at once, and the player's own
    // box is among those the arm's ray meets. No throw starts during the
    // ending scene, nor in the jump's crouch: the Jump state throws only
    // after the take-off, at the key "Jump Anticipation".
    const Box box = ColliderBox(PlayerArchetype());
    spine::SkeletonData& data = CharacterData();
    for (const auto& animation : data.GetAnimations())
    {
        if (animation->GetName() == "Bsihop_Scene")
            continue;
        // The jump is sampled from its take-off key on, other animations from their start. KeyTime
        // throws if the key is gone, so renaming the event fails this test instead of quietly
        // widening the range.
        const float from = animation->GetName() == "Jump_Full_Animation"
                               ? KeyTime(*animation, "Jump Anticipation")
                               : 0.0f;
        // Takes 61 evenly spaced samples with both ends included. With from = 0.4 and a duration
        // of 1.0, step 0 is 0.4, step 30 is 0.7 and step 60 is 1.0.
        for (int step = 0; step <= 60; ++step)
        {
            const float time =
                from + (animation->GetDuration() - from) * static_cast<float>(step) / 60.0f;
            // A new skeleton in the setup pose for each sample keeps bones that this animation
            // does not key from holding a pose left by an earlier sample.
            spine::Skeleton skeleton(data);
            skeleton.SetToSetupPose();
            animation->Apply(skeleton, -1.0f, time, false, nullptr, 1.0f, spine::MixBlend::Setup,
                             spine::MixDirection::In);
            // Apply changes only the bones' local values. The world position read below is worked
            // out here, so this call has to come after Apply and before GetWorldX and GetWorldY.
            skeleton.UpdateWorldTransform();
            const spine::Bone* arm = skeleton.FindBone("Arm_Cursed");
            ASSERT_NE(arm, nullptr);
            // Facing left mirrors the arm's x about the skeleton's origin. While the collider is
            // centred on x = 0 both signs give the same answer; an offset collider would make them
            // differ.
            for (const float facing : {1.0f, -1.0f})
            {
                EXPECT_FALSE(box.Contains({facing * arm->GetWorldX(), arm->GetWorldY()}))
                    << animation->GetName() << " at " << time << " s: arm at (" << arm->GetWorldX()
                    << ", " << arm->GetWorldY() << ")";
            }
        }
    }
}

TEST(PlayerData, TheTutorialsPlayerIsTheArchetype)
{
    const json& archetype = PlayerArchetype();
    const json& player = TheTutorialsPlayer();
    EXPECT_EQ(player.at("Scale"), archetype.at("Scale"));
    EXPECT_EQ(player.at("Orientation"), archetype.at("Orientation"));
    // This is an ASSERT because comparing the entries one against the other has a meaning only
    // when both objects list the same components in the same order.
    ASSERT_EQ(ComponentTypes(player), ComponentTypes(archetype));
    ExpectEntriesAsInTheArchetype(player, archetype);
    // The copies that do differ still agree with where the player stands.
    const Vec position = ReadVec(player.at("Position"));
    // The body entry holds its own copy of the position beside the object's. Moving the player in
    // the level file means changing both.
    const Vec copy = ReadVec(FindComp(player, "RigidBody")->at("Position"));
    EXPECT_FLOAT_EQ(copy.x, position.x);
    EXPECT_FLOAT_EQ(copy.y, position.y);
}

// ---- every level and archetype ----------------------------------------------------

TEST(LevelData, EveryFileALevelOrArchetypeNamesExists)
{
    const std::vector<std::string> extensions{".png", ".ogg", ".wav", ".json", ".atlas", ".ttf"};
    const std::vector<DataFile> files = AllDataFiles();
    ASSERT_FALSE(files.empty());
    for (const DataFile& file : files)
        for (const Placed& placed : file.objects)
            for (const json& comp : placed.object->at("comps"))
            {
                const std::string type = comp.at(".type").get<std::string>();
                const std::string where = Describe(file, *placed.object) + " " + type;
                if (type == "SpineSkeletonComp")
                {
                    // "Path" is a stem without an extension, shared by the atlas and the
                    // skeleton's json. The general string check below skips it for that reason, so
                    // both files are checked here.
                    const fs::path base =
                        RepoRoot() / ForwardSlashes(comp.at("Path").get<std::string>());
                    for (const char* extension : {".atlas", ".json"})
                        EXPECT_TRUE(fs::exists(base.string() + extension))
                            << where << ": " << base.string() << extension;
                    // The atlas names its page pictures beside itself.
                    std::ifstream atlas(base.string() + ".atlas");
                    // The length test keeps size() - 4 from wrapping round on short lines, and
                    // also passes over a line that is just ".png". If the atlas could not be
                    // opened, the loop does not run and the failure comes from the check above.
                    for (std::string line; std::getline(atlas, line);)
                        if (line.size() > 4 && line.substr(line.size() - 4) == ".png")
                        {
                            EXPECT_TRUE(fs::exists(base.parent_path() / line))
                                << where << ": page " << line;
                        }
                }
                ForEachString(comp, "",
                              [&](const std::string& key, const std::string& text)
                              {
                                  // A name with a folder is taken from the repository root, as
                                  // with "Data/Sprites/Wall.png". A bare "StepSound.json" is
                                  // looked for in Data/Archtypes, and the same name under the key
                                  // "lvl" in Data/Levels. Strings whose extension is not in the
                                  // list are taken to be plain text and skipped.
                                  const fs::path named(ForwardSlashes(text));
                                  const std::string extension = named.extension().string();
                                  // Night pictures matter only under a masked camera (below).
                                  if (key == "filenameNight" ||
                                      std::find(extensions.begin(), extensions.end(), extension) ==
                                          extensions.end())
                                      return;
                                  // A bare ".json" name is an archetype to spawn,
                                  // or under "lvl" a level to load.
                                  const fs::path path =
                                      named.has_parent_path() ? RepoRoot() / named
                                      : key == "lvl" ? RepoRoot() / "Data" / "Levels" / named
                                                     : RepoRoot() / "Data" / "Archtypes" / named;
                                  EXPECT_TRUE(fs::exists(path))
                                      << where << " \"" << key << "\": " << text;
                              });
            }
}

TEST(LevelData, NightPicturesExistWhereAMaskedCameraShowsThem)
{
    // Under a light mask the night picture shows wherever no light falls; a
    // missing one draws black there.
    for (const DataFile& file : AllDataFiles())
        for (const json* space : file.trees)
        {
            // The mask is decided for each space on its own, from cameras that are direct children
            // of it. One masked camera is enough to require night pictures for that whole space.
            bool masked = false;
            if (space->at("children").is_array())
                for (const json& child : space->at("children"))
                    if (const json* camera = FindComp(child, "Camera"))
                        masked = masked || camera->at("mHasMask").get<bool>();
            if (!masked)
                continue;
            // file.objects covers all the trees of the file, so the space pointer picks out the
            // objects that belong to this one.
            for (const Placed& placed : file.objects)
                if (placed.space == space)
                    if (const json* sprite = FindComp(*placed.object, "Renderable"))
                    {
                        const std::string day = sprite->at("filenameDay");
                        const std::string night = NightNameOf(day);
                        // Two things are checked: that the entry's night name follows from its day
                        // name, and that the picture of that name exists. A night picture under a
                        // different name fails the first check even if the file is there.
                        EXPECT_EQ(sprite->at("filenameNight"), night)
                            << Describe(file, *placed.object);
                        EXPECT_TRUE(fs::exists(RepoRoot() / night))
                            << Describe(file, *placed.object) << ": " << night;
                    }
        }
}

TEST(LevelData, ComponentsComeAfterTheOnesTheirInitializeLooksUp)
{
    // Each rule reads: where `later` is present, all of `earlier` must stand in front of it. A
    // component whose Initialize looks up another one needs a row here.
    const struct
    {
        const char* later;
        std::vector<const char*> earlier;
    } rules[] = {
        {"MovementStates", {"RigidBody", "Collider", "Aiming", "SpineSkeletonComp"}},
        {"MaskScript", {"Renderable"}},
    };
    for (const DataFile& file : AllDataFiles())
        for (const Placed& placed : file.objects)
        {
            const std::vector<std::string> types = ComponentTypes(*placed.object);
            for (const auto& rule : rules)
            {
                const auto later = std::find(types.begin(), types.end(), rule.later);
                if (later == types.end())
                    continue;
                // The search stops short of `later` and returns that same iterator when it finds
                // nothing, so inequality means "found in front". With MaskScript at index 1 and
                // Renderable at index 2, only index 0 is searched and the check fails. A component
                // that is absent altogether fails the same way.
                for (const char* earlier : rule.earlier)
                    EXPECT_NE(std::find(types.begin(), later, earlier), later)
                        << Describe(file, *placed.object) << ": " << earlier << " before "
                        << rule.later;
            }
        }
}

TEST(LevelData, LightsComeAfterTheCameraOfTheirSpace)
{
    // A light builds its space's mask from the camera when it is read.
    for (const DataFile& file : AllDataFiles())
        for (const json* space : file.trees)
        {
            bool cameraSeen = false;
            if (!space->at("children").is_array())
                continue;
            for (const json& child : space->at("children"))
            {
                // The flag is raised before the child's subtree is examined, so a light on the
                // camera's own object or below it passes. A camera deeper than a direct child does
                // not raise it.
                cameraSeen = cameraSeen || Has(child, "Camera");
                std::vector<Placed> subtree;
                Collect(child, *space, 1, subtree);
                for (const Placed& placed : subtree)
                    if (Has(*placed.object, "Lighting"))
                    {
                        EXPECT_TRUE(cameraSeen) << Describe(file, *placed.object);
                    }
            }
        }
}

TEST(LevelData, SkeletonObjectsAreDirectChildrenOfTheirSpace)
{
    // Depth 1 is a direct child of the space. Archetypes are left out because their root object
    // can carry the skeleton itself, as the player's does. The rfind call with position 0 is a
    // test for the prefix.
    for (const DataFile& file : AllDataFiles())
        for (const Placed& placed : file.objects)
            if (Has(*placed.object, "SpineSkeletonComp") && file.name.rfind("Levels/", 0) == 0)
            {
                EXPECT_EQ(placed.depth, 1) << Describe(file, *placed.object);
            }
}

TEST(LevelData, ScriptEntriesHoldExactlyTheKeysTheirClassesSave)
{
    // The sets are compared whole, so a missing key and an extra key both fail, and case matters:
    // FullScreen has "on" but VsyncOnOff has "On". A key added to one of these scripts must be
    // added here and to the data together.
    const struct
    {
        const char* type;
        std::set<std::string> keys;
    } scripts[] = {
        {"Lighting", {"radius"}}, {"MaskScript", {"grabable"}},
        {"Aiming", {}},           {"MovementStates", {}},
        {"TargetComp", {}},       {"FloorComp", {}},
        {"TargetHighligher", {}}, {"ResolutionChanger", {"x", "y"}},
        {"FullScreen", {"on"}},   {"VsyncOnOff", {"On"}},
        {"ProBut", {"axisy"}},    {"SoundSlider", {"Music"}},
        {"MenuComp", {}},         {"OptionsMenuComp", {}},
        {"QuitMenu", {}},         {"ReturningMenu", {}},
        {"PressA", {}},           {"BackToMenuCred", {}},
    };
    for (const DataFile& file : AllDataFiles())
        for (const Placed& placed : file.objects)
            for (const auto& script : scripts)
                if (const json* comp = FindComp(*placed.object, script.type))
                {
                    EXPECT_EQ(EntryKeys(*comp), script.keys) << Describe(file, *placed.object);
                }
}

TEST(LevelData, FloorsAreStaticBoxesAtLeastTenThick)
{
    // Counting the floors keeps the test from passing with nothing checked, should FloorComp
    // vanish from the data or be renamed.
    int floors = 0;
    for (const DataFile& file : AllDataFiles())
        for (const Placed& placed : file.objects)
        {
            const json& object = *placed.object;
            if (!Has(object, "FloorComp"))
                continue;
            ++floors;
            // This must be an ASSERT, because FindComp's result is dereferenced right after it and
            // would be null for an object without a body.
            ASSERT_TRUE(Has(object, "RigidBody") && Has(object, "Collider"))
                << Describe(file, object);
            EXPECT_FALSE(FindComp(object, "RigidBody")->at("Dynamic").get<bool>())
                << Describe(file, object);
            EXPECT_GE(ColliderBox(object).size.y, kMinFloorThickness) << Describe(file, object);
        }
    EXPECT_GT(floors, 0);
}

TEST(LevelData, HookTargetsCarryNoCollider)
{
    // The arm's ray would stop at the target's own box.
    for (const DataFile& file : AllDataFiles())
        for (const Placed& placed : file.objects)
            if (Has(*placed.object, "TargetComp") || Has(*placed.object, "MaskScript"))
            {
                EXPECT_FALSE(Has(*placed.object, "Collider")) << Describe(file, *placed.object);
            }
}

TEST(LevelData, CamerasBodiesAndCollidersReadWithTheEngine)
{
    // Each entry is read into a fresh temporary, so nothing left by an earlier entry can hide a
    // key that is missing from this one. Other component types are passed over.
    for (const DataFile& file : AllDataFiles())
        for (const Placed& placed : file.objects)
            for (const json& comp : placed.object->at("comps"))
            {
                const std::string type = comp.at(".type").get<std::string>();
                const std::string where = Describe(file, *placed.object) + " " + type;
                if (type == "Camera")
                {
                    EXPECT_NO_THROW(Camera().FromJson(comp)) << where;
                }
                else if (type == "RigidBody")
                {
                    EXPECT_NO_THROW(RigidBody().FromJson(comp)) << where;
                }
                else if (type == "Collider")
                {
                    EXPECT_NO_THROW(Collider().FromJson(comp)) << where;
                }
            }
}

// ---- the first level ----------------------------------------------------------

TEST(TutorialLevel, OneCameraFirstShowsAFixedMaskedViewOfEverything)
{
    const DataFile& level = Tutorial();
    // The rest of the test reads only the first tree, so a second space has to end it here.
    ASSERT_EQ(level.trees.size(), 1u);
    const json& space = *level.trees.front();
    const json& cameraObject = space.at("children").at(0);
    const json* camera = FindComp(cameraObject, "Camera");
    ASSERT_NE(camera, nullptr);
    // A loaded camera's view is its saved viewport dimension.
    const Vec view = ReadVec(camera->at("mViewportDimension"));
    EXPECT_FLOAT_EQ(view.x, 32.0f);
    EXPECT_FLOAT_EQ(view.y, 18.0f);
    EXPECT_EQ(camera->at("mViewRect"), camera->at("mViewportDimension"));
    EXPECT_TRUE(camera->at("mHasMask").get<bool>());
    // The names the mask gets once loading has numbered the space and camera.
    EXPECT_EQ(camera->at("mMaskSpaceName"), "Mask" + BaseName(space.at(".name")) + "_1");
    EXPECT_EQ(camera->at("mMaskObjectName"), "Mask" + BaseName(cameraObject.at(".name")) + "_1");

    // With a view of 32 by 18, a position may lie up to 16 units sideways and 9 units up or down
    // from the camera. Positions are tested, not extents, so a large sprite may still reach past
    // the edge.
    const Vec centre = ReadVec(cameraObject.at("Position"));
    for (const Placed& placed : level.objects)
    {
        // Depth 0 is the space itself, which has no place in the view.
        if (placed.depth == 0)
            continue;
        const Vec p = ReadVec(placed.object->at("Position"));
        EXPECT_LE(std::fabs(p.x - centre.x), view.x / 2) << Describe(level, *placed.object);
        EXPECT_LE(std::fabs(p.y - centre.y), view.y / 2) << Describe(level, *placed.object);
        if (placed.object != &cameraObject)
        {
            EXPECT_FALSE(Has(*placed.object, "Camera")) << Describe(level, *placed.object);
        }
    }
}

TEST(TutorialLevel, TheBackdropLiesBelowEverythingAndFillsTheView)
{
    const DataFile& level = Tutorial();
    const json* lowest = nullptr;
    // The strict comparison keeps the first of several objects that share the lowest order. The
    // second loop then fails for the others, so the backdrop has to be lowest on its own.
    for (const Placed& placed : level.objects)
        if (placed.depth > 0 &&
            (lowest == nullptr || placed.object->at("Z-Order") < lowest->at("Z-Order")))
            lowest = placed.object;
    ASSERT_NE(lowest, nullptr);
    ASSERT_TRUE(Has(*lowest, "Renderable"));
    for (const Placed& placed : level.objects)
        if (placed.depth > 0 && placed.object != lowest)
        {
            EXPECT_LT(lowest->at("Z-Order"), placed.object->at("Z-Order"))
                << Describe(level, *placed.object);
        }
    const Vec scale = ReadVec(lowest->at("Scale"));
    // The two limits are the view size that the camera test pins. If the viewport changes, they
    // have to change with it.
    EXPECT_GE(scale.x, 32.0f);
    EXPECT_GE(scale.y, 18.0f);
}

TEST(TutorialLevel, ThePlayerStandsOnTheFloorBetweenTheWalls)
{
    const DataFile& level = Tutorial();
    const json& player = TheTutorialsPlayer();
    const Vec feet = ReadVec(player.at("Position"));
    bool onAFloor = false;
    int wallsLeft = 0;
    int wallsRight = 0;
    for (const Placed& placed : level.objects)
    {
        const json& object = *placed.object;
        // The player has to be left out: its own box runs from the feet to one unit up, so it
        // would meet the wall condition below and be counted on the right.
        if (&object == &player || !Has(object, "Collider"))
            continue;
        const Box box = ColliderBox(object);
        // A floor counts when the feet are within its width and its top is within 0.01 of their
        // height. Any other collider counts as a wall if it spans the height one unit above the
        // feet: with feet at y = -5 it must contain y = -4. Low steps and high ledges are
        // therefore not taken for walls.
        if (Has(object, "FloorComp"))
            onAFloor = onAFloor || (box.Left() <= feet.x && feet.x <= box.Right() &&
                                    std::fabs(box.Top() - feet.y) < 0.01f);
        else if (box.Bottom() <= feet.y + 1.0f && box.Top() >= feet.y + 1.0f)
            (box.centre.x < feet.x ? wallsLeft : wallsRight) += 1;
    }
    EXPECT_TRUE(onAFloor);
    EXPECT_GE(wallsLeft, 1);
    EXPECT_GE(wallsRight, 1);
}

TEST(TutorialLevel, ARingIsInReachStraightAheadWithNothingInTheWay)
{
    // A throw without aiming goes along the facing (+x here) and takes a
    // target within the arm's range and the aim cone.
    const DataFile& level = Tutorial();
    const json& player = TheTutorialsPlayer();
    const Vec feet = ReadVec(player.at("Position"));
    const Vec arm = ArmInSetupPose();
    // The arm's offset can be added as it stands because the player has scale 1 and faces right.
    // Another scale or facing would have to be applied to it first.
    const Vec origin{feet.x + arm.x, feet.y + arm.y};

    std::vector<Box> boxes;
    for (const Placed& placed : level.objects)
        if (placed.object != &player && Has(*placed.object, "Collider"))
        {
            boxes.push_back(ColliderBox(*placed.object));
            // An arm that starts inside a box would make the reach test below meaningless, so the
            // offending object is reported by name here.
            EXPECT_FALSE(boxes.back().Contains(origin)) << Describe(level, *placed.object);
        }

    bool reachable = false;
    for (const Placed& placed : level.objects)
    {
        if (!Has(*placed.object, "TargetComp"))
            continue;
        const Vec ring = ReadVec(placed.object->at("Position"));
        const float distance = std::hypot(ring.x - origin.x, ring.y - origin.y);
        // The angle is measured from +x, so a ring behind the player comes out near 180 degrees
        // and fails. A ring 10 ahead and 2 up is about 11.3 degrees off and 10.2 units away, which
        // passes; at 3 up it is about 16.7 degrees off and falls outside the cone.
        const float angle =
            std::fabs(std::atan2(ring.y - origin.y, ring.x - origin.x)) * 180.0f / 3.1415927f;
        const bool clear =
            std::none_of(boxes.begin(), boxes.end(),
                         [&](const Box& box) { return SegmentCrosses(origin, ring, box); });
        // One and the same ring has to meet all three conditions. A near ring behind a wall and a
        // clear one out of range do not add up to a reachable one.
        reachable = reachable || (distance < kHookRange && angle < kNarrowestCone && clear);
    }
    EXPECT_TRUE(reachable);
}

TEST(TutorialLevel, TheLampLightsPartOfAWall)
{
    const DataFile& level = Tutorial();
    int lamps = 0;
    for (const Placed& lamp : level.objects)
    {
        const json* lighting = FindComp(*lamp.object, "Lighting");
        if (lighting == nullptr)
            continue;
        ++lamps;
        const float radius = lighting->at("radius").get<float>();
        const Vec p = ReadVec(lamp.object->at("Position"));
        bool litWall = false;
        for (const Placed& placed : level.objects)
        {
            const json* sprite = FindComp(*placed.object, "Renderable");
            if (sprite == nullptr || sprite->at("filenameDay") != "Data/Sprites/Wall.png")
                continue;
            // The nearest point of the wall to the lamp, within the light's disc.
            const Box box = ColliderBox(*placed.object);
            // Clamping the lamp's position to the box gives the nearest point, or the lamp itself
            // if it lies inside. The entry's "radius" is used as the full width of the disc, hence
            // the half below. With the lamp at (0,0) and a wall at x 3..5, y -1..4, the nearest
            // point is (3,0): a radius of 8 reaches it, while 6 gives 3 < 3 and does not.
            const float nx = std::clamp(p.x, box.Left(), box.Right());
            const float ny = std::clamp(p.y, box.Bottom(), box.Top());
            litWall = litWall || std::hypot(p.x - nx, p.y - ny) < radius / 2;
        }
        EXPECT_TRUE(litWall) << Describe(level, *lamp.object);
    }
    // Exactly one lamp is expected. This also makes the test fail when no light is left, since the
    // checks in the loop would then not run at all.
    EXPECT_EQ(lamps, 1);
}

// ---- the sounds the player spawns -------------------------------------------------

class SoundArchetypeTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // The base fixture is set up first. The creator is then registered so that loading an
        // archetype can build its SoundEmitter by type name, and this has to be done before the
        // test calls LoadArchetype.
        RegisterCreator<SoundEmitter>(*Factory::GetInstance());
    }
};

TEST_F(SoundArchetypeTest, StepJumpAndArmSoundsLoadAsEmitters)
{
    ZGameObject* space = NewSpace("Main");
    for (const char* name : {"StepSound.json", "JumpSound.json", "BrazoSound.json"})
    {
        SCOPED_TRACE(name);
        const fs::path source = RepoRoot() / "Data" / "Archtypes" / name;
        // The archetype is loaded by its bare name, so it is copied into the scratch folder's own
        // Data/Archtypes first. That folder must already exist, and copy_file throws if the target
        // is there already, so a name may appear only once in the list.
        fs::copy_file(source, mScratch.Path() / "Data" / "Archtypes" / name);
        // The emitter is expected as the second component, at index 1. An archetype with its
        // components in another order throws here or yields the wrong name.
        const std::string expected =
            ReadJsonFile(source).at("..Main").at("comps").at(1).at("filename");

        ZGameObject* root = gObjectManager.LoadArchetype(name, space);
        // A failed ASSERT leaves the whole test and not just this round, so the remaining sounds
        // go unchecked. The trace above shows which one failed.
        ASSERT_NE(root, nullptr);
        const auto* emitter = root->GetComponent<SoundEmitter>();
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->mFilename, expected);
        EXPECT_TRUE(emitter->mPlay);
        EXPECT_FALSE(emitter->mLoop);
    }
}
