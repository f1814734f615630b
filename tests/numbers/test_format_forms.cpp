// The output forms: FormatGeneral, FormatExponent and the writers behind
// them, ToDecimalDigits and the powers of ten they scale by. Expected texts
// are the digits the program must show, exactly.
#include "HostLongDouble.h"
#include "numbers/NumberForms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using namespace zorvik;
using zorvik::testing::Nearest;
using zorvik::testing::SameBits;

namespace {

std::string Bits(Extended v) {
    return zorvik::testing::Describe(v);
}

constexpr char kCanary = '\x7F';

// The writer's text, after checking that it stayed in the room the header
// promises.
template <char* (*Write)(char*, Extended, char)> std::string Written(Extended v, char mark) {
    char room[kNumberTextCapacity + 8];
    std::memset(room, kCanary, sizeof room);
    char* const end = Write(room, v, mark);
    for (std::size_t k = kNumberTextCapacity; k < sizeof room; ++k)
        EXPECT_EQ(room[k], kCanary) << "written past the room";
    // The longest text, -d.dddddddddddddddddE-dddd, has 25 characters.
    EXPECT_TRUE(end > room && end <= room + 25);
    return std::string(room, static_cast<std::size_t>(end - room));
}

std::string WithMark(std::string text, char mark) {
    for (char& c : text)
        if (c == '.') c = mark;
    return text;
}

} // namespace

// ---------------------------------------------------------------- output forms

TEST(FormatForms, WorkedExamples) {
    auto p = [](const char* t) { return ParseFloat(t, '.'); };
    const struct {
        Extended value;
        const char* general;
        const char* exponent;
    } cases[] = {
        {0, "0", "0E0"},
        {1, "1", "1E0"},
        {12, "12", "1.2E1"},
        {Extended(1) / 2, "0.5", "5E-1"},
        {p("0.0254"), "0.0254", "2.54E-2"},
        {Extended(1) / 3, "0.333333333333333", "3.3333333333333333E-1"},
        {Extended(2) / 3, "0.666666666666667", "6.6666666666666667E-1"},
        {p(" .3048") / p(" .0254"), "12", "1.2E1"},
        {p(" .0254") / p(" .3048"), "0.0833333333333333", "8.3333333333333333E-2"},
        {p(" 9.46055E+15"), "9.46055E15", "9.46055E15"},
        {p(" 1E-28"), "1E-28", "1E-28"},
        {p("1609.344"), "1609.344", "1.609344E3"},
        {100000, "100000", "1E5"},
        {p("1E15"), "1E15", "1E15"},
        {p("1E16"), "1E16", "1E16"},
        {p("123456789012345678"), "1.23456789012346E17", "1.2345678901234568E17"},
        {p("0.00001"), "1E-5", "1E-5"},
        {p("0.000001"), "1E-6", "1E-6"},
        {p("-2.5"), "-2.5", "-2.5E0"},
        {-Extended(0), "0", "0E0"},
        {p("-."), "0", "0E0"},
        {p("999999999999999.4"), "999999999999999", "9.999999999999994E14"},
        {p("999999999999999.5"), "1E15", "9.999999999999995E14"}, // 15-digit carry into E = 16
        {p("1E14"), "100000000000000", "1E14"},
        {p("0.0001"), "0.0001", "1E-4"},
        {p("0.00012345"), "0.00012345", "1.2345E-4"},
        {p("0.0009999999999999995"), "0.001", "9.999999999999995E-4"},
        {p("1.5E-5"), "1.5E-5", "1.5E-5"},
        {p("12345678901234567890"), "1.23456789012346E19", "1.2345678901234568E19"},
        {p("1E100"), "1E100", "1E100"},
        {p("1E-100"), "1E-100", "1E-100"},
        {p("1.234567890123454999"), "1.23456789012346", "1.234567890123455E0"},
        {p("1.00000000000000004999"), "1", "1.0000000000000001E0"},
        {10, "10", "1E1"},
        {p("99999999999999999"), "1E17", "9.9999999999999999E16"},
        {p("999999999999999999"), "1E18", "1E18"},
        {p("1.1E4932"), "1.1E4932", "1.1E4932"},
        {Nearest("123.456"), "123.456", "1.23456E2"},
        {p("-0.001"), "-0.001", "-1E-3"},
        {kExtendedMinNormal, "3.36210314311209E-4932", "3.3621031431120935E-4932"},
        {kExtendedMax, "1.18973149535723E4932", "1.1897314953572318E4932"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral(c.value), c.general) << Bits(c.value);
        EXPECT_EQ(FormatExponent(c.value), c.exponent) << Bits(c.value);
    }
}

