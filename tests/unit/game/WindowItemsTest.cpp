/*
 * Checks the settings entries for window size, full screen and vertical sync by setting their
 * fields or loading JSON, then calling Activate. Output is captured around a call and counted in
 * lines, so a silent success can be told from a reported failure without fixing the wording. The
 * size and full-screen tests need GraphicsManager to hold no window, which their fixture asserts
 * before the test body runs. The vsync tests put a fake into the static slot that VsyncOnOff
 * calls; it records the requested intervals and refuses chosen ones, so no graphics driver is
 * reached.
 */
#include "game/FullScreen.h"
#include "game/ResolutionChanger.h"
#include "game/VsyncOnOff.h"
#include "graphics/GraphicsManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Counts newline characters, so a last line without one is missed: "a\nb" gives 1 and empty text
// gives 0.
std::size_t LineCount(const std::string& text)
{
    std::size_t lines = 0;
    for (const char c : text)
        lines += c == '\n' ? 1 : 0;
    return lines;
}

// The number of lines an action writes to standard output and standard
// error.
template <class Action> std::pair<std::size_t, std::size_t> LinesWrittenBy(Action action)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Must run between the start and the end of both captures. googletest allows one capture per
    // stream at a time, so calls to LinesWrittenBy cannot be nested.
    action();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    return {LineCount(out), LineCount(err)};
}
} // namespace

// These run without a window: the size checks come first, and with no window
// a valid change has nothing to act on.
class WindowItemsTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no case can resize a window
    // that was left open.
    void SetUp() override { ASSERT_EQ(GraphicsManager::GetInstance()->mWindow, nullptr); }
};

// Fractions are cut off, not rounded: 1.99 gives 1. 16384.9 passes as 16384 while the next test
// sees 16385 refused, so the upper limit acts on whole pixels.
TEST_F(WindowItemsTest, SizesAreTruncatedToWholePixels)
{
    struct Case
    {
        float x;
        float y;
        int width;
        int height;
    };
    for (const Case& c : {Case{1280.9f, 720.2f, 1280, 720}, Case{1.0f, 1.99f, 1, 1},
                          Case{16384.9f, 16384.0f, 16384, 16384}})
    {
        ResolutionChanger changer;
        changer.mSizeX = c.x;
        changer.mSizeY = c.y;
        std::optional<WindowPixels> size;
        const auto lines = LinesWrittenBy([&] { size = changer.ValidSize(); });
        ASSERT_TRUE(size.has_value()) << c.x << " x " << c.y;
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
        EXPECT_EQ(lines, std::make_pair(std::size_t{0}, std::size_t{0}));
        LinesWrittenBy([&] { changer.Activate(); }); // no window: nothing to resize
    }
}

// 0.99 fails because it truncates to 0, and 16385 is one past the limit. Converting NaN, an
// infinity or 1e30 to int is undefined in C++, so such values have to be refused while still
// floats.
TEST_F(WindowItemsTest, InvalidSizesChangeNothingWithOneLineEach)
{
    const std::vector<std::pair<float, float>> sizes = {
        {0.99f, 720.0f}, {1280.0f, 0.0f}, {-1.0f, 720.0f}, {16385.0f, 720.0f},
        {kNaN, 720.0f},  {1280.0f, kInf}, {-kInf, 720.0f}, {1e30f, 1e30f},
    };
    for (const auto& [x, y] : sizes)
    {
        SCOPED_TRACE(::testing::Message() << x << " x " << y);
        ResolutionChanger changer;
        changer.mSizeX = x;
        changer.mSizeY = y;
        std::optional<WindowPixels> size;
        // The count is per size, not per side: {1e30, 1e30} is bad twice and still gives one line
        // on each stream.
        EXPECT_EQ(LinesWrittenBy([&] { size = changer.ValidSize(); }),
                  std::make_pair(std::size_t{1}, std::size_t{1}));
        EXPECT_FALSE(size.has_value());
        EXPECT_EQ(LinesWrittenBy([&] { changer.Activate(); }),
                  std::make_pair(std::size_t{1}, std::size_t{1}));
    }
}

