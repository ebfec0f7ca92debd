/*
 * Both items split clicking from drawing: ImGui gets an item without visible text, and the label
 * is then painted over it as a plain begin-to-end range. The label is never used as a format
 * string.
 */
#include "editor/GuiText.h"

#include <algorithm>
#include <imgui.h>
#include <imgui_internal.h>

bool VerbatimButton(const std::string& label)
{
    const char* begin = label.data();
    const char* end = begin + label.size();
    const ImGuiStyle& style = ImGui::GetStyle();
    // The false keeps measuring past "##"; otherwise the box would be too narrow for the text
    // drawn in it.
    const ImVec2 text = ImGui::CalcTextSize(begin, end, false);
    // ImGui refuses an item of no width.
    const ImVec2 size(std::max(text.x + 2.0f * style.FramePadding.x, 1.0f),
                      text.y + 2.0f * style.FramePadding.y);

    ImGui::PushID(begin, end);
    // Taken before the button is submitted, because that moves the cursor on.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool pressed = ImGui::InvisibleButton("button", size);
    // Both queries refer to the last submitted item, so they must directly follow the button.
    // Active is tested first, since a held button is usually hovered too.
    const ImGuiCol colour = ImGui::IsItemActive()    ? ImGuiCol_ButtonActive
                            : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                     : ImGuiCol_Button;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), ImGui::GetColorU32(colour),
                        style.FrameRounding);
    draw->AddText(ImVec2(at.x + style.FramePadding.x, at.y + style.FramePadding.y),
                  ImGui::GetColorU32(ImGuiCol_Text), begin, end);
    ImGui::PopID();
    return pressed;
}

bool VerbatimMenuItem(const std::string& label)
{
    // RenderText below is not an item and would not be skipped with the Selectable, so leave
    // before either.
    if (ImGui::GetCurrentWindowRead()->SkipItems)
        return false;
    const char* begin = label.data();
    const char* end = begin + label.size();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 text = ImGui::CalcTextSize(begin, end, false);
    // ImGui refuses an item of no width.
    const bool pressed = ImGui::Selectable("##item", false, ImGuiSelectableFlags_None,
                                           ImVec2(std::max(text.x, 1.0f), 0.0f));
    ImGui::RenderText(at, begin, end, false);
    return pressed;
}
