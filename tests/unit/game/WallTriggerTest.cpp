// Wall triggers: the first time the player enters the box, the archetype is
// spawned over the view like a level-transition fader and the dialog text is
// hidden; then the trigger is spent until the level loads again.
#include "game/WallTrigger.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "game/GameManager.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Writes the local transform and then refreshes the world one, which would otherwise keep its old
// values. For a trigger, the scale is the size of its box.
void Place(ZGameObject* object, Vec2 position, Vec2 scale = {1.0f, 1.0f}, float z = 0.0f)
{
    Transform& local = object->mTransform->mLocal;
    local.positionX = position.x;
    local.positionY = position.y;
    local.scaleX = scale.x;
    local.scaleY = scale.y;
    local.zOrder = z;
    object->UpdateWorldTransform();
}

// An archetype of one plain object named `name`, saved at (3, 4) with Z 1.
std::string Archetype(const std::string& name)
{
    // The saved position, scale and Z all differ from what the spawn test expects, so that test
    // shows each of them being replaced.
    const json main = {{".name", name},
                       {"Position", {{"x", 3}, {"y", 4}}},
                       {"Scale", {{"x", 1}, {"y", 1}}},
                       {"Orientation", 0},
                       {"Z-Order", 1},
                       {"comps", json::array()},
                       {"children", nullptr}};
    return json{{"..Main", main}}.dump();
}

// Counts the occurrences of `part` in `text`.
int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search resumes one character after the last hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class WallTriggerTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // MakeTrigger creates the component by name through the factory, so the creator has to be
        // registered first.
        RegisterCreator<WallTrigger>(*Factory::GetInstance());
        // GameManager is shared by all tests in the process. The flag is set here and again in
        // TearDown, so that a trigger fired in one test does not leave the text hidden for the
        // next.
        GameManager::GetInstance()->mTextShown = true;
        mScratch.Write("Data/Archtypes/Veil.json", Archetype("Veil"));
        mSpace = NewSpace("Main");
    }
    void TearDown() override
    {
        WorldFixture::TearDown();
        GameManager::GetInstance()->mTextShown = true;
    }

    // The order matters: the object is placed first because the trigger takes its box from the
    // transform when it is attached, and the archetype name is read before attaching, as in a
    // level load.
    WallTrigger* MakeTrigger(Vec2 at, Vec2 size, const std::string& archetype = "Veil.json")
    {
        ZGameObject* object = ChildOf(mSpace, "Trigger");
        Place(object, at, size);
        std::unique_ptr<IComp> script = Factory::GetInstance()->CreateComponent("WallTrigger");
        script->FromJson({{"Archtype", archetype}});
        return static_cast<WallTrigger*>(object->AddComponent(std::move(script)));
    }

    // A 1 x 1 object tagged "Player", nothing else.
    ZGameObject* MakePlayer(Vec2 at)
    {
        ZGameObject* player = ChildOf(mSpace, "Player");
        Place(player, at);
        player->mTags.push_back("Player");
        return player;
    }

    // The children of the space whose names start with `prefix`.
    std::vector<ZGameObject*> Named(const std::string& prefix) const
    {
        std::vector<ZGameObject*> found;
        // Looks at direct children only and keeps their order. Calling rfind with position 0 can
        // match only at the start of the name.
        for (ZGameObject* child : mSpace->mChildren)
            if (child->mName.rfind(prefix, 0) == 0)
                found.push_back(child);
        return found;
    }

    // Goes through the manager's list instead of calling the trigger, so the tests also show that
    // attaching the component registers it for updates.
    static void Tick() { AnimatorMGR::GetInstance()->Update(); }

    Space* mSpace = nullptr;
};
} // namespace

TEST_F(WallTriggerTest, SpawnsOnceHoweverLongThePlayerStaysAndHidesTheText)
{
    WallTrigger* trigger = MakeTrigger({10.0f, 2.0f}, {2.0f, 4.0f});
    // The box spans 9..11 by 0..4, and this 1 x 1 player reaches only to x = 0.5.
    MakePlayer({0.0f, 2.0f});
    // There was no player when the trigger was attached; this tick finds it, which is why the code
    // below can move it through trigger->Player.
    Tick();
    EXPECT_TRUE(Named("Veil").empty()) << "the player is not in the box yet";
    EXPECT_TRUE(GameManager::GetInstance()->mTextShown);

    // Inside the box, and off its centre in both axes.
    Place(trigger->Player, {10.5f, 1.0f});
    for (int step = 0; step < 30; ++step)
        Tick();
    EXPECT_EQ(Named("Veil").size(), 1u);
    EXPECT_FALSE(trigger->mActive);
    EXPECT_FALSE(GameManager::GetInstance()->mTextShown);

    // Shown again (a respawn, say), the text stays shown: the trigger is spent.
    GameManager::GetInstance()->mTextShown = true;
    // The player is still in the box, so only the spent trigger keeps the text from being hidden
    // again.
    Tick();
    EXPECT_TRUE(GameManager::GetInstance()->mTextShown);
    EXPECT_EQ(Named("Veil").size(), 1u);
}

