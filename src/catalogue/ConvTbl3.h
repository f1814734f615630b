// ConvTbl3: the unit catalogue in memory (the unit table, the class table)
// and the selection of a class into the two unit lists.
#pragma once

#include "base/Checked.h"
#include "base/Extended.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zorvik {

// A list of texts with a selected index, as the main window's unit lists are.
// Setting the selection from the program never runs the list commands.
class IUnitList {
public:
    virtual ~IUnitList() = default;
    virtual void Clear() = 0;
    virtual void Append(const std::string& text) = 0;
    virtual void SetSelectedIndex(int index) = 0; // -1: no selection
    virtual int SelectedIndex() const = 0;        // -1: no selection
};

namespace ConvTbl3 {

struct TPhysicalUnitSource {
    std::string Name;
    std::string AltName; // stored, never shown
    std::string ClassTag;
    Extended Factor = 0;
};

struct TUnitClass {
    std::string Tag;
    std::uint16_t First = 0;
    std::uint16_t Count = 0;
};

extern std::uint16_t UnitCount;
extern std::uint16_t CurrentClass;
extern CheckedArray<TPhysicalUnitSource, 1, 5000> UnitSources;
extern CheckedArray<TUnitClass, 0, 1000> UnitClasses;

// Where LoadUnitSources reads its strings: (ID, buffer size in bytes) -> text.
// The built-in table unless a test puts a fixture in its place.
using TStringLoader = std::function<std::string(std::uint16_t id, std::size_t bufferSize)>;
void SetStringLoader(TStringLoader loader); // an empty loader restores the built-in table

void LoadUnitSources();
void BuildUnitClasses();
void SelectUnitClass(const std::string& tag, IUnitList& sourceList, IUnitList& destinationList);

// Every global back to the zeroed state the program starts in.
void ResetCatalogue();

} // namespace ConvTbl3
} // namespace zorvik
