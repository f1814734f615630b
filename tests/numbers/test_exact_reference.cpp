// The exact decimal reader that stands in for the C library's where no
// binary type holds every extended value (armhf): against the C library's
// reading wherever there is one, so both kinds of reference agree.
#include "HostLongDouble.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace zorvik;
using namespace zorvik::testing;

TEST(ExactReference, ReadsAsTheCLibraryDoes) {
    const char* const cases[] = {
        "0", "-0", " 1E5 ", ".5", "5.", "+7", "-2.5", "0.1", "1e27", "1E-28",
        "9.999999999999999999",
        // Midpoints between 1 and 1 + 2^-63, and just either side of one.
        "1.0000000000000000000542101086242752217003726400434970855712890625",
        "1.0000000000000000001626303258728256651011179201304912567138671875",
        "1.000000000000000000054210108624275222452689024569761090671280446322237233803945956334136",
        // The ends of the range: the largest finite, overflow, the smallest
        // normal and subnormal, and below half of it.
        "1.18973149535723176502e4932", "1.18973149535723176509e4932", "1E4933",
        "3.36210314311209350626e-4932", "3.64519953188247460253e-4951",
        "1.8225997659412373012e-4951", "1.8e-4951", "1e-4960", "1e-4940", "2.5e-4945"};
    for (const char* text : cases)
        EXPECT_TRUE(SameBits(exact::Nearest(text), Nearest(text)))
            << text << ": exact " << Describe(exact::Nearest(text)) << ", C library "
            << Describe(Nearest(text));

    std::mt19937_64 rng(4951);
    for (int i = 0; i < 3000; ++i) {
        std::string text = std::to_string(rng() >> (rng() % 64));
        text += "e" + std::to_string(static_cast<int>(rng() % 9900) - 4950);
        ASSERT_TRUE(SameBits(exact::Nearest(text.c_str()), Nearest(text))) << text;
    }
}
