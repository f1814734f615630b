// Reading the program's string table: finding an ID's entry in its block and
// turning its UTF-16 text into UTF-8 cut to the caller's buffer.
#include "catalogue/StringTable.h"

#include <algorithm>

namespace zorvik {

namespace {

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The text ends at its first zero character, as a C string read back from a
// buffer would. An unpaired surrogate becomes U+FFFD.
std::string ToUtf8(const char16_t* units, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t cp = units[i];
        if (cp == 0) break;
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace

std::string CutToBuffer(std::string_view utf8, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    std::size_t end = std::min(utf8.find('\0'), utf8.size());
    if (end <= bufferSize - 1) return std::string(utf8.substr(0, end));
    end = bufferSize - 1;
    // Step back over continuation bytes to the start of the character that
    // would be split, and drop it whole.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return std::string(utf8.substr(0, end));
}

std::string LoadStringFrom(const StringTableImage& table, std::uint16_t id,
                           std::size_t bufferSize) {
    const std::uint16_t number = static_cast<std::uint16_t>(id / 16 + 1);
    const StringTableBlock* const first = table.Blocks;
    const StringTableBlock* const last = table.Blocks + table.BlockCount;
    // The generator writes the blocks in the order of their numbers: where
    // none is missing before it, a block stands at its number.
    const StringTableBlock* block = last;
    if (number <= table.BlockCount && first[number - 1].BlockNumber == number &&
        (number == 1 || first[number - 2].BlockNumber < number))
        block = first + (number - 1);
    else
        block = std::find_if(
            first, last, [number](const StringTableBlock& b) { return b.BlockNumber == number; });
    if (block == last) return {};
    // Walk the counted strings up to this ID's entry; a block cut short (which
    // the generator never writes) reads as absent rather than past its end.
    std::size_t at = 0;
    for (unsigned entry = 0; entry < id % 16u; ++entry) {
        if (at >= block->Length) return {};
        at += 1 + block->Data[at];
    }
    if (at >= block->Length) return {};
    const std::size_t count = block->Data[at];
    if (at + 1 + count > block->Length) return {};
    std::string text = ToUtf8(block->Data + at + 1, count);
    // Most texts fit their buffer whole: no second copy for them.
    if (bufferSize > 0 && text.size() <= bufferSize - 1) return text;
    return CutToBuffer(text, bufferSize);
}

std::string LoadCatalogueString(std::uint16_t id, std::size_t bufferSize) {
    return LoadStringFrom(BuiltinStringTable(), id, bufferSize);
}

} // namespace zorvik
