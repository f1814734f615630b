// ParseFloat against the digit-by-digit reading it was before: the same
// bits, or the same error, for every text tried. ParseFloat takes texts of
// up to sixteen bytes a word at a time and hands every other one to the
// digit-by-digit reading, so the cases sit on the borders between the two:
// each length to 17, the mark at each place, every byte that is nearly a
// digit, marks that are themselves blanks, signs or letters, and then
// random texts over the same alphabet.
#include "ErrorOf.h"
#include "HostLongDouble.h"
#include "numbers/NumberForms.h"
#include "numbers/NumberFormsShared.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

using namespace zorvik;

namespace {

// The value's bits, or "error: " and the message.
std::string Outcome(Extended (*read)(std::string_view, char), const std::string& text, char mark) {
    Extended v = 0;
    const std::string error = zorvik::testing::ErrorOf([&] { v = read(text, mark); });
    return error.empty() ? zorvik::testing::Describe(v) : "error: " + error;
}

void ExpectSameOutcome(const std::string& text, char mark) {
    ASSERT_EQ(Outcome(ParseFloat, text, mark),
              Outcome(number_forms::ParseFloatDigitByDigit, text, mark))
        << "text \"" << text << "\", mark " << static_cast<int>(static_cast<unsigned char>(mark));
}

// The length is the table's: one edge text a line.
TEST(ReaderAgreement, EdgeTexts) {
    const char* const texts[] = {"",
                                 " ",
                                 "  ",
                                 "+",
                                 "-",
                                 ".",
                                 "-.",
                                 " .",
                                 ",",
                                 "0",
                                 "-0",
                                 "-0.0",
                                 "+.0",
                                 "1",
                                 " 1",
                                 "   1",
                                 "1.",
                                 "1..",
                                 "1.2.3",
                                 ".1.",
                                 "1,5",
                                 "1 ",
                                 " 1 ",
                                 "1 5",
                                 "1x",
                                 "x1",
                                 "--1",
                                 "+-1",
                                 "1-",
                                 "1+",
                                 "1e5",
                                 "1E",
                                 ".E1",
                                 "1.5E-3",
                                 " 9.46055E+15",
                                 "1E4999",
                                 "1E-4999",
                                 "12345678",
                                 "123456789",
                                 "1234567.8",
                                 ".12345678",
                                 "12345678.",
                                 "1234567890123456",
                                 "123456789012345.6",
                                 ".123456789012345",
                                 "9999999999999999",
                                 "99999999.99999999",
                                 "0000000000000001",
                                 "1234567890123456.",
                                 ".1234567890123456",
                                 "12345678901234567",
                                 "1234567890123456789",
                                 "18446744073709551615",
                                 "18446744073709551616.5",
                                 "0.00000000000000000000000000000001",
                                 " .00000004381264",
                                 " .0000000254",
                                 " 1609.344",
                                 "12345678\t",
                                 "\t1",
                                 "1\n"};
    for (const char* text : texts)
        for (const char mark : {'.', ',', ' ', 'E', '+', '0', '\0', '\xFF'})
            ExpectSameOutcome(text, mark);
    // A NUL and the bytes on either side of the digits inside a text, as
    // the mark and not: no byte may pass for a digit.
    for (int b = 0; b < 256; ++b)
        for (const char* pattern : {"12?45", "?1234567", "1234567?", "12345678?9", "?", "1?"}) {
            std::string text(pattern);
            text[text.find('?')] = static_cast<char>(b);
            ExpectSameOutcome(text, '.');
            ExpectSameOutcome(text, static_cast<char>(b));
        }
}

// Every count of digits up to 18, the mark at every place or absent, with
// blanks and signs before: the borders of the word-at-a-time reading.
TEST(ReaderAgreement, EveryLengthAndMarkPlace) {
    std::mt19937_64 random(25);
    for (int digits = 0; digits <= 18; ++digits)
        for (int place = -1; place <= digits; ++place)
            for (const char* before : {"", " ", "-", " +", "   -"})
                for (int trial = 0; trial < 4; ++trial) {
                    std::string text = before;
                    for (int k = 0; k < digits; ++k) {
                        if (k == place) text += '.';
                        text += static_cast<char>('0' + random() % 10);
                    }
                    if (place == digits) text += '.';
                    ExpectSameOutcome(text, '.');
                    ExpectSameOutcome(text, ',');
                }
}

TEST(ReaderAgreement, RandomTexts) {
    std::mt19937_64 random(2025);
    const std::string alphabet = "0123456789012345678901234567890123456789..,, +-Ee:/\x7F";
    // 20,000: about two seconds under qemu; the parse fuzzer goes on from here.
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text;
        const auto length = static_cast<int>(random() % 21);
        for (int k = 0; k < length; ++k)
            text += random() % 64 == 0
                        ? static_cast<char>(random())
                        : alphabet[static_cast<std::size_t>(random() % alphabet.size())];
        const char mark = trial % 3 == 0 ? ',' : trial % 7 == 0 ? static_cast<char>(random()) : '.';
        ExpectSameOutcome(text, mark);
    }
}

