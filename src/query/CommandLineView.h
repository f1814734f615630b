// TCommandLineView: the main window's conversion commands driven from the
// command line. It stands where the window stands, so every factor and
// result comes out of the same commands, with the same digits, as in the
// window. A unit pair is chosen through the commands once; afterwards its
// conversions take the factor those commands computed through Calc's own
// three steps (read the value, multiply, write the number).
#pragma once

#include "conversion/ConvTbl1.h"
#include "query/UnitNames.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorvik::query {

class TCommandLineView : public IConversionView {
public:
    // Loads the catalogue as the window's creation does.
    explicit TCommandLineView(bool exponentForm);

    // Chooses the class and the two units as a user of the window would: the
    // class command, then the source, then the destination; a step whose
    // choice is already made is skipped, as the window's user would skip it.
    void Choose(const TUnitPair& pair);
    // Calc with `value` in the input box: the result text. A value that is
    // no number raises the window's EConvertError, its text shown escaped.
    const std::string& Calc(std::string_view value);
    // Choose(pair), then Calc(value): what the window shows, without the
    // commands' steps once the pair has been seen.
    const std::string& Convert(const TUnitPair& pair, std::string_view value);
    // The factor Convert keeps for a pair it has converted before; nullptr
    // for a pair that goes through the commands (not seen yet, or its factor
    // fails). It stays where it is, with its value, while the view lives.
    const Extended* KeptFactor(const TUnitPair& pair) const;
    // Convert's text for a pair whose KeptFactor is `factor`, written at
    // `out`, which has room for kNumberTextCapacity bytes: the text's end.
    char* ConvertWith(char* out, const Extended& factor, std::string_view value);
    // The factor box's text after Choose.
    const std::string& FactorText() const { return factorText_; }
    // The result box's text after Calc.
    const std::string& ResultText() const { return resultText_; }
    // F-E clicked so that it is `checked`, as the window's user clicks it:
    // the factor box and the result of the input box's value shown again in
    // that form. An input that is no number (none yet, for a factor alone)
    // leaves the result as it was, after the factor has been shown again.
    void ClickFE(bool checked);
    // With `on`, a value written with the other decimal mark than
    // DecimalMark's is read as a decimal where it can mean nothing else
    // ("2,5" where the mark is "."); one that may be grouped ("1,000")
    // raises EConvertError saying so. Off, as the window reads: the user's
    // mark alone.
    void ReadEitherMark(bool on) { eitherMark_ = on; }

private:
    // A unit list that keeps only its selection: the names are not needed.
    class TSelectionList : public IUnitList {
    public:
        void Clear() override {}
        void Append(const std::string&) override {}
        void SetSelectedIndex(int index) override { Selected = index; }
        int SelectedIndex() const override { return Selected; }
        int Selected = -1;
    };

    int SourceSelectedIndex() const override { return source_.Selected; }
    int DestinationSelectedIndex() const override { return destination_.Selected; }
    void SetFactorText(const std::string& text) override { factorText_ = text; }
    std::string InputText() const override { return input_; }
    void SetResultText(const std::string& text) override { resultText_ = text; }
    void SetClassCaption(const std::string&) override {}
    bool FEChecked() const override { return exponentForm_; }
    // Only F-E shows a message, for a factor not chosen yet: ClickFE
    // follows a choice.
    void ShowMessage(const std::string&) override {}

    void SelectClass(std::uint16_t classIndex);
    // `value` as the commands are to read it (ReadEitherMark).
    std::string_view Marked(std::string_view value);
    std::string_view Remarked(std::string_view value);
    bool eitherMark_ = false;
    std::string marked_;
    std::size_t PairSlot(const TUnitPair& pair) const;

    // The Convert menu's command of each class, by class index; nullptr for a
    // class the menu lacks. Found once, not on every line of a batch.
    std::vector<const ConvTbl1::TClassCommand*> commandOf_;
    bool exponentForm_;
    bool classChosen_ = false;
    TSelectionList source_, destination_;
    ConvTbl1::TConversionCommands commands_;
    std::string input_, factorText_, resultText_;
    // Each class's pairs of units, row by row from pairBase_[class]
    // (PairSlot): the factor, known once the pair has been chosen and its
    // factor did not fail.
    std::vector<std::size_t> pairBase_;
    std::vector<Extended> factors_;
    std::vector<bool> known_;
};

} // namespace zorvik::query
