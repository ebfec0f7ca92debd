// The one translation unit with stb_truetype's code, compiled static so that
// it never meets the copy in the stb library. That copy packs glyphs with
// stb_rect_pack; without it, as here, stb_truetype packs them in its own
// simple rows, which gives the atlas layout the text meshes expect.
#include "graphics/FontBaking.h"

#include "core/DebugMessageBox.h"
#include "core/FilePath.h"
#include "graphics/FontInfo.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#ifdef STB_RECT_PACK_VERSION
#error "stb_rect_pack must not reach the font baker: it packs the atlas differently"
#endif

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace
{
constexpr int kAtlasPadding = 1; // free pixels around every glyph rectangle

using Bytes = std::vector<unsigned char>;

// Where one table of the font lies in its file.
struct TableSpan
{
    std::size_t offset = 0;
    std::size_t length = 0;
};

std::uint16_t ReadU16(const unsigned char* at)
{
    return static_cast<std::uint16_t>((at[0] << 8) | at[1]);
}

std::uint32_t ReadU32(const unsigned char* at)
{
    return (static_cast<std::uint32_t>(ReadU16(at)) << 16) | ReadU16(at + 2);
}

std::uint32_t Tag(const char (&name)[5])
{
    return ReadU32(reinterpret_cast<const unsigned char*>(name));
}

void ReportUnusableFont(const std::string& path, const char* reason)
{
    std::cout << path << ": " << reason << std::endl;
    std::cerr << "halvenor: " << path << ": " << reason << std::endl;
}

std::optional<Bytes> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

// The table records of the font whose directory starts at `fontStart`; none
// when the directory or any table reaches past the end of the file, which
// stb_truetype would read unchecked.
std::optional<std::vector<std::pair<std::uint32_t, TableSpan>>>
ReadTableDirectory(const Bytes& file, std::size_t fontStart)
{
    if (fontStart > file.size() || file.size() - fontStart < 12)
        return std::nullopt;
    const std::size_t count = ReadU16(file.data() + fontStart + 4);
    if ((file.size() - fontStart - 12) / 16 < count)
        return std::nullopt;
    std::vector<std::pair<std::uint32_t, TableSpan>> tables;
    for (std::size_t i = 0; i < count; ++i)
    {
        const unsigned char* record = file.data() + fontStart + 12 + 16 * i;
        const TableSpan span{ReadU32(record + 8), ReadU32(record + 12)};
        if (span.offset > file.size() || file.size() - span.offset < span.length)
            return std::nullopt;
        tables.emplace_back(ReadU32(record), span);
    }
    return tables;
}

std::optional<TableSpan> FindTable(const std::vector<std::pair<std::uint32_t, TableSpan>>& tables,
                                   std::uint32_t tag)
{
    for (const auto& [name, span] : tables)
        if (name == tag)
            return span;
    return std::nullopt;
}

// The kerning of the glyph pair (left, right) in font units, from the "kern"
// table only: its first subtable, and only when that subtable's coverage
// word is exactly 1 (horizontal values, format 0), whose pairs are sorted by
// left x 65536 + right. 0 without such a subtable or pair.
int KernAdvance(const unsigned char* table, std::size_t length, int left, int right)
{
    constexpr std::size_t kPairsStart = 18; // header 4, subtable header 6, search fields 8
    constexpr std::size_t kPairSize = 6;
    if (table == nullptr || length < kPairsStart || ReadU16(table + 2) < 1 ||
        ReadU16(table + 8) != 1)
        return 0;
    const std::size_t pairs =
        std::min<std::size_t>(ReadU16(table + 10), (length - kPairsStart) / kPairSize);
    const std::uint32_t needle =
        (static_cast<std::uint32_t>(left) << 16) | static_cast<std::uint32_t>(right);
    std::size_t low = 0;
    std::size_t high = pairs; // the pair searched for lies in [low, high)
    while (low < high)
    {
        const std::size_t middle = low + (high - low) / 2;
        const unsigned char* pair = table + kPairsStart + kPairSize * middle;
        const std::uint32_t straw = ReadU32(pair);
        if (needle < straw)
            high = middle;
        else if (needle > straw)
            low = middle + 1;
        else
            return static_cast<std::int16_t>(ReadU16(pair + 4));
    }
    return 0;
}

void AppendBytes(void* context, void* data, int size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    static_cast<Bytes*>(context)->insert(static_cast<Bytes*>(context)->end(), bytes, bytes + size);
}

void WriteAtlasPng(const Bytes& pixels, const std::string& path)
{
    Bytes png;
    if (stbi_write_png_to_func(AppendBytes, &png, kFontAtlasWidth, kFontAtlasHeight, 1,
                               pixels.data(), kFontAtlasWidth) == 0)
        return;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
}

// Packs and renders the glyphs of the range into the atlas and, with
// `writePng`, writes it. The packed rectangles, one per code; none when no
// packing rectangles could be had, and then nothing is rendered.
std::optional<std::vector<stbtt_packedchar>> BakeFontAtlas(const stbtt_fontinfo& font,
                                                           int firstChar, int count,
                                                           float pixelSize, bool writePng,
                                                           const std::string& pngPath)
{
    stbtt_pack_context context{};
    const bool began = stbtt_PackBegin(&context, nullptr, kFontAtlasWidth, kFontAtlasHeight,
                                       kFontAtlasWidth, kAtlasPadding, nullptr) != 0;
    const std::unique_ptr<stbrp_rect[]> rects(began ? new (std::nothrow) stbrp_rect[count]()
                                                    : nullptr);
    if (rects == nullptr)
    {
        ZENTRIK_ERROR_BOX(true, "ERROR WHILE LOADING FONT");
        if (began)
            stbtt_PackEnd(&context);
        return std::nullopt;
    }
    stbtt_PackSetOversampling(&context, 1, 1);

    std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(count));
    stbtt_pack_range range{};
    range.font_size = pixelSize;
    range.first_unicode_codepoint_in_range = firstChar;
    range.num_chars = count;
    range.chardata_for_range = packed.data();
    const int gathered = stbtt_PackFontRangesGatherRects(&context, &font, &range, 1, rects.get());
    stbtt_PackFontRangesPackRects(&context, rects.get(), gathered);

    Bytes pixels(static_cast<std::size_t>(kFontAtlasWidth) * kFontAtlasHeight, 0);
    context.pixels = pixels.data();
    if (stbtt_PackFontRangesRenderIntoRects(&context, &font, &range, 1, rects.get()) == 0)
        ZENTRIK_ERROR_BOX(true, "problem when packing font");
    stbtt_PackEnd(&context);

    if (writePng)
        WriteAtlasPng(pixels, pngPath);
    return packed;
}

