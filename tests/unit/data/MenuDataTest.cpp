// The menu data: the highlight and knob archetypes, the front-end levels and
// the pause-menu block of the game levels, laid out as the menus read them
// (a menu's items are its children in order, one Z-order for all).
#include "unit/data/DataFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using namespace datafiles;
namespace fs = std::filesystem;

namespace
{
// File stems without the extension: Level adds ".json" to open the file, and the pause-menu test
// adds it again to get the "lvl" value the level's own fader must hold.
const char* const kGameLevels[] = {"Tutorial", "vasijalevel", "PatrolTest", "finallevel"};

DataFile Level(const std::string& name)
{
    return LoadDataFile("Levels/" + name + ".json",
                        RepoRoot() / "Data" / "Levels" / (name + ".json"));
}

// The objects of `file` carrying a component of `type`, in reading order.
std::vector<const json*> With(const DataFile& file, const std::string& type)
{
    // The result borrows pointers into the loaded document instead of copying objects, so `file`
    // must outlive it. Sharing the nodes is also what lets a test compare an object found here
    // with one found through Children by address.
    std::vector<const json*> found;
    for (const Placed& placed : file.objects)
        if (Has(*placed.object, type))
            found.push_back(placed.object);
    return found;
}

// The "children" key must be present, since at() throws without it; a value that is not an array,
// such as null, counts as no children. The pointers lead into `object`, so it must not be a
// temporary.
std::vector<const json*> Children(const json& object)
{
    std::vector<const json*> children;
    if (object.at("children").is_array())
        for (const json& child : object.at("children"))
            children.push_back(&child);
    return children;
}

// Every menu and dialog of `file`: its items share one Z-order (the frame's
// sort keeps their order then) and each carries an item script.
void ExpectMenusInOrder(const DataFile& file)
{
    // A type the file lacks is passed over without a failure, so the main menu needs no
    // ReturningMenu here. The tests assert separately how many of the menus must exist.
    for (const char* type : {"MenuComp", "OptionsMenuComp", "QuitMenu", "ReturningMenu"})
        for (const json* menu : With(file, type))
        {
            const std::vector<const json*> items = Children(*menu);
            // A fatal failure returns from this helper only, and the calling test carries on. It
            // also guards the items.front() that every item is compared with below.
            ASSERT_FALSE(items.empty()) << Describe(file, *menu);
            for (const json* item : items)
            {
                EXPECT_EQ(item->at("Z-Order"), items.front()->at("Z-Order"))
                    << Describe(file, *item);
                EXPECT_TRUE(Has(*item, "Renderable")) << Describe(file, *item);
                // Transform, picture and item script: with exactly three components the script
                // sits at index 2, where the tests read it to list a menu's items.
                EXPECT_EQ(item->at("comps").size(), 3u) << Describe(file, *item);
            }
        }
}

// The dialogs list No first, so a Return held on the item that opened one
// lands on No.
void ExpectDialogsStartOnNo(const DataFile& file)
{
    const struct
    {
        const char* menu;
        const char* no;
        const char* yes;
    } dialogs[] = {{"QuitMenu", "NoButton", "YesButton"},
                   {"ReturningMenu", "ReturningNoButton", "ReturningYesButton"}};
    for (const auto& dialog : dialogs)
        for (const json* menu : With(file, dialog.menu))
        {
            const std::vector<const json*> items = Children(*menu);
            // Exactly two, checked before items[0] and items[1] are indexed; a third button would
            // fail as well.
            ASSERT_EQ(items.size(), 2u) << Describe(file, *menu);
            EXPECT_TRUE(Has(*items[0], dialog.no)) << Describe(file, *menu);
            EXPECT_TRUE(Has(*items[1], dialog.yes)) << Describe(file, *menu);
        }
}

// Nothing shows or hides a sub-menu's entries: they carry no picture, only
// their item script; a slider's first child is its bar.
void ExpectOptionsSound(const DataFile& file)
{
    const std::vector<const json*> options = With(file, "OptionsMenuComp");
    ASSERT_EQ(options.size(), 1u) << file.name;
    // Gathers the settings found across all the sub-menus and sliders. Being a set, it hides
    // duplicates, but a missing or an unexpected kind fails the comparison at the end.
    std::set<std::string> kinds;
    for (const json* item : Children(*options.front()))
    {
        if (Has(*item, "ProBut"))
        {
            const std::vector<const json*> entries = Children(*item);
            EXPECT_GE(entries.size(), 2u) << Describe(file, *item);
            for (const json* entry : entries)
            {
                EXPECT_FALSE(Has(*entry, "Renderable")) << Describe(file, *entry);
                // Without a picture an entry is its transform and its script, so the script is at
                // index 1 here and not at 2 as for a menu item.
                EXPECT_EQ(entry->at("comps").size(), 2u) << Describe(file, *entry);
                kinds.insert(entry->at("comps").at(1).at(".type").get<std::string>());
            }
        }
        if (const json* slider = FindComp(*item, "SoundSlider"))
        {
            // Both sliders carry the same component and differ only in this flag: true adds
            // "Music", false adds "Effects". Two sliders with the same flag would leave one name
            // out of the set and fail.
            kinds.insert(slider->at("Music").get<bool>() ? "Music" : "Effects");
            const std::vector<const json*> bar = Children(*item);
            ASSERT_FALSE(bar.empty()) << Describe(file, *item);
            EXPECT_TRUE(Has(*bar.front(), "Renderable")) << Describe(file, *item);
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"ResolutionChanger", "FullScreen", "VsyncOnOff",
                                            "Music", "Effects"}))
        << file.name;
}
} // namespace

