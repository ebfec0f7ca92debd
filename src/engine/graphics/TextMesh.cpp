/*
 * Lays out a string as coloured, textured triangles and can hand them over as an uploaded model. A
 * pen walks along the bytes of the text: each glyph is placed relative to the pen, then the pen
 * moves on by the glyph's advance and the kerning with its successor. The layout step returns
 * plain vertices, and the mesh step checks its arguments, runs the layout and uploads the result.
 */
#include "graphics/TextMesh.h"

#include "core/DebugMessageBox.h"
#include "graphics/FontInfo.h"

namespace
{
constexpr unsigned kLineFeed = 10;

// The pen is a point on the base line and y grows upwards, so y1 gives the top edge and y0 the
// bottom one.
void AppendQuad(std::vector<ModelVertex>& vertices, const GlyphInfo& g, float penX, float penY)
{
    const float left = penX + g.x0;
    const float right = penX + g.x1;
    const float top = penY + g.y1;
    const float bottom = penY + g.y0;
    const Vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    // Atlas rows count from the top of the image, where v = 0 samples.
    const ModelVertex leftTop{{left, top, 0.0f}, {g.uLeft, 1.0f - g.vTop}, white};
    const ModelVertex leftBottom{{left, bottom, 0.0f}, {g.uLeft, 1.0f - g.vBottom}, white};
    const ModelVertex rightBottom{{right, bottom, 0.0f}, {g.uRight, 1.0f - g.vBottom}, white};
    const ModelVertex rightTop{{right, top, 0.0f}, {g.uRight, 1.0f - g.vTop}, white};
    vertices.insert(vertices.end(),
                    {leftTop, leftBottom, rightBottom, leftTop, rightBottom, rightTop});
}
} // namespace

std::vector<ModelVertex> LayoutText(const FontInfo& font, const char* text)
{
    std::vector<ModelVertex> vertices;
    if (text == nullptr)
        return vertices;
    // Bytes, not chars: char is signed here, and codes above 127 are glyphs.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    float penX = 0.0f;
    float penY = 0.0f;
    for (std::size_t i = 0; bytes[i] != 0; ++i)
    {
        const unsigned code = bytes[i];
        if (code == kLineFeed)
        {
            penX = 0.0f;
            // With a line advance of 13, two line feeds leave the pen at y = -26.
            penY -= font.mLineAdvance;
            continue;
        }
        const GlyphInfo* glyph = font.GlyphOf(code);
        if (glyph == nullptr)
            continue;
        AppendQuad(vertices, *glyph, penX, penY);
        penX += glyph->advance;
        // Reading one byte ahead stays inside the string, since the current byte is not the
        // terminator. Kerning comes after the quad and so moves only the next glyph: an advance of
        // 7 with kerning -1 moves the pen by 6.
        const unsigned next = bytes[i + 1];
        if (next != 0 && next != kLineFeed && font.GlyphOf(next) != nullptr)
            penX += font.Kerning(code, next);
    }
    return vertices;
}

std::unique_ptr<Model> CreateTextMesh(const FontInfo* font, const char* text)
{
    if (ZENTRIK_ASSERT_BOX(font != nullptr,
                           "CreateTextMesh: You must provide a FontInfo structure"))
        return nullptr;
    if (ZENTRIK_ASSERT_BOX(text != nullptr, "CreateTextMesh: You must provide a valid text"))
        return nullptr;
    auto mesh = std::make_unique<Model>();
    // An empty text passes both checks and gives a model without vertices, not null.
    mesh->mVertices = LayoutText(*font, text);
    mesh->Upload();
    return mesh;
}
