// The append-style writers against the writer they replaced (kept verbatim
// in PreviousNumberWrite.h): the same text for every value tried, in both
// forms and under both decimal marks, and nothing written past the room the
// header promises. Edge values first (each layout of the general form and
// its borders, carries, the ends of the range, values that are no numbers),
// then random bit patterns over the whole range and over the range the
// catalogue's factors and typical inputs fill.
#include "PreviousNumberWrite.h"
#include "numbers/NumberForms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace zorvik;

namespace {

constexpr char kCanary = '\x7F';

// The writer's text, after checking that it stayed in its room.
template <char* (*Write)(char*, Extended, char)> std::string Written(Extended v, char mark) {
    char room[kNumberTextCapacity + 8];
    std::memset(room, kCanary, sizeof room);
    char* const end = Write(room, v, mark);
    for (std::size_t k = kNumberTextCapacity; k < sizeof room; ++k)
        EXPECT_EQ(room[k], kCanary) << "written past the room";
    EXPECT_TRUE(end > room && end <= room + 25);
    return std::string(room, static_cast<std::size_t>(end - room));
}

void ExpectSameTexts(Extended v) {
    for (const char mark : {'.', ','}) {
        const std::string general = previous_writer::FormatGeneral(v, mark);
        const std::string exponent = previous_writer::FormatExponent(v, mark);
        ASSERT_EQ(Written<FormatGeneralTo>(v, mark), general) << testing::PrintToString(mark);
        ASSERT_EQ(Written<FormatExponentTo>(v, mark), exponent);
        ASSERT_EQ(FormatGeneral(v, mark), general);
        ASSERT_EQ(FormatExponent(v, mark), exponent);
    }
}

// v and its neighbours up to `reach` units of the last bit either side.
std::vector<Extended> AndNeighbours(Extended v, int reach = 2) {
    const ExtendedBits b = BitsOf(v);
    std::vector<Extended> out;
    for (int d = -reach; d <= reach; ++d) {
        const std::uint64_t s = b.Significand + static_cast<std::uint64_t>(d);
        if ((s >> 63) != 0) out.push_back(ExtendedFromBits(b.SignAndExponent, s));
    }
    return out;
}

TEST(WriterAgreement, EdgeValues) {
    std::vector<Extended> values = {
        0, -Extended(0), 1, -1, 10, 12, Extended(1) / 3, Extended(2) / 3, kExtendedMax,
        -kExtendedMax, kExtendedMinNormal, kExtendedInfinity, -kExtendedInfinity,
        ExtendedFromBits(0x7FFF, 0xC000000000000000ull), // a quiet NaN
        ExtendedFromBits(0x7FFF, 0x8000000000000001ull), // a signalling NaN
        ExtendedFromBits(16383, 0x4000000000000000ull),  // an unnormal
        ExtendedFromBits(0, 0x0000000000000001ull),      // the smallest subnormal
        ExtendedFromBits(0, 0x8000000000000000ull),      // a pseudo-denormal
    };
    // Every power of ten the range holds and its neighbours: the borders of
    // the general form's layouts (E above 15 or below -3), the 18-digit
    // integer's own borders, and the carries where 15 or 17 nines round up.
    // (Far from the layouts' borders one neighbour each side is enough: it
    // keeps the test short under qemu.)
    for (int k = -4931; k <= 4932; ++k)
        for (Extended v : AndNeighbours(ScaleByPowerOfTen(1, k), k < -40 || k > 40 ? 1 : 2)) {
            values.push_back(v);
            values.push_back(-v);
        }
    for (const char* text :
         {"999999999999999.5", "999999999999999.4", "99999999999999999", "999999999999999999",
          "0.0009999999999999995", "0.00099999999999999949", "9.9999999999999995E-5",
          "1.00000000000000004999", "1.234567890123454999", "123456.7890123455",
          "0.1234567890123455", "1.5E-5", "1609.344", "0.0254", "1E-28", "9.46055E+15"})
        for (Extended v : AndNeighbours(ParseFloat(text, '.'))) values.push_back(v);
    for (Extended v : values)
        ExpectSameTexts(v);
}

TEST(WriterAgreement, RandomValues) {
    std::mt19937_64 rng(25);
    for (int i = 0; i < 30000; ++i) {
        // Any sign and exponent field, the leading bit set or not.
        const auto field = static_cast<std::uint16_t>(rng());
        ExpectSameTexts(ExtendedFromBits(field, rng()));
        // Normal values from 1E-40 to 1E40, where texts and factors live.
        const auto near = static_cast<std::uint16_t>(16383 - 133 + rng() % 266 + (rng() & 0x8000));
        ExpectSameTexts(ExtendedFromBits(near, rng() | 0x8000000000000000ull));
        if (HasFailure()) return;
    }
}

} // namespace
