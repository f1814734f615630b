// Small string tables for the catalogue loader: each test states just the
// units it needs, and the loader reads them through the same buffer rule as
// the built-in table.
#pragma once

#include "catalogue/ConvTbl3.h"
#include "catalogue/StringTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zorvik::testing {

struct FixtureUnit {
    std::string Name, AltName, Tag, Factor;
};

using FixtureStrings = std::map<std::uint16_t, std::string>;

inline FixtureStrings MakeCatalogue(const std::string& countText,
                                    const std::vector<FixtureUnit>& units) {
    FixtureStrings strings{{65001, countText}};
    std::uint16_t id = 1;
    for (const auto& u : units)
        for (const auto* text : {&u.Name, &u.AltName, &u.Tag, &u.Factor})
            strings[id++] = *text;
    return strings;
}

// Puts `strings` behind LoadUnitSources; a missing ID reads as "".
inline void UseStrings(FixtureStrings strings) {
    auto shared = std::make_shared<FixtureStrings>(std::move(strings));
    ConvTbl3::SetStringLoader([shared](std::uint16_t id, std::size_t bufferSize) {
        const auto it = shared->find(id);
        return it == shared->end() ? std::string() : CutToBuffer(it->second, bufferSize);
    });
}

} // namespace zorvik::testing