TEST_F(WallTriggerTest, TheSpawnCoversTheViewAtTheTriggerAboveTheSpacesOtherChildren)
{
    WallTrigger* trigger = MakeTrigger({10.0f, 2.0f}, {2.0f, 4.0f});
    ZGameObject* player = MakePlayer({10.0f, 2.0f});
    ZGameObject* front = ChildOf(mSpace, "Front");
    // Made before the spawn but with a higher Z than the spawn's 50, so simply appending the spawn
    // to the children would leave the wrong order.
    Place(front, {0.0f, 0.0f}, {1.0f, 1.0f}, 60.0f);
    // One tick is enough: the update that finds the player also tests the box.
    Tick();

    const std::vector<ZGameObject*> spawned = Named("Veil");
    ASSERT_EQ(spawned.size(), 1u);
    // Checks the world transform as well as the local one, since it must already be refreshed when
    // the spawning tick ends.
    for (const Transform* block :
         {&spawned[0]->mTransform->mLocal, &spawned[0]->mTransform->mWorld})
    {
        EXPECT_FLOAT_EQ(block->zOrder, 50.0f);
        EXPECT_FLOAT_EQ(block->positionX, 10.0f);
        EXPECT_FLOAT_EQ(block->positionY, 2.0f);
        EXPECT_FLOAT_EQ(block->scaleX, 800.0f);
        EXPECT_FLOAT_EQ(block->scaleY, 400.0f);
    }
    // Sorted again by Z: the spawn between the Z 0 objects and the Z 60 one.
    EXPECT_EQ(mSpace->mChildren,
              (std::vector<ZGameObject*>{trigger->mOwner, player, spawned[0], front}));
}

TEST_F(WallTriggerTest, TheBoxStaysWhereTheTriggerWasLoadedTheSpawnGoesWhereItIs)
{
    WallTrigger* trigger = MakeTrigger({10.0f, 2.0f}, {2.0f, 4.0f});
    // The box was recorded as 9..11 by 0..4 when the trigger was attached; moving the object
    // afterwards does not move it.
    Place(trigger->mOwner, {50.0f, 10.0f}, {2.0f, 4.0f});
    ZGameObject* player = MakePlayer({50.0f, 10.0f});
    Tick();
    EXPECT_TRUE(Named("Veil").empty()) << "the moved object is not the box";
    EXPECT_TRUE(trigger->mActive);

    // Back in the recorded box, the player sets the trigger off, and the spawn appears at the
    // object's present position, (50, 10).
    Place(player, {10.0f, 2.0f});
    Tick();
    const std::vector<ZGameObject*> spawned = Named("Veil");
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_FLOAT_EQ(spawned[0]->mTransform->mLocal.positionX, 50.0f);
    EXPECT_FLOAT_EQ(spawned[0]->mTransform->mLocal.positionY, 10.0f);
}

TEST_F(WallTriggerTest, AnArchetypeThatYieldsNoObjectPlacesNothingButTheTriggerStillFires)
{
    // The JSON stops after the key, so the file opens but cannot be parsed.
    mScratch.Write("Data/Archtypes/Broken.json", "{\"..Main\": ");
    for (const std::string& name :
         {std::string("Missing.json"), std::string("Broken.json"), std::string()})
    {
        SCOPED_TRACE("\"" + name + "\"");
        // Each case starts from a new world holding just the trigger and the player, which is what
        // the child count of 2 relies on. The previous case hid the text, so that flag is set
        // again too.
        Reset();
        mSpace = NewSpace("Main");
        GameManager::GetInstance()->mTextShown = true;
        WallTrigger* trigger = MakeTrigger({0.0f, 0.0f}, {4.0f, 4.0f}, name);
        MakePlayer({0.0f, 0.0f});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Tick();
        // A second tick would repeat the loader's message if the trigger tried again, and the
        // count of 1 below would fail.
        Tick();
        const std::string console = testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mSpace->mChildren.size(), 2u) << "nothing placed";
        EXPECT_FALSE(trigger->mActive);
        EXPECT_FALSE(GameManager::GetInstance()->mTextShown);
        // Only the malformed file says so (the loader's own line).
        EXPECT_EQ(Occurrences(errors, "Broken.json"), name == "Broken.json" ? 1 : 0) << errors;
        EXPECT_EQ(Occurrences(console, "not a plain file name"), 0) << console;
    }
}

