#pragma once
// The program's own feeding of the GUI library: no platform backend is used,
// the window size, mouse and keyboard come from SDL and the input manager.

class InputManager;
struct ImDrawList;
struct ImGuiIO;

// Sets the GUI library up on the open window and context: the context, the
// key map, SDL's clipboard and the OpenGL 3 renderer's device objects.
void InitImGui();

// Starts the GUI frame of this loop pass, in edit and play mode alike:
// display size, mouse position, the frame itself, the transparent "gizmo"
// window, then the buttons, wheel, keys and typed characters. Does nothing
// before InitImGui.
void BeginImGuiFrame();

// The full-screen, borderless, transparent "gizmo" window that takes no
// input, opened and closed right after the frame starts so that the gizmo can
// draw into its draw list.
void BeginGizmoWindow();

// Ends the GUI frame: the library's render, then the OpenGL 3 renderer's
// drawing of it when that renderer was set up (headless tests have none).
void RenderImGui();

// Steps 5 to 9 of the frame's start: the input manager's mouse buttons, wheel,
// key pulses, typed characters and left-hand modifiers into `io`. A letter
// pulse writes "Key pressed: " and the letter to standard output.
void FeedImGuiInput(ImGuiIO& io, InputManager& input);

// The left-hand Ctrl and Shift into `io`.
void FeedImGuiModifiers(ImGuiIO& io, const InputManager& input);

// The character a key pulse types, or 0 for none: letters (upper case with
// Ctrl or Shift), then the shifted table while Shift is held, then the plain
// table. Backspace, Delete, the arrows, Enter, Tab and function keys type
// nothing.
unsigned TypedCharacter(int scancode, bool shift, bool ctrl);

// A GUI text field is being edited: the editor's keys must not act then.
bool TextFieldBeingEdited();

// The draw list of this frame's "gizmo" window; null before the first frame.
ImDrawList* GizmoDrawList();

// The name of the full-screen, transparent, input-less gizmo window.
inline constexpr const char* kGizmoWindowName = "gizmo";