TEST(FormatForms, SpecialValuesAndDecimalMark) {
    const Extended inf = kExtendedInfinity;
    const Extended nan = ExtendedFromBits(0x7FFF, 0xC000000000000000ull);
    for (Extended v : {inf, -inf, nan, -nan}) {
        EXPECT_EQ(FormatGeneral(v), IsNaN(v) ? "NAN" : "INF");
        EXPECT_EQ(FormatExponent(v), IsNaN(v) ? "NAN" : "INF");
    }
    // An unnormal (exponent set, explicit leading bit clear) is no number.
    const Extended unnormal = ExtendedFromBits(16383, 0x4000000000000000ull);
    EXPECT_EQ(FormatGeneral(unnormal), "NAN");
    EXPECT_EQ(FormatExponent(unnormal), "NAN");
    EXPECT_EQ(ToDecimalDigits(unnormal, 15).DigitString, "");
    EXPECT_EQ(FormatGeneral(Extended(1) / 2, ','), "0,5");
    EXPECT_EQ(FormatGeneral(ParseFloat("1609.344", '.'), ','), "1609,344");
    EXPECT_EQ(FormatExponent(Extended(1) / 2, ','), "5E-1");
    EXPECT_EQ(FormatExponent(ParseFloat("1609.344", '.'), ','), "1,609344E3");
    EXPECT_EQ(FormatGeneral(ParseFloat("1.5E-5", '.'), ','), "1,5E-5");
}

