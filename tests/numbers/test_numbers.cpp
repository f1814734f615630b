// Reading number texts: ParseInt, ParseFloat and the locale's decimal mark
// (the output forms are in test_format_forms.cpp). Expected values are
// checked bit for bit against the C library's correctly rounded strtold
// (taken to the extended format where long double is wider) wherever the
// one-rounding rule promises the nearest value.
#include "HostLongDouble.h"
#include "numbers/NumberForms.h"

#include "TestLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

using namespace zorvik;
using zorvik::testing::Nearest;
using zorvik::testing::SameBits;

namespace {

std::string Bits(Extended v) {
    return zorvik::testing::Describe(v);
}

std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EConvertError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

// ---------------------------------------------------------------- ParseInt

TEST(ParseInt, AcceptedTexts) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {" 183", 183}, // the catalogue's count, leading blank skipped
        {"+183", 183},
        {"0000000000000183", 183}, // leading zeros, more digits than the range has
        {"-0", 0},
        {"$B7", 183}, // hexadecimal
        {" $b7", 183},
        {"$0000000FF", 255}, // leading zeros in hex
        {"$FFFFFFFF", -1},   // two's complement
        {"$80000000", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN}, // the one negative without a positive twin
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseInt, RejectedTextsCarryTheWholeText) {
    const char* cases[] = {"183 ",
                           "1 2",
                           "0x10",
                           "99999999999",
                           "-",
                           "+",
                           "",
                           "  ",
                           "-$B7",
                           "$",
                           "$100000000",
                           "2147483648",
                           "-2147483649",
                           "\t1",
                           "1.0",
                           "$G",
                           "+-1",
                           "99999999999999999999999"};
    for (const char* text : cases) {
        EXPECT_EQ(ErrorOf([&] { ParseInt(text); }),
                  std::string("'") + text + "' is not a valid integer value")
            << '"' << text << '"';
    }
    EXPECT_EQ(ErrorOf([] { ParseInt(" 183x"); }), "' 183x' is not a valid integer value");
}

// ---------------------------------------------------------------- ParseFloat

TEST(ParseFloat, ReferenceRoundsOnceFromTheExactValue) {
    // The reference itself: where long double is wider than the extended
    // format, reading a text there and rounding again can land on the wrong
    // side of a midpoint. These texts sit just off (or on) the midpoint
    // between 1 and the next extended value, 1 + 2^-63.
    const struct {
        const char* why;
        const char* text;
        std::uint64_t significand;
    } cases[] = {
        {"1 + 2^-64 + 2^-120: just above the midpoint",
         "1.000000000000000000054210108624275222452689024569761090671280446322237233803945956334136"
         "013765601092018187046051025390625",
         0x8000000000000001ull},
        {"1 + 2^-64 - 2^-120: just below it",
         "1.000000000000000000054210108624275220948056255517233080471297678677762766196054043665863"
         "986234398907981812953948974609375",
         0x8000000000000000ull},
        {"1 + 2^-64: on it, to even",
         "1.0000000000000000000542101086242752217003726400434970855712890625",
         0x8000000000000000ull},
        {"1 + 3 * 2^-64: on the next one, to even",
         "1.0000000000000000001626303258728256651011179201304912567138671875",
         0x8000000000000002ull},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameBits(Nearest(c.text), ExtendedFromBits(0x3FFF, c.significand)))
            << c.why << ": " << Bits(Nearest(c.text));
}

TEST(ParseFloat, NearestValueWhenOneRoundingSuffices) {
    // At most 19 significant digits and a decimal exponent within +-27: the
    // digits accumulate exactly and one multiplication or division rounds.
    const char* cases[] = {
        " 1",
        " .01",
        " .0254",
        " .0000000254",
        " 9.46055E+15",
        " 5.067075E-10",
        " 1.6021E-19",
        " 4200000000",
        " 93239570",
        " .0000000000000254",
        "1609.344",
        "0.00001",
        "0.000001",
        "1.0",
        " 1E5 ",
        "-2.5",
        "123456789012345678",
        "1234567890123456789",
        "0.1",
        "1e27",
        "1E-27",
        "9.999999999999999999",
        ".5",
        "5.",
        "+7",
    };
    for (const char* text : cases) {
        const Extended got = ParseFloat(text, '.');
        EXPECT_TRUE(SameBits(got, Nearest(text))) << '"' << text << "\" gave " << Bits(got);
    }
    // 1E-28 is divided by the rounded 10^28, and the two roundings still land
    // on the nearest value.
    EXPECT_TRUE(SameBits(ParseFloat(" 1E-28", '.'), Nearest("1E-28")));
}

TEST(ParseFloat, RandomShortTextsReadAsTheNearestValue) {
    std::mt19937_64 rng(20261215);
    for (int i = 0; i < 20000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 19);
        std::string mantissa;
        for (int k = 0; k < digits; ++k)
            mantissa += static_cast<char>('0' + rng() % 10);
        const int point = static_cast<int>(rng() % static_cast<unsigned>(digits + 1));
        std::string text = mantissa.substr(0, static_cast<std::size_t>(point)) + "." +
                           mantissa.substr(static_cast<std::size_t>(point));
        const int fraction = digits - point;
        const int exponent = static_cast<int>(rng() % 55) - 27 + fraction;
        if (exponent - fraction < -27 || exponent - fraction > 27) continue;
        text += "E" + std::to_string(exponent);
        const Extended got = ParseFloat(text, '.');
        ASSERT_TRUE(SameBits(got, Nearest(text))) << text << " gave " << Bits(got);
    }
}

