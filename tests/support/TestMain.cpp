// The test binaries' entry: message boxes print instead of waiting for a
// click, and sound uses SDL's dummy driver unless the caller chose another.
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    setenv("HALVENOR_NONINTERACTIVE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
