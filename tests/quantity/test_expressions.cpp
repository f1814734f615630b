// Quantities as drawings write them, answers in their forms, and arithmetic
// with its dimension checks: each row checked against a value worked out by
// hand (1 ft = 0.3048 m, 1 in = 25.4 mm, 1 lb = 0.45359237 kg).
#include "quantity/QuantityForms.h"

#include <gtest/gtest.h>

using namespace zorvik::quantity;

namespace {

std::string Answer(const char* text, int fraction = 0, bool exponent = false) {
    TAnswerStyle style;
    style.Fraction = fraction;
    style.Form.Exponent = exponent;
    std::string answer, why;
    return AnswerExpression(text, style, answer, why) ? answer : "refused: " + why;
}

} // namespace

TEST(Expressions, InputForms) {
    struct TRow {
        const char *Text, *Want;
    };
    static const TRow kRows[] = {
        {"5'10\" m", "1.778"},          // (5 · 12 + 10) · 0.0254
        {"5' 10\" m", "1.778"},
        {"5 ft 10 in m", "1.778"},
        {"5\u203210\u2033 m", "1.778"}, // the prime signs
        {"4'-8 3/8\" mm", "1431.925"},  // (48 + 8.375) · 25.4
        {"1 1/2 in mm", "38.1"},
        {"3/4\" mm", "19.05"},
        {"1/16 in mm", "1.5875"},
        {"2-1/2 in mm", "63.5"},
        {"-2 ft 6 in m", "-0.762"},     // the sign is the whole length's
        {"1 h 30 min s", "5400"},
        {"2 lb 3 oz kg", "0.992233309375"}, // 2.1875 lb
        {"57\u00B0 17' 45\" \u00B0", "57.2958333333333"}, // beside a degree sign the marks are of arc
    };
    for (const TRow& row : kRows)
        EXPECT_EQ(Answer(row.Text), row.Want) << row.Text;
}

TEST(Expressions, OutputForms) {
    struct TRow {
        const char* Text;
        int Fraction;
        const char* Want;
    };
    static const TRow kRows[] = {
        {"1.8 m to ft+in", 0, "5 ft 10.8661417322835 in"},
        {"1.8 m to ft+in", 8, "\u2248 5 ft 10 7/8 in"},        // 10.866 in is off the grid
        {"63.5 mm to in/64", 0, "2 1/2 in"},                  // on the grid, reduced
        {"63.5 mm in", 64, "2 1/2 in"},
        {"1 m to in/16", 0, "\u2248 39 3/8 in"},
        {"11.99999 in to ft+in/4", 0, "\u2248 1 ft 0 in"},     // rounds up into the next foot
        {"5400 s to h+min+s", 0, "1 h 30 min 0 s"},
        {"3599.99999999999999 s to h+min+s", 0, "1 h 0 min 0 s"}, // 60 s, then 60 min, carry
        {"2.1875 lb to lb+oz", 0, "2 lb 3 oz"},
        {"1 rad to \u00B0 \u2032 \u2033", 0, "57\u00B0 17\u2032 44.8062470963552\u2033"},
        {"-1.8 m to ft+in", 8, "\u2248 -5 ft 10 7/8 in"},
    };
    for (const TRow& row : kRows)
        EXPECT_EQ(Answer(row.Text, row.Fraction), row.Want) << row.Text << " /" << row.Fraction;
}

TEST(Expressions, Arithmetic) {
    struct TRow {
        const char *Text, *Want;
    };
    static const TRow kRows[] = {
        {"3 ft + 4 in cm", "101.6"},
        {"3 ft - 4 in in", "32"},
        {"5 kg * 9.81 m/s2 N", "49.05"},
        {"5 kg * 9.81 m/s2", "49.05 N"},        // no unit asked for: the SI unit
        {"(2 m)^2 ft2", "43.0556416668389"},     // 4 / 0.09290304
        {"100 W * 3 h kWh", "0.3"},
        {"10 m / 2 s km/h", "18"},
        {"1 kg / 1 m^3", "1 kg/m\u00B3"},
        {"3 ft + 4 kg cm", "refused: a sum of a length and a mass ('4'): they do not add"},
        {"3 ft + 4 in kg", "refused: the answer is a length and 'kg' a mass: they do not convert"},
        {"3 ft + furlongz cm", "refused: unknown unit 'furlongz'"},
    };
    for (const TRow& row : kRows)
        EXPECT_EQ(Answer(row.Text), row.Want) << row.Text;
}

// What VALUE FROM TO reads stays its own: only texts with an expression's
// marks go to the expression reader.
TEST(Expressions, OnlyExpressionsAreTakenForThem) {
    for (const char* plain : {"2.5 inch mm", "100 km/h mph", "1 W/(m\u00B2\u00B7K) Btu/(h\u00B7ft\u00B2\u00B7\u00B0F)",
                              "70 \u00B0F \u00B0C", "1 light year m", "5 1/s Hz", "-2.5 ft in",
                              "41022E8 meter / second ^ 2 foot / second ^ 2", "1 foot * pound force J",
                              "1 atomosphere ( normal = 760 torr) mili bar", "2 foot of water (39.2 F) Pa"})
        EXPECT_FALSE(IsExpressionText(plain)) << plain;
    for (const char* expression : {"3 ft + 4 in cm", "5'10\" m", "1 1/2 in mm", "5 ft 10 in m",
                                   "1.8 m to ft+in", "63.5 mm to in/64", "1 rad to \u00B0 \u2032 \u2033",
                                   "(2 m)^2 ft2", "5 kg * 9.81 m/s2"})
        EXPECT_TRUE(IsExpressionText(expression)) << expression;
}