TEST_F(WindowItemsTest, ResolutionReadsNumbersAndWritesFloats)
{
    ResolutionChanger changer;
    changer.FromJson(nlohmann::json{{"x", 1600}, {"y", 900.5}});
    EXPECT_EQ(changer.mSizeX, 1600.0f);
    EXPECT_EQ(changer.mSizeY, 900.5f);
    nlohmann::json out;
    changer.ToJson(out);
    // Checked apart from the comparison below, because the JSON library treats 1600 and 1600.0 as
    // equal and would not notice an integer.
    EXPECT_TRUE(out.at("x").is_number_float());
    EXPECT_EQ(out, (nlohmann::json{{"x", 1600.0}, {"y", 900.5}}));
    EXPECT_THROW(changer.FromJson(nlohmann::json{{"x", "1600"}, {"y", 900}}),
                 nlohmann::json::type_error);
}

TEST_F(WindowItemsTest, WindowedModeCentresByIntegerHalving)
{
    int x = 0;
    int y = 0;
    CentredWindowPosition(1920, 1080, 1280, 720, x, y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 180);
    // Odd margins lose their half pixel: (1365 - 1280) / 2 = 85 / 2 = 42 and (768 - 721) / 2 = 47
    // / 2 = 23.
    CentredWindowPosition(1365, 768, 1280, 721, x, y);
    EXPECT_EQ(x, 42);
    EXPECT_EQ(y, 23);
}

TEST_F(WindowItemsTest, FullScreenReadsOnlyABooleanAndNeedsAWindow)
{
    FullScreen entry;
    entry.FromJson(nlohmann::json{{"on", true}});
    EXPECT_TRUE(entry.mFullScreen);
    nlohmann::json out;
    entry.ToJson(out);
    EXPECT_EQ(out, (nlohmann::json{{"on", true}}));
    EXPECT_THROW(entry.FromJson(nlohmann::json{{"on", 1}}), nlohmann::json::type_error);
    entry.Activate(); // no window: nothing happens
}

class VsyncOnOffTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Calls().clear();
        Refused().clear();
        VsyncOnOff::SwapInterval() = &FakeSwapInterval;
    }
    // The slot is static and outlives the test, so the fake must not stay in it for later tests.
    void TearDown() override { VsyncOnOff::SwapInterval() = nullptr; }

    // Kept in static storage because FakeSwapInterval is a static function with no fixture object
    // to reach. The contents therefore last from test to test until SetUp clears them.
    static std::vector<int>& Calls()
    {
        static std::vector<int> calls;
        return calls;
    }
    static std::vector<int>& Refused()
    {
        static std::vector<int> refused;
        return refused;
    }
    static int FakeSwapInterval(int interval)
    {
        // Recorded before the refusal check, so a refused attempt shows up in Calls too.
        Calls().push_back(interval);
        for (const int refused : Refused())
            if (refused == interval)
                return -1;
        return 0;
    }
};

TEST_F(VsyncOnOffTest, RefusedAdaptiveFallsBackToPlainSyncAndOtherRefusalsReport)
{
    struct Case
    {
        int interval;
        std::vector<int> refused;
        std::vector<int> calls;
        std::size_t lines;
    };
    // Interval -1 is the one with a second try: if it is refused, 1 is requested, and a line is
    // written only if that fails as well. Refusing 0 or 1 is reported at once; the last row
    // refuses all three values, yet the calls stay at {1}.
    const std::vector<Case> cases = {
        {1, {}, {1}, 0},         {0, {}, {0}, 0},           {-1, {}, {-1}, 0},
        {-1, {-1}, {-1, 1}, 0},  {-1, {-1, 1}, {-1, 1}, 1}, {0, {0}, {0}, 1},
        {1, {-1, 0, 1}, {1}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.interval);
        // SetUp runs once per test, not once per row, so the record is emptied here.
        Calls().clear();
        Refused() = c.refused;
        VsyncOnOff entry;
        entry.mSwapInterval = c.interval;
        EXPECT_EQ(LinesWrittenBy([&] { entry.Activate(); }), std::make_pair(c.lines, c.lines));
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(VsyncOnOffTest, OnIsReadAsAnIntegerAndWrittenAsOne)
{
    VsyncOnOff entry;
    // 1.9 is truncated to 1 and true counts as 1, whereas the string "1" further down is refused.
    for (const auto& [in, expected] :
         {std::pair{nlohmann::json(1.9), 1}, {nlohmann::json(true), 1}, {nlohmann::json(-1), -1}})
    {
        entry.FromJson(nlohmann::json{{"On", in}});
        EXPECT_EQ(entry.mSwapInterval, expected) << in;
    }
    nlohmann::json out;
    entry.ToJson(out);
    EXPECT_TRUE(out.at("On").is_number_integer());
    EXPECT_THROW(entry.FromJson(nlohmann::json{{"On", "1"}}), nlohmann::json::type_error);
}
