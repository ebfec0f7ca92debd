// The GL error report, fed from a scripted error source instead of a driver
// (Mesa keeps only one pending error, so a real queue of two cannot be made).
#include "graphics/GLCheck.h"

#include <deque>
#include <gtest/gtest.h>

namespace
{
// Kept at namespace scope because the error source is handed over as a plain function, which
// cannot carry a queue of its own.
std::deque<GLenum> gScriptedErrors;

GLenum NextScriptedError()
{
    // An empty script answers GL_NO_ERROR, as a driver with nothing pending does, and that is what
    // lets the report end.
    if (gScriptedErrors.empty())
        return GL_NO_ERROR;
    const GLenum code = gScriptedErrors.front();
    gScriptedErrors.pop_front();
    return code;
}

std::string Report(std::deque<GLenum> errors, const char* file, int line)
{
    // Replaces the whole script, so codes left by an earlier call cannot leak into this report.
    gScriptedErrors = std::move(errors);
    testing::internal::CaptureStdout();
    ReportGLErrors(&NextScriptedError, file, line);
    return testing::internal::GetCapturedStdout();
}
} // namespace

TEST(GLCheck, NamesTheFiveErrorsAndNothingElse)
{
    // GL_STACK_OVERFLOW is a genuine GL error code, yet it gets the same empty name as the made-up
    // 0x1234.
    const std::pair<GLenum, const char*> cases[] = {
        {GL_INVALID_ENUM, "INVALID_ENUM"},
        {GL_INVALID_VALUE, "INVALID_VALUE"},
        {GL_INVALID_OPERATION, "INVALID_OPERATION"},
        {GL_OUT_OF_MEMORY, "OUT_OF_MEMORY"},
        {GL_INVALID_FRAMEBUFFER_OPERATION, "INVALID_FRAMEBUFFER_OPERATION"},
        {GL_STACK_OVERFLOW, ""},
        {0x1234, ""},
    };
    for (const auto& [code, name] : cases)
        EXPECT_STREQ(GLErrorName(code), name) << std::hex << code;
}

TEST(GLCheck, EveryQueuedErrorPrintsItsOwnLine)
{
    EXPECT_EQ(Report({GL_INVALID_OPERATION, GL_INVALID_VALUE}, "src/mesh.cpp", 284),
              "GL_INVALID_OPERATION - src/mesh.cpp:284\n"
              "GL_INVALID_VALUE - src/mesh.cpp:284\n");
    // The report must drain the source, not stop after the first code.
    EXPECT_TRUE(gScriptedErrors.empty());
}

TEST(GLCheck, UnknownCodePrintsAnEmptyName)
{
    EXPECT_EQ(Report({0x1234}, "a.cpp", 7), "GL_ - a.cpp:7\n");
}

TEST(GLCheck, NoErrorPrintsNothing)
{
    EXPECT_EQ(Report({}, "a.cpp", 7), "");
}

TEST(GLCheck, FilePathIsPrintedAsTextNotAsAFormat)
{
    // Used as a format string, this path would make printf read arguments that do not exist, and
    // %n would even write through one.
    EXPECT_EQ(Report({GL_INVALID_ENUM}, "dir%s%n/x%d.cpp", 1),
              "GL_INVALID_ENUM - dir%s%n/x%d.cpp:1\n");
}