// Bit patterns at the writers' borders, each with the exact texts of both
// forms: every kind of value that is no normal number, the ends of the
// range, the general form's layouts on either side of each border (E above
// 15 or below -3) and the carries where 15 or 17 nines round up, the last
// unit below or above a power of ten. Both writers, both marks, through the
// append-style writer and the string one. (Long for a function: a table,
// one bit pattern a row.)
TEST(FormatForms, BitPatternsAtTheBorders) {
    const struct {
        std::uint16_t signAndExponent;
        std::uint64_t significand;
        const char* general;
        const char* exponent;
    } rows[] = {
        // No normal number: zeros, infinities, NaNs and the encodings the
        // x87 unit itself refuses.
        {0x0000, 0x0000000000000000, "0", "0E0"},
        {0x8000, 0x0000000000000000, "0", "0E0"}, // minus zero
        {0x7FFF, 0x8000000000000000, "INF", "INF"},
        {0xFFFF, 0x8000000000000000, "INF", "INF"},
        {0x7FFF, 0xC000000000000000, "NAN", "NAN"}, // a quiet NaN
        {0xFFFF, 0xC000000000000000, "NAN", "NAN"},
        {0x7FFF, 0x8000000000000001, "NAN", "NAN"}, // a signalling NaN
        {0x7FFF, 0x0000000000000000, "NAN", "NAN"}, // a pseudo-infinity
        {0x7FFF, 0x4000000000000000, "NAN", "NAN"}, // a pseudo-NaN
        {0x3FFF, 0x4000000000000000, "NAN", "NAN"}, // an unnormal
        {0xBFFF, 0x4000000000000000, "NAN", "NAN"},
        {0x0000, 0x0000000000000001, "0", "0E0"}, // the smallest subnormal
        {0x8000, 0x0000000000000001, "0", "0E0"},
        {0x0000, 0x7FFFFFFFFFFFFFFF, "0", "0E0"}, // the largest subnormal
        {0x0000, 0x8000000000000000, "0", "0E0"}, // a pseudo-denormal
        // The ends of the range and the powers of ten nearest them.
        {0x0001, 0x8000000000000000, "3.36210314311209E-4932", "3.3621031431120935E-4932"},
        {0x8001, 0x8000000000000000, "-3.36210314311209E-4932", "-3.3621031431120935E-4932"},
        {0x7FFE, 0xFFFFFFFFFFFFFFFF, "1.18973149535723E4932", "1.1897314953572318E4932"},
        {0xFFFE, 0xFFFFFFFFFFFFFFFF, "-1.18973149535723E4932", "-1.1897314953572318E4932"},
        {0x7FFE, 0xFFFFFFFFFFFFFFFE, "1.18973149535723E4932", "1.1897314953572318E4932"},
        {0x0002, 0xBE5B66ECBCE0B7B0, "1E-4931", "1E-4931"},
        {0x0002, 0xBE5B66ECBCE0B7B1, "1E-4931", "1E-4931"}, // nearest 1E-4931
        {0x0005, 0xEDF240A7EC18E59E, "1E-4930", "1E-4930"},
        {0x7FFE, 0xD72CB2A95C7EF6CC, "1E4932", "1E4932"},
        {0x7FFE, 0xD72CB2A95C7EF6CD, "1E4932", "1E4932"}, // nearest 1E4932
        {0x7FFE, 0xD72CB2A95C7EF6CE, "1E4932", "1E4932"},
        // Powers of ten about the general form's borders: one unit below
        // (its 18 digits carry), the nearest, one unit above.
        {0x3FEE, 0xA7C5AC471B478422, "1E-5", "1E-5"},
        {0x3FEE, 0xA7C5AC471B478423, "1E-5", "1E-5"},
        {0x3FF1, 0xD1B71758E219652B, "0.0001", "1E-4"},
        {0x3FF1, 0xD1B71758E219652C, "0.0001", "1E-4"},
        {0x3FF1, 0xD1B71758E219652D, "0.0001", "1E-4"},
        {0x3FF5, 0x83126E978D4FDF3A, "0.001", "1E-3"},
        {0x3FF5, 0x83126E978D4FDF3B, "0.001", "1E-3"},
        {0x3FFB, 0xCCCCCCCCCCCCCCCC, "0.1", "1E-1"},
        {0x3FFB, 0xCCCCCCCCCCCCCCCD, "0.1", "1E-1"},
        {0x3FFB, 0xCCCCCCCCCCCCCCCE, "0.1", "1E-1"},
        {0x3FFF, 0x8000000000000000, "1", "1E0"},
        {0x3FFF, 0x8000000000000001, "1", "1E0"},
        {0x4002, 0x9FFFFFFFFFFFFFFF, "10", "1E1"},
        {0x4002, 0xA000000000000000, "10", "1E1"},
        {0xC002, 0xA000000000000000, "-10", "-1E1"},
        {0x402D, 0xB5E620F47FFFFFFF, "100000000000000", "1E14"},
        {0x402D, 0xB5E620F480000000, "100000000000000", "1E14"},
        {0x402D, 0xB5E620F480000001, "100000000000000", "1E14"},
        {0x4030, 0xE35FA9319FFFFFFF, "1E15", "1E15"},
        {0x4030, 0xE35FA931A0000000, "1E15", "1E15"},
        {0x4030, 0xE35FA931A0000001, "1E15", "1E15"},
        {0x4034, 0x8E1BC9BF03FFFFFF, "1E16", "1E16"},
        {0x4034, 0x8E1BC9BF04000000, "1E16", "1E16"},
        {0x4037, 0xB1A2BC2EC4FFFFFF, "1E17", "1E17"},
        {0x4037, 0xB1A2BC2EC5000000, "1E17", "1E17"},
        {0x403A, 0xDE0B6B3A763FFFFF, "1E18", "1E18"},
        {0x403A, 0xDE0B6B3A76400000, "1E18", "1E18"},
        {0x403A, 0xDE0B6B3A76400001, "1E18", "1E18"},
        {0x403E, 0x8AC7230489E7FFFF, "1E19", "1E19"},
        {0x403E, 0x8AC7230489E80000, "1E19", "1E19"},
        // The last unit beside values whose nines carry at 15 or 17 digits,
        // or whose 18 digits end just off a tie.
        {0x4030, 0xE35FA9319FFFDFFF, "1E15", "9.999999999999995E14"},     // 999999999999999.5
        {0x4030, 0xE35FA9319FFFD999, "999999999999999", "9.999999999999994E14"}, // ...9.4
        {0x4037, 0xB1A2BC2EC4FFFF7F, "1E17", "9.9999999999999999E16"}, // 99999999999999999
        {0x403A, 0xDE0B6B3A763FFFEF, "1E18", "1E18"},                  // 999999999999999999
        {0x3FF5, 0x83126E978D4FCCC8, "0.001", "9.999999999999995E-4"}, // 0.0009999999999999995
        {0x3FF5, 0x83126E978D4FCC6A, "0.000999999999999999", "9.9999999999999949E-4"},
        {0x3FF1, 0xD1B71758E2196237, "0.0001", "9.9999999999999995E-5"},
        {0x3FFF, 0x80000000000001CE, "1", "1.0000000000000001E0"}, // 1.00000000000000004999
        {0x3FFF, 0x9E06521462CF9B10, "1.23456789012346", "1.234567890123455E0"},
        {0x400F, 0xF12064FE5B460807, "123456.789012346", "1.234567890123455E5"},
        {0x3FFB, 0xFCD6E9BA37B291C0, "0.123456789012346", "1.234567890123455E-1"},
        {0x3FFE, 0xAAAAAAAAAAAAAAAB, "0.666666666666667", "6.6666666666666667E-1"}, // 2/3
        {0x3FEE, 0xFBA8826AA8EB4634, "1.5E-5", "1.5E-5"},
        {0x4009, 0xC92B020C49BA5E36, "1609.344", "1.609344E3"},
        {0x3FF9, 0xD013A92A30553260, "0.0254", "2.54E-2"},
        {0x3FA1, 0xFD87B5F28300CA0F, "1E-28", "1E-28"},
        {0x4034, 0x867147C884EFFFFF, "9.46055E15", "9.46055E15"},
    };
    for (const auto& row : rows) {
        const Extended v = ExtendedFromBits(row.signAndExponent, row.significand);
        for (const char mark : {'.', ','}) {
            const std::string general = WithMark(row.general, mark),
                              exponent = WithMark(row.exponent, mark);
            EXPECT_EQ(Written<FormatGeneralTo>(v, mark), general) << Bits(v);
            EXPECT_EQ(Written<FormatExponentTo>(v, mark), exponent) << Bits(v);
            EXPECT_EQ(FormatGeneral(v, mark), general) << Bits(v);
            EXPECT_EQ(FormatExponent(v, mark), exponent) << Bits(v);
        }
    }
}

