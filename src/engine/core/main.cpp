// Halvenor: one copy at a time, then start-up, the frame loop and shutdown.
// "--editor" starts in the level editor; other arguments are ignored.
#include "core/GameLoop.h"
#include "core/GlobalFlags.h"
#include "platform/SingleInstance.h"

#include <string_view>

namespace
{
bool HasEditorArgument(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--editor")
            return true;
    return false;
}
} // namespace

int main(int argc, char* argv[])
{
    if (!platform::AcquireSingleInstanceLock("Halvenor"))
        return -1;

    SDL_Window* window = StartUp(HasEditorArgument(argc, argv));
    while (!gQuitRequested)
        RunFrame(window);
    ShutDown();
    return 0;
}
