// Text laid out in the game's font at 13 pixels (every advance 7, line
// advance 13, no kerning): where each character's quad goes, which bytes
// make none, and the mesh builder's missing arguments.
#include "graphics/TextMesh.h"

#include "graphics/FontBaking.h"
#include "graphics/FontInfo.h"
#include "support/FontTestData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TextMesh : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sFont = new FontInfo();
        LoadFont(RepositoryFont().string().c_str(), 32, 197, 13.0f, sFont, false, nullptr);
    }
    static void TearDownTestSuite()
    {
        delete sFont;
        sFont = nullptr;
    }
    void SetUp() override
    {
        ASSERT_EQ(sFont->mGlyphs.size(), 165u)
            << RepositoryFont() << " is missing or broken: the build writes it (tools/fontgen)";
    }

    static const GlyphInfo& Glyph(unsigned code) { return *sFont->GlyphOf(code); }

    static FontInfo* sFont;
};
FontInfo* TextMesh::sFont = nullptr;

// Where a character's quad is expected: its code and the pen there.
struct Pen
{
    unsigned code;
    float x;
    float y;
};

void ExpectQuad(const std::vector<ModelVertex>& vertices, std::size_t quad, const GlyphInfo& g,
                Pen pen, const std::string& where)
{
    const float left = pen.x + g.x0;
    const float right = pen.x + g.x1;
    const float top = pen.y + g.y1;
    const float bottom = pen.y + g.y0;
    struct Corner
    {
        float x, y, u, v;
    };
    const Corner corners[6] = {
        {left, top, g.uLeft, 1 - g.vTop},         {left, bottom, g.uLeft, 1 - g.vBottom},
        {right, bottom, g.uRight, 1 - g.vBottom}, {left, top, g.uLeft, 1 - g.vTop},
        {right, bottom, g.uRight, 1 - g.vBottom}, {right, top, g.uRight, 1 - g.vTop},
    };
    for (std::size_t i = 0; i < 6; ++i)
    {
        const ModelVertex& vertex = vertices[quad * 6 + i];
        const std::string at =
            where + ", quad " + std::to_string(quad) + ", vertex " + std::to_string(i);
        EXPECT_FLOAT_EQ(vertex.position.x, corners[i].x) << at;
        EXPECT_FLOAT_EQ(vertex.position.y, corners[i].y) << at;
        EXPECT_EQ(vertex.position.z, 0.0f) << at;
        EXPECT_FLOAT_EQ(vertex.uv.x, corners[i].u) << at;
        EXPECT_FLOAT_EQ(vertex.uv.y, corners[i].v) << at;
        EXPECT_EQ(vertex.color.x, 1.0f) << at;
        EXPECT_EQ(vertex.color.y, 1.0f) << at;
        EXPECT_EQ(vertex.color.z, 1.0f) << at;
        EXPECT_EQ(vertex.color.w, 1.0f) << at;
    }
}

// A readable name for a text with control and high bytes.
std::string Shown(const std::string& text)
{
    std::string shown;
    for (const char c : text)
    {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code < 127)
            shown += c;
        else
            shown += "\\x" + std::to_string(code);
    }
    return "\"" + shown + "\"";
}
} // namespace

// Bytes are character codes 0 to 255: those of the range (32 to 196) make a
// quad and advance the pen, a line feed starts the next line one line
// advance lower, and any other byte (below 32, above 196) makes no quad and
// no advance.
TEST_F(TextMesh, EachCharacterOfTheRangeMakesOneQuadAtThePen)
{
    struct Case
    {
        std::string text;
        std::vector<Pen> quads;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"A", {{'A', 0, 0}}},
        {"AB", {{'A', 0, 0}, {'B', 7, 0}}},
        {"A\nB", {{'A', 0, 0}, {'B', 0, -13}}},
        {"AB\nC\n\nD", {{'A', 0, 0}, {'B', 7, 0}, {'C', 0, -13}, {'D', 0, -39}}},
        {"A B", {{'A', 0, 0}, {' ', 7, 0}, {'B', 14, 0}}},
        {"\n\n", {}},
        {"\x01"
         "A",
         {{'A', 0, 0}}},
        {"A\tB", {{'A', 0, 0}, {'B', 7, 0}}},
        {"\x1F\x20", {{' ', 0, 0}}},
        {"A\xC5"
         "B",
         {{'A', 0, 0}, {'B', 7, 0}}},
        {"\xFF\xFE"
         "A",
         {{'A', 0, 0}}},
        // High codes of the range: read as unsigned bytes, not as negative chars.
        {"\x7F\x80\xC4", {{127, 0, 0}, {128, 7, 0}, {196, 14, 0}}},
    };
    for (const Case& c : cases)
    {
        const std::vector<ModelVertex> vertices = LayoutText(*sFont, c.text.c_str());
        ASSERT_EQ(vertices.size(), 6 * c.quads.size()) << Shown(c.text);
        for (std::size_t q = 0; q < c.quads.size(); ++q)
            ExpectQuad(vertices, q, Glyph(c.quads[q].code), c.quads[q], Shown(c.text));
    }
}

// The top edge of a quad samples the top rows of its glyph's rectangle
// (v counted from the top of the image), and the space's quad covers no area.
TEST_F(TextMesh, QuadsSampleTheirGlyphTopRowUpAndTheSpaceHasNoArea)
{
    const std::vector<ModelVertex> vertices = LayoutText(*sFont, "A A");
    ASSERT_EQ(vertices.size(), 18u);
    const GlyphInfo& a = Glyph('A');
    EXPECT_FLOAT_EQ(vertices[0].uv.y * 64.0f, (1.0f - a.vTop) * 64.0f);
    EXPECT_LT(vertices[0].uv.y, vertices[1].uv.y) << "top row above the bottom row";
    EXPECT_GT(vertices[0].position.y, vertices[1].position.y);

    const ModelVertex* space = &vertices[6];
    EXPECT_EQ(space[0].position.x, space[2].position.x);
    EXPECT_EQ(space[0].position.y, space[1].position.y);
}

TEST_F(TextMesh, NullArgumentsShowTheAssertBoxAndGiveNoMesh)
{
    struct Case
    {
        const FontInfo* font;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "A", "CreateTextMesh: You must provide a FontInfo structure"},
        {sFont, nullptr, "CreateTextMesh: You must provide a valid text"},
    };
    for (const Case& c : cases)
    {
        testing::internal::CaptureStderr();
        const std::unique_ptr<Model> mesh = CreateTextMesh(c.font, c.text);
        const std::string boxes = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mesh, nullptr) << c.message;
        EXPECT_NE(boxes.find("ASSERT FAILED!"), std::string::npos) << boxes;
        EXPECT_NE(boxes.find(c.message), std::string::npos) << boxes;
    }
}

TEST_F(TextMesh, TheMeshHoldsTheLaidOutTextAsTriangles)
{
    const std::unique_ptr<Model> mesh = CreateTextMesh(sFont, "Hi\nyou");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mDrawMode, 2);
    const std::vector<ModelVertex> expected = LayoutText(*sFont, "Hi\nyou");
    ASSERT_EQ(mesh->mVertices.size(), expected.size());
    EXPECT_EQ(mesh->mVertices.size(), 30u);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(mesh->mVertices[i].position.x, expected[i].position.x) << i;

    const std::unique_ptr<Model> empty = CreateTextMesh(sFont, "");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->mVertices.empty());
}
