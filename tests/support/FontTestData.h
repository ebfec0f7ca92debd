#pragma once
// The game's font for tests: the repository's Data/Fonts/ProggyClean.ttf
// (written by the build), its bytes, a copy of it in a scratch "Data", and
// fixture fonts made from it with a "kern" table of the test's own.
#include "support/RepositoryData.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::filesystem::path RepositoryFont()
{
    return RepositoryData() / "Fonts" / "ProggyClean.ttf";
}

inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Copies the game's font to "Data/Fonts" below `root` (the scratch working
// directory), where text components bake it from.
inline void InstallGameFont(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "Data" / "Fonts");
    std::filesystem::copy_file(RepositoryFont(), root / "Data" / "Fonts" / "ProggyClean.ttf",
                               std::filesystem::copy_options::overwrite_existing);
}

// One pair of a "kern" subtable: glyph indices and the value in font units.
struct KernPair
{
    std::uint16_t left = 0;
    std::uint16_t right = 0;
    std::int16_t value = 0;
};

// A format-0 "kern" subtable with the given coverage word; its pairs are
// sorted as the format requires.
struct KernSubtable
{
    std::uint16_t coverage = 1;
    std::vector<KernPair> pairs;
};

namespace font_test_detail
{
inline void PutU16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
    out.push_back(static_cast<char>(value & 0xFF));
}
inline void PutU32(std::string& out, std::uint32_t value)
{
    PutU16(out, value >> 16);
    PutU16(out, value & 0xFFFF);
}
inline std::uint32_t GetU16(const std::string& in, std::size_t at)
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(in[at])) << 8) |
           static_cast<unsigned char>(in[at + 1]);
}
inline std::uint32_t GetU32(const std::string& in, std::size_t at)
{
    return (GetU16(in, at) << 16) | GetU16(in, at + 2);
}
inline void SetU32(std::string& out, std::size_t at, std::uint32_t value)
{
    std::string bytes;
    PutU32(bytes, value);
    out.replace(at, 4, bytes);
}
} // namespace font_test_detail

// A "kern" table of the subtables, in order.
inline std::string KernTable(std::vector<KernSubtable> subtables)
{
    using namespace font_test_detail;
    std::string table;
    PutU16(table, 0); // version
    PutU16(table, static_cast<std::uint32_t>(subtables.size()));
    for (KernSubtable& subtable : subtables)
    {
        std::sort(subtable.pairs.begin(), subtable.pairs.end(),
                  [](const KernPair& a, const KernPair& b) {
                      return (std::uint32_t{a.left} << 16 | a.right) <
                             (std::uint32_t{b.left} << 16 | b.right);
                  });
        const auto count = static_cast<std::uint32_t>(subtable.pairs.size());
        PutU16(table, 0);              // subtable version
        PutU16(table, 14 + 6 * count); // subtable length
        PutU16(table, subtable.coverage);
        PutU16(table, count);
        std::uint32_t power = 1;
        std::uint32_t selector = 0;
        while (power * 2 <= count)
        {
            power *= 2;
            ++selector;
        }
        PutU16(table, power * 6);             // search range
        PutU16(table, selector);              // entry selector
        PutU16(table, count * 6 - power * 6); // range shift
        for (const KernPair& pair : subtable.pairs)
        {
            PutU16(table, pair.left);
            PutU16(table, pair.right);
            PutU16(table, static_cast<std::uint16_t>(pair.value));
        }
    }
    return table;
}

// `ttf` with `table` added under the tag "kern": one more record in the
// table directory (every table moves 16 bytes on) and the table at the end.
inline std::string WithKernTable(const std::string& ttf, const std::string& table)
{
    using namespace font_test_detail;
    const std::uint32_t count = GetU16(ttf, 4);
    std::string font = ttf;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::size_t offsetAt = 12 + 16 * i + 8;
        SetU32(font, offsetAt, GetU32(font, offsetAt) + 16);
    }
    std::string record = "kern";
    PutU32(record, 0); // checksum: not checked by the reader
    const auto tableStart = static_cast<std::uint32_t>(((font.size() + 16 + 3) / 4) * 4);
    PutU32(record, tableStart);
    PutU32(record, static_cast<std::uint32_t>(table.size()));
    font.insert(12 + 16 * count, record);
    std::string numTables;
    PutU16(numTables, count + 1);
    font.replace(4, 2, numTables);
    font.resize(tableStart, '\0');
    return font + table;
}
