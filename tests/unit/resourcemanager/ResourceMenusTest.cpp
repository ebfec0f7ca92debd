// The editor's two resource menus drawn headlessly in a window of their own:
// a button per sprite file that loads it, and a tree node per loaded path
// with its "Delete".
#include "resourcemanager/ResourceManager.h"

#include "graphics/Texture.h"
#include "support/ImGuiHarness.h"
#include "support/ImGuiItemFinder.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Makes texture resources without reading a file, and counts them.
class CountingTextureImporter : public IresourceImporter
{
public:
    // The count stays outside the importer because the fixture hands the importer over to the
    // manager and has to read the number afterwards.
    explicit CountingTextureImporter(int* count) : mCount(count) {}
    std::unique_ptr<IResource> Import(const std::string& path) override
    {
        ++*mCount;
        // The texture pointer is null, which is enough here since the tests look at paths and
        // counts and at no picture.
        return std::make_unique<TResource<Texture>>(path, nullptr);
    }

private:
    int* mCount;
};

class ResourceMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mManager.mImporters["TextureImporter"] =
            std::make_unique<CountingTextureImporter>(&mImports);
        // rdbuf returns the buffer it replaces. TearDown has to put that one back before mOut is
        // destroyed, or std::cout would keep pointing into a dead stream.
        mOldOut = std::cout.rdbuf(mOut.rdbuf());
    }
    void TearDown() override { std::cout.rdbuf(mOldOut); }

    // One frame of the menu's contents in the window "Resources".
    void Draw(void (ResourceManager::*menu)())
    {
        // The position and size are set again on each frame, so a point found in one frame still
        // lies on the same item in the frames that click it.
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(600.0f, 400.0f));
        ImGui::Begin("Resources");
        (mManager.*menu)();
        ImGui::End();
    }

    void ClickAt(const ImVec2& at, void (ResourceManager::*menu)())
    {
        // Up, down, up, with a frame for each: the pointer first rests on the item, then presses,
        // then releases. An ImGui button normally fires on the release, so a single frame with the
        // button down would not be a click.
        for (bool down : {false, true, false})
        {
            gui.SetMouse(at.x, at.y, down);
            gui.Frame([&] { Draw(menu); });
        }
    }

    // Finds the item `id` of the menu and clicks it.
    bool Click(ImGuiID id, void (ResourceManager::*menu)())
    {
        ImGuiItemFinder find(gui, [&] { Draw(menu); });
        gui.Frame([&] { Draw(menu); });
        const std::optional<ImVec2> at = find.InWindow(id, "Resources");
        // A missing item gives false and no test failure, so a test can also demand that an item
        // is absent.
        if (!at)
            return false;
        ClickAt(*at, menu);
        return true;
    }

    ScratchDirectory mScratch;
    ResourceManager mManager;
    int mImports = 0;
    ImGuiHarness gui;
    std::ostringstream mOut;
    std::streambuf* mOldOut = nullptr;
};

// The label is the outer id and "button" the item inside it, so two files' buttons have different
// ids although both are named "button".
ImGuiID SpriteButton(const std::string& label)
{
    return ChildItemId(WindowItemId("Resources", label), "button");
}
} // namespace

TEST_F(ResourceMenus, SpriteButtonsAreTheFolderRegularFilesAndAClickLoadsOnce)
{
    const std::filesystem::path sprites = mScratch.Path() / "Data" / "Sprites";
    // A directory whose name ends in .png: judging by the extension alone would list it.
    std::filesystem::create_directories(sprites / "folder.png");
    // b.png is written before a.png, but the list is expected in name order and without the .tmp
    // file.
    for (const char* name : {"b.png", "a.png", ".b.png.tmp"})
        mScratch.Write(std::string("Data/Sprites/") + name, "");
    EXPECT_EQ(ResourceManager::SpriteFilesToLoad(),
              (std::vector<std::string>{"Data/Sprites/a.png", "Data/Sprites/b.png"}));

    ASSERT_TRUE(Click(SpriteButton("Data/Sprites/b.png"), &ResourceManager::ShowResourcesToLoad));
    EXPECT_EQ(mManager.LoadedResourcePaths(), std::vector<std::string>{"Data/Sprites/b.png"});
    // The button is still there after the load, so it can be clicked again.
    ASSERT_TRUE(Click(SpriteButton("Data/Sprites/b.png"), &ResourceManager::ShowResourcesToLoad));
    EXPECT_EQ(mImports, 1) << "a loaded sprite is not imported again";
    EXPECT_FALSE(
        Click(SpriteButton("Data/Sprites/folder.png"), &ResourceManager::ShowResourcesToLoad));
}

TEST_F(ResourceMenus, ALabelIsShownAsItIsAndStillLoads)
{
    std::filesystem::create_directories(mScratch.Path() / "Data" / "Sprites");
    // As a printf format "%d" would be replaced, and as a plain ImGui label the text from "##" on
    // would be hidden. The path has to come through both unchanged.
    mScratch.Write("Data/Sprites/100%d##x.png", "");
    ASSERT_TRUE(
        Click(SpriteButton("Data/Sprites/100%d##x.png"), &ResourceManager::ShowResourcesToLoad));
    EXPECT_EQ(mManager.LoadedResourcePaths(),
              std::vector<std::string>{"Data/Sprites/100%d##x.png"});
}

TEST_F(ResourceMenus, DeleteInALoadedPathsNodeLeavesTheDeletedEntry)
{
    mManager.Load("Data/Sprites/a.png");
    mManager.Load("Data/Sprites/b.png");
    const ImGuiID node = WindowItemId("Resources", "Data/Sprites/a.png");
    ASSERT_TRUE(Click(node, &ResourceManager::ShowLoadedResources)); // opens it
    // "Delete" is drawn once the node is open, and its id is built from the node's, so the click
    // before this one is needed.
    ASSERT_TRUE(Click(ChildItemId(node, "Delete"), &ResourceManager::ShowLoadedResources));
    EXPECT_EQ(mManager.LoadedResourcePaths(),
              (std::vector<std::string>{"Data/Sprites/b.png", "Deleted"}));

    // The deleted entry's node and its button change nothing.
    const ImGuiID deleted = WindowItemId("Resources", "Deleted");
    // Opening this node shows that the deleted entry is still drawn as a node of its own.
    ASSERT_TRUE(Click(deleted, &ResourceManager::ShowLoadedResources));
    ASSERT_TRUE(Click(ChildItemId(deleted, "Delete"), &ResourceManager::ShowLoadedResources));
    EXPECT_EQ(mManager.LoadedResourcePaths(),
              (std::vector<std::string>{"Data/Sprites/b.png", "Deleted"}));
}
