/*
 * Sends whole level and archetype files through reading and writing in a scratch folder, then
 * checks the object tree, the written text and the global state left behind. Small helpers build
 * the JSON, the fixture writes it to disk, and Load reads it into gObjectManager, whose world is
 * then inspected or saved again. Objects are renumbered as they are read, so expected names often
 * differ from the stored ones. Broken files take the same route with the console captured and must
 * leave no objects behind.
 */
#include "core/FrameRateController.h"
#include "core/GlobalFlags.h"
#include "core/Space.h"
#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "support/WorldFixture.h"

#include <nlohmann/json.hpp>
#include <sstream>

using nlohmann::json;

namespace
{
// An object tree as files hold it, with a probe component of `value`.
json Tree(const std::string& name, json children = nullptr, float value = 1)
{
    // The TransformComp entry holds 9s on purpose: they differ from the object's own Position,
    // Scale and Orientation, so a reader that took its values from the entry would be noticed.
    return {{".name", name},
            {"Position", {{"x", 1.5}, {"y", -2}}},
            {"Scale", {{"x", 2}, {"y", 3}}},
            {"Orientation", 0.25},
            {"Z-Order", 4},
            {"comps",
             {{{".type", "TransformComp"},
               {"position", {{"x", 9}, {"y", 9}}},
               {"rotation", 9},
               {"scale", {{"x", 9}, {"y", 9}}}},
              {{".type", "ProbeComp"}, {"Value", value}}}},
            {"children", std::move(children)}};
}

json Child(json tree)
{
    // A child's tree carries this extra null key in a file. The tree is taken by value, so the
    // caller's copy stays usable as a top-level tree.
    tree[".Obj:"] = nullptr;
    return tree;
}

json Level(json spaces)
{
    // Passing nullptr gives a null "..Spaces", which the tests use as a level without objects.
    return {{"..Spaces", std::move(spaces)}};
}

class LevelFilesTest : public WorldFixture
{
protected:
    // Takes raw text because the malformed cases include files that no json value could produce,
    // such as an empty one.
    void WriteLevel(const std::string& name, const std::string& text)
    {
        mScratch.Write("Data/Levels/" + name, text);
    }
    void WriteLevel(const std::string& name, const json& level) { WriteLevel(name, level.dump(4)); }

    // Loads without waiting out the rest of a frame.
    void Load(const std::string& name)
    {
        // A load ends the current frame, which would otherwise wait for the frame's time to run
        // out. A start one second in the past leaves nothing to wait for.
        FrameRateController::GetInstance()->mFrameStart = GetTimeSeconds() - 1.0;
        gObjectManager.LoadLevel(name);
    }
};
} // namespace

TEST_F(LevelFilesTest, ALevelRoundTripsWithSortedKeysAndNullChildren)
{
    WriteLevel("in.json",
               Level({Tree("Back_3", {Child(Tree("Lamp", nullptr, 7))}), Tree("Front")}));
    Load("in.json");
    ASSERT_TRUE(gObjectManager.SaveLevel("out.json"));

    const std::string saved = mScratch.Read("Data/Levels/out.json");
    const json level = json::parse(saved);
    ASSERT_EQ(level.at("..Spaces").size(), 2u);
    const json& back = level["..Spaces"][0];
    // The stored number is dropped and the smallest free one is given, so "Back_3" becomes
    // "Back_1". Reading "Back_1" again gives the same name, which is what lets the second save
    // below match the first exactly.
    EXPECT_EQ(back.at(".name"), "Back_1");
    EXPECT_EQ(back.at("Position"), json({{"x", 1.5}, {"y", -2.0}}));
    EXPECT_EQ(back.at("Orientation"), 0.25);
    EXPECT_EQ(back.at("comps")[0].at(".type"), "TransformComp");
    // The transform entry was skipped on reading: it shows the object's keys.
    EXPECT_EQ(back.at("comps")[0].at("position"), back.at("Position"));
    // Comparing the whole entry also proves that no further keys are written. The lamp's 7 below
    // shows that each object keeps its own component's value.
    EXPECT_EQ(back.at("comps")[1], json({{".type", "ProbeComp"}, {"Value", 1.0}}));
    const json& lamp = back.at("children")[0];
    EXPECT_TRUE(lamp.at(".Obj:").is_null());
    EXPECT_EQ(lamp.at(".name"), "Lamp_1");
    EXPECT_TRUE(lamp.at("children").is_null());
    EXPECT_EQ(lamp.at("comps")[1].at("Value"), 7.0);
    // Keys are written sorted, indented by four.
    EXPECT_LT(saved.find("\".Obj:\""), saved.find("\".name\"", saved.find("\".Obj:\"")));
    EXPECT_NE(saved.find("\n    \"..Spaces\""), std::string::npos);

    // Loading what was saved and saving again gives the same file.
    Load("out.json");
    ASSERT_TRUE(gObjectManager.SaveLevel("again.json"));
    EXPECT_EQ(mScratch.Read("Data/Levels/again.json"), saved);
}

