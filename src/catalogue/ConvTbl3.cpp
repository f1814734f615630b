// ConvTbl3: the unit catalogue in memory and the selection of a class.
//
// Every index into the two tables goes through CheckedArray, every store into
// a 16-bit variable through ToWord and integer arithmetic through the checked
// helpers, so a malformed catalogue stops with "Range check error" or
// "Integer overflow" exactly where the fault shows, leaving what was done
// before it in place.
#include "catalogue/ConvTbl3.h"

#include "catalogue/StringTable.h"
#include "numbers/NumberForms.h"

namespace zorvik::ConvTbl3 {

std::uint16_t UnitCount = 0;
std::uint16_t CurrentClass = 0;
CheckedArray<TPhysicalUnitSource, 1, 5000> UnitSources;
CheckedArray<TUnitClass, 0, 1000> UnitClasses;

namespace {

// Whether the tables hold anything since they were last emptied: a program
// that loads its catalogue once (zorvik-convert) need not empty 5,000 empty
// rows before it does.
bool Filled = false;

constexpr std::uint16_t kCountId = 65001;
constexpr std::size_t kCountBuffer = 6;
constexpr std::size_t kTextBuffer = 51;

// The catalogue's factor texts are the program's own data, written with "."
// whatever the user's decimal separator is: reading them with the user's mark
// would leave the catalogue unloadable under every comma-decimal locale.
constexpr char kCatalogueDecimalMark = '.';

TStringLoader& Loader() {
    static TStringLoader loader;
    return loader;
}

std::string LoadString(std::int32_t id, std::size_t bufferSize) {
    const std::uint16_t wordId = ToWord(id);
    return Loader() ? Loader()(wordId, bufferSize) : LoadCatalogueString(wordId, bufferSize);
}

} // namespace

void SetStringLoader(TStringLoader loader) {
    Loader() = std::move(loader);
}

void LoadUnitSources() {
    Filled = true;
    UnitCount = ToWord(ParseInt(LoadString(kCountId, kCountBuffer)));
    if (UnitCount == 0) return;
    for (std::int32_t k = 1; k <= UnitCount; ++k) {
        const std::int32_t base = CheckedMul(4, CheckedSub(k, 1));
        const std::string name = LoadString(CheckedAdd(base, 1), kTextBuffer);
        const std::string altName = LoadString(CheckedAdd(base, 2), kTextBuffer);
        const std::string tag = LoadString(CheckedAdd(base, 3), kTextBuffer);
        const std::string factor = LoadString(CheckedAdd(base, 4), kTextBuffer);
        TPhysicalUnitSource& unit = UnitSources[k];
        unit.Name = name;
        unit.AltName = altName;
        unit.ClassTag = tag;
        unit.Factor = ParseFloat(factor, kCatalogueDecimalMark);
    }
}

void BuildUnitClasses() {
    Filled = true;
    std::uint16_t c = 0;
    std::uint16_t n = 0;
    std::string t;
    for (std::int32_t i = 1; i <= UnitCount; ++i) {
        const std::string& tag = UnitSources[i].ClassTag;
        if (tag == t) {
            n = ToWord(CheckedAdd(n, 1));
            continue;
        }
        UnitClasses[c].Tag = t;
        UnitClasses[c].Count = n;
        UnitClasses[c].First = ToWord(CheckedSub(i, n));
        t = tag;
        n = 1;
        c = ToWord(CheckedAdd(c, 1));
    }
    UnitClasses[c].Tag = t;
    UnitClasses[c].Count = n;
    UnitClasses[c].First = ToWord(CheckedAdd(CheckedSub(UnitCount, n), 1));
}

void SelectUnitClass(const std::string& tag, IUnitList& sourceList, IUnitList& destinationList) {
    // Entry 0 only closes the empty run before the first unit: never a class.
    std::int32_t i = 1;
    while (UnitClasses[i].Tag != tag)
        i = CheckedAdd(i, 1);
    CurrentClass = ToWord(i);
    sourceList.Clear();
    destinationList.Clear();
    const TUnitClass& unitClass = UnitClasses[CurrentClass];
    const std::int32_t last = ToWord(CheckedSub(unitClass.Count, 1));
    for (std::int32_t j = 0; j <= last; ++j) {
        const std::string& name = UnitSources[CheckedAdd(unitClass.First, j)].Name;
        sourceList.Append(name);
        destinationList.Append(name);
    }
    sourceList.SetSelectedIndex(-1);
    destinationList.SetSelectedIndex(-1);
}

void ResetCatalogue() {
    UnitCount = 0;
    CurrentClass = 0;
    if (!Filled) return;
    UnitSources.Reset();
    UnitClasses.Reset();
    Filled = false;
}

} // namespace zorvik::ConvTbl3
