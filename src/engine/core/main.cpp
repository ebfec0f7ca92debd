// Halvenor: one copy at a time, then start-up, the frame loop and shutdown.
#include "core/GameLoop.h"
#include "core/GlobalFlags.h"
#include "platform/SingleInstance.h"

int main(int /*argc*/, char* /*argv*/[])
{
    if (!platform::AcquireSingleInstanceLock("Halvenor"))
        return -1;

    SDL_Window* window = StartUp();
    while (!gQuitRequested)
        RunFrame(window);
    ShutDown();
    return 0;
}