TEST_F(WallTriggerTest, ANameThatIsNotAPlainFileNameIsReportedOnceAndSpawnsNothing)
{
    // Joined to the folder, most of these would open a readable archetype.
    std::filesystem::create_directories(mScratch.Path() / "Data" / "Archtypes" / "sub");
    mScratch.Write("Data/Archtypes/sub/Veil.json", Archetype("Veil"));
    mScratch.Write("Data/Outside.json", Archetype("Veil"));
    // Where the backslash is an ordinary character in file names, this is a single file directly
    // in the archetype folder, so its name alone would open it.
    mScratch.Write("Data/Archtypes/sub\\Veil.json", Archetype("Veil"));
    // The last name has no separator and is no parent folder, yet it is refused as well because it
    // contains two dots in a row.
    const std::vector<std::string> names{"../Outside.json",
                                         "sub/Veil.json",
                                         "sub\\Veil.json",
                                         "..\\Outside.json",
                                         "/Veil.json",
                                         "sub/../Veil.json",
                                         "..",
                                         "Veil..json"};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        Reset();
        mSpace = NewSpace("Main");
        GameManager::GetInstance()->mTextShown = true;
        WallTrigger* trigger = MakeTrigger({0.0f, 0.0f}, {4.0f, 4.0f}, name);
        MakePlayer({0.0f, 0.0f});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        // Five ticks with the player inside, so a report made at each contact would be counted
        // five times.
        for (int step = 0; step < 5; ++step)
            Tick();
        const std::string console = testing::internal::GetCapturedStdout();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Named("Veil").empty());
        EXPECT_EQ(mSpace->mChildren.size(), 2u);
        const std::string report = "\"" + name + "\" is not a plain file name";
        // The same report is expected on both output streams, once on each.
        EXPECT_EQ(Occurrences(console, report), 1) << console;
        EXPECT_EQ(Occurrences(errors, report), 1) << errors;
        // A refused name still spends the trigger and hides the text, just like a successful
        // spawn.
        EXPECT_FALSE(trigger->mActive);
        EXPECT_FALSE(GameManager::GetInstance()->mTextShown);
    }
}

TEST_F(WallTriggerTest, NoPlayerOrAnInactiveTriggerDoesNothing)
{
    WallTrigger* trigger = MakeTrigger({0.0f, 0.0f}, {4.0f, 4.0f});
    Tick();
    EXPECT_EQ(trigger->Player, nullptr);
    EXPECT_TRUE(trigger->mActive);

    // A player of another space is not this trigger's player.
    ZGameObject* elsewhere = ChildOf(NewSpace("Other"), "Player");
    elsewhere->mTags.push_back("Player");
    Tick();
    EXPECT_EQ(trigger->Player, nullptr);

    trigger->mActive = false;
    // This player is in the right space and inside the box, so the cleared flag is all that holds
    // the trigger back.
    MakePlayer({0.0f, 0.0f});
    Tick();
    EXPECT_TRUE(Named("Veil").empty());
    EXPECT_TRUE(GameManager::GetInstance()->mTextShown);
}

TEST_F(WallTriggerTest, TheArchetypeNameIsItsOnlyKey)
{
    // Reading and writing the settings needs no owner object and no Initialize.
    WallTrigger trigger;
    trigger.FromJson({{"Archtype", "fadertolast.json"}});
    json out;
    trigger.ToJson(out);
    EXPECT_EQ(out, (json{{"Archtype", "fadertolast.json"}}));
    // A value of the wrong type and a missing key raise different exceptions; neither falls back
    // to a default name.
    EXPECT_THROW(trigger.FromJson({{"Archtype", 3}}), json::type_error);
    EXPECT_THROW(trigger.FromJson(json::object()), json::out_of_range);
}
