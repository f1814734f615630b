// The string table: its block layout, absent entries, and the cut of a text
// to its buffer without splitting a character.
#include "catalogue/StringTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvik {
namespace {

// One block's data from its 16 entries, the way the build lays it out.
std::vector<char16_t> BlockData(const std::vector<std::u16string>& entries) {
    std::vector<char16_t> data;
    for (std::size_t i = 0; i < 16; ++i) {
        const std::u16string text = i < entries.size() ? entries[i] : u"";
        data.push_back(static_cast<char16_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
    }
    return data;
}

TEST(StringTable, BuiltinBlocksAreNumberedByIdDiv16PlusOne) {
    const StringTableImage& table = BuiltinStringTable();
    std::vector<unsigned> numbers;
    for (std::size_t b = 0; b < table.BlockCount; ++b) {
        const StringTableBlock& block = table.Blocks[b];
        numbers.push_back(block.BlockNumber);
        // Sixteen counted strings that fill the block exactly.
        std::size_t at = 0;
        for (int entry = 0; entry < 16; ++entry)
            at += 1u + block.Data[at];
        EXPECT_EQ(at, block.Length) << "block " << block.BlockNumber;
    }
    std::vector<unsigned> expected;
    for (unsigned n = 1; n <= 46; ++n)
        expected.push_back(n);          // IDs 1..732
    expected.push_back(65001 / 16 + 1); // 4063: the count alone
    EXPECT_EQ(numbers, expected);
}

TEST(StringTable, BuiltinEntries) {
    struct Case {
        std::uint16_t id;
        const char* text;
    } cases[] = {
        {0, ""},              // first slot of block 1: absent
        {1, "meter"},         // unit 1's name
        {4, " 1"},            // its factor text keeps its leading blank
        {29, "light year"},   // unit 8's name ...
        {30, "lught year"},   // ... and its alternative name, misspelt as stored
        {61, "\xEB\xA6\xAC"}, // unit 16 "리": one syllable, three UTF-8 bytes
        {113, "\xED\x8F\x89\xEB\xB0\xA9\xEC\x9E\x90"}, // unit 29 "평방자": nine bytes
        {729, "gallon ( U.S. liquid) / minute"},
        {731, "vot"},
        {732, " .0000630902"},
        {733, ""}, // after the last unit, in the last unit's block
        {735, ""},
        {736, ""}, // a block that does not exist
        {65000, ""},
        {65001, " 183"},
        {65002, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadCatalogueString(c.id, 51), c.text) << c.id;
}

TEST(StringTable, CountArrivesWholeThroughItsSixByteBuffer) {
    EXPECT_EQ(LoadCatalogueString(65001, 6), " 183");
    EXPECT_EQ(LoadCatalogueString(65001, 4), " 18");
}

TEST(StringTable, CutsToBufferLessOneWithoutSplittingACharacter) {
    const auto block1 =
        BlockData({u"", u"\uB9AC", u"ab\uB9ACc", u"x\U0001F600", u"a", std::u16string(u"a\0b", 3)});
    // Block 3 holds IDs 32..47: only ID 33 is present.
    const auto block3 = BlockData({u"", u"\u00E9t\u00E9"});
    const StringTableBlock blocks[] = {{1, block1.data(), block1.size()},
                                       {3, block3.data(), block3.size()}};
    const StringTableImage table{blocks, 2};
    struct Case {
        std::uint16_t id;
        std::size_t buffer;
        std::string text;
    } cases[] = {
        {1, 4, "\xEB\xA6\xAC"}, // "리" is 3 bytes: fits a 4-byte buffer exactly
        {1, 3, ""},             // 2 bytes of room: the syllable is dropped whole
        {1, 2, ""},
        {1, 1, ""}, // room for the terminator only
        {1, 0, ""}, // no buffer at all
        {2, 7,
         "ab\xEB\xA6\xAC"
         "c"}, // six bytes: fits exactly
        {2, 6, "ab\xEB\xA6\xAC"},
        {2, 5, "ab"}, // the cut falls inside the syllable
        {2, 3, "ab"},
        {3, 6, "x\xF0\x9F\x98\x80"}, // a surrogate pair becomes one 4-byte character
        {3, 5, "x"},
        {4, 2, "a"},
        {5, 51, "a"}, // the text ends at its first zero character
        {0, 51, ""},  // absent (count 0) in a present block
        {6, 51, ""},
        {33, 6, "\xC3\xA9t\xC3\xA9"},
        {33, 5, "\xC3\xA9t"},
        {32, 51, ""},
        {16, 51, ""}, // block 2 is missing
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadStringFrom(table, c.id, c.buffer), c.text) << c.id << " / " << c.buffer;
}

TEST(StringTable, BlockCutShortReadsAsAbsent) {
    // Entry 0 claims 5 units but the block ends after 2: never read past it.
    const char16_t data[] = {5, u'a', u'b'};
    const StringTableBlock blocks[] = {{1, data, 3}};
    const StringTableImage table{blocks, 1};
    EXPECT_EQ(LoadStringFrom(table, 0, 51), "");
    EXPECT_EQ(LoadStringFrom(table, 1, 51), "");
}

} // namespace
} // namespace zorvik
