// SoftExtended against the x87 unit, bit for bit: every operation on
// operands from the whole range, and the catalogue's factors.
#include "ExtendedComparison.h"
#include "catalogue/ConvTbl3.h"

#include <gtest/gtest.h>

#include <random>

using namespace zorvik;
using namespace zorvik::testing;

namespace {

std::vector<ExtendedBits> CatalogueFactors() {
    ConvTbl3::LoadUnitSources();
    std::vector<ExtendedBits> factors;
    for (int i = 1; i <= ConvTbl3::UnitCount; ++i)
        factors.push_back(BitsOf(ConvTbl3::UnitSources[i].Factor));
    return factors;
}

} // namespace

TEST(SoftExtended, BoundaryOperandsAgreeWithTheX87Unit) {
    constexpr std::uint64_t L = 0x8000000000000000ull;
    const ExtendedBits cases[] = {
        {0, 0},                          // +0
        {0, 0x8000},                     // -0
        {L, 0x3FFF},                     // 1
        {L, 0xBFFF},                     // -1
        {L | 1, 0x3FFF},                 // 1 + ulp
        {~0ull, 0x3FFE},                 // 1 - ulp/2
        {~0ull, 0x7FFE},                 // the largest finite
        {L, 0x0001},                     // the smallest normal
        {~0ull >> 1, 0x0000},            // the largest subnormal
        {1, 0x0000},                     // the smallest subnormal
        {3, 0x8000},                     // three smallest subnormals, negative
        {L, 0x0000},                     // a pseudo-denormal: the x87 reads it as 2^-16382
        {L, 0x7FFF},                     // +inf
        {L, 0xFFFF},                     // -inf
        {0xC000000000000000ull, 0xFFFF}, // the default NaN
        {0xC000000000000001ull, 0x7FFF}, // a quiet NaN with a payload
        {0x8000000000000001ull, 0x7FFF}, // a signalling NaN
        {0x8000000000000002ull, 0xFFFF}, // another, negative
        {0x4000000000000000ull, 0x3FFF}, // an unnormal
        {0, 0x3FFF},                     // an unnormal zero
        {0, 0x7FFF},                     // a pseudo-infinity
        {0x4000000000000000ull, 0x7FFF}, // a pseudo-NaN
        {L, 0x403E},                     // 2^63, just outside int64
        {0xC000000000000000ull, 0x3FFF}, // 1.5: a rounding tie
        {0xA000000000000000ull, 0x4000}, // 2.5: a tie to even below
        {0xFFFFFFFFFFFFFFFFull, 0x403D}, // the largest value below 2^63
    };
    for (const ExtendedBits& a : cases)
        for (const ExtendedBits& b : cases)
            ASSERT_EQ(CompareOperations(a, b), "");
}

TEST(SoftExtended, RandomOperandsAgreeWithTheX87Unit) {
    const std::vector<ExtendedBits> factors = CatalogueFactors();
    ASSERT_EQ(factors.size(), 183u);
    std::mt19937_64 rng(11);
    auto next = [&rng] { return rng(); };
    for (int i = 0; i < 1000000; ++i) {
        const auto [a, b] = ShapedPair(next, factors);
        ASSERT_EQ(CompareOperations(a, b), "") << "pair " << i;
    }
}
