#pragma once
// Text laid out in a baked font: two triangles per character, in baked
// pixels, the first base line at y = 0 and the pen starting at x = 0.
#include "graphics/Model.h"

#include <memory>
#include <vector>

class FontInfo;

// The vertices of `text` (zero-terminated; bytes read as codes 0 to 255):
// six per character that has a glyph, in the order (L, T), (L, B), (R, B),
// (L, T), (R, B), (R, T), so the top edge of a quad samples the top rows of
// its glyph's rectangle in the atlas. A line feed moves the pen to x = 0 one
// line advance lower. Bytes without a glyph (outside the font's range) make
// no quad and no advance and get no kerning before or after them. A null
// text gives no vertices.
std::vector<ModelVertex> LayoutText(const FontInfo& font, const char* text);

// The laid-out text as an uploaded Model owned by the caller. A null font or
// text shows the "ASSERT FAILED!" box and gives null.
std::unique_ptr<Model> CreateTextMesh(const FontInfo* font, const char* text);
