// StoredCatalogue: a test fixture with the program's own catalogue loaded,
// as the window's creation loads it, and reset after each test.
#pragma once

#include "catalogue/ConvTbl3.h"

#include <gtest/gtest.h>

namespace zorvik::testing {

class StoredCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        ConvTbl3::ResetCatalogue();
        ConvTbl3::LoadUnitSources();
        ConvTbl3::BuildUnitClasses();
    }
    void TearDown() override { ConvTbl3::ResetCatalogue(); }
};

} // namespace zorvik::testing
