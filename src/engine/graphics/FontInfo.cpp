/*
 * Maps character codes to baked glyphs and code pairs to kerning cells, answering null or 0
 * outside the range.
 */
#include "graphics/FontInfo.h"

const GlyphInfo* FontInfo::GlyphOf(unsigned code) const
{
    // The sign test comes first because a negative mFirstChar would become a huge unsigned value
    // in the casts.
    if (mFirstChar < 0 || mEndChar < mFirstChar || code < static_cast<unsigned>(mFirstChar) ||
        code >= static_cast<unsigned>(mEndChar))
        return nullptr;
    const std::size_t index = code - static_cast<unsigned>(mFirstChar);
    return index < mGlyphs.size() ? &mGlyphs[index] : nullptr;
}

float FontInfo::Kerning(unsigned left, unsigned right) const
{
    const GlyphInfo* a = GlyphOf(left);
    const GlyphInfo* b = GlyphOf(right);
    if (a == nullptr || b == nullptr)
        return 0.0f;
    const std::size_t count = mGlyphs.size();
    const std::size_t i = static_cast<std::size_t>(a - mGlyphs.data());
    const std::size_t j = static_cast<std::size_t>(b - mGlyphs.data());
    // Rows belong to the left glyph: with 95 glyphs, i = 33 and j = 54 give 3189.
    const std::size_t at = i * count + j;
    return at < mKerning.size() ? mKerning[at] : 0.0f;
}
