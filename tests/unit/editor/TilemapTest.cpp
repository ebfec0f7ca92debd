// The Tilemap component: what it saves, which archetype names it paints, and
// its panel in the editor (tile mode, the archetype list, the cell size and
// the remove button with its undo).
#include "editor/Tilemap.h"

#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "factory/Factory.h"
#include "support/ImGuiHarness.h"
#include "support/ImGuiItemFinder.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using nlohmann::json;

namespace
{
// Checks a component that stores an archetype name and a cell offset: its JSON form, the names
// IsPlainArchetypeName accepts, and the panel drawn by Inspect. The fixture registers the
// component's creator, which the factory needs to make one by name, and puts a component on the
// map object. The panel tests find an item's position from its ImGui id, click there, then read
// the component or the shared editor. Tile mode outlives a test in that editor, so it is reset
// before and after.
class TilemapTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        RegisterCreator<Tilemap>(*Factory::GetInstance());
        editor.mTileMode = false;
        editor.mSelected = nullptr;
        mSpace = NewSpace("Level");
        mMap = ChildOf(mSpace, "Map");
        mTilemap = static_cast<Tilemap*>(mMap->AddComponent(std::make_unique<Tilemap>()));
    }
    void TearDown() override
    {
        // Components taken off by the remove button are freed here, before the world they came
        // from is torn down.
        FreeRemovedComponents();
        editor.mTileMode = false;
        WorldFixture::TearDown();
    }

    Editor& editor = *Editor::GetInstance();
    Space* mSpace = nullptr;
    ZGameObject* mMap = nullptr;
    // Borrowed: mMap owns the component. Once it has been removed and freed this pointer is stale,
    // so the undo test looks the component up again.
    Tilemap* mTilemap = nullptr;
};

// --- files ------------------------------------------------------------------------

TEST_F(TilemapTest, StartsWithNoArchetypeAndAZeroCell)
{
    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent("Tilemap");
    ASSERT_NE(made, nullptr);
    const auto& tilemap = static_cast<const Tilemap&>(*made);
    EXPECT_TRUE(tilemap.mArchtype.empty());
    EXPECT_EQ(tilemap.mOffset.x, 0.0f);
    EXPECT_EQ(tilemap.mOffset.y, 0.0f);
    // A Tilemap cannot be cloned: Clone returns null, which a caller has to expect.
    EXPECT_EQ(made->Clone(), nullptr);
}

TEST_F(TilemapTest, SavedWithItsObjectItLoadsBackWithTheSameArchetypeAndCell)
{
    mTilemap->mArchtype = "Tile.json";
    mTilemap->mOffset = {2.0f, 2.0f};
    json saved;
    mMap->ToJson(saved);
    // Index 1, because an object from ChildOf already carries one component before the Tilemap is
    // added.
    const json& entry = saved.at("comps").at(1);
    EXPECT_EQ(entry.at(".type"), "Tilemap");
    EXPECT_EQ(entry.at("Archtype"), "Tile.json");
    // Exact comparison works since 2 has an exact float value; 0.1 would differ once widened to
    // double.
    EXPECT_EQ(entry.at("offset"), (json{{"x", 2.0}, {"y", 2.0}}));

    ZGameObject* loaded = ChildOf(mSpace, "Loaded");
    loaded->FromJson(saved);
    const auto* back = loaded->GetExactComponent<Tilemap>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mArchtype, "Tile.json");
    EXPECT_FLOAT_EQ(back->mOffset.x, 2.0f);
    EXPECT_FLOAT_EQ(back->mOffset.y, 2.0f);
}

