#pragma once
// Baking a TrueType font: the glyphs of a character range packed into a
// 256 x 64 one-channel atlas (written as a PNG) and their metrics and
// kerning in a FontInfo.
#include <string>

class FontInfo;

// The atlas every font is baked into: one 8-bit coverage channel, rows from
// the top.
constexpr int kFontAtlasWidth = 256;
constexpr int kFontAtlasHeight = 64;

// Bakes codes firstChar..endChar - 1 of the first font in the file at
// `ttfPath` at `pixelSize` pixels into `info`, replacing what it held, and
// with `writePng` writes the atlas to `pngPath` (null or empty: the TTF path
// with ".png" for its extension). A file that cannot be opened for writing is
// skipped silently.
// A null path or info writes a line to the console and returns. A file that
// cannot be read or is not a TrueType font writes one line naming it to the
// console and to standard error and leaves `info` without glyphs, and no PNG
// is written. Glyphs that do not fit the atlas show the "ERROR!" box; after
// Ignore the atlas holds what was drawn and is written all the same.
void LoadFont(const char* ttfPath, int firstChar, int endChar, float pixelSize, FontInfo* info,
              bool writePng, const char* pngPath);

// The atlas path derived from a font path: its folder, its name, ".png".
std::string FontAtlasPath(const std::string& ttfPath);
