// ShownText: escaping and shortening of input quoted in messages.
#include "base/ShownText.h"

#include <cstdint>
#include <cstdio>

namespace zorvik {

namespace {

// The length of the well-formed UTF-8 character at the start of `text` and
// its code point; 0 for a byte that starts none (overlong forms, surrogates
// and code points past U+10FFFF included).
std::size_t DecodeCharacter(std::string_view text, char32_t& point) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    std::size_t length;
    char32_t least;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, point = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0u) != 0x80u) return 0;
        point = (point << 6) | (byte(k) & 0x3Fu);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

// Characters a terminal acts on, or that make the text read in another
// order than it is stored.
bool IsHidden(char32_t point) {
    return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x061C || point == 0x200E ||
           point == 0x200F || (point >= 0x202A && point <= 0x202E) ||
           (point >= 0x2066 && point <= 0x2069);
}

void AppendEscape(char32_t point, std::string& out) {
    char text[12];
    switch (point) {
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        break;
    }
    if (point < 0x80)
        std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned>(point));
    else
        std::snprintf(text, sizeof text, "\\u%04X", static_cast<unsigned>(point));
    out += text;
}

} // namespace

std::string Escaped(std::string_view text) {
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < text.size(); ++shown) {
        if (shown == kShownCharacters) {
            out += "…";
            break;
        }
        char32_t point = 0;
        const std::size_t length = DecodeCharacter(text.substr(i), point);
        if (length == 0) {
            char byte[8];
            std::snprintf(byte, sizeof byte, "\\x%02x", static_cast<unsigned char>(text[i]));
            out += byte;
            ++i;
            continue;
        }
        if (point == '\\')
            out += "\\\\";
        else if (IsHidden(point))
            AppendEscape(point, out);
        else
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return "'" + Escaped(text) + "'";
}

} // namespace zorvik
