#pragma once
// Finds where a GUI item lies without knowing the layout: the mouse moves
// along a line, one drawn frame per spot, until the library reports the item
// hovered. Items are named by their ids, computed as the library does:
//
//   ImGuiItemFinder find(gui, [&] { editor.DrawFrame(); });
//   auto archetype = find.AlongRow(MenuBarItemId("Archetype"), 9.0f, 0.0f, 1920.0f);
//   gui.Click(editor, archetype->x, archetype->y);
//
// No mouse button is held while it searches, and no text field should be
// active: the library hovers nothing else then.
#include "support/ImGuiHarness.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>

// The id of the item `label` drawn directly in the window `windowName` (a
// window's id is the hash of its name, whether it was drawn yet or not).
inline ImGuiID WindowItemId(const char* windowName, const std::string& label)
{
    return ImHashStr(label.data(), label.size(), ImHashStr(windowName));
}

// The id of the item `label` of the main menu bar (its items sit below the
// id "##menubar").
inline ImGuiID MenuBarItemId(const std::string& label)
{
    return ImHashStr(label.data(), label.size(),
                     ImHashStr("##menubar", 0, ImHashStr("##MainMenuBar")));
}

// The id of `label` below the id `parent` (a pushed id or a tree node).
inline ImGuiID ChildItemId(ImGuiID parent, const std::string& label)
{
    return ImHashStr(label.data(), label.size(), parent);
}

// The window `name` when the last frame drew it, else null. (Between
// frames a window's Active flag tells of the frame that just ended.)
inline ImGuiWindow* ShownWindow(const char* name)
{
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window != nullptr && window->Active ? window : nullptr;
}

class ImGuiItemFinder
{
public:
    ImGuiItemFinder(ImGuiHarness& gui, std::function<void()> draw)
        : mGui(gui), mDraw(std::move(draw))
    {
    }

    // The first spot from `fromX` to `toX` on the row `y` where `id` is
    // hovered; the mouse stays there.
    std::optional<ImVec2> AlongRow(ImGuiID id, float y, float fromX, float toX, float step = 2.0f)
    {
        for (float x = fromX; x <= toX; x += step)
            if (HoveredAt(id, x, y))
                return ImVec2(x, y);
        return std::nullopt;
    }

    // The same along the column `x` from `fromY` to `toY`.
    std::optional<ImVec2> AlongColumn(ImGuiID id, float x, float fromY, float toY,
                                      float step = 2.0f)
    {
        for (float y = fromY; y <= toY; y += step)
            if (HoveredAt(id, x, y))
                return ImVec2(x, y);
        return std::nullopt;
    }

    // Down the window `windowName` at 15 pixels from its left edge, where
    // every item of a menu lies, then further in, where indented items lie.
    std::optional<ImVec2> InWindow(ImGuiID id, const char* windowName)
    {
        for (float inset : {15.0f, 40.0f, 70.0f})
        {
            const ImGuiWindow* window = ShownWindow(windowName);
            if (window == nullptr)
                return std::nullopt;
            if (auto at = AlongColumn(id, window->Pos.x + inset, window->Pos.y,
                                      window->Pos.y + window->Size.y))
                return at;
        }
        return std::nullopt;
    }

private:
    bool HoveredAt(ImGuiID id, float x, float y)
    {
        mGui.SetMouse(x, y, false);
        mGui.Frame(mDraw);
        return ImGui::GetCurrentContext()->HoveredId == id;
    }

    ImGuiHarness& mGui;
    std::function<void()> mDraw;
};
