// The program's built-in string table: the unit catalogue's texts, compiled
// from catalogue.txt at build time into the standard string-table block
// layout (blocks of 16 IDs; block number = ID / 16 + 1; each entry a 16-bit
// count of UTF-16 code units followed by the units; count 0 = absent).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvik {

// One block of the table as it is laid out in memory.
struct StringTableBlock {
    std::uint16_t BlockNumber; // ID / 16 + 1
    const char16_t* Data;      // 16 counted strings, back to back
    std::size_t Length;        // in UTF-16 code units
};

struct StringTableImage {
    const StringTableBlock* Blocks;
    std::size_t BlockCount;
};

// The table built into the program.
const StringTableImage& BuiltinStringTable();

// String `id` of `table` as UTF-8, cut to at most bufferSize - 1 bytes without
// ever splitting a character. A missing ID (or a buffer size of 0) gives "".
std::string LoadStringFrom(const StringTableImage& table, std::uint16_t id, std::size_t bufferSize);

// A UTF-8 text as it arrives through a buffer of bufferSize bytes: it ends at
// its first zero byte and keeps at most bufferSize - 1 bytes, dropping a
// character that would not fit whole. Texts from other string sources (test
// fixtures) are cut by the same rule.
std::string CutToBuffer(std::string_view utf8, std::size_t bufferSize);

// The same over the built-in table.
std::string LoadCatalogueString(std::uint16_t id, std::size_t bufferSize);

} // namespace zorvik
