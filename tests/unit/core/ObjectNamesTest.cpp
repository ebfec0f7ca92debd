#include "core/ObjectNames.h"
#include "core/NameIndex.h"
#include "core/ZGameObject.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>

using nlohmann::json;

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

namespace
{
// Empties the world without undo records (each would rewrite "HiJson").
void DestroyWorldQuietly()
{
    ++gObjectManager.mDestroyDepth;
    gObjectManager.DestroyAll();
    --gObjectManager.mDestroyDepth;
}
} // namespace

using SetUniqueNameTest = WorldFixture;

TEST_F(SetUniqueNameTest, LoadedNamesAreTheBaseAndTheSmallestFreeNumberInTheTopTwoLevels)
{
    // A search of the world and, inside a read's scope, the name index.
    for (const bool indexed : {false, true})
    {
        SCOPED_TRACE(indexed ? "indexed" : "searched");
        DestroyWorldQuietly();
        std::optional<NameIndex::Scope> scope;
        if (indexed)
            scope.emplace();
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
        // But they do for each other, and the object itself does not.
        EXPECT_EQ(named(space, "Enemy"), "Enemy_4");
        SetUniqueName(space->mChildren[1], "Enemy");
        EXPECT_EQ(space->mChildren[1]->mName, "Enemy_2");
        SetUniqueName(space->mChildren[3], "Deep", -2);
        EXPECT_EQ(space->mChildren[3]->mName, "Deep_-1");
    }
}

namespace
{
// Random structural changes and names, the same for the same seed; returns
// every name given. Objects are taken from the living ones by position, so
// both runs of a seed make the same changes as long as they give the same
// names.
std::vector<std::string> NamesOfRandomChanges(unsigned seed)
{
    const char* const stored[] = {"Enemy",   "Enemy_1",  "Enemy_2", "Enemy_x", "Sky_5", "Door",
                                  "Door_01", "Player_1", "_1",      "",        "Door_3"};
    std::mt19937 random(seed);
    auto below = [&](std::size_t count)
    { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random); };
    std::vector<ZGameObject*> living;
    std::vector<std::string> names;
    auto any = [&]() { return living.empty() ? nullptr : living[below(living.size())]; };

    ++gObjectManager.mDestroyDepth; // no undo records
    for (int step = 0; step < 3000; ++step)
    {
        const std::size_t kind = below(40);
        if (kind < 6 || living.empty())
        {
            auto* object = new ZGameObject();
            object->mName = stored[below(std::size(stored))];
            if (ZGameObject* parent = below(3) == 0 ? nullptr : any())
                object->SetParent(parent);
            else
                names.push_back(gObjectManager.AddTopLevel(object, object->mName)->mName);
            living.push_back(object);
        }
        else if (kind < 14)
            any()->SetParent(below(4) == 0 ? nullptr : any());
        else if (kind < 16)
        {
            gObjectManager.DestroyObject(any());
            std::erase_if(living, [](const ZGameObject* object) { return !object->mAlive; });
            if (below(2) == 0)
                gObjectManager.FlushDeletions();
        }
        else if (kind == 16)
        {
            // A top-level object that names a parent without being its child,
            // as the sons an archetype is saved with do.
            ZGameObject* top = any();
            ZGameObject* parent = any();
            if (top->mParent == nullptr && !top->IsSelfOrAncestorOf(parent))
                top->mParent = parent;
        }
        else
        {
            ZGameObject* object = any();
            SetUniqueName(object, stored[below(std::size(stored))], below(8) == 0 ? 2 : 0);
            names.push_back(object->mName);
        }
    }
    --gObjectManager.mDestroyDepth;
    return names;
}
} // namespace

TEST_F(SetUniqueNameTest, TheNameIndexGivesTheNamesASearchOfTheWorldGives)
{
    for (unsigned seed = 1; seed <= 4; ++seed)
    {
        DestroyWorldQuietly();
        const std::vector<std::string> searched = NamesOfRandomChanges(seed);
        DestroyWorldQuietly();
        std::vector<std::string> indexed;
        {
            const NameIndex::Scope scope;
            indexed = NamesOfRandomChanges(seed);
        }
        ASSERT_EQ(indexed.size(), searched.size()) << seed;
        for (std::size_t i = 0; i < searched.size(); ++i)
            ASSERT_EQ(indexed[i], searched[i]) << "seed " << seed << ", name " << i;
    }
}

// Runs the running test's action when it is attached, as game components do
// that spawn, remove or move objects while a level loads. Outside the
// anonymous namespace, as files name types by their bare class names.
class NamingActionComp : public IComp
{
public:
    ZENTRIK_TYPE(NamingActionComp, IComp)

    void Initialize() override
    {
        if (mOwner != nullptr && Action())
            Action()(*mOwner);
    }

