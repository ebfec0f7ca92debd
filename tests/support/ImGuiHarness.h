#pragma once
// A GUI context of its own with built fonts and no renderer: a test draws
// editor frames headlessly and ends each with the library's own Render, which
// checks that every Begin, Push and menu was closed (its asserts abort).
//
//   ImGuiHarness gui;
//   gui.RunEditorFrames(*Editor::GetInstance(), 3);
//   gui.Frame([] { ImGui::Begin("w"); ...; ImGui::End(); });
//   gui.SetMouse(100, 10, true); gui.RunEditorFrames(editor, 2); // a press
//   gui.DrawEditor(editor, 2); // Editor::Draw, which renders the frame itself
//
// Every frame opens the "gizmo" window first, as the program's frame start
// does.
// The mouse and key state set here is what the next frame sees, as ImGui reads
// its input when a frame starts.
#include "editor/Editor.h"
#include "editor/ImGuiGlue.h"

#include <imgui.h>

#include <cstdint>
#include <functional>

class ImGuiHarness
{
public:
    explicit ImGuiHarness(float width = 1920.0f, float height = 1080.0f)
        : mPrevious(ImGui::GetCurrentContext()), mContext(ImGui::CreateContext())
    {
        ImGui::SetCurrentContext(mContext);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr; // no "imgui.ini" read or written by tests
        io.LogFilename = nullptr;
        io.DisplaySize = ImVec2(width, height);
        io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
        io.DeltaTime = 1.0f; // one second per frame, as the program's glue gives
        unsigned char* pixels = nullptr;
        int atlasWidth = 0;
        int atlasHeight = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    }
    ~ImGuiHarness()
    {
        if (ImGui::GetCurrentContext() == mContext && mInFrame)
            ImGui::EndFrame();
        ImGui::DestroyContext(mContext);
        ImGui::SetCurrentContext(mPrevious);
    }
    ImGuiHarness(const ImGuiHarness&) = delete;
    ImGuiHarness& operator=(const ImGuiHarness&) = delete;

    ImGuiIO& IO() { return ImGui::GetIO(); }

    // One whole frame: start it, draw, render.
    void Frame(const std::function<void()>& draw)
    {
        Begin();
        draw();
        ImGui::Render();
        mInFrame = false;
    }

    // `count` passes of the editor's per-frame entry, which renders the GUI
    // itself (with no renderer here, the library's render only).
    void DrawEditor(Editor& editor, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Begin();
            editor.Draw();
            mInFrame = false;
        }
    }

    // `count` frames of the editor's edit-mode drawing, each rendered.
    void RunEditorFrames(Editor& editor, int count)
    {
        for (int i = 0; i < count; ++i)
            Frame([&editor] { editor.DrawFrame(); });
    }

    // Where the mouse is and whether its first button is down, from the next
    // frame on.
    void SetMouse(float x, float y, bool leftDown = false)
    {
        ImGuiIO& io = IO();
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = leftDown;
    }

    // A click at (x, y) as a person makes it: the mouse moves there, the
    // button goes down for a frame and up for the next, each frame drawing the
    // editor.
    void Click(Editor& editor, float x, float y)
    {
        SetMouse(x, y, false);
        RunEditorFrames(editor, 1);
        SetMouse(x, y, true);
        RunEditorFrames(editor, 1);
        SetMouse(x, y, false);
        RunEditorFrames(editor, 1);
    }

private:
    void Begin()
    {
        ImGui::SetCurrentContext(mContext);
        ImGui::NewFrame();
        mInFrame = true;
        BeginGizmoWindow();
    }

    ImGuiContext* mPrevious;
    ImGuiContext* mContext;
    bool mInFrame = false;
};