TEST_F(LevelFilesTest, ALevelOfSharedNamesSavesWhatItLoadsBack)
{
    // Names are given depth first, each parent before its children. The first two children become
    // Enemy_1 and Enemy_2; both grandchildren then find 3 free, and so does the third child,
    // because grandchildren do not reserve a number.
    const json enemy = Child(Tree("Enemy"));
    WriteLevel("in.json",
               Level({Tree("Level", {enemy, Child(Tree("Enemy", {enemy, enemy})), enemy}),
                      Tree("Level", {enemy})}));
    Load("in.json");
    ASSERT_TRUE(gObjectManager.SaveLevel("out.json"));

    const std::string saved = mScratch.Read("Data/Levels/out.json");
    const json spaces = json::parse(saved).at("..Spaces");
    auto namesBelow = [](const json& tree)
    {
        std::vector<std::string> names;
        for (const json& child : tree.at("children"))
            names.push_back(child.at(".name"));
        return names;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(spaces[0].at(".name"), "Level_1");
    EXPECT_EQ(namesBelow(spaces[0]), (Names{"Enemy_1", "Enemy_2", "Enemy_3"}));
    // Grandchildren are not looked at: they repeat a name of the level above.
    EXPECT_EQ(namesBelow(spaces[0]["children"][1]), (Names{"Enemy_3", "Enemy_3"}));
    EXPECT_EQ(spaces[1].at(".name"), "Level_2");
    // Numbering runs across spaces: Enemy_1 to Enemy_3 are taken in the first space, so the second
    // one continues with 4.
    EXPECT_EQ(namesBelow(spaces[1]), (Names{"Enemy_4"}));

    // The saved names are what loading them gives again.
    Load("out.json");
    ASSERT_TRUE(gObjectManager.SaveLevel("again.json"));
    EXPECT_EQ(mScratch.Read("Data/Levels/again.json"), saved);
}

TEST_F(LevelFilesTest, LoadingBuildsSpacesInFileOrderAndNumbersNamesInLoadOrder)
{
    // The stored numbers are swapped on purpose: position in the file decides the new number, not
    // the number in the file.
    WriteLevel("l.json", Level({Tree("Level", {Child(Tree("Enemy_2")), Child(Tree("Enemy_1")),
                                               Child(Tree("Door"))})}));
    Load("l.json");

    ASSERT_EQ(gObjectManager.mObjects.size(), 1u);
    auto* space = dynamic_cast<Space*>(gObjectManager.mObjects[0]);
    ASSERT_NE(space, nullptr);
    // A space is its own mSpace, and its children point to it through both mSpace and mParent.
    EXPECT_EQ(space->mSpace, space);
    ASSERT_EQ(space->mChildren.size(), 3u);
    EXPECT_EQ(space->mChildren[0]->mName, "Enemy_1");
    EXPECT_EQ(space->mChildren[1]->mName, "Enemy_2");
    EXPECT_EQ(space->mChildren[2]->mName, "Door_1");
    EXPECT_EQ(space->mChildren[0]->mSpace, space);
    EXPECT_EQ(space->mChildren[0]->mParent, space);
    // World transforms follow the parent (scale 2, 3 is the child's own).
    const Transform& world = space->mChildren[0]->mTransform->mWorld;
    // Parent and child both have an x scale of 2. The world value stays 2 rather than 4, so the
    // parent's scale is not multiplied in.
    EXPECT_FLOAT_EQ(world.scaleX, 2.0f);
    EXPECT_TRUE(gObjectManager.mLoadFinished);
    EXPECT_EQ(Editor::GetInstance()->mCurrentFile, "l.json");
}

TEST_F(LevelFilesTest, DuplicateAndUnknownComponentsAreDroppedQuietly)
{
    json tree = Tree("Box");
    // Tree already supplies a ProbeComp with the value 1, so this second one is the duplicate and
    // its 99 must not appear. The derived probe counts as a different type and is kept, which is
    // why the lookups below ask for the exact type.
    tree["comps"].push_back({{".type", "ProbeComp"}, {"Value", 99}});
    tree["comps"].push_back({{".type", "NoSuchComponent"}, {"whatever", "x"}});
    tree["comps"].push_back({{".type", "DerivedProbeComp"}, {"Value", 5}});
    WriteLevel("c.json", Level({tree}));
    Load("c.json");

    ASSERT_EQ(gObjectManager.mObjects.size(), 1u);
    const ZGameObject& box = *gObjectManager.mObjects[0];
    ASSERT_EQ(box.mComponents.size(), 3u); // transform, the first probe, the derived probe
    EXPECT_FLOAT_EQ(box.GetExactComponent<ProbeComp>()->mValue, 1.0f);
    EXPECT_FLOAT_EQ(box.GetExactComponent<DerivedProbeComp>()->mValue, 5.0f);
    // Two probes are kept and two Initialize calls are counted, so the dropped duplicate never
    // gets that far.
    EXPECT_EQ(ProbeComp::Calls().initialize, 2);
}

TEST_F(LevelFilesTest, EveryLoadEndsTheFrameOnceAndMainMenuResetsThePause)
{
    WriteLevel("MainMenu.json", Level(nullptr));
    FrameRateController* clock = FrameRateController::GetInstance();
    // Each flag starts at the opposite of what loading the main menu must leave, so a flag that
    // was not touched fails its check.
    gPaused = true;
    gOptionsMenuShown = true;
    gPauseMenuShown = false;
    gSkipFrameEnd = false;
    const int frames = clock->mFrameCount;

    Load("MainMenu.json");
    EXPECT_EQ(clock->mFrameCount, frames + 1);
    EXPECT_TRUE(gSkipFrameEnd);
    EXPECT_FALSE(gPaused);
    EXPECT_FALSE(gOptionsMenuShown);
    EXPECT_TRUE(gPauseMenuShown);

    // The main menu load has just cleared the flag; it must be set again for the next load to show
    // that it leaves it alone.
    gPaused = true;
    Load("NotThere.json"); // other levels leave the flags alone; a missing one is empty
    EXPECT_EQ(clock->mFrameCount, frames + 2);
    EXPECT_TRUE(gPaused);
    EXPECT_TRUE(gObjectManager.mObjects.empty());
    EXPECT_EQ(Editor::GetInstance()->mCurrentFile, "NotThere.json");
    // The flag is global and would otherwise stay set after this test's own checks.
    gPaused = false;
}

TEST_F(LevelFilesTest, ALoadRecordsOneUndoEntryPerOldTopLevelObject)
{
    WriteLevel("a.json", Level({Tree("One"), Tree("Two"), Tree("Three")}));
    WriteLevel("b.json", Level(nullptr));
    Load("a.json");
    // Clears whatever was recorded so far, so that the count below belongs to the second load
    // alone.
    Editor::GetInstance()->ClearHistory();

    Load("b.json");
    EXPECT_EQ(Editor::GetInstance()->mUndo.size(), 3u);
    // Each undo record rewrites "HiJson", so the file keeps the last one. That is the first space
    // here, not "Three_1".
    EXPECT_EQ(json::parse(mScratch.Read("HiJson")).at(".name"), "One_1");
}

TEST_F(LevelFilesTest, MalformedLevelsAreReportedAndLeaveAnEmptyWorld)
{
    // The good tree comes first in the cases that use it, so reading fails after an object has
    // already been built and there is something to discard.
    const json good = Tree("Good");
    json nested = Tree("Deep");
    // Each pass wraps the previous tree in a new parent, ending 301 objects deep, which is beyond
    // the depth the reader accepts.
    for (int i = 0; i < 300; ++i)
        nested = Tree("Deep", {Child(nested)});
    auto with = [&](const std::string& key, json value)
    {
        // Only one key of an otherwise valid tree is changed, so the reported error can come from
        // that key alone.
        json tree = Tree("Bad");
        tree[key] = std::move(value);
        return Level({good, tree}).dump();
    };
    auto without = [&](const std::string& key)
    {
        json tree = Tree("Bad");
        tree.erase(key);
        return Level({good, tree}).dump();
    };
    struct Case
    {
        std::string text;
        std::string message;
    };
    // The messages are fragments of the expected report. They run from text that does not parse,
    // through values of the wrong kind and missing keys, to a tree that is valid JSON but too
    // deep.
    const Case cases[] = {
        {"", "parse_error"},
        {R"({"..Spaces": [)", "parse_error"},
        {"[1, 2]", "type_error"},
        {R"({"..Spaces": {}})", "type must be array, but is object"},
        {R"({"..Spaces": [3]})", "cannot use at() with number"},
        {Level({good, "tree"}).dump(), "cannot use at() with string"},
        {with("Position", {{"x", "left"}, {"y", 0}}), "type must be number, but is string"},
        {with("Orientation", nullptr), "type must be number, but is null"},
        {with(".name", 12), "type must be string, but is number"},
        {with("comps", {{{".type", 5}}}), "type must be string, but is number"},
        {with("comps", {{{".type", "ProbeComp"}, {"Value", "high"}}}),
         "type must be number, but is string"},
        {with("comps", {{{".type", "ProbeComp"}}}), "key 'Value' not found"},
        {with("comps", 4), "type must be array, but is number"},
        {with("children", "none"), "type must be array, but is string"},
        {with("children", {"not a tree"}), "cannot use at() with string"},
        {without("Z-Order"), "key 'Z-Order' not found"},
        {without("Scale"), "key 'Scale' not found"},
        {R"({"nothing": 1})", "key '..Spaces' not found"},
        {Level({good, nested}).dump(), "nested deeper than"},
    };
    for (const Case& c : cases)
    {
        WriteLevel("bad.json", c.text);
        // Capturing has to stop before the first check, or the test framework's own failure
        // messages would be swallowed with the output.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        Load("bad.json");
        const std::string console = testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(gObjectManager.mObjects.empty()) << c.text;
        // Discarded objects must be gone when the load returns, not left waiting for a later
        // flush.
        EXPECT_TRUE(gObjectManager.mPendingDelete.empty()) << c.text;
        EXPECT_TRUE(gObjectManager.mLoadFinished) << c.text;
        EXPECT_NE(errors.find("halvenor: Data/Levels/bad.json: "), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.message), std::string::npos) << c.text << "\n" << errors;
        EXPECT_NE(console.find("Data/Levels/bad.json: "), std::string::npos) << console;
        // What a failed file built is discarded without undo records.
        EXPECT_TRUE(Editor::GetInstance()->mUndo.empty()) << c.text;
    }
    // Summed over the cases, every probe that was initialized, such as the one in the good tree,
    // was also shut down.
    EXPECT_EQ(ProbeComp::Calls().initialize, ProbeComp::Calls().shutdown);
}