GlyphInfo AtlasPlace(GlyphInfo glyph, const stbtt_packedchar& rect)
{
    constexpr float kWidth = kFontAtlasWidth;
    constexpr float kHeight = kFontAtlasHeight;
    glyph.uLeft = rect.x0 / kWidth;
    glyph.vBottom = 1.0f - rect.y1 / kHeight;
    glyph.uRight = rect.x1 / kWidth;
    glyph.vTop = 1.0f - rect.y0 / kHeight;
    return glyph;
}

// The glyph records of the range, in code order.
std::vector<GlyphInfo> GlyphTable(const stbtt_fontinfo& font, int firstChar, float scale,
                                  const std::vector<stbtt_packedchar>& packed)
{
    std::vector<GlyphInfo> glyphs;
    glyphs.reserve(packed.size());
    // A code without an outline keeps the box before it; before the first
    // outline that box is the first code itself, in font units.
    int box[4] = {firstChar, firstChar, firstChar, firstChar};
    for (std::size_t i = 0; i < packed.size(); ++i)
    {
        const int code = firstChar + static_cast<int>(i);
        const int glyph = stbtt_FindGlyphIndex(&font, code);
        int outline[4] = {};
        if (stbtt_GetGlyphBox(&font, glyph, &outline[0], &outline[1], &outline[2], &outline[3]))
            std::copy(std::begin(outline), std::end(outline), std::begin(box));
        int advance = 0;
        int leftBearing = 0;
        stbtt_GetGlyphHMetrics(&font, glyph, &advance, &leftBearing);

        GlyphInfo info;
        info.code = code;
        info.x0 = static_cast<float>(box[0]) * scale;
        info.y0 = static_cast<float>(box[1]) * scale;
        info.x1 = static_cast<float>(box[2]) * scale;
        info.y1 = static_cast<float>(box[3]) * scale;
        info.advance = static_cast<float>(advance) * scale;
        glyphs.push_back(AtlasPlace(info, packed[i]));
    }
    return glyphs;
}

