// Fixture of the widget tests: a fresh main window over a freshly loaded
// catalogue, with the modal-box watchdog running.
#pragma once

#include "ModalWatchdog.h"
#include "ui/TfrmMain.h"

#include <gtest/gtest.h>

#include <memory>

class GuiTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new main window (the old one, if any, goes first).
    zorvik::ConvTbl1::TfrmMain& NewMainWindow();

    std::unique_ptr<ModalWatchdog> watchdog;
    zorvik::ConvTbl1::TfrmMain* form = nullptr;
};
