// Baking the game's font: the atlas PNG, the glyph records and the metrics
// of ProggyClean at 13 pixels, kerning from a "kern" table (on fixture fonts
// made from it, since it has none), and the files that cannot be used.
#include "graphics/FontBaking.h"

#include "graphics/FontInfo.h"
#include "graphics/TextMesh.h"
#include "support/FontTestData.h"
#include "support/ScratchDirectory.h"
#include "support/StreamCapture.h"

#include <stb/stb_image.h>
#include <stb/stb_truetype.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int kFirst = 32;
constexpr int kEnd = 197;

// A decoded one-channel image.
struct GreyImage
{
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> pixels;
};

GreyImage DecodeGrey(const std::string& png)
{
    GreyImage image;
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                                  static_cast<int>(png.size()), &image.width,
                                                  &image.height, &image.channels, 1);
    if (pixels != nullptr)
    {
        image.pixels.assign(pixels, pixels + image.width * image.height);
        stbi_image_free(pixels);
    }
    return image;
}

// The glyph index of `code` in a font file, through the stb library's own
// copy of the font reader.
int GlyphIndex(const std::string& ttf, int code)
{
    stbtt_fontinfo font{};
    const auto* data = reinterpret_cast<const unsigned char*>(ttf.data());
    if (stbtt_InitFont(&font, data, 0) == 0)
        return 0;
    return stbtt_FindGlyphIndex(&font, code);
}

class FontBaking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(RepositoryFont()))
            << RepositoryFont() << " is missing: the build writes it (tools/fontgen)";
        mTtf = FileBytes(RepositoryFont());
        fs::create_directories("Data/Fonts");
    }

    // Bakes `ttf` (written to the scratch folder) at 13 pixels into
    // "Data/Fonts/<name>.png".
    FontInfo Bake(const std::string& ttf, const std::string& name, float pixels = 13.0f)
    {
        const std::string path = "Data/Fonts/" + name + ".ttf";
        WriteBytes(path, ttf);
        FontInfo font;
        LoadFont(path.c_str(), kFirst, kEnd, pixels, &font, true, nullptr);
        return font;
    }

    ScratchDirectory mScratch;
    std::string mTtf; // the game's font
};
} // namespace

// --- the game's font -----------------------------------------------------------

TEST_F(FontBaking, TheGameFontGives165RecordsAFullKerningTableAndA256By64GreyPng)
{
    testing::internal::CaptureStderr();
    const FontInfo font = Bake(mTtf, "ProggyClean");
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, "") << "every glyph fits the atlas";

    EXPECT_EQ(font.mGlyphCount, 165);
    ASSERT_EQ(font.mGlyphs.size(), 165u);
    EXPECT_EQ(font.mKerning.size(), 165u * 165u);
    EXPECT_EQ(font.mFirstChar, 32);
    EXPECT_EQ(font.mEndChar, 197);
    EXPECT_FLOAT_EQ(font.mSize, 13.0f);
    EXPECT_EQ(font.mTtfPath, "Data/Fonts/ProggyClean.ttf");
    EXPECT_EQ(font.mPngPath, "Data/Fonts/ProggyClean.png");
    EXPECT_EQ(font.mTexture, nullptr) << "the text component sets it";

    // The PNG's header: 256 x 64, bit depth 8, colour type 0 (grey).
    const std::string png = mScratch.Read("Data/Fonts/ProggyClean.png");
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(png[i]); };
    EXPECT_EQ((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19), 256);
    EXPECT_EQ((byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23), 64);
    EXPECT_EQ(byte(24), 8) << "bit depth";
    EXPECT_EQ(byte(25), 0) << "colour type: grey";
    const GreyImage atlas = DecodeGrey(png);
    EXPECT_EQ(atlas.channels, 1);
}