TEST_F(LevelFilesTest, ArchetypesRoundTripWithTheirSons)
{
    auto* space = new Space();
    space->mSpace = space;
    gObjectManager.AddTopLevel(space, "Room_1");
    auto* root = new ZGameObject();
    root->SetParent(space);
    root->mSpace = space;
    // Assigned directly, so the name keeps its 4 in the saved file. The spawned copy is renumbered
    // to "Crate_1", which is free because this object holds 4.
    root->mName = "Crate_4";
    root->AddComponent(std::make_unique<ProbeComp>());
    auto* son = new ZGameObject();
    gObjectManager.AddTopLevel(son, "Lid_2");
    son->mParent = root; // a top-level object whose parent is the saved one
    ASSERT_TRUE(SaveArchetype(*root, "Crate.json"));
    // The link was needed only for the save, which finds sons by their mParent. The lid is still a
    // top-level object and was never among the crate's children.
    son->mParent = nullptr;

    const json saved = json::parse(mScratch.Read("Data/Archtypes/Crate.json"));
    EXPECT_EQ(saved.at("..Main").at(".name"), "Crate_4");
    ASSERT_EQ(saved.at("..Sons").size(), 1u);
    EXPECT_EQ(saved["..Sons"][0].at(".name"), "Lid_2");

    ZGameObject* spawned = gObjectManager.LoadArchetype("Crate.json", space);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->mParent, space);
    EXPECT_EQ(spawned->mSpace, space);
    EXPECT_EQ(spawned->mName, "Crate_1");
    EXPECT_NE(spawned->GetComponent<ProbeComp>(), nullptr);
    // The saved crate had no children of its own; the one found here is the son, now attached as a
    // real child.
    ASSERT_EQ(spawned->mChildren.size(), 1u);
    EXPECT_EQ(spawned->mChildren[0]->mSpace, space);
    EXPECT_EQ(spawned->mChildren[0]->mParent, spawned);
    EXPECT_TRUE(gObjectManager.mLoadFinished);

    // Without a parent the root goes to the end of the top level.
    ZGameObject* loose = gObjectManager.LoadArchetype("Crate.json", nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(gObjectManager.mObjects.back(), loose);
    // A missing archetype gives null, whereas a missing level loads as an empty world.
    EXPECT_EQ(gObjectManager.LoadArchetype("Missing.json", space), nullptr);
}

