#include "core/ObjectNames.h"
#include "core/ZGameObject.h"
#include "support/WorldFixture.h"

TEST(NextTopLevelName, DropsTheFirstUnderscoreWithOneCharacterAndNumbersTheRetry)
{
    struct Case
    {
        const char* name;
        int depth;
        const char* next;
    };
    const Case cases[] = {
        {"Layer", 0, "Layer_1"},
        {"Layer_1", 1, "Layer_2"},
        {"Sky_5", 0, "Sky_1"},
        {"Back_wall", 0, "Backall_1"},
        {"Tail_", 0, "Tail_1"},
        {"", 0, "_1"},
        {"a_b_c", 2, "a_c_3"},
        // A character after the "_" goes whole, however many bytes it has.
        {"Caf_\xC3\xA9s", 0, "Cafs_1"},
        {"x_\xE2\x82\xAC!", 0, "x!_1"},
        {"x_\xF0\x9F\x98\x80", 4, "x_5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextTopLevelName(c.name, c.depth), c.next) << c.name;
}

using SetUniqueNameTest = WorldFixture;

TEST_F(SetUniqueNameTest, LoadedNamesAreTheBaseAndTheSmallestFreeNumberInTheTopTwoLevels)
{
    auto* space = new ZGameObject();
    gObjectManager.AddTopLevel(space, "Level_1");
    auto named = [&](ZGameObject* parent, const std::string& stored)
    {
        auto* object = new ZGameObject();
        object->SetParent(parent);
        SetUniqueName(object, stored);
        return object->mName;
    };

    EXPECT_EQ(named(space, "Enemy"), "Enemy_1");
    EXPECT_EQ(named(space, "Enemy_patrol"), "Enemy_2");
    EXPECT_EQ(named(space, "Enemy_1"), "Enemy_3");
    EXPECT_EQ(named(space, "Player"), "Player_1");
    // Grandchildren see the top two levels but not each other, so they may
    // repeat a name.
    ZGameObject* group = space->mChildren.front();
    EXPECT_EQ(named(group, "Enemy_7"), "Enemy_4");
    EXPECT_EQ(named(group, "Deep"), "Deep_1");
    EXPECT_EQ(named(group, "Deep_2"), "Deep_1");
    // A top-level object's own children do not count for it.
    SetUniqueName(space, "Level_1");
    EXPECT_EQ(space->mName, "Level_1");
    SetUniqueName(space, "Enemy");
    EXPECT_EQ(space->mName, "Enemy_1");
}
