// The conversion commands' fixture: a fake window that records every write,
// two fake unit lists, and the user's picks and toggles on them.
#pragma once

#include "FakeUnitList.h"
#include "catalogue/ConvTbl3.h"
#include "conversion/ConvTbl1.h"
#include "numbers/NumberForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zorvik::testing {

// Records every write; an unwritten text stays std::nullopt so that "left as
// it was" can be told from "written with the same text".
class FakeView : public IConversionView {
public:
    FakeView(FakeUnitList& source, FakeUnitList& destination)
        : source_(source), destination_(destination) {}
    int SourceSelectedIndex() const override { return source_.Selected; }
    int DestinationSelectedIndex() const override { return destination_.Selected; }
    void SetFactorText(const std::string& text) override { FactorText = text; }
    std::string InputText() const override { return Input; }
    void SetResultText(const std::string& text) override { ResultText = text; }
    void SetClassCaption(const std::string& caption) override { Caption = caption; }
    bool FEChecked() const override { return FE; }
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }

    std::optional<std::string> FactorText, ResultText, Caption;
    std::string Input = "1.0";
    bool FE = false;
    std::vector<std::string> Messages;

private:
    FakeUnitList& source_;
    FakeUnitList& destination_;
};

class Commands : public ::testing::Test {
public:
    void SetUp() override {
        ConvTbl3::ResetCatalogue();
        ConvTbl1::ResetConversionState();
        commands.FormCreate();
    }
    void TearDown() override {
        ConvTbl3::SetStringLoader({});
        ConvTbl3::ResetCatalogue();
        ConvTbl1::ResetConversionState();
        DecimalMark = '.';
    }

    // The user picks the unit named `name` in a list, as a click or a key does.
    void Pick(FakeUnitList& list, const std::string& name, void (ConvTbl1::TConversionCommands::*click)()) {
        const auto it = std::find(list.Items.begin(), list.Items.end(), name);
        ASSERT_NE(it, list.Items.end()) << name;
        list.Selected = static_cast<int>(it - list.Items.begin());
        (commands.*click)();
    }
    void ChooseInchToMilimeter() {
        commands.Length1Click();
        PickSource("inch");
        PickDestination("milimeter");
    }
    void PickSource(const std::string& name) {
        Pick(source, name, &ConvTbl1::TConversionCommands::lboxSourceItemClick);
    }
    void PickDestination(const std::string& name) {
        Pick(destination, name, &ConvTbl1::TConversionCommands::lboxDestinationItemClick);
    }
    // From here on, "not written" means not written since this point (a
    // class command writes both texts).
    void ForgetWrites() {
        view.FactorText.reset();
        view.ResultText.reset();
    }
    // The user toggles F-E: the box takes its new state, then the command runs.
    void ToggleFE() {
        view.FE = !view.FE;
        commands.cboxFEClick();
    }

    FakeUnitList source, destination;
    FakeView view{source, destination};
    ConvTbl1::TConversionCommands commands{view, source, destination};
};

} // namespace zorvik::testing
