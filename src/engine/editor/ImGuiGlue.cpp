#include "editor/ImGuiGlue.h"

#include "core/InputManager.h"
#include "gizmo/Gizmo.h"
#include "graphics/GraphicsManager.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <iostream>
#include <string>

namespace
{
constexpr int kScancodeLetterA = 4;
constexpr int kScancodeLetterZ = 29;
constexpr int kScancodeLeftCtrl = 224;
constexpr int kScancodeLeftShiftKey = 225;
constexpr int kImGuiKeyCount = 512; // entries of KeysDown

struct KeyCharacter
{
    int scancode;
    char character;
};

constexpr KeyCharacter kShifted[] = {
    {30, '!'}, {31, '@'}, {32, '#'}, {33, '$'},  {34, '%'}, {35, '^'}, {36, '&'},
    {37, '*'}, {38, '('}, {39, ')'}, {44, '\n'}, {45, '_'}, {46, '+'}, {47, '{'},
    {48, '}'}, {49, '|'}, {51, ':'}, {52, '"'},  {53, '~'}, {54, '<'}, {55, '>'},
};

constexpr KeyCharacter kPlain[] = {
    {30, '1'},  {31, '2'}, {32, '3'}, {33, '4'}, {34, '5'}, {35, '6'}, {36, '7'}, {37, '8'},
    {38, '9'},  {39, '0'}, {44, ' '}, {45, '-'}, {46, '='}, {47, '['}, {48, ']'}, {51, ';'},
    {52, '\''}, {53, '`'}, {54, ','}, {55, '.'}, {56, '/'}, {84, '/'}, {85, '*'}, {86, '-'},
    {87, '+'},  {89, '1'}, {90, '2'}, {91, '3'}, {92, '4'}, {93, '5'}, {94, '6'}, {95, '7'},
    {96, '8'},  {97, '9'}, {98, '0'}, {99, '.'},
};

template <std::size_t N> unsigned Lookup(const KeyCharacter (&table)[N], int scancode)
{
    for (const KeyCharacter& entry : table)
        if (entry.scancode == scancode)
            return static_cast<unsigned char>(entry.character);
    return 0;
}

// Editing keys that move or delete rather than type.
bool IsEditingKey(int scancode)
{
    return scancode == 42 || scancode == 76 || (scancode >= 79 && scancode <= 82);
}

// ImGui's editing keys by SDL scancode.
void FillKeyMap(ImGuiIO& io)
{
    io.KeyMap[ImGuiKey_LeftArrow] = 80;
    io.KeyMap[ImGuiKey_RightArrow] = 79;
    io.KeyMap[ImGuiKey_UpArrow] = 82;
    io.KeyMap[ImGuiKey_DownArrow] = 81;
    io.KeyMap[ImGuiKey_PageUp] = 75;
    io.KeyMap[ImGuiKey_PageDown] = 78;
    io.KeyMap[ImGuiKey_Home] = 74;
    io.KeyMap[ImGuiKey_End] = 77;
    io.KeyMap[ImGuiKey_Delete] = 76;
    io.KeyMap[ImGuiKey_Backspace] = 42;
    io.KeyMap[ImGuiKey_Enter] = 40;
    io.KeyMap[ImGuiKey_Escape] = 41;
    io.KeyMap[ImGuiKey_A] = 4;
    io.KeyMap[ImGuiKey_C] = 6;
    io.KeyMap[ImGuiKey_V] = 25;
    io.KeyMap[ImGuiKey_X] = 27;
    io.KeyMap[ImGuiKey_Y] = 28;
    io.KeyMap[ImGuiKey_Z] = 29;
}

// ImGui keeps the returned text until its next call.
const char* GetClipboardText(void* /*userData*/)
{
    static std::string text;
    char* clipboard = SDL_GetClipboardText();
    text = clipboard != nullptr ? clipboard : "";
    SDL_free(clipboard);
    return text.c_str();
}

void SetClipboardText(void* /*userData*/, const char* text)
{
    SDL_SetClipboardText(text);
}
} // namespace