TEST(ParseFloat, Values) {
    EXPECT_EQ(ParseFloat(".", '.'), 0);
    EXPECT_FALSE(SignBit(ParseFloat(".", '.')));
    EXPECT_TRUE(SignBit(ParseFloat("-.", '.'))); // a negative zero
    EXPECT_TRUE(SignBit(ParseFloat("-0", '.')));
    EXPECT_EQ(ParseFloat("1E", '.'), 1); // no exponent digits: exponent 0
    EXPECT_EQ(ParseFloat("1e+", '.'), 1);
    EXPECT_EQ(ParseFloat("1,5", ','), Extended(3) / 2);
    EXPECT_THROW(ParseFloat("1.5", ','), EConvertError); // "." is no mark under ","
}

TEST(ParseFloat, ExponentReaderStopsAtFiveHundred) {
    // Accepted: the reader stops right after the digit that reaches 500, and
    // nothing is left over.
    for (const char* text : {"1E499", "1E1000", "1e0500", "1E-0499", "1E4932", "1.1E4932"}) {
        EXPECT_NO_THROW(ParseFloat(text, '.')) << text;
    }
    EXPECT_TRUE(IsInf(Nearest("1E4933")));
    EXPECT_EQ(FormatExponent(ParseFloat("1E1000", '.')), "1E1000");
    EXPECT_EQ(FormatExponent(ParseFloat("1e0500", '.')), "1E500");
}

TEST(ParseFloat, RejectedTextsCarryTheWholeText) {
    const char* cases[] = {
        "1 E5",    "E5",     "+",     "",      "1,5", "1.2.3", "$10", "\t1",  "1E10000", "1E-5000",
        "1E4933", // overflow is a rejection
        "-1E4933", "1e5000", "1E--5", "1E+-5", "--1", "1 2",   "abc", "0x10", "1.0 x",
    };
    for (const char* text : cases) {
        EXPECT_EQ(ErrorOf([&] { ParseFloat(text, '.'); }),
                  std::string("'") + text + "' is not a valid floating point value")
            << '"' << text << '"';
    }
    EXPECT_EQ(ErrorOf([] { ParseFloat(" .01", ','); }),
              "' .01' is not a valid floating point value");
}

TEST(ParseFloat, ManyDigits) {
    // Thousands of digits accumulate past the extended range: rejected even
    // though the exponent would bring the value back.
    const std::string huge = std::string(5000, '9') + "E-4999";
    EXPECT_THROW(ParseFloat(huge, '.'), EConvertError);
    // Many fraction digits only scale down: a tiny value, not an error.
    const std::string tiny = "0." + std::string(6000, '0') + "1";
    EXPECT_EQ(ParseFloat(tiny, '.'), 0);
    // Leading zeros leave the accumulator at zero.
    EXPECT_TRUE(SameBits(ParseFloat(std::string(3000, '0') + "1.5", '.'), Extended(3) / 2));
}

TEST(ParseFloat, UnderflowIsNoError) {
    const Extended v = ParseFloat("1E-4940", '.');
    EXPECT_GT(v, 0);
    EXPECT_LT(v, kExtendedMinNormal); // subnormal
    EXPECT_EQ(FormatGeneral(v), "0");
    EXPECT_EQ(FormatExponent(v), "0E0");
}

// ---------------------------------------------------------------- locale

using zorvik::testing::BuildLocale;

TEST(NumberSettings, DecimalMarkOfTheUsersLocale) {
    EXPECT_EQ(DecimalMarkOfLocale("C"), '.');
    EXPECT_EQ(DecimalMarkOfLocale("no_such_locale"), '.');
    const std::string german = BuildLocale("de_DE", "de_DE.UTF-8");
    const std::string pashto = BuildLocale("ps_AF", "ps_AF.UTF-8");
    if (german.empty() || pashto.empty()) GTEST_SKIP() << "localedef cannot build test locales";

    EXPECT_EQ(DecimalMarkOfLocale("de_DE.UTF-8"), ',');
    // A separator of more than one byte ("٫" in UTF-8) falls back to '.'.
    EXPECT_EQ(DecimalMarkOfLocale("ps_AF.UTF-8"), '.');

    const char* oldAll = std::getenv("LC_ALL");
    const std::string saved = oldAll ? oldAll : "";
    unsetenv("LC_ALL");
    setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    setenv("LANG", "C", 1);
    LoadNumberSettings();
    EXPECT_EQ(DecimalMark, ',');
    EXPECT_EQ(FormatGeneral(Extended(1) / 2), "0,5");
    EXPECT_EQ(ParseFloat("1,5"), Extended(3) / 2);
    // LC_ALL overrides LC_NUMERIC.
    setenv("LC_ALL", "C", 1);
    LoadNumberSettings();
    EXPECT_EQ(DecimalMark, '.');
    // The process's own locale is untouched.
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    if (oldAll)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    unsetenv("LC_NUMERIC");
    DecimalMark = '.';
}
