/*
 * Shows the text gathered in ConsoleBuffer; a click on the button is handled before the text is
 * fetched, so the window is empty in that same frame.
 */
#include "editor/Console.h"

#include "editor/Editor.h"

#include <imgui.h>

#include <string>

void DrawConsoleText(std::string_view text)
{
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
}

void DrawConsoleWindow()
{
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // With a display 720 pixels high the window's top is at 720 - 300 - 10 = 410.
    ImGui::SetNextWindowPos(
        ImVec2(kConsoleFirstX, display.y - kConsoleFirstHeight - kConsoleFirstBottomGap),
        ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(kConsoleFirstWidth, kConsoleFirstHeight),
                             ImGuiCond_FirstUseEver);
    ImGui::Begin("Console");
    if (ImGui::Button("Clear"))
    {
        ConsoleBuffer.str(std::string());
        // This resets only the stream's error flags; the text went with str above.
        ConsoleBuffer.clear();
    }
    DrawConsoleText(ConsoleBuffer.str());
    ImGui::End();
}
