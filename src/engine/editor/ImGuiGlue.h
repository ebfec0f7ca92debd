#pragma once
// The program's own feeding of the GUI library.

// Sets the GUI library up on the open window and context.
void InitImGui();

// Starts the GUI frame of this loop pass.
void BeginImGuiFrame();