TEST(ToDecimalDigits, EighteenDigitStringAndScale) {
    const struct {
        const char* text;
        int precision;
        const char* digits;
        int scale;
    } cases[] = {
        {"0.0254", 18, "254", -1},
        {"2.5", 18, "25", 1},
        {"123456789012345678", 18, "123456789012345678", 18},
        {"123456789012345678", 15, "123456789012346", 18},
        {"999999999999999999", 17, "1", 19},                // carry out of the first digit
        {"1.234567890123454999", 15, "123456789012346", 1}, // half up on the string
        {"1.00000000000000004999", 17, "10000000000000001", 1},
        {"1E-4931", 18, "1", -4930},
        {"1E4932", 18, "1", 4933},
    };
    for (const auto& c : cases) {
        const TDecimalDigits r = ToDecimalDigits(ParseFloat(c.text, '.'), c.precision);
        EXPECT_EQ(r.DigitString, c.digits) << c.text;
        EXPECT_EQ(r.Scale, c.scale) << c.text;
        EXPECT_FALSE(r.IsNegative);
    }
    const TDecimalDigits negative = ToDecimalDigits(Extended(-5) / 2, 15);
    EXPECT_TRUE(negative.IsNegative);
    const TDecimalDigits zero = ToDecimalDigits(-Extended(0), 15);
    EXPECT_FALSE(zero.IsNegative);
    EXPECT_EQ(zero.DigitString, "");
    EXPECT_EQ(zero.Scale, 0);
}

TEST(ScaleByPowerOfTen, TablesAreTheNearestPowers) {
    // Powers that use a single table entry give the nearest power itself.
    for (int n = 0; n <= 4608; ++n) {
        const bool single = n < 32 || (n % 32 == 0 && n < 512) || n % 512 == 0;
        if (!single) continue;
        const std::string text = "1e" + std::to_string(n);
        EXPECT_TRUE(SameBits(ScaleByPowerOfTen(1, n), Nearest(text))) << text;
        EXPECT_TRUE(SameBits(ScaleByPowerOfTen(1, -n), 1 / Nearest(text))) << text;
    }
    // Composite powers multiply low, then middle, then high, each rounded.
    const Extended composite = ScaleByPowerOfTen(3, 1234); // 1234 = 18 + 32 * 6 + 512 * 2
    EXPECT_TRUE(
        SameBits(composite, Extended(3) * Nearest("1e18") * Nearest("1e192") * Nearest("1e1024")));
    EXPECT_EQ(ScaleByPowerOfTen(5, 0), 5);
    EXPECT_EQ(ScaleByPowerOfTen(1, -5120), 0);
    EXPECT_GT(ScaleByPowerOfTen(1, -5119), -1); // no fault on the way down
}

TEST(ScaleByPowerOfTen, AcceptsTheWholeIntRange) {
    // -INT_MIN does not exist: the way down must not negate it.
    const Extended down = ScaleByPowerOfTen(-2, std::numeric_limits<int>::min());
    EXPECT_EQ(down, 0);
    EXPECT_TRUE(SignBit(down));
    EXPECT_TRUE(IsInf(ScaleByPowerOfTen(2, std::numeric_limits<int>::max())));
    EXPECT_EQ(ScaleByPowerOfTen(0, std::numeric_limits<int>::max()), 0);
}