// The pixel font at its own size: 128 font units to the pixel, so every
// metric is whole and the atlas holds full coverage or none.
TEST_F(FontBaking, TheGameFontAtThirteenPixelsHasWholeMetricsAndCoverageOfZeroOr255)
{
    const FontInfo font = Bake(mTtf, "ProggyClean");
    ASSERT_EQ(font.mGlyphs.size(), 165u);
    EXPECT_FLOAT_EQ(font.mLineAdvance, 13.0f);
    for (const GlyphInfo& glyph : font.mGlyphs)
        EXPECT_FLOAT_EQ(glyph.advance, 7.0f) << "code " << glyph.code;

    const GlyphInfo& a = font.mGlyphs['A' - kFirst];
    EXPECT_EQ(a.code, 'A');
    EXPECT_FLOAT_EQ(a.x0, 1.0f);
    EXPECT_FLOAT_EQ(a.y0, 0.0f);
    EXPECT_FLOAT_EQ(a.x1, 7.0f);
    EXPECT_FLOAT_EQ(a.y1, 8.0f);
    // Its atlas rectangle is its box in pixels.
    EXPECT_FLOAT_EQ((a.uRight - a.uLeft) * 256.0f, 6.0f);
    EXPECT_FLOAT_EQ((a.vTop - a.vBottom) * 64.0f, 8.0f);

    // The space has no outline and comes first: its box is code 32 in font
    // units, scaled.
    const GlyphInfo& space = font.mGlyphs[0];
    for (const float edge : {space.x0, space.y0, space.x1, space.y1})
        EXPECT_FLOAT_EQ(edge, 32.0f * 13.0f / 1664.0f);

    const GreyImage atlas = DecodeGrey(mScratch.Read("Data/Fonts/ProggyClean.png"));
    ASSERT_EQ(atlas.pixels.size(), 256u * 64u);
    std::set<int> values(atlas.pixels.begin(), atlas.pixels.end());
    EXPECT_EQ(values, (std::set<int>{0, 255}));

    // No "kern" table, no GPOS: no kerning at all.
    for (const float k : font.mKerning)
        ASSERT_EQ(k, 0.0f);
}

// Every glyph's rectangle lies in the atlas, inside the packer's rows, and
// no two rectangles share a pixel.
TEST_F(FontBaking, GlyphRectanglesLieInTheAtlasWithoutOverlap)
{
    const FontInfo font = Bake(mTtf, "ProggyClean");
    std::vector<int> owner(256 * 64, -1);
    for (const GlyphInfo& glyph : font.mGlyphs)
    {
        const int left = static_cast<int>(std::lround(glyph.uLeft * 256));
        const int right = static_cast<int>(std::lround(glyph.uRight * 256));
        const int top = static_cast<int>(std::lround((1.0f - glyph.vTop) * 64));
        const int bottom = static_cast<int>(std::lround((1.0f - glyph.vBottom) * 64));
        ASSERT_LE(left, right) << glyph.code;
        ASSERT_LE(top, bottom) << glyph.code;
        ASSERT_GE(left, 1) << "the gap before the first column";
        ASSERT_GE(top, 1) << "the gap above the first row";
        ASSERT_LE(right, 255) << glyph.code;
        ASSERT_LE(bottom, 63) << glyph.code;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
            {
                int& cell = owner[static_cast<std::size_t>(y * 256 + x)];
                EXPECT_EQ(cell, -1)
                    << "codes " << cell << " and " << glyph.code << " at " << x << ", " << y;
                cell = glyph.code;
            }
    }
}

