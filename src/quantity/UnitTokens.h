// UnitTokens: a unit text cut into the words, numbers and operators the
// unit grammar reads: "W/(m²·K)" is W, /, (, m², ·, K, ).
#pragma once

#include "quantity/UnitReader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zorvik::quantity {

enum class EToken : std::uint8_t { Word, Number, Times, Divide, Open, Close, Power };

struct TToken {
    EToken Kind;
    std::string_view Text;
    int Power = 0; // for EToken::Power
};

struct TTokens {
    std::array<TToken, kMostWords> Items;
    std::size_t Count = 0;
};

// Cuts `text` into tokens; false with `fault` set for a text too long, a
// power that is no small whole number, or a number where none may stand.
bool Tokenize(std::string_view text, TTokens& tokens, TReadFault& fault, bool allowNumbers);

} // namespace zorvik::quantity
