// The widget tests' entry: one QApplication and one application object for
// every test, as the program has.
#include "app/Application.h"

#include <QApplication>

#include <gtest/gtest.h>

// Runs the tests under one application object, while the fixture below gives each test its own
// main window. SetUp resets the shared catalogue, conversion state and decimal mark before
// building it, so no test inherits another's.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QApplication qtApplication(argc, argv);
    zorvik::TApplication application;
    return RUN_ALL_TESTS();
}

#include "GuiTest.h"

#include "catalogue/ConvTbl3.h"
#include "conversion/ConvTbl1.h"
#include "numbers/NumberForms.h"

void GuiTest::SetUp() {
    zorvik::ConvTbl3::ResetCatalogue();
    zorvik::ConvTbl1::ResetConversionState();
    zorvik::DecimalMark = '.';
    watchdog = std::make_unique<ModalWatchdog>();
    NewMainWindow();
}

void GuiTest::TearDown() {
    // The application must let go of the window before it is deleted, or it would be left with a
    // dangling pointer.
    zorvik::Application().SetMainForm(nullptr);
    delete form;
    form = nullptr;
    watchdog.reset();
}

zorvik::ConvTbl1::TfrmMain& GuiTest::NewMainWindow() {
    zorvik::Application().SetMainForm(nullptr);
    delete form;
    zorvik::ConvTbl3::ResetCatalogue();
    form = new zorvik::ConvTbl1::TfrmMain();
    zorvik::Application().SetMainForm(form);
    return *form;
}
