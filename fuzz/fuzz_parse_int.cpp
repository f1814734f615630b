// ParseInt on arbitrary bytes: an accepted text spells its value; a rejected
// one raises exactly the integer parse error with the whole text in it.
#include "FuzzCheck.h"
#include "numbers/NumberForms.h"

#include <cstdint>
#include <string>

using namespace zorvik;

namespace {

// The value the text spells, computed independently in 64 bits.
bool Reference(const std::string& text, std::int64_t& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false, sign = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        sign = true;
        ++i;
    }
    const bool hex = !sign && i < text.size() && text[i] == '$';
    if (hex) ++i;
    if (i == text.size()) return false;
    std::uint64_t v = 0; // saturated below, so never near 2^64
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * (hex ? 16 : 10) + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFFFull) v = 0xFFFFFFFFFFull; // saturate: far out of range anyway
    }
    if (hex) {
        if (v > 0xFFFFFFFFu) return false;
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }
    const std::int64_t s = negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
    if (s < INT32_MIN || s > INT32_MAX) return false;
    value = s;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::int64_t expected = 0;
    const bool valid = Reference(text, expected);
    try {
        const std::int32_t got = ParseInt(text);
        FUZZ_CHECK(valid);
        FUZZ_CHECK(got == expected);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(!valid);
        FUZZ_CHECK(e.Message() == "'" + text + "' is not a valid integer value");
    }
    return 0;
}
