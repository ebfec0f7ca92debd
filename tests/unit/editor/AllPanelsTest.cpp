// Every component that start-up makes known to the Factory draws its editor
// panel in the "Game Object" window, with its tree nodes closed and with all
// of them open, without tripping the GUI library's asserts (on in every
// build: a Begin, Push or tree node left open aborts). Each component is
// drawn in a child process of its own, so one that aborts is named and the
// others still run.
#include "core/GameLoop.h"
#include "core/IComp.h"
#include "core/ZGameObject.h"
#include "editor/ComponentPanel.h"
#include "editor/Editor.h"
#include "factory/Factory.h"
#include "game/AnimatorMGR.h"
#include "graphics/GraphicsManager.h"
#include "physics/PhysicsSystem.h"
#include "support/ImGuiHarness.h"
#include "support/ImGuiItemFinder.h"
#include "support/RepositoryData.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
constexpr const char* kWindow = "Game Object";
constexpr float kWindowWidth = 1200.0f;
constexpr float kWindowHeight = 1000.0f;

// Resolved when the binary starts, before a fixture enters its scratch
// directory: the header's path may be relative to the build's directory.
const fs::path kRepositoryData = fs::absolute(RepositoryData());

// `panel` in the window, as the editor's object window holds it.
void DrawInWindow(const std::function<void()>& panel)
{
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(kWindowWidth, kWindowHeight));
    ImGui::Begin(kWindow);
    panel();
    ImGui::End();
}

// Opens every tree node of `panel`: the mouse (no button held) passes over
// the drawn part of the window, and each item it hovers is marked open in
// the window's state storage, which only tree nodes read. Passes repeat
// until one finds no new item, so nodes inside opened nodes open too.
// Returns the number of items hovered.
std::size_t DrawWithEveryNodeOpen(ImGuiHarness& gui, const std::function<void()>& panel)
{
    const auto draw = [&panel] { DrawInWindow(panel); };
    std::set<ImGuiID> hovered;
    for (int pass = 0; pass < 6; ++pass)
    {
        gui.SetMouse(-100.0f, -100.0f);
        gui.Frame(draw);
        gui.Frame(draw); // the content size is that of the frame before
        ImGuiWindow* window = ShownWindow(kWindow);
        if (window == nullptr)
            return hovered.size();
        const float right = std::min(window->ContentSize.x + 40.0f, kWindowWidth);
        const float bottom = std::min(window->ContentSize.y + 60.0f, kWindowHeight);
        bool found = false;
        for (float y = 0.0f; y < bottom; y += 4.0f)
            for (float x = 0.0f; x < right; x += 10.0f)
            {
                gui.SetMouse(x, y);
                gui.Frame(draw);
                const ImGuiID id = ImGui::GetCurrentContext()->HoveredId;
                if (id != 0 && hovered.insert(id).second)
                {
                    window->StateStorage.SetInt(id, 1);
                    found = true;
                }
            }
        if (!found)
            break;
    }
    gui.SetMouse(-100.0f, -100.0f);
    gui.Frame(draw);
    gui.Frame(draw);
    return hovered.size();
}

class AllPanels : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        // Fonts, sprites and skeleton exports that components load when made.
        for (const fs::directory_entry& entry : fs::directory_iterator(kRepositoryData))
        {
            const fs::path target = mScratch.Path() / "Data" / entry.path().filename();
            if (!fs::exists(target))
                fs::create_directory_symlink(entry.path(), target);
        }
        // Start-up's registrations, in its order.
        RegisterMainCreators(*Factory::GetInstance());
        AnimatorMGR::GetInstance()->Initialize();
        PhysicsSystem::GetInstance()->Initialize();
        GraphicsManager::GetInstance()->Initialize();
        Editor* editor = Editor::GetInstance();
        editor->mPlaying = false;
        editor->mCurrentSpace = nullptr;
        editor->mSelected = nullptr;
    }
    void TearDown() override
    {
        FreeRemovedComponents();
        Editor* editor = Editor::GetInstance();
        editor->mCurrentSpace = nullptr;
        editor->mSelected = nullptr;
        WorldFixture::TearDown();
    }

    static std::vector<std::string> RegisteredNames()
    {
        std::vector<std::string> names;
        for (const auto& [name, creator] : Factory::GetInstance()->Creators())
            names.push_back(name);
        return names;
    }
};

// Run in the child: a bare object in a space, as the editor selects it, with
// the component made by its creator; the panel drawn closed, then open.
// Progress goes to standard error, so a failure shows how far it got.
void DrawPanelOfNewComponent(const std::string& name)
{
    Space* space = NewSpace("Main");
    ZGameObject* object = ChildOf(space, "Bare");
    Editor* editor = Editor::GetInstance();
    editor->mCurrentSpace = space;
    editor->mSelected = object;
    std::unique_ptr<IComp> made = Factory::GetInstance()->CreateComponent(name.c_str());
    if (made == nullptr)
    {
        std::fprintf(stderr, "%s: no component\n", name.c_str());
        std::_Exit(2);
    }
    IComp* component = object->AddComponent(std::move(made));
    std::fprintf(stderr, "%s: initialised\n", name.c_str());

    ImGuiHarness gui;
    gui.SetMouse(-100.0f, -100.0f);
    const auto panel = [component] { component->Inspect(); };
    for (int i = 0; i < 3; ++i)
        gui.Frame([&panel] { DrawInWindow(panel); });
    std::fprintf(stderr, "%s: drawn closed\n", name.c_str());
    const std::size_t items = DrawWithEveryNodeOpen(gui, panel);
    std::fprintf(stderr, "%s: drawn open (%zu items)\n", name.c_str(), items);
    std::_Exit(0);
}

TEST(AllPanelsOpening, ReachesNodesInsideNodesAndPressesNothing)
{
    ImGuiHarness gui;
    bool deepShown = false;
    bool pressed = false;
    const auto panel = [&]
    {
        if (ImGui::Button("Remove"))
            pressed = true;
        if (ImGui::TreeNode("outer"))
        {
            ImGui::Text("a line");
            if (ImGui::TreeNode("inner"))
            {
                ImGui::SameLine();
                if (ImGui::TreeNode("beside"))
                {
                    deepShown = true;
                    ImGui::TreePop();
                }
                ImGui::TreePop();
            }
            ImGui::TreePop();
        }
    };
    DrawWithEveryNodeOpen(gui, panel);
    EXPECT_TRUE(deepShown);
    EXPECT_FALSE(pressed);
}

TEST_F(AllPanels, EveryRegisteredComponentDrawsItsPanelClosedAndOpen)
{
    const std::vector<std::string> names = RegisteredNames();
    ASSERT_GT(names.size(), 50u) << "start-up's creators are registered";
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_EXIT(DrawPanelOfNewComponent(name), ::testing::ExitedWithCode(0), "")
            << "the panel of " << name << " aborted or crashed";
    }
}
} // namespace