// The exponent forms read without the digit-by-digit way, and the ones at
// its borders that must still go that way: every mantissa with every
// exponent, under marks that are digits' neighbours, 'E' and 'e'.
TEST(ReaderAgreement, ExponentForms) {
    const char* const mantissas[] = {"1", "0", "-0", " 12.5", "+.5", "5.", ".", "", "-", " ",
                                     "123456789012345678", "1234567890123456789",
                                     "000000000000000001", "99999999999999999.9", " 1.6021",
                                     "5.067075", " -9.46055", "1.2.3", "1 "};
    const char* const exponents[] = {"E", "e", "E+", "E-", "E0", "E-1", "E+15", "E-16",
                                     "E-22", "E-23", "E-26", "E-27", "E-28", "E-44", "E27",
                                     "E28", "E999", "E-999", "E1000", "E0999", "E-9999", "E5 ",
                                     "E5x", "E 5", "E++5", "E5.5", "EE5", "E-0", "e-05"};
    for (const char* mantissa : mantissas)
        for (const char* exponent : exponents)
            for (const char mark : {'.', ',', 'E', 'e', '-'})
                ExpectSameOutcome(std::string(mantissa) + exponent, mark);
}

// Random mantissas of up to 19 digits with the mark anywhere, under every
// power from 10^-40 to 10^40: the quotients the reading takes in integers
// (10^-1 to 10^-26) and Scale's own steps on either side.
TEST(ReaderAgreement, ExponentFormsAtEveryPower) {
    std::mt19937_64 random(26);
    for (int power = -40; power <= 40; ++power)
        for (int trial = 0; trial < 60; ++trial) {
            const auto digits = static_cast<int>(1 + random() % 19);
            const auto place = static_cast<int>(random() % (digits + 2)) - 1;
            std::string text = trial % 5 == 0 ? "-" : "";
            for (int k = 0; k < digits; ++k) {
                if (k == place) text += '.';
                text += static_cast<char>('0' + random() % 10);
            }
            text += (trial % 2 == 0 ? "E" : "e") + std::to_string(power);
            ExpectSameOutcome(text, '.');
        }
}

// The short texts' quotient by 10^f in integers against the extended
// division itself, for every f the readings meet: random
// dividends of every length, the exact quotients (multiples of 5^f) and the
// ends of the range.
TEST(ReaderAgreement, IntegerQuotientIsTheExtendedDivision) {
    std::mt19937_64 rng(5);
    for (unsigned f = 1; f <= number_forms::kLargestReciprocal; ++f) {
        std::uint64_t five = 1;
        for (unsigned k = 0; k < f; ++k)
            five *= 5;
        std::vector<std::uint64_t> wholes = {1,
                                             2,
                                             3,
                                             5,
                                             9,
                                             10,
                                             five - 1,
                                             five,
                                             five + 1,
                                             2 * five,
                                             9999999999999999ull,
                                             10000000000000000ull,
                                             (std::uint64_t{1} << 62) + 1,
                                             (std::uint64_t{1} << 63) - 1};
        for (int i = 0; i < 4000; ++i) {
            const std::uint64_t w = rng() >> (1 + rng() % 63);
            if (w != 0) wholes.push_back(w);
            const std::uint64_t multiple = five * (1 + rng() % (((std::uint64_t{1} << 62) / five)));
            wholes.push_back(multiple);
        }
        // The dividends whose quotients come nearest a rounding border, where
        // a reciprocal a little too short would round the wrong way: with
        // w = whole << shift and L the length of 5^f, the product's top
        // bits are M * 2^62 + (w * 2^(63 + L) mod (5^f * 2^62)) / 5^f, so the
        // quotient is nearest a multiple of 2^62 (and half of those are
        // borders) when w * 2^(1 + L) is 1 or -1 modulo 5^f: whole is then
        // the inverse of 2^(shift + 1 + L), or its negative, modulo 5^f.
        const int length = 64 - std::countl_zero(five);
        for (int shift = 1; shift < 63; ++shift) {
            std::uint64_t inverse = 1; // halved modulo 5^f, shift + 1 + L times
            for (int k = 0; k < shift + 1 + length; ++k)
                inverse = (inverse % 2 == 0 ? inverse : inverse + five) / 2;
            const std::uint64_t least = std::uint64_t{1} << (63 - shift);
            for (const std::uint64_t residue : {inverse, five - inverse}) {
                // The first dividends of that residue with that shift.
                std::uint64_t whole = least - least % five + residue;
                if (whole < least) whole += five;
                for (int k = 0; k < 3 && whole < 2 * least; ++k, whole += five)
                    wholes.push_back(whole);
            }
        }
        for (const std::uint64_t w : wholes) {
            const ExtendedBits got = number_forms::QuotientByPowerOfTen(w, f);
            const ExtendedBits want = BitsOf(static_cast<Extended>(static_cast<std::int64_t>(w)) /
                                             number_forms::kLowPowers[f]);
            ASSERT_EQ(got.Significand, want.Significand) << w << " / 10^" << f;
            ASSERT_EQ(got.SignAndExponent, want.SignAndExponent) << w << " / 10^" << f;
        }
    }
}

} // namespace
