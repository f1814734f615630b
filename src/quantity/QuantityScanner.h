// QuantityScanner: an expression of quantities cut into numbers (with
// fractions and mixed numbers), unit texts and the operators between them:
// "4'-8 3/8\"" is 4, ', 8 3/8, "; "5 kg * 9.81 m/s2" is 5, kg, *, 9.81, m/s2.
#pragma once

#include "base/Extended.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorvik::quantity {

enum class EItem : std::uint8_t { Number, Unit, Plus, Minus, Times, Divide, Open, Close, Power };

struct TItem {
    EItem Kind;
    std::string_view Text;
    Extended Value = 0; // a number's
    int Power = 0;      // a power's
};

constexpr std::size_t kMostItems = 64;

// Cuts `text` into `items`, numbers read with `mark`; false with `why` set
// for a text too long or a number that does not read.
bool ScanQuantity(std::string_view text, char mark, std::array<TItem, kMostItems>& items,
                  std::size_t& count, std::string& why);

} // namespace zorvik::quantity