unsigned TypedCharacter(int scancode, bool shift, bool ctrl)
{
    if (scancode >= kScancodeLetterA && scancode <= kScancodeLetterZ)
        return static_cast<unsigned>(scancode + ((ctrl || shift) ? 61 : 93));
    if (shift)
    {
        if (scancode == 56)
            return '?';
        if (const unsigned shifted = Lookup(kShifted, scancode); shifted != 0)
            return shifted;
    }
    return Lookup(kPlain, scancode);
}

void InitImGui()
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    FillKeyMap(io);
    io.ImeWindowHandle = GraphicsManager::GetInstance()->mWindow;
    io.GetClipboardTextFn = GetClipboardText;
    io.SetClipboardTextFn = SetClipboardText;
    ImGui_ImplOpenGL3_Init("#version 330");
    ImGui_ImplOpenGL3_CreateDeviceObjects();
}

void BeginGizmoWindow()
{
    // The gizmo opens its own window, so its draw list is the one it draws into.
    gizmo::BeginFrame();
    gizmo::Enable(true);
}

ImDrawList* GizmoDrawList()
{
    if (ImGui::GetCurrentContext() == nullptr)
        return nullptr;
    ImGuiWindow* window = ImGui::FindWindowByName(kGizmoWindowName);
    return window != nullptr ? window->DrawList : nullptr;
}

void FeedImGuiInput(ImGuiIO& io, InputManager& input)
{
    io.MouseDown[0] = input.mLeftDown;
    // ImGui's second button is the middle one; the right button is not given.
    io.MouseDown[1] = input.mMiddleDown;
    io.MouseWheel = input.mWheel;

    for (int key = 0; key < kImGuiKeyCount; ++key)
        io.KeysDown[key] = false;
    for (int key = 0; key < InputManager::kKeyCount; ++key)
        io.KeysDown[key] = input.mKeyDown[key];

    // A key counts for ImGui only in the frame it was pressed: no repeat.
    io.InputQueueCharacters.resize(0);
    const bool shift = input.ShiftDown();
    const bool ctrl = input.CtrlDown();
    for (int key = 0; key < InputManager::kKeyCount; ++key)
    {
        const bool pulse = input.KeyTriggered(key);
        io.KeysDown[key] = pulse;
        if (!pulse || IsEditingKey(key))
            continue;
        const unsigned character = TypedCharacter(key, shift, ctrl);
        if (key >= kScancodeLetterA && key <= kScancodeLetterZ)
            std::cout << "Key pressed: " << static_cast<char>(key + 61) << '\n';
        if (character != 0)
            io.AddInputCharacter(character);
    }

    FeedImGuiModifiers(io, input);
}

void FeedImGuiModifiers(ImGuiIO& io, const InputManager& input)
{
    io.KeyCtrl = input.mKeyDown[kScancodeLeftCtrl];
    io.KeyShift = input.mKeyDown[kScancodeLeftShiftKey];
}

void BeginImGuiFrame()
{
    if (ImGui::GetCurrentContext() == nullptr)
        return;
    ImGuiIO& io = ImGui::GetIO();
    int width = 0;
    int height = 0;
    int mouseX = 0;
    int mouseY = 0;
    SDL_GetWindowSize(GraphicsManager::GetInstance()->mWindow, &width, &height);
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = 1.0f; // ImGui's timers count frames
    SDL_GetMouseState(&mouseX, &mouseY);
    io.MousePos = ImVec2(static_cast<float>(mouseX), static_cast<float>(mouseY));

    // The library checks at the frame's end that the modifiers are still the
    // ones its start saw, so they must be set before it starts.
    FeedImGuiModifiers(io, *InputManager::GetInstance());
    ImGui::NewFrame();
    BeginGizmoWindow();
    // Read by ImGui when the next frame starts, but typed characters reach a
    // text field edited in this one.
    FeedImGuiInput(io, *InputManager::GetInstance());
}

void RenderImGui()
{
    if (ImGui::GetCurrentContext() == nullptr)
        return;
    ImGui::Render();
    if (ImGui::GetIO().BackendRendererUserData != nullptr)
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

bool TextFieldBeingEdited()
{
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantTextInput;
}