    static std::function<void(ZGameObject&)>& Action()
    {
        static std::function<void(ZGameObject&)> action;
        return action;
    }
};

namespace
{
json Tree(const std::string& name)
{
    return {{".name", name},
            {"Position", {{"x", 0}, {"y", 0}}},
            {"Scale", {{"x", 1}, {"y", 1}}},
            {"Orientation", 0},
            {"Z-Order", 0},
            {"comps", json::array()},
            {"children", nullptr}};
}

// Object trees from an outline: names apart by spaces, children in brackets
// after their parent, and "*" after the name of an object that carries the
// test's action: "Level(Enemy Spawner* Group(Deep))".
json ParseTrees(std::string_view& text)
{
    json trees = json::array();
    while (!text.empty() && text.front() != ')')
    {
        if (text.front() == ' ')
        {
            text.remove_prefix(1);
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" ()*"), text.size());
        json tree = Tree(std::string(text.substr(0, end)));
        text.remove_prefix(end);
        if (!text.empty() && text.front() == '*')
        {
            tree["comps"].push_back({{".type", "NamingActionComp"}});
            text.remove_prefix(1);
        }
        if (!text.empty() && text.front() == '(')
        {
            text.remove_prefix(1);
            for (json& child : ParseTrees(text))
            {
                child[".Obj:"] = nullptr;
                tree["children"].push_back(std::move(child));
            }
            text.remove_prefix(1); // the ")"
        }
        trees.push_back(std::move(tree));
    }
    return trees;
}

json Trees(std::string_view outline)
{
    return ParseTrees(outline);
}

// The object's tree in the outline form, without the action marks.
std::string Outline(const ZGameObject& object)
{
    std::string text = object.mName;
    for (std::size_t i = 0; i < object.mChildren.size(); ++i)
        text += (i == 0 ? "(" : " ") + Outline(*object.mChildren[i]);
    return object.mChildren.empty() ? text : text + ")";
}

std::string WorldOutline()
{
    std::string text;
    for (const ZGameObject* top : gObjectManager.mObjects)
        if (top->mAlive)
            text += (text.empty() ? "" : " ") + Outline(*top);
    return text;
}

bool ReadLevelOutline(const std::string& spaces)
{
    std::istringstream in(json{{"..Spaces", Trees(spaces)}}.dump());
    return gObjectManager.ReadLevel(in, "Names.json");
}

// Reads an archetype of the first tree of `main` and the trees of `sons`.
ZGameObject* ReadArchetypeOutline(const std::string& main, const std::string& sons,
                                  ZGameObject* parent)
{
    json archetype = {{"..Main", Trees(main).at(0)}};
    if (!sons.empty())
        archetype["..Sons"] = Trees(sons);
    std::istringstream in(archetype.dump());
    return gObjectManager.ReadArchetype(in, "Names.json", parent);
}

class ReadNamesTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        RegisterCreator<NamingActionComp>(*Factory::GetInstance());
    }
    void TearDown() override
    {
        NamingActionComp::Action() = nullptr;
        WorldFixture::TearDown();
    }
};

using Action = std::function<void(ZGameObject&)>;

ZGameObject* Find(const char* name)
{
    return gObjectManager.FindByName(name);
}
} // namespace

