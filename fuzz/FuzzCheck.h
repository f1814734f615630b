// A failed property check in a fuzz target: print what broke, then abort so
// libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__);         \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Whole UTF-8 characters only; a NUL byte counts as a character unless the
// text is to be read as a C string.
inline bool ValidUtf8(const std::string& s, bool nulAllowed = true) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t len = (c == 0 && !nulAllowed) ? 0
                                : c < 0x80              ? 1
                                : (c >> 5) == 6         ? 2
                                : (c >> 4) == 14        ? 3
                                : (c >> 3) == 30        ? 4
                                                        : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}
