// FoldName: blanks, ASCII case and the composition of Hangul jamo.
#include "query/FoldName.h"

namespace zorvik::query {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Hangul's syllables are numbered from their jamo, so composing them is
// arithmetic: syllable = 0xAC00 + (lead * 21 + vowel) * 28 + tail.
constexpr char32_t kSyllables = 0xAC00, kLeads = 0x1100, kVowels = 0x1161, kTails = 0x11A7;
constexpr char32_t kLeadCount = 19, kVowelCount = 21, kTailCount = 28;
constexpr char32_t kSyllableCount = kLeadCount * kVowelCount * kTailCount;

// The code point of a three-byte UTF-8 character at `at`, or 0.
char32_t ThreeByteAt(std::string_view text, std::size_t at) {
    if (at + 3 > text.size()) return 0;
    const auto b0 = static_cast<unsigned char>(text[at]);
    const auto b1 = static_cast<unsigned char>(text[at + 1]);
    const auto b2 = static_cast<unsigned char>(text[at + 2]);
    if ((b0 & 0xF0u) != 0xE0u || (b1 & 0xC0u) != 0x80u || (b2 & 0xC0u) != 0x80u) return 0;
    return static_cast<char32_t>((b0 & 0x0Fu) << 12 | (b1 & 0x3Fu) << 6 | (b2 & 0x3Fu));
}

void AppendThreeBytes(char32_t point, std::string& out) {
    out.push_back(static_cast<char>(0xE0u | (point >> 12)));
    out.push_back(static_cast<char>(0x80u | ((point >> 6) & 0x3Fu)));
    out.push_back(static_cast<char>(0x80u | (point & 0x3Fu)));
}

// A syllable composed from the jamo at `at`, with `used` set to the bytes it
// took; 0 when none starts there. A syllable without a tail takes a
// following tail jamo too.
char32_t ComposedAt(std::string_view text, std::size_t at, std::size_t& used) {
    char32_t syllable = 0;
    const char32_t first = ThreeByteAt(text, at);
    used = 3;
    if (first >= kLeads && first < kLeads + kLeadCount) {
        const char32_t vowel = ThreeByteAt(text, at + 3);
        if (vowel < kVowels || vowel >= kVowels + kVowelCount) return 0;
        syllable = kSyllables + ((first - kLeads) * kVowelCount + (vowel - kVowels)) * kTailCount;
        used = 6;
    } else if (first >= kSyllables && first < kSyllables + kSyllableCount &&
               (first - kSyllables) % kTailCount == 0) {
        syllable = first;
    } else {
        return 0;
    }
    const char32_t tail = ThreeByteAt(text, at + used);
    if (tail > kTails && tail < kTails + kTailCount) {
        syllable += tail - kTails;
        used += 3;
    } else if (used == 3) {
        return 0; // a syllable alone: nothing to compose
    }
    return syllable;
}

} // namespace

bool FoldInto(std::string_view name, std::string& out, std::size_t limit, bool lowerCase) {
    out.clear();
    bool blank = false;
    for (std::size_t i = 0; i < name.size();) {
        const char c = name[i];
        if (IsBlank(c)) {
            blank = !out.empty();
            ++i;
            continue;
        }
        if (blank) out.push_back(' ');
        blank = false;
        std::size_t used = 0;
        if (const auto lead = static_cast<unsigned char>(c); lead >= 0xE1 && lead <= 0xED) {
            if (const char32_t syllable = ComposedAt(name, i, used)) {
                AppendThreeBytes(syllable, out);
                i += used;
                if (out.size() > limit) return false;
                continue;
            }
        }
        out.push_back(lowerCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        ++i;
        if (out.size() > limit) return false;
    }
    return true;
}

std::string FoldName(std::string_view name) {
    std::string out;
    out.reserve(name.size()); // folding never lengthens a name
    FoldInto(name, out, std::string::npos);
    return out;
}

std::u32string CodePoints(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        char32_t point = lead;
        if (length > 1 && i + length <= text.size()) {
            point = lead & (0x3Fu >> (length - 1));
            for (std::size_t k = 1; k < length; ++k)
                point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
            i += length;
        } else {
            ++i;
        }
        out.push_back(point);
    }
    return out;
}

} // namespace zorvik::query
