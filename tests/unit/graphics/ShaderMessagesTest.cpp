// The texts of the shader error boxes (no GL needed).
#include "basictypes/ZShader.h"

#include <gtest/gtest.h>

TEST(ShaderMessages, CompilationCaptionNamesThePath)
{
    EXPECT_EQ(CompilationErrorCaption("Data/Shaders/Line.frag"),
              "Shader Compilation Error: Data/Shaders/Line.frag");
}

TEST(ShaderMessages, CompilationCaptionIsCutAt99Characters)
{
    // The prefix is 26 characters long, so of the 300 p's only the first 73 fit before the cut at
    // 99.
    const std::string path(300, 'p');
    const std::string caption = CompilationErrorCaption(path);
    EXPECT_EQ(caption.size(), 99u);
    EXPECT_EQ(caption, "Shader Compilation Error: " + std::string(99 - 26, 'p'));
}

TEST(ShaderMessages, PercentSignsInThePathStayText)
{
    // The path must reach the caption as data, not as a format string, where %s or %n would make
    // printf use arguments nobody passed.
    EXPECT_EQ(CompilationErrorCaption("%s%n%d.vert"), "Shader Compilation Error: %s%n%d.vert");
}

TEST(ShaderMessages, EmptyLogStillGivesAText)
{
    EXPECT_EQ(ShaderLogText(""), "(no log)");
    EXPECT_EQ(ShaderLogText("0:1(1): error: x"), "0:1(1): error: x");
}
