// GeneratedSource: how the build's tools write the values of the unit
// tables as C++ text: strings as literals, extended values as their bits
// (so that a cross build compiles exactly what the tool computed), and
// dimensions as their powers.
#pragma once

#include "base/Extended.h"
#include "quantity/UnitTable.h"

#include <cstdio>
#include <string>

namespace zorvik::quantity::generated {

// A C++ string literal of `text`, every byte outside printable ASCII as an
// octal escape.
inline std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F || c == '"' || c == '\\' || c == '?') {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

inline std::string ValueOf(Extended value) {
    const ExtendedBits bits = BitsOf(value);
    char text[64];
    std::snprintf(text, sizeof text, "ExtendedFromBits(0x%04X, 0x%016llXull)", bits.SignAndExponent,
                  static_cast<unsigned long long>(bits.Significand));
    return text;
}

inline std::string DimensionOf(const TDimension& d) {
    std::string out = "{{{";
    for (std::size_t i = 0; i < kBaseCount; ++i)
        out += (i ? ", " : "") + std::to_string(d.Powers[i]);
    return out + "}}}";
}

} // namespace zorvik::quantity::generated