// A size whose glyphs do not fit shows the box; after Ignore the atlas holds
// what was drawn and is still written, and glyphs left out have no
// rectangle.
TEST_F(FontBaking, GlyphsThatDoNotFitShowTheBoxAndTheAtlasIsWrittenAllTheSame)
{
    testing::internal::CaptureStderr();
    const FontInfo font = Bake(mTtf, "Large", 26.0f);
    const std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_NE(boxes.find("ERROR!"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("problem when packing font"), std::string::npos) << boxes;

    ASSERT_EQ(font.mGlyphs.size(), 165u);
    const GlyphInfo& first = font.mGlyphs['!' - kFirst];
    EXPECT_GT(first.uRight, first.uLeft) << "an early glyph was packed";
    const GlyphInfo& last = font.mGlyphs.back();
    EXPECT_EQ(last.uLeft, 0.0f);
    EXPECT_EQ(last.uRight, 0.0f) << "a late glyph was left out";
    const GreyImage atlas = DecodeGrey(mScratch.Read("Data/Fonts/Large.png"));
    EXPECT_EQ(atlas.width, 256);
    EXPECT_EQ(atlas.height, 64);
}

// --- kerning from the "kern" table --------------------------------------------

// Pairs spread over the sorted table, so the bisection must reach both ends
// and the middle.
TEST_F(FontBaking, KerningComesFromTheFirstKernSubtableByBisection)
{
    struct Expected
    {
        char left;
        char right;
        std::int16_t units; // 128 a pixel
    };
    const std::vector<Expected> expected = {
        {'!', '!', 128},  {'!', 'z', -128}, {'A', 'V', -256}, {'V', 'A', 384},
        {'L', 'T', -128}, {'T', 'o', -256}, {'f', 'f', 128},  {'y', ',', -384},
        {'z', '!', 256},  {'z', 'z', -512}, {'0', '1', 128},  {'P', '.', -640},
    };
    KernSubtable subtable;
    for (const Expected& e : expected)
        subtable.pairs.push_back({static_cast<std::uint16_t>(GlyphIndex(mTtf, e.left)),
                                  static_cast<std::uint16_t>(GlyphIndex(mTtf, e.right)), e.units});
    const FontInfo font = Bake(WithKernTable(mTtf, KernTable({subtable})), "Kerned");
    ASSERT_EQ(font.mGlyphs.size(), 165u);

    std::size_t nonZero = 0;
    for (const float k : font.mKerning)
        nonZero += k != 0.0f;
    EXPECT_EQ(nonZero, expected.size()) << "only the table's pairs kern";
    for (const Expected& e : expected)
        EXPECT_FLOAT_EQ(
            font.Kerning(static_cast<unsigned char>(e.left), static_cast<unsigned char>(e.right)),
            e.units / 128.0f)
            << e.left << e.right;
    EXPECT_EQ(font.Kerning('V', 'V'), 0.0f);
}

// Only a first subtable whose coverage word is exactly 1 (horizontal kerning
// values, format 0) counts.
TEST_F(FontBaking, KerningIsReadOnlyFromAFirstSubtableOfCoverageOne)
{
    const auto av = [this](std::uint16_t coverage) -> KernSubtable
    {
        return {coverage,
                {{static_cast<std::uint16_t>(GlyphIndex(mTtf, 'A')),
                  static_cast<std::uint16_t>(GlyphIndex(mTtf, 'V')), -256}}};
    };
    struct Case
    {
        const char* what;
        std::vector<KernSubtable> subtables;
        float expected;
    };
    const std::vector<Case> cases = {
        {"coverage 1", {av(1)}, -2.0f},
        {"coverage 0 (vertical)", {av(0)}, 0.0f},
        {"coverage 3 (minimum values)", {av(3)}, 0.0f},
        {"coverage 0x0101 (format 1)", {av(0x0101)}, 0.0f},
        {"a second subtable of coverage 1", {av(2), av(1)}, 0.0f},
        {"no subtable", {}, 0.0f},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const FontInfo font =
            Bake(WithKernTable(mTtf, KernTable(cases[i].subtables)), "Case" + std::to_string(i));
        ASSERT_EQ(font.mGlyphs.size(), 165u) << cases[i].what;
        EXPECT_FLOAT_EQ(font.Kerning('A', 'V'), cases[i].expected) << cases[i].what;
    }
}

// The kerning reaches the pen: after A comes V two pixels closer, but not
// after a line feed, nor across a byte without a glyph, nor after the last
// character.
TEST_F(FontBaking, KerningMovesThePenOnlyBetweenTwoCharactersOfTheRange)
{
    KernSubtable subtable{1,
                          {{static_cast<std::uint16_t>(GlyphIndex(mTtf, 'A')),
                            static_cast<std::uint16_t>(GlyphIndex(mTtf, 'V')), -256}}};
    const FontInfo font = Bake(WithKernTable(mTtf, KernTable({subtable})), "Kerned");
    const float vLeft = font.mGlyphs['V' - kFirst].x0;
    struct Case
    {
        const char* text;
        std::size_t quad; // the quad of the V
        float penX;
        float penY;
    };
    const Case cases[] = {
        {"AV", 1, 7.0f - 2.0f, 0.0f}, {"AVA", 1, 7.0f - 2.0f, 0.0f}, {"VA", 0, 0.0f, 0.0f},
        {"A\nV", 1, 0.0f, -13.0f},    {"A\x01V", 1, 7.0f, 0.0f},     {"A\xC5V", 1, 7.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        const std::vector<ModelVertex> vertices = LayoutText(font, c.text);
        ASSERT_GE(vertices.size(), 6 * (c.quad + 1)) << c.text;
        EXPECT_FLOAT_EQ(vertices[6 * c.quad].position.x, c.penX + vLeft) << c.text;
        EXPECT_FLOAT_EQ(vertices[6 * c.quad + 1].position.y, c.penY) << c.text;
    }
    // Nothing follows the last character: "AVA" ends 7 + 7 - 2 + 7 along.
    const std::vector<ModelVertex> ava = LayoutText(font, "AVA");
    EXPECT_FLOAT_EQ(ava[12].position.x, 12.0f + font.mGlyphs['A' - kFirst].x0);
}

// --- paths and files that cannot be used ------------------------------------------

TEST_F(FontBaking, WithoutAnAtlasPathTheFontPathGivesItWithForwardSlashes)
{
    struct Case
    {
        const char* ttf;
        const char* png;
    };
    const Case cases[] = {
        {"Data/Fonts/ProggyClean.ttf", "Data/Fonts/ProggyClean.png"},
        {"Data\\Fonts\\ProggyClean.ttf", "Data/Fonts/ProggyClean.png"},
        {"font.ttf", "font.png"},
        {"Data/Fonts/plain", "Data/Fonts/plain.png"},
        {"Data/my.fonts/a.b.ttf", "Data/my.fonts/a.b.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FontAtlasPath(c.ttf), c.png) << c.ttf;

    // LoadFont takes it for a null and for an empty path, and the given one
    // otherwise.
    WriteBytes("Data/Fonts/ProggyClean.ttf", mTtf);
    for (const char* given : {static_cast<const char*>(nullptr), ""})
    {
        FontInfo font;
        LoadFont("Data/Fonts/ProggyClean.ttf", kFirst, kEnd, 13.0f, &font, false, given);
        EXPECT_EQ(font.mPngPath, "Data/Fonts/ProggyClean.png");
    }
    FontInfo font;
    LoadFont("Data/Fonts/ProggyClean.ttf", kFirst, kEnd, 13.0f, &font, true, "Data/atlas.png");
    EXPECT_EQ(font.mPngPath, "Data/atlas.png");
    EXPECT_TRUE(fs::exists("Data/atlas.png"));
    EXPECT_FALSE(fs::exists("Data/Fonts/ProggyClean.png")) << "written only where asked";
}

TEST_F(FontBaking, AnAtlasThatCannotBeWrittenIsSkippedSilently)
{
    WriteBytes("Data/Fonts/ProggyClean.ttf", mTtf);
    FontInfo font;
    StreamCapture console(std::cout);
    testing::internal::CaptureStderr();
    LoadFont("Data/Fonts/ProggyClean.ttf", kFirst, kEnd, 13.0f, &font, true,
             "Data/NoSuchFolder/atlas.png");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(console.Text(), "");
    EXPECT_EQ(font.mGlyphs.size(), 165u) << "the font is baked all the same";
    EXPECT_FALSE(fs::exists("Data/NoSuchFolder"));
}

TEST_F(FontBaking, MissingArgumentsWriteALineAndLeaveTheFontAlone)
{
    WriteBytes("Data/Fonts/ProggyClean.ttf", mTtf);
    FontInfo font;
    font.mTtfPath = "untouched";
    {
        StreamCapture console(std::cout);
        LoadFont(nullptr, kFirst, kEnd, 13.0f, &font, true, nullptr);
        EXPECT_EQ(console.Text(), "No valid font file name provided.\n");
    }
    {
        StreamCapture console(std::cout);
        LoadFont("Data/Fonts/ProggyClean.ttf", kFirst, kEnd, 13.0f, nullptr, true, nullptr);
        EXPECT_EQ(console.Text(), "No valid output font info provided.\n");
    }
    EXPECT_EQ(font.mTtfPath, "untouched");
    EXPECT_FALSE(fs::exists("Data/Fonts/ProggyClean.png"));
}

// A font file that cannot be read, or is no TrueType font (stb_truetype
// would read past the end of a cut one), is named once on the console and
// on standard error; the font has no glyphs, its meshes are empty and no
// atlas is written.
TEST_F(FontBaking, AnUnreadableOrInvalidFontIsNamedOnceAndGivesNoGlyphs)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool write;
    };
    const std::vector<Case> cases = {
        {"Missing", "", false},
        {"Empty", "", true},
        {"Text", "this is not a font, only some text that is long enough", true},
        {"CutShort", mTtf.substr(0, 200), true},
        {"CutInTheDirectory", mTtf.substr(0, 40), true},
    };
    for (const Case& c : cases)
    {
        const std::string ttf = std::string("Data/Fonts/") + c.name + ".ttf";
        const std::string png = std::string("Data/Fonts/") + c.name + ".png";
        if (c.write)
            WriteBytes(ttf, c.bytes);
        FontInfo font;
        font.mGlyphs.resize(3); // a font baked before is replaced
        StreamCapture console(std::cout);
        testing::internal::CaptureStderr();
        LoadFont(ttf.c_str(), kFirst, kEnd, 13.0f, &font, true, nullptr);
        const std::string errors = testing::internal::GetCapturedStderr();

        const auto lines = [](const std::string& text)
        { return std::count(text.begin(), text.end(), '\n'); };
        EXPECT_EQ(lines(console.Text()), 1) << c.name << ": " << console.Text();
        EXPECT_NE(console.Text().find(ttf), std::string::npos) << c.name;
        EXPECT_EQ(lines(errors), 1) << c.name << ": " << errors;
        EXPECT_NE(errors.find(ttf), std::string::npos) << c.name;
        EXPECT_TRUE(font.mGlyphs.empty()) << c.name;
        EXPECT_EQ(font.mGlyphCount, 0) << c.name;
        EXPECT_FALSE(fs::exists(png)) << c.name;
        EXPECT_TRUE(LayoutText(font, "Hello\nthere").empty()) << c.name;
    }
}