TEST_F(TilemapTest, ReadingNeedsBothKeysAndAStringName)
{
    const json offset = {{"x", 1}, {"y", 1}};
    struct Case
    {
        const char* what;
        json entry;
        const char* message; // part of the library's error text
    };
    const Case cases[] = {
        {"no offset", {{"Archtype", "Tile.json"}}, "key 'offset' not found"},
        {"no name", {{"offset", offset}}, "key 'Archtype' not found"},
        {"a number as name",
         {{"offset", offset}, {"Archtype", 3}},
         "type must be string, but is number"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Tilemap tilemap;
        try
        {
            // A missing key throws json::out_of_range and the number throws json::type_error;
            // json::exception is the base of both.
            tilemap.FromJson(c.entry);
            ADD_FAILURE() << "read without an error";
        }
        catch (const json::exception& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(TilemapArchetypeName, OnlyPlainFileNamesArePainted)
{
    struct Case
    {
        // A std::string, so that the last row can hold a null character: with its length of 10 it
        // keeps ".json", while a C string would end at "Tile".
        std::string name;
        bool plain;
    };
    // Both kinds of slash are refused on every platform. Dots inside a name are fine, but "." and
    // ".." are not names of files.
    const Case cases[] = {
        {"Tile.json", true},
        {"tile_2.json", true},
        {"a b.json", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../Tile.json", false},
        {"Levels/Tile.json", false},
        {"..\\Tile.json", false},
        {"/etc/passwd", false},
        {std::string("Tile\0.json", 10), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainArchetypeName(c.name), c.plain) << '"' << c.name << '"';
}

// --- panel --------------------------------------------------------------------------

class TilemapPanelTest : public TilemapTest
{
protected:
    // The panel in a window of its own, its node open.
    void DrawPanel()
    {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(600.0f, 400.0f));
        ImGui::Begin("Panel");
        // ImGui keeps a node's open state in the window's storage under the node's id. This must
        // follow Begin, which sets the window both calls refer to; with the node closed its items
        // would not be drawn or found.
        ImGui::GetStateStorage()->SetInt(ImGui::GetID("Tilemap"), 1);
        // Looked up in each frame instead of using mTilemap, as the remove button can take the
        // component away while frames are still drawn.
        if (IComp* tilemap = mMap->FindComponent("Tilemap"))
            tilemap->Inspect();
        ImGui::End();
    }
    // Where the item `label` of the open node is, searched for in its row
    // after the node's own line.
    std::optional<ImVec2> Find(const std::string& label)
    {
        gui.Frame([this] { DrawPanel(); });
        ImGuiItemFinder find(gui, [this] { DrawPanel(); });
        const ImGuiID node = WindowItemId("Panel", "Tilemap");
        // An item's id is its label hashed with the node's id as seed, so the lookup repeats the
        // nesting used in drawing.
        const ImGuiID id = ChildItemId(node, label);
        if (auto inWindow = find.InWindow(id, "Panel"))
            return inWindow;
        const auto nodeRow = find.InWindow(node, "Panel");
        // Scans the node's own line over the 600 pixels of the window's width.
        return nodeRow ? find.AlongRow(id, nodeRow->y, 0.0f, 600.0f) : std::nullopt;
    }
    void ClickAt(ImVec2 at)
    {
        // An ImGui button acts when the mouse is let go over it, so a click takes one frame with
        // the button down and one with it up.
        gui.SetMouse(at.x, at.y, true);
        gui.Frame([this] { DrawPanel(); });
        gui.SetMouse(at.x, at.y, false);
        gui.Frame([this] { DrawPanel(); });
    }

    ImGuiHarness gui;
};

TEST_F(TilemapPanelTest, TheCheckBoxSwitchesTheEditorsOneTileMode)
{
    const auto box = Find("Edit Tilemaps");
    ASSERT_TRUE(box.has_value());
    ClickAt(*box);
    EXPECT_TRUE(editor.mTileMode);
    ClickAt(*box);
    EXPECT_FALSE(editor.mTileMode);
}

TEST_F(TilemapPanelTest, TheFileListOffersTheArchetypeFilesByName)
{
    mScratch.Write("Data/Archtypes/Tile.json", "{}");
    // ImGui hides what follows "##" in a label, so this name shows whether the list handles file
    // names verbatim.
    mScratch.Write("Data/Archtypes/Brick##2.json", "{}");
    const auto combo = Find("File");
    ASSERT_TRUE(combo.has_value());
    ClickAt(*combo);
    gui.Frame([this] { DrawPanel(); }); // a new list takes a frame to get its size

    // The open list: one button per file, its label verbatim.
    ImGuiWindow* list = nullptr;
    // The context also lists windows that are no longer shown, hence the check for active ones.
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (window->Active && (window->Flags & ImGuiWindowFlags_Popup) != 0)
            list = window;
    ASSERT_NE(list, nullptr);
    ImGuiItemFinder find(gui, [this] { DrawPanel(); });
    const std::string label = "Brick##2.json";
    // Nested ids again: the file name is hashed with the list's id, then "button" with the result.
    const ImGuiID brick = ChildItemId(ImHashStr(label.data(), label.size(), list->ID), "button");
    const auto at =
        find.AlongColumn(brick, list->Pos.x + 10.0f, list->Pos.y, list->Pos.y + list->Size.y);
    ASSERT_TRUE(at.has_value());
    ClickAt(*at);
    EXPECT_EQ(mTilemap->mArchtype, "Brick##2.json");
}

TEST_F(TilemapPanelTest, RemovingAndUndoingBringsBackTheSameTilemapAndLeavesTheTiles)
{
    mTilemap->mArchtype = "Tile.json";
    // Two different values, so that swapped axes would be noticed.
    mTilemap->mOffset = {2.0f, 3.0f};
    ChildOf(mMap, "tile_2");
    ChildOf(mMap, "tile_3");
    const auto button = Find("Remove Tilemap");
    ASSERT_TRUE(button.has_value());
    ClickAt(*button);
    // Frees the removed component before the undo, which therefore has to restore the values from
    // its record.
    FreeRemovedComponents();

    EXPECT_EQ(mMap->GetExactComponent<Tilemap>(), nullptr);
    EXPECT_EQ(mMap->mChildren.size(), 2u);
    ASSERT_EQ(editor.mUndo.size(), 1u);

    ASSERT_TRUE(editor.UndoStep());
    const auto* back = mMap->GetExactComponent<Tilemap>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mArchtype, "Tile.json");
    EXPECT_FLOAT_EQ(back->mOffset.x, 2.0f);
    EXPECT_FLOAT_EQ(back->mOffset.y, 3.0f);
    EXPECT_EQ(NamesOf(mMap->mChildren), (std::vector<std::string>{"tile_2", "tile_3"}));
}
} // namespace
