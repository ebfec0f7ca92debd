/*
 * Checks how assert and error boxes decide to fire, compose their text and cut it to size. The
 * fixture enters a fresh directory and makes the boxes print to standard error, which the tests
 * capture and compare exactly. Source paths are built from that directory, because the text shows
 * them with the leading characters they share with it removed.
 */
#include "core/DebugMessageBox.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace
{
std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Runs inside "/tmp/HalvenorBox.XXXXXX/Game" (upper case on purpose) with the
// boxes printing to standard error.
class DebugMessageBox : public testing::Test
{
protected:
    DebugMessageBox()
    {
        std::filesystem::create_directory(mRoot.Path() / "Game");
        // The directory must exist before it can be entered, so mEntered is optional and filled
        // here rather than in the initializer list.
        mEntered.emplace(mRoot.Path() / "Game");
        mGame = (mRoot.Path() / "Game").string();
        mEnvironment.Set("HALVENOR_NONINTERACTIVE", "1");
    }

    std::string Strip(const std::string& sourcePath, std::size_t outSize = kDebugTextSize)
    {
        // The filler makes a missing terminator visible: question marks would then show up in the
        // result.
        std::string out(outSize, '?');
        StripWorkingDirectory(sourcePath.c_str(), out.data(), outSize);
        return out.c_str();
    }

    TemporaryDirectory mRoot{"HalvenorBox."};
    // Declared after mRoot, so it is destroyed first, while mRoot is still alive.
    std::optional<ScopedWorkingDirectory> mEntered;
    std::string mGame; // the working directory
    ScopedEnvironment mEnvironment;
};
} // namespace

TEST_F(DebugMessageBox, StripWorkingDirectoryRemovesTheSharedLeadingCharacters)
{
    struct Case
    {
        std::string sourcePath;
        std::string expected;
    };
    // Stripping ends at the first mismatch or at the end of either string. "/tm" is used up
    // entirely and gives an empty result, while "relative/..." differs at its first character and
    // stays whole.
    const Case cases[] = {
        {mGame + "/src/engine/basictypes/zfont", "/src/engine/basictypes/zfont"},
        // Exact comparison: a lower-case spelling stops matching at the first
        // upper-case letter of the directory ("/tmp/H...").
        {Lower(mGame) + "/src/a.cpp", Lower(mGame).substr(5) + "/src/a.cpp"},
        {"relative/src/a.cpp", "relative/src/a.cpp"},
        // Character by character, not component by component.
        {mGame + "Box/a.cpp", "Box/a.cpp"},
        {mGame, ""},
        {"/tm", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Strip(c.sourcePath), c.expected) << c.sourcePath;
}

TEST_F(DebugMessageBox, StripWorkingDirectoryIsBoundedByTheBufferAndTheTextSize)
{
    const std::string longPath = "relative/" + std::string(5000, 'a');
    EXPECT_EQ(Strip(longPath), longPath.substr(0, kDebugTextSize - 1));
    // A buffer of 8 holds 7 characters and the terminator.
    EXPECT_EQ(Strip(longPath, 8), "relativ");
    // A larger buffer does not raise the limit: the result still stops at kDebugTextSize - 1.
    EXPECT_EQ(Strip(longPath, 2 * kDebugTextSize).size(), kDebugTextSize - 1);
}

// The two conditions have opposite senses: AssertBox fires on false, ErrorBox on true.
TEST_F(DebugMessageBox, HoldingChecksShowNothingAndReturnFalse)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AssertBox(true, "a.cpp", 1, "never %s", "shown"));
    EXPECT_FALSE(ErrorBox(false, "a.cpp", 1, "never %s", "shown"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DebugMessageBox, FiringBoxesShowTheComposedTextAndAreIgnored)
{
    const std::string source = mGame + "/src/engine/Check.cpp";
    // The string argument itself contains "%s %d %n". These must come out literally, which fails
    // if the composed message is ever used as a format string again.
    const std::string composed = "FILE:\t/src/engine/Check.cpp\nLINE:\t42\nMESSAGE:\n\n"
                                 "\"font %s %d %n of 3 fonts\"";

    testing::internal::CaptureStderr();
    EXPECT_TRUE(AssertBox(false, source.c_str(), 42, "font %s of %d fonts", "%s %d %n", 3));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ASSERT FAILED!\n" + composed + "\n");

    testing::internal::CaptureStderr();
    EXPECT_TRUE(ErrorBox(true, source.c_str(), 42, "font %s of %d fonts", "%s %d %n", 3));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR!\n" + composed + "\n");
}

TEST_F(DebugMessageBox, TheMacrosPassTheCallersFileAndLine)
{
    testing::internal::CaptureStderr();
    // The macro call must stay on the very next line, or the expected number is wrong.
    const int line = __LINE__ + 1;
    EXPECT_TRUE(ZENTRIK_ERROR_BOX(true, "plain"));
    const std::string shown = testing::internal::GetCapturedStderr();

    // Only the end of the path is matched, since the start of __FILE__ depends on how the compiler
    // was invoked.
    EXPECT_NE(shown.find("DebugMessageBoxTest.cpp\nLINE:\t" + std::to_string(line) + "\n"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("\"plain\""), std::string::npos) << shown;
}

TEST_F(DebugMessageBox, LongTextsAreCutTo4095Characters)
{
    const std::string huge(5000, 'x');

    testing::internal::CaptureStderr();
    EXPECT_TRUE(ErrorBox(true, huge.c_str(), 7, "%s", huge.c_str()));
    const std::string shown = testing::internal::GetCapturedStderr();

    const std::string title = "ERROR!\n";
    // 7 characters of title, 4095 of text and the final newline make 4103.
    ASSERT_EQ(shown.size(), title.size() + (kDebugTextSize - 1) + 1);
    const std::string text = shown.substr(title.size(), kDebugTextSize - 1);
    // The file name alone fills the text; the line and message are cut off.
    EXPECT_EQ(text, "FILE:\t" + huge.substr(0, kDebugTextSize - 1 - 6));
}

TEST_F(DebugMessageBox, ALongMessageIsCutBeforeItIsQuoted)
{
    const std::string huge(5000, 'm');

    testing::internal::CaptureStderr();
    EXPECT_TRUE(AssertBox(false, "a.cpp", 7, "%s", huge.c_str()));
    const std::string shown = testing::internal::GetCapturedStderr();

    const std::string head = "ASSERT FAILED!\nFILE:\ta.cpp\nLINE:\t7\nMESSAGE:\n\n\"";
    ASSERT_EQ(shown.compare(0, head.size(), head), 0) << shown.substr(0, 80);
    EXPECT_EQ(shown.size(), std::string("ASSERT FAILED!\n").size() + kDebugTextSize - 1 + 1);
    EXPECT_EQ(shown.back(), '\n');
    // The head and the long message together exceed the text size, so the closing quote is cut off
    // and the last character before the newline is still an 'm'.
    EXPECT_EQ(shown[shown.size() - 2], 'm');
}
