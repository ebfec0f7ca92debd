#include "core/ProcessExit.h"

#include <gtest/gtest.h>
#include <iostream>
#include <sstream>

TEST(ProcessExit, RestoreGivesStandardOutputItsOwnBufferBack)
{
    std::streambuf* own = std::cout.rdbuf();
    std::stringstream console;

    RedirectStandardOutput(console.rdbuf());
    std::cout << "into the console";
    RestoreStandardOutput();

    EXPECT_EQ(std::cout.rdbuf(), own);
    EXPECT_EQ(console.str(), "into the console");
    RestoreStandardOutput(); // a second restore changes nothing
    EXPECT_EQ(std::cout.rdbuf(), own);
}

namespace
{
// Writes to standard output from a static destructor, as exit-time clean-up
// may.
struct WritesAtExit
{
    WritesAtExit() = default;
    WritesAtExit(const WritesAtExit&) = delete;
    WritesAtExit& operator=(const WritesAtExit&) = delete;
    ~WritesAtExit() { std::cout << "written during exit" << std::endl; }
};
} // namespace

// The console buffer is a static that dies before other statics' clean-up
// and the runtime's last flush of std::cout: an early exit must not leave
// std::cout writing into it. (Under AddressSanitizer a stale buffer here is
// a use after free.)
TEST(ProcessExitDeathTest, AnEarlyExitNeverWritesIntoADestroyedConsoleBuffer)
{
    EXPECT_EXIT(
        {
            static WritesAtExit writer;
            static std::stringstream console;
            RedirectStandardOutput(console.rdbuf());
            std::cout << "pending console text";
            ExitProcess(7);
        },
        ::testing::ExitedWithCode(7), "");
}