TEST_F(LevelFilesTest, MalformedArchetypesYieldNullAndAttachNothing)
{
    auto* space = new Space();
    space->mSpace = space;
    gObjectManager.AddTopLevel(space, "Room_1");
    const json main = Tree("Crate");
    // In the fourth text the main object and the first son are complete and the second son lacks
    // keys, so a partly built archetype has to be thrown away. The last one gives an object where
    // the list of sons belongs.
    const std::string texts[] = {
        "{",
        json({{"..Main", 1}}).dump(),
        json({{"..Sons", {main}}}).dump(),
        json({{"..Main", main}, {"..Sons", {main, {{".name", "son"}}}}}).dump(),
        json({{"..Main", main}, {"..Sons", main}}).dump(),
    };
    for (const std::string& text : texts)
    {
        mScratch.Write("Data/Archtypes/Bad.json", text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(gObjectManager.LoadArchetype("Bad.json", space), nullptr) << text;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("Data/Archtypes/Bad.json: "), std::string::npos) << errors;
        EXPECT_TRUE(space->mChildren.empty()) << text;
        EXPECT_TRUE(gObjectManager.mLoadFinished);
        // Removes whatever is still waiting for deletion, so the one object counted next is the
        // space itself.
        gObjectManager.FlushDeletions();
        EXPECT_EQ(gObjectManager.mObjects.size(), 1u) << text;
    }
    EXPECT_TRUE(Editor::GetInstance()->mUndo.empty());
}

TEST_F(LevelFilesTest, TheLastLevelNameRoundTripsAndABadFileReadsEmpty)
{
    // No file has been written yet, and that reads as an empty name.
    EXPECT_EQ(ReadLastLevelName(), "");
    ASSERT_TRUE(WriteLastLevelName("Cave.json"));
    // The exact text is fixed: four spaces of indent and no line break at the end.
    EXPECT_EQ(mScratch.Read("Data/Levels/Last.json"), "{\n    \"name\": \"Cave.json\"\n}");
    EXPECT_EQ(ReadLastLevelName(), "Cave.json");

    // In turn: text that does not parse, a name of the wrong kind, a missing key and a root that
    // is no object. Each reads as empty, like an absent file, but is also reported on stderr.
    for (const char* text : {"{", R"({"name": 3})", R"({"nom": "x"})", "[]"})
    {
        mScratch.Write("Data/Levels/Last.json", text);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadLastLevelName(), "") << text;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Data/Levels/Last.json: "),
                  std::string::npos);
    }
}