TEST(MenuData, HighlightsAreAPictureThenTheirMarker)
{
    // One name serves three times: for "Purple2" the file is Purple2.json, and its third and last
    // component must be of type Purple2.
    for (const char* name : {"Purple", "Purple2", "Purple3", "Purple4", "Purple5"})
    {
        const DataFile file =
            LoadDataFile(name, RepoRoot() / "Data" / "Archtypes" / (std::string(name) + ".json"));
        ASSERT_EQ(file.trees.size(), 1u) << name;
        EXPECT_EQ(ComponentTypes(*file.trees.front()),
                  (std::vector<std::string>{"TransformComp", "Renderable", name}))
            << name;
    }
    const DataFile knob = LoadDataFile("Slicer", RepoRoot() / "Data/Archtypes/Slicer.json");
    ASSERT_EQ(knob.trees.size(), 1u);
    EXPECT_TRUE(Has(*knob.trees.front(), "Renderable"));
}

TEST(MenuData, MainMenuListsItsItemsWithOptionsAQuitDialogAndLoopingMusic)
{
    const DataFile menu = Level("MainMenu");
    const std::vector<const json*> menus = With(menu, "MenuComp");
    ASSERT_EQ(menus.size(), 1u);
    std::vector<std::string> scripts;
    for (const json* item : Children(*menus.front()))
        scripts.push_back(item->at("comps").at(2).at(".type").get<std::string>());
    // Comparing vectors checks order as well as content, so swapping two items in the level file
    // fails even though all five are still there.
    EXPECT_EQ(scripts, (std::vector<std::string>{"StartGame", "OptionsButton", "HowToPlay",
                                                 "Credits", "ExitComp"}));
    EXPECT_EQ(With(menu, "QuitMenu").size(), 1u);
    EXPECT_EQ(With(menu, "HowToPlayImage").size(), 1u);
    EXPECT_TRUE(With(menu, "Fad").empty()) << "the stop-gap title card is gone";
    const std::vector<const json*> music = With(menu, "SoundEmitter");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(FindComp(*music.front(), "SoundEmitter")->at("Loop").get<bool>());
    ExpectMenusInOrder(menu);
    ExpectDialogsStartOnNo(menu);
    ExpectOptionsSound(menu);
}

