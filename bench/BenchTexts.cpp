// The benchmark texts, taken from the built-in string table.
#include "BenchTexts.h"

#include "catalogue/StringTable.h"

#include <cstdint>

namespace zorvik::bench {

// Built on the first call and kept, so later calls cost no string loading.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        // The ids step by four, from 4 to 732.
        for (std::uint16_t k = 1; k <= 183; ++k)
            t.push_back(LoadCatalogueString(static_cast<std::uint16_t>(4 * k), 51));
        // These come last, so ReadValues, which divides among its first 65 values, takes quotients
        // of catalogue texts only.
        for (const char* s : {"1.0", "2.5", "100", "0.001", "12345.678", "1E10", "-3.75", "42"})
            t.emplace_back(s);
        return t;
    }();
    return texts;
}

} // namespace zorvik::bench
