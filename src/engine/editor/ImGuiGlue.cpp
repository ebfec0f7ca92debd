#include "editor/ImGuiGlue.h"

// The editor GUI is not wired in yet: both steps are empty until it is.
void InitImGui() {}

void BeginImGuiFrame() {}