TEST_F(ReadNamesTest, LevelsNameEachObjectAgainstTheTopTwoLevelsAsTheyStandWhenItIsRead)
{
    struct Case
    {
        const char* level;
        const char* names;
        Action action = nullptr;
    };
    const Case cases[] = {
        {"Level(Enemy Enemy Enemy)", "Level_1(Enemy_1 Enemy_2 Enemy_3)"},
        // The stored number is dropped with everything after the first "_".
        {"Level(Sky_5 Player Player_1 Player_7)", "Level_1(Sky_1 Player_1 Player_2 Player_3)"},
        {"Back_wall(Back_door Enemy_patrol Enemy Enemy_patrol_2)",
         "Back_1(Back_2 Enemy_1 Enemy_2 Enemy_3)"},
        // A space is named before its children are read.
        {"Door(Door)", "Door_1(Door_2)"},
        {"Layer(Door Wall) Layer(Door) Wall", "Layer_1(Door_1 Wall_1) Layer_2(Door_2) Wall_2"},
        // Deeper objects are not looked at: they may repeat each other and a
        // later object of the top two levels may repeat them.
        {"Level(Group(Deep Deep Group Level) Deep Level)",
         "Level_1(Group_1(Deep_1 Deep_1 Group_2 Level_2) Deep_1 Level_2)"},
        {"Level(A(B(C(A B C))))", "Level_1(A_1(B_1(C_1(A_2 B_1 C_1))))"},
        // Component code changes the world while the level is read.
        {"Level(Enemy Spawner* Enemy Enemy)",
         "Level_1(Enemy_1 Spawner_1 Enemy_3 Enemy_5) Enemy_2(Enemy_4)",
         [](ZGameObject&)
         {
             auto* spawned = new ZGameObject();
             auto* below = new ZGameObject();
             below->mName = "Enemy_4"; // named before it is in the world
             below->SetParent(spawned);
             gObjectManager.AddTopLevel(spawned, "Enemy_2");
         }},
        {"Level(Enemy Enemy Killer* Enemy Enemy)", "Level_1(Enemy_2 Killer_1 Enemy_1 Enemy_3)",
         [](ZGameObject&) { gObjectManager.DestroyObject(Find("Enemy_1")); }},
        {"Level(Enemy Enemy Killer* Enemy) Level(Enemy)",
         "Level_1(Enemy_2 Killer_1 Enemy_1) Level_2(Enemy_3)",
         [](ZGameObject&)
         {
             gObjectManager.DestroyObject(Find("Enemy_1"));
             gObjectManager.FlushDeletions();
         }},
        {"Level(Enemy Enemy Mover* Enemy Enemy)",
         "Level_1(Enemy_2(Enemy_1) Mover_1 Enemy_1 Enemy_3)",
         [](ZGameObject&) { Find("Enemy_1")->SetParent(Find("Enemy_2")); }},
        {"Level(Group*(Enemy) Enemy)", "Level_1(Enemy_2) Group_1(Enemy_1)",
         [](ZGameObject& owner) { owner.SetParent(nullptr); }},
        {"Level(Enemy) Sink*(Enemy) Other(Enemy)",
         "Level_1(Enemy_1 Sink_1(Enemy_2)) Other_1(Enemy_2)",
         [](ZGameObject& owner) { owner.SetParent(Find("Level_1")); }},
        {"Level(Enemy Loader* Enemy)", "Level_1(Enemy_1 Loader_1 Enemy_2(Enemy_3) Enemy_3)",
         [](ZGameObject& owner) { ReadArchetypeOutline("Enemy(Enemy)", "", owner.mSpace); }},
        // Reading over an object frees the names of its old children.
        {"Level(Enemy Enemy) Reader*(Enemy) Last(Enemy)",
         "Level_1 Reader_1(Enemy_1) Last_1(Enemy_2)",
         [](ZGameObject&)
         {
             Find("Level_1")->FromJson(Trees("Level").at(0));
             SetUniqueName(Find("Enemy_3"), "Enemy");
         }},
    };
    for (const Case& c : cases)
    {
        DestroyWorldQuietly();
        NamingActionComp::Action() = c.action;
        ASSERT_TRUE(ReadLevelOutline(c.level)) << c.level;
        EXPECT_EQ(WorldOutline(), c.names) << c.level;
    }
}

TEST_F(ReadNamesTest, ArchetypesReadIntoAWorldSeeItsTopTwoLevels)
{
    struct Case
    {
        const char* level;
        const char* main;
        const char* sons;
        const char* parent; // null: at top level
        const char* names;
        std::function<void()> before = nullptr;
    };
    const Case cases[] = {
        {"Level(Crate Crate)", "Crate(Lid)", "Crate(Lid)", "Level_1",
         "Level_1(Crate_1 Crate_2 Crate_3(Lid_1 Crate_4(Lid_1)))"},
        {"Level(Crate Crate)", "Crate(Lid)", "Crate(Lid)", nullptr,
         "Level_1(Crate_1 Crate_2) Crate_3(Lid_1 Crate_4(Lid_2))"},
        // A son takes a free name of the top two levels, then AddTopLevel
        // renames it past the whole world.
        {"Level(Holder(Crate))", "Box", "Crate Crate", "Level_1",
         "Level_1(Holder_1(Crate_1) Box_1(Crate_2 Crate_3))"},
        // Names freed since the level was read are free again.
        {"Level(Enemy Enemy Enemy Enemy)", "Enemy(Enemy)", "", "Level_1",
         "Level_1(Enemy_2(Enemy_3) Enemy_4 Enemy_1(Enemy_3))",
         []
         {
             gObjectManager.DestroyObject(Find("Enemy_1"));
             Find("Enemy_3")->SetParent(Find("Enemy_2"));
         }},
    };
    for (const Case& c : cases)
    {
        DestroyWorldQuietly();
        ASSERT_TRUE(ReadLevelOutline(c.level)) << c.level;
        if (c.before)
            c.before();
        ZGameObject* parent = c.parent != nullptr ? Find(c.parent) : nullptr;
        ASSERT_NE(ReadArchetypeOutline(c.main, c.sons, parent), nullptr) << c.main;
        EXPECT_EQ(WorldOutline(), c.names) << c.main;
    }
}
