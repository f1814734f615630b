// The two-word 128-bit arithmetic under SoftExtended: the word-by-word code
// against the compiler's unsigned __int128 where it has one, and against
// the identities that define a product and a division everywhere (32-bit
// builds have only the word-by-word code).
#include "base/UInt128.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace zorvik;

namespace {

constexpr std::uint64_t kAll = ~0ull;
constexpr std::uint64_t kTop = 0x8000000000000000ull;

// Words whose partial products and digit estimates sit at their limits.
const std::uint64_t kEdgeWords[] = {
    0,
    1,
    0xFFFFFFFFu,           // one full low digit
    0x100000000ull,        // the first two-digit value
    0x7FFFFFFFFFFFFFFFull, // just below the leading bit
    kTop,                  // the smallest normalized divisor
    kTop | 1,
    0x80000000FFFFFFFFull, // top digit 2^31: the largest first estimates
    0xFFFFFFFF00000000ull, // top digit all ones, low digit zero
    0xFFFFFFFF00000001ull,
    kAll - 1,
    kAll,
};

std::vector<std::uint64_t> Words() {
    std::vector<std::uint64_t> words(std::begin(kEdgeWords), std::end(kEdgeWords));
    std::mt19937_64 random(19);
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t w = random();
        words.push_back(w >> (random() % 64)); // every length of word
    }
    return words;
}

// n = q * d + r with r < d, checked in the two-word arithmetic itself.
void ExpectDivision(UInt128 n, std::uint64_t d, UInt128Division got) {
    ASSERT_LT(got.Remainder, d) << n.High << ":" << n.Low << " / " << d;
    EXPECT_EQ((Multiply(got.Quotient, d) + UInt128{0, got.Remainder}), n)
        << n.High << ":" << n.Low << " / " << d;
}

} // namespace

TEST(UInt128, ProductsAreExact) {
    const std::vector<std::uint64_t> words = Words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint64_t a = words[i], b = words[(i * 7 + 3) % words.size()];
        const UInt128 p = uint128_words::Multiply(a, b);
        // Modulo 2^64 the low word is the ordinary product; the division,
        // an independent algorithm, takes the whole product back to b.
        EXPECT_EQ(p.Low, a * b);
        if (a >= kTop) {
            const UInt128Division back = uint128_words::DivideStep(p, a);
            EXPECT_EQ(back.Quotient, b) << a << " * " << b;
            EXPECT_EQ(back.Remainder, 0u) << a << " * " << b;
        }
#ifdef __SIZEOF_INT128__
        const unsigned __int128 wide = static_cast<unsigned __int128>(a) * b;
        EXPECT_EQ(
            p, (UInt128{static_cast<std::uint64_t>(wide >> 64), static_cast<std::uint64_t>(wide)}))
            << a << " * " << b;
#endif
    }
    EXPECT_EQ(uint128_words::Multiply(kAll, kAll), (UInt128{kAll - 1, 1}));
}

TEST(UInt128, DivisionStepsAreExact) {
    const std::vector<std::uint64_t> words = Words();
    std::mt19937_64 random(128);
    for (std::uint64_t d : words) {
        d |= kTop; // SoftExtended divides by normalized significands only
        const std::uint64_t highs[] = {0, d - 1, d >> 1, random() % d};
        for (const std::uint64_t high : highs) {
            for (const std::uint64_t low : {std::uint64_t{0}, kAll, random()}) {
                const UInt128 n{high, low};
                const UInt128Division got = uint128_words::DivideStep(n, d);
                ExpectDivision(n, d, got);
                const UInt128Division used = DivideStep(n, d);
                EXPECT_EQ(used.Quotient, got.Quotient);
                EXPECT_EQ(used.Remainder, got.Remainder);
            }
        }
    }
}

TEST(UInt128, ShiftsAddsAndCountsAgreeWithTheirDefinitions) {
    const UInt128 v{0x0123456789ABCDEFull, 0xFEDCBA9876543210ull};
    struct Case {
        int n;
        UInt128 left, right;
    };
    const Case cases[] = {
        {0, v, v},
        {1,
         {0x02468ACF13579BDFull, 0xFDB97530ECA86420ull},
         {0x0091A2B3C4D5E6F7ull, 0xFF6E5D4C3B2A1908ull}},
        {63,
         {0xFF6E5D4C3B2A1908ull, 0}, // across the word boundary
         {0, 0x02468ACF13579BDFull}},
        {64, {0xFEDCBA9876543210ull, 0}, {0, 0x0123456789ABCDEFull}},
        {65, {0xFDB97530ECA86420ull, 0}, {0, 0x0091A2B3C4D5E6F7ull}},
        {127, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShiftLeft(v, c.n), c.left) << c.n;
        EXPECT_EQ(ShiftRight(v, c.n), c.right) << c.n;
    }
    EXPECT_EQ(ShiftLeft({0, 1}, 127), (UInt128{kTop, 0}));
    EXPECT_EQ(ShiftRight({kTop, 0}, 127), (UInt128{0, 1}));

    EXPECT_EQ((UInt128{0, kAll} + UInt128{0, 1}), (UInt128{1, 0})); // carry
    EXPECT_EQ((UInt128{1, 0} - UInt128{0, 1}), (UInt128{0, kAll})); // borrow
    EXPECT_EQ((UInt128{0, 0} - UInt128{0, 1}), (UInt128{kAll, kAll}));
    EXPECT_TRUE((UInt128{0, kAll} < UInt128{1, 0}));
    EXPECT_FALSE((UInt128{1, 0} < UInt128{0, kAll}));

    EXPECT_EQ(CountLeadingZeros({kTop, 0}), 0);
    EXPECT_EQ(CountLeadingZeros({1, 0}), 63);
    EXPECT_EQ(CountLeadingZeros({0, kTop}), 64);
    EXPECT_EQ(CountLeadingZeros({0, 1}), 127);
    EXPECT_EQ(CountLeadingZeros({0, 0}), 128);
}