std::vector<float> KerningTable(const stbtt_fontinfo& font, const Bytes& file,
                                std::optional<TableSpan> kern, int firstChar, int count,
                                float scale)
{
    const std::size_t n = static_cast<std::size_t>(count);
    std::vector<float> kerning(n * n, 0.0f);
    if (!kern)
        return kerning;
    std::vector<int> glyphs(n);
    for (std::size_t i = 0; i < n; ++i)
        glyphs[i] = stbtt_FindGlyphIndex(&font, firstChar + static_cast<int>(i));
    const unsigned char* table = file.data() + kern->offset;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            kerning[i * n + j] =
                static_cast<float>(KernAdvance(table, kern->length, glyphs[i], glyphs[j])) * scale;
    return kerning;
}
} // namespace

std::string FontAtlasPath(const std::string& ttfPath)
{
    FilePath path;
    path.Set(ttfPath);
    return path.mDirectory + path.mName + ".png";
}

void LoadFont(const char* ttfPath, int firstChar, int endChar, float pixelSize, FontInfo* info,
              bool writePng, const char* pngPath)
{
    if (ttfPath == nullptr)
    {
        std::cout << "No valid font file name provided." << std::endl;
        return;
    }
    if (info == nullptr)
    {
        std::cout << "No valid output font info provided." << std::endl;
        return;
    }
    info->mPngPath =
        pngPath == nullptr || *pngPath == '\0' ? FontAtlasPath(ttfPath) : ForwardSlashes(pngPath);
    info->mTtfPath = ttfPath;
    info->mFirstChar = firstChar;
    info->mEndChar = endChar;
    info->mSize = pixelSize;
    // Until the bake succeeds the font has no glyphs: every mesh of it is
    // empty.
    info->mGlyphCount = 0;
    info->mLineAdvance = 0.0f;
    info->mGlyphs.clear();
    info->mKerning.clear();

    const std::optional<Bytes> file = ReadWholeFile(ttfPath);
    if (!file)
    {
        ReportUnusableFont(ttfPath, "the font file cannot be read");
        return;
    }
    // stb_truetype trusts the file's offsets: the table directory is checked
    // against the file's size before it sees them.
    const int fontStart = file->size() >= 16 ? stbtt_GetFontOffsetForIndex(file->data(), 0) : -1;
    const auto tables = fontStart >= 0
                            ? ReadTableDirectory(*file, static_cast<std::size_t>(fontStart))
                            : std::nullopt;
    stbtt_fontinfo font{};
    if (!tables || stbtt_InitFont(&font, file->data(), fontStart) == 0)
    {
        ReportUnusableFont(ttfPath, "not a TrueType font");
        return;
    }

    const int count = std::max(0, endChar - firstChar);
    const std::optional<std::vector<stbtt_packedchar>> packed =
        BakeFontAtlas(font, firstChar, count, pixelSize, writePng, info->mPngPath);
    if (!packed)
        return;

    const float scale = stbtt_ScaleForPixelHeight(&font, pixelSize);
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &lineGap);
    info->mLineAdvance = static_cast<float>(ascent - descent + lineGap) * scale;
    info->mGlyphCount = count;
    info->mGlyphs = GlyphTable(font, firstChar, scale, *packed);
    info->mKerning =
        KerningTable(font, *file, FindTable(*tables, Tag("kern")), firstChar, count, scale);
}
