#pragma once
// A font baked at one pixel size: per-character boxes, atlas coordinates and
// advances, a full kerning table and the line advance, in baked pixels (1.0
// is one pixel of the baked size; y grows upwards from the base line).
// LoadFont (FontBaking.h) fills it.
#include "core/IBase.h"

#include <string>
#include <vector>

class Texture;

// One character of the baked range.
struct GlyphInfo
{
    int code = 0; // the character code
    // The outline box (xMin, yMin, xMax, yMax) from the glyph header; a
    // glyph without an outline (the space) keeps the box of the code before.
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    // Atlas coordinates of the packed rectangle: u from the left, v from the
    // bottom of the image (vTop > vBottom).
    float uLeft = 0.0f;
    float vBottom = 0.0f;
    float uRight = 0.0f;
    float vTop = 0.0f;
    float advance = 0.0f; // pen advance after the character
};

class FontInfo : public IBase
{
public:
    ZENTRIK_TYPE(FontInfo, IBase)

    // The glyph of character `code`, or null when the code lies outside
    // mFirstChar..mEndChar - 1 or the font has no glyphs (it failed to load).
    const GlyphInfo* GlyphOf(unsigned code) const;
    // The extra advance after `left` when `right` follows; 0 when either has
    // no glyph.
    float Kerning(unsigned left, unsigned right) const;

    float mSize = 0.0f;        // pixel height baked at
    float mLineAdvance = 0.0f; // distance between base lines: (ascent - descent + gap) x scale
    std::string mTtfPath;
    std::string mPngPath;
    // The atlas on the GPU, owned by the resource manager; set by the text
    // component, null when it has none.
    Texture* mTexture = nullptr;
    int mFirstChar = 0;             // first code of the range
    int mEndChar = 0;               // one past the last code
    int mGlyphCount = 0;            // mEndChar - mFirstChar once baked; 0 when the font failed
    std::vector<GlyphInfo> mGlyphs; // mGlyphCount records, in code order
    // mGlyphCount x mGlyphCount: entry [i * mGlyphCount + j] is the extra
    // advance after code mFirstChar + i when code mFirstChar + j follows.
    std::vector<float> mKerning;
};