TEST(MenuData, EveryGameLevelHasThePauseMenuBlock)
{
    for (const char* name : kGameLevels)
    {
        // Names the level in each failure below. A fatal failure in this body ends the whole test,
        // leaving the levels after it unchecked.
        SCOPED_TRACE(name);
        const DataFile level = Level(name);
        const std::vector<const json*> menus = With(level, "MenuComp");
        ASSERT_EQ(menus.size(), 1u);
        std::vector<std::string> scripts;
        for (const json* item : Children(*menus.front()))
            scripts.push_back(item->at("comps").at(2).at(".type").get<std::string>());
        EXPECT_EQ(scripts, (std::vector<std::string>{"ResumeGame", "RestartComp", "OptionsButton",
                                                     "HowToPlay", "ReturnMenu", "ExitComp"}));
        EXPECT_EQ(With(level, "QuitMenu").size(), 1u);
        EXPECT_EQ(With(level, "ReturningMenu").size(), 1u);
        ExpectMenusInOrder(level);
        ExpectDialogsStartOnNo(level);
        ExpectOptionsSound(level);

        // Nothing moves the picture: the camera carries it.
        const json& camera = level.trees.front()->at("children").at(0);
        ASSERT_TRUE(Has(camera, "Camera"));
        const std::vector<const json*> pictures = With(level, "HowToPlayImage");
        ASSERT_EQ(pictures.size(), 1u);
        const std::vector<const json*> carried = Children(camera);
        // Looks for the very same node by address, not for an equal one: the picture must be a
        // direct child of the camera, and one nested deeper would not be found.
        EXPECT_NE(std::find(carried.begin(), carried.end(), pictures.front()), carried.end());

        // The restart item restarts the lowest fader: the level's own.
        const json* lowest = nullptr;
        // The strict comparison keeps the first object found when Z-orders tie, and Fader is
        // searched first: a Fader and a Warper both at 5 leave the Fader as lowest.
        for (const char* type : {"Fader", "Warper", "Fad", "Logo"})
            for (const json* fader : With(level, type))
                if (lowest == nullptr || fader->at("Z-Order") < lowest->at("Z-Order"))
                    lowest = fader;
        ASSERT_NE(lowest, nullptr);
        const json* restart = FindComp(*lowest, "Fader");
        // The search covers four types, but the winner must be a Fader: a Warper, Fad or Logo
        // placed below it gives null here.
        ASSERT_NE(restart, nullptr) << Describe(level, *lowest);
        EXPECT_EQ(restart->at("lvl"), std::string(name) + ".json");
    }
}

TEST(MenuData, TheControlsScreenWaitsForAKeyAndTheCreditsRiseBackToTheMenu)
{
    const DataFile controls = Level("Controls");
    EXPECT_EQ(With(controls, "PressA").size(), 1u);

    const DataFile credits = Level("Credits");
    const std::vector<const json*> rising = With(credits, "BackToMenuCred");
    ASSERT_EQ(rising.size(), 1u);
    const json& picture = *rising.front();
    const json* body = FindComp(picture, "RigidBody");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->at("Dynamic").get<bool>());
    // With no gravity and an upward velocity, nothing in this body's own data slows the rise or
    // turns it back.
    EXPECT_EQ(ReadVec(body->at("Gravity")).y, 0.0f);
    EXPECT_GT(ReadVec(body->at("Velocity")).y, 0.0f);
    // It starts below the view and is gone above it when it passes y 280.
    const json* camera = FindComp(credits.trees.front()->at("children").at(0), "Camera");
    ASSERT_NE(camera, nullptr);
    // The view is taken as centred on y 0, reaching from -halfView to halfView.
    const float halfView = ReadVec(camera->at("mViewportDimension")).y / 2;
    const float halfPicture = ReadVec(picture.at("Scale")).y / 2;
    // The picture's top edge must start at or under the view's bottom, and its bottom edge must
    // have reached the view's top at y 280. With a view 100 high and a picture 200 high, it must
    // start at -150 or lower, and at 280 its bottom edge is at 180, above 50.
    EXPECT_LE(ReadVec(picture.at("Position")).y + halfPicture, -halfView);
    EXPECT_GE(280.0f - halfPicture, halfView);
}

// Emitters sound only through a listener of their own space, and every menu
// click and player sound is spawned into the space of whoever makes it.
TEST(MenuData, EverySpaceThatMakesSoundsHasAListener)
{
    const std::set<std::string> soundMakers = {"SoundEmitter", "MenuComp", "MovementStates",
                                               "PressA"};
    for (const auto& entry : std::filesystem::directory_iterator(RepoRoot() / "Data" / "Levels"))
    {
        const DataFile file =
            LoadDataFile("Levels/" + entry.path().filename().string(), entry.path());
        // Spaces are told apart by address, so two in one file are judged separately, and one with
        // many sound makers is checked once. Both sets are filled before they are compared,
        // because a listener may be read after the object that needs it.
        std::set<const json*> making;
        std::set<const json*> hearing;
        for (const Placed& placed : file.objects)
            for (const std::string& type : ComponentTypes(*placed.object))
            {
                if (soundMakers.count(type) != 0)
                    making.insert(placed.space);
                if (type == "SoundListener")
                    hearing.insert(placed.space);
            }
        for (const json* space : making)
            EXPECT_EQ(hearing.count(space), 1u)
                << file.name << ": space " << space->value(".name", "") << " has no listener";
    }
}
