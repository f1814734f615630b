// The forms at a chosen count of digits (NumberDigits.h): a table of their
// borders, then every count against two references over edge and random
// values. The references: the default forms, which the counts 15 and 17
// must give back exactly, and a model written here on decimal strings,
// which rounds the 18-digit string of ToDecimalDigits (tested on its own
// against an exact model) half up by hand and lays it out.
#include "numbers/NumberDigits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace zorvik;

namespace {

using ECount = TNumberForm::ECount;

constexpr char kCanary = '\x7F';

// The text of `form`, after checking that it stayed in its room.
std::string Written(Extended v, const TNumberForm& form, char mark = '.') {
    char room[kDigitsTextCapacity + 8];
    std::memset(room, kCanary, sizeof room);
    char* const end = FormatNumberTo(room, v, form, mark);
    for (std::size_t k = kDigitsTextCapacity; k < sizeof room; ++k)
        EXPECT_EQ(room[k], kCanary) << "written past the room";
    EXPECT_TRUE(end > room && end <= room + 50);
    return std::string(room, static_cast<std::size_t>(end - room));
}

Extended Value(const char* text) {
    return ParseFloat(text, '.');
}

// The length is the table's: one row a border.
TEST(NumberDigits, Borders) {
    const TNumberForm digits3{ECount::Significant, 3, false},
        digits1{ECount::Significant, 1, false}, digits17{ECount::Significant, 17, false},
        exp3{ECount::Significant, 3, true}, decimals2{ECount::Decimals, 2, false},
        decimals0{ECount::Decimals, 0, false}, decimals30{ECount::Decimals, 30, false},
        expDecimals2{ECount::Decimals, 2, true};
    const struct {
        TNumberForm form;
        const char* value;
        const char* text;
    } rows[] = {
        // Ties at the last digit kept go up, away from zero; one below stays.
        {digits3, "1.235", "1.24"},
        {digits3, "1.2349999", "1.23"},
        {digits3, "-1.235", "-1.24"},
        {digits1, "0.25", "0.3"},
        {digits1, "0.35", "0.4"}, // not to even: a tie always goes up
        {decimals2, "0.125", "0.13"},
        {decimals2, "0.135", "0.14"},
        {decimals2, "2.675", "2.68"}, // 2.67499999... in binary; 18 digits say 2.675
        {decimals0, "2.5", "3"},
        {decimals0, "-2.5", "-3"},
        {decimals0, "0.4999", "0"},
        // A tie on the 18-digit string, not on the value: 9.995 lies below
        // 9.995 in binary, but reads back as it was typed.
        {digits3, "9.995", "10"},
        {decimals2, "9.995", "10.00"},
        {exp3, "9.995", "1E1"},
        {expDecimals2, "9.995", "1.00E1"},
        // Carries through every digit, into a new one.
        {digits3, "99.96", "100"},
        {decimals2, "999.999", "1000.00"},
        {digits1, "0.95", "1"},
        {decimals2, "0.995", "1.00"},
        // The general layout's borders, judged after rounding: a carry to
        // 1E15 takes the exponent form; 1E-4 is the smallest fixed value.
        {digits3, "999999999999999", "1E15"},
        {digits17, "999999999999999.4", "999999999999999.4"},
        {digits17, "1234567890123456.7", "1.2345678901234567E15"},
        {digits3, "0.0001", "0.0001"},
        {digits3, "0.00009996", "0.0001"},
        {digits3, "0.00009994", "9.99E-5"},
        {digits3, "12345", "12300"},
        // Digits below the value's first: at the first one it decides.
        {decimals2, "0.004", "0.00"},
        {decimals2, "0.005", "0.01"},
        {decimals2, "-0.004", "0.00"}, // no sign on a value shown as zero
        {decimals2, "-0.005", "-0.01"},
        {decimals2, "1E-30", "0.00"},
        // Trailing zeros: kept for decimals, dropped for digits.
        {decimals2, "2.5", "2.50"},
        {digits3, "2.5", "2.5"},
        {decimals30, "1E-20", "0.000000000000000000010000000000"},
        // Past the 18 digits the value carries: zeros, not invented digits.
        {decimals30, "0.333333333333333333333", "0.333333333333333333000000000000"},
        {decimals2, "123456789012345678", "123456789012345678.00"},
        // From 1E18 up, the whole part is more than the 18 digits: exponent.
        {decimals2, "999999999999999999.5", "1.00E18"},
        {decimals2, "1E20", "1.00E20"},
        {expDecimals2, "12", "1.20E1"},
        // Zero, and the ends of the range.
        {digits3, "0", "0"},
        {exp3, "0", "0E0"},
        {decimals2, "0", "0.00"},
        {decimals0, "0", "0"},
        {expDecimals2, "0", "0.00E0"},
        {digits3, "1.18973149535723176502E4932", "1.19E4932"},
        {exp3, "-1.18973149535723176502E4932", "-1.19E4932"},
        {decimals2, "1.18973149535723176502E4932", "1.19E4932"},
        {digits3, "3.36210314311209350626E-4932", "3.36E-4932"},
        {decimals30, "3.36210314311209350626E-4932", "0.000000000000000000000000000000"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Written(Value(row.value), row.form), row.text)
            << row.value << " at " << row.form.N << (row.form.Exponent ? " in exponent form" : "");
    // Not numbers, as the default forms write them.
    for (const TNumberForm& form : {digits3, exp3, decimals2, expDecimals2}) {
        EXPECT_EQ(Written(kExtendedInfinity, form), "INF");
        EXPECT_EQ(Written(ExtendedFromBits(0x7FFF, 0xC000000000000000ull), form), "NAN");
    }
    // The mark given, wherever a mark goes.
    EXPECT_EQ(Written(Value("2.5"), decimals2, ','), "2,50");
    EXPECT_EQ(Written(Value("0.00012345"), digits3, ','), "0,000123");
    EXPECT_EQ(Written(Value("12345"), exp3, ','), "1,23E4");
}

// ----------------------------------------------------- the string model

// `digits` (most significant first, all that is known) rounded half up to
// `keep` of them (keep <= size); the scale raised on a carry out of the
// first. Empty when keep < 0, or keep == 0 and the first digit is below 5.
std::string RoundHalfUp(std::string digits, int keep, int& scale) {
    if (keep < 0) return "";
    if (keep >= static_cast<int>(digits.size())) return digits;
    const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (!up) return digits.find_first_not_of('0') == std::string::npos ? "" : digits;
    int k = keep - 1;
    while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
        digits[static_cast<std::size_t>(k--)] = '0';
    if (k < 0) {
        digits.insert(digits.begin(), '1');
        ++scale;
    } else {
        ++digits[static_cast<std::size_t>(k)];
    }
    return digits;
}

char At(const std::string& digits, int k) {
    return k >= 0 && k < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(k)]
                                                         : '0';
}

std::string Stripped(std::string digits) {
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

std::string ExponentText(const std::string& digits, int scale, int after, bool negative) {
    std::string text = negative ? "-" : "";
    text += At(digits, 0);
    if (after > 0) text += '.';
    for (int k = 1; k <= after; ++k)
        text += At(digits, k);
    return text + "E" + std::to_string(digits.empty() ? 0 : scale - 1);
}

// What each form must write for a normal finite, nonzero value.
std::string Model(Extended v, const TNumberForm& form) {
    const TDecimalDigits d = ToDecimalDigits(v, 18);
    int scale = d.Scale;
    if (form.Count == ECount::Significant) {
        const std::string digits = Stripped(RoundHalfUp(d.DigitString, form.N, scale));
        if (form.Exponent || scale > 15 || scale < -3)
            return ExponentText(digits, scale, static_cast<int>(digits.size()) - 1, d.IsNegative);
        std::string text = d.IsNegative ? "-" : "";
        if (scale <= 0)
            return text + "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
        for (int k = 0; k < std::max(scale, static_cast<int>(digits.size())); ++k)
            text += std::string(k == scale ? "." : "") + At(digits, k);
        return text;
    }
    const std::string digits = RoundHalfUp(d.DigitString, d.Scale + form.N, scale);
    if (form.Exponent || scale > 18) {
        scale = d.Scale;
        const std::string kept = RoundHalfUp(d.DigitString, form.N + 1, scale);
        return ExponentText(kept, scale, form.N, d.IsNegative);
    }
    std::string text = d.IsNegative && !digits.empty() ? "-" : "";
    if (digits.empty() || scale <= 0)
        text += '0';
    else
        for (int k = 0; k < scale; ++k)
            text += At(digits, k);
    if (form.N > 0) text += '.';
    for (int k = 0; k < form.N; ++k)
        text += digits.empty() ? '0' : At(digits, scale + k);
    return text;
}

void ExpectAgreement(Extended v) {
    const ExtendedBits bits = BitsOf(v);
    const bool normal = (bits.SignAndExponent & 0x7FFF) != 0 &&
                        (bits.SignAndExponent & 0x7FFF) != 0x7FFF && (bits.Significand >> 63) != 0;
    ASSERT_EQ(Written(v, {ECount::Significant, 15, false}), FormatGeneral(v, '.'));
    ASSERT_EQ(Written(v, {ECount::Significant, 17, true}), FormatExponent(v, '.'));
    if (!normal) return;
    for (const bool exponent : {false, true}) {
        for (int n = 1; n <= kMostDigits; ++n)
            ASSERT_EQ(Written(v, {ECount::Significant, n, exponent}),
                      Model(v, {ECount::Significant, n, exponent}))
                << "digits " << n << " of " << FormatExponent(v, '.');
        for (int n = 0; n <= kMostDecimals; ++n)
            ASSERT_EQ(Written(v, {ECount::Decimals, n, exponent}),
                      Model(v, {ECount::Decimals, n, exponent}))
                << "decimals " << n << " of " << FormatExponent(v, '.');
    }
}

TEST(NumberDigits, EveryCountAgreesWithTheReferences) {
    std::vector<Extended> values = {
        kExtendedMax, -kExtendedMax,    kExtendedMinNormal, ExtendedFromBits(0, 1), 0,
        -Extended(0), kExtendedInfinity};
    // Powers of ten and their neighbours: each form's layout borders, and
    // the values just below, whose nines carry at every count.
    for (int k = -40; k <= 40; ++k) {
        const Extended p = ScaleByPowerOfTen(1, k);
        const ExtendedBits b = BitsOf(p);
        for (const std::uint64_t s : {b.Significand - 1, b.Significand, b.Significand + 1}) {
            values.push_back(ExtendedFromBits(b.SignAndExponent, s));
            values.push_back(-ExtendedFromBits(b.SignAndExponent, s));
        }
    }
    for (const char* text : {"9.995", "0.125", "2.675", "-0.005", "0.05", "0.5", "5", "4.5E-31",
                             "5E-31", "999999999999999999.5", "0.44444444444444444449"})
        values.push_back(Value(text));
    std::mt19937_64 rng(36);
    for (int i = 0; i < 3000; ++i) {
        const auto field = static_cast<std::uint16_t>(rng());
        values.push_back(ExtendedFromBits(field, rng()));
        const auto near = static_cast<std::uint16_t>(16383 - 133 + rng() % 266 + (rng() & 0x8000));
        values.push_back(ExtendedFromBits(near, rng() | 0x8000000000000000ull));
    }
    for (const Extended v : values) {
        ExpectAgreement(v);
        if (HasFailure()) return;
    }
}

} // namespace
