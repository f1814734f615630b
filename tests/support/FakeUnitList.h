// A unit list without a window: records its items and its selection, and
// counts how often it was cleared so that a refill can be told from an append.
#pragma once

#include "catalogue/ConvTbl3.h"

#include <string>
#include <vector>

namespace zorvik::testing {

class FakeUnitList : public IUnitList {
public:
    void Clear() override {
        Items.clear();
        ++Clears;
    }
    void Append(const std::string& text) override { Items.push_back(text); }
    void SetSelectedIndex(int index) override { Selected = index; }
    int SelectedIndex() const override { return Selected; }

    std::vector<std::string> Items;
    int Selected = -1;
    int Clears = 0;
};

} // namespace zorvik::testing
