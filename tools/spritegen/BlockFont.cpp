/*
 * Turns text into painted squares with a built-in table of 5 x 7 dot patterns. BlockText moves
 * along the string and hands each letter to BlockLetter, which looks up the pattern and fills one
 * square per set dot. BlockTextWidth counts with the same step per letter, so a caller can centre
 * a text before drawing it.
 */
#include "BlockFont.h"

#include <array>
#include <cstddef>
#include <map>

namespace
{
constexpr int kColumns = 5;
constexpr int kRows = 7;

// One string per row, '#' set.
const std::map<char, std::array<const char*, kRows>>& Font()
{
    // Built on the first call and kept, so later lookups share one table.
    static const std::map<char, std::array<const char*, kRows>> font{
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    };
    return font;
}
} // namespace

void BlockLetter(Image& image, char letter, int x0, int y0, int cell, Rgba colour)
{
    const auto glyph = Font().find(letter);
    // Returning here leaves the pixels as they were, but BlockText still moves on by a full
    // letter, which is how a space becomes a blank.
    if (glyph == Font().end())
        return;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            if (glyph->second[static_cast<std::size_t>(row)][column] == '#')
                FillRect(image, x0 + column * cell, y0 + row * cell, x0 + (column + 1) * cell,
                         y0 + (row + 1) * cell, colour);
}

int BlockTextWidth(const std::string& text, int cell, int gap)
{
    if (text.empty())
        return 0;
    // The gap after the last letter is taken off again: "START" at cell 2 and gap 2 gives 5 * (10
    // + 2) - 2 = 58.
    return static_cast<int>(text.size()) * (kColumns * cell + gap) - gap;
}

void BlockText(Image& image, const std::string& text, int x0, int y0, int cell, int gap,
               Rgba colour)
{
    int x = x0;
    for (const char letter : text)
    {
        BlockLetter(image, letter, x, y0, cell, colour);
        x += kColumns * cell + gap;
    }
}
