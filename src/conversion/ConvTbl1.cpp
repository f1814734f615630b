// ConvTbl1: the conversion state and the main window's conversion commands,
// written against IConversionView so that they run without a toolkit.
#include "conversion/ConvTbl1.h"

#include "numbers/NumberForms.h"

#include <algorithm>

namespace zorvik::ConvTbl1 {

Extended SourceFactor = 0;
Extended DestinationFactor = 0;
std::string SelectedTag;

void ResetConversionState() {
    SourceFactor = 0;
    DestinationFactor = 0;
    SelectedTag.clear();
}

using C = TConversionCommands;

// The group box caption names the class by its menu caption.
#define ZORVIK_COMMAND_ROW(item, caption, tag)                                                     \
    {#item, caption, &C::item##Click, " Conversion Item : " caption " ", tag},
const std::array<TClassCommand, 20> ClassCommands{{ZORVIK_CONVERT_MENU(ZORVIK_COMMAND_ROW)}};
#undef ZORVIK_COMMAND_ROW

namespace {

// The table row whose handler is `handler`: each class command finds its own
// caption and tag here, so the table is the one place they are written.
const TClassCommand& RowOf(TCommand handler) {
    return *std::find_if(ClassCommands.begin(), ClassCommands.end(),
                         [handler](const TClassCommand& row) { return row.Handler == handler; });
}

// The factor shown and used is always the quotient of the two stored factors,
// computed afresh, never a value kept from an earlier choice.
Extended Factor() {
    return CheckedDivide(SourceFactor, DestinationFactor);
}

// The unit behind a selected index of a list showing the current class: its
// place in the unit table, with the same checks as every other table index.
const ConvTbl3::TPhysicalUnitSource& UnitAt(int selectedIndex) {
    const std::uint16_t first = ConvTbl3::UnitClasses[ConvTbl3::CurrentClass].First;
    return ConvTbl3::UnitSources[ToWord(CheckedAdd(first, selectedIndex))];
}

constexpr int kNoSelection = -1;

} // namespace

TConversionCommands::TConversionCommands(IConversionView& view, IUnitList& sourceList,
                                         IUnitList& destinationList)
    : view_(view), sourceList_(sourceList), destinationList_(destinationList) {}

std::string TConversionCommands::FormatNumber(Extended value) const {
    return view_.FEChecked() ? FormatExponent(value) : FormatGeneral(value);
}

void TConversionCommands::FormCreate() {
    ConvTbl3::LoadUnitSources();
    ConvTbl3::BuildUnitClasses();
}

// The list commands run for the user's own choices, which always select an
// item; run with no selection they have nothing to read and do nothing.
// A new unit makes the result on screen one that the shown factor no longer
// gives (and Ctrl+C would copy it): it goes back to "Result" until the next
// Calc, as after a class command.
void TConversionCommands::ChooseUnit(int selected, Extended& factor,
                                     int (IConversionView::*otherSelected)() const) {
    if (selected == kNoSelection) return;
    factor = UnitAt(selected).Factor;
    view_.SetResultText(kNoResultText);
    if ((view_.*otherSelected)() == kNoSelection) return;
    view_.SetFactorText(FormatNumber(Factor()));
}

void TConversionCommands::lboxSourceItemClick() {
    ChooseUnit(view_.SourceSelectedIndex(), SourceFactor,
               &IConversionView::DestinationSelectedIndex);
}

void TConversionCommands::lboxDestinationItemClick() {
    ChooseUnit(view_.DestinationSelectedIndex(), DestinationFactor,
               &IConversionView::SourceSelectedIndex);
}

void TConversionCommands::cboxFEClick() {
    // A destination factor of 0 means no destination unit was ever chosen.
    if (DestinationFactor == 0) {
        view_.ShowMessage("Select Item !");
        return;
    }
    view_.SetFactorText(FormatNumber(Factor()));
    btnCalcClick();
}

void TConversionCommands::btnCalcClick() {
    // The input is read first so that a bad input is reported even when the
    // factors would fail too.
    const Extended value = ParseFloat(view_.InputText());
    const Extended factor = Factor();
    view_.SetResultText(FormatNumber(CheckedMultiply(value, factor)));
}

// A class command starts a new pair as the window starts one: factors kept
// from the old class would mix with a unit of the new one, and the factor
// box and the result would show numbers that no choice on screen gives.
void TConversionCommands::RunClassCommand(const TClassCommand& command) {
    view_.SetClassCaption(command.GroupCaption);
    SelectedTag = command.Tag;
    StartNewPair();
    ConvTbl3::SelectUnitClass(SelectedTag, sourceList_, destinationList_);
}

void TConversionCommands::StartNewPair() {
    SourceFactor = 0;
    DestinationFactor = 0;
    view_.SetFactorText("");
    view_.SetResultText(kNoResultText);
}

void TConversionCommands::Mass1Click() {
    RunClassCommand(RowOf(&C::Mass1Click));
}
void TConversionCommands::Length1Click() {
    RunClassCommand(RowOf(&C::Length1Click));
}
void TConversionCommands::Area1Click() {
    RunClassCommand(RowOf(&C::Area1Click));
}
void TConversionCommands::Volume1Click() {
    RunClassCommand(RowOf(&C::Volume1Click));
}
void TConversionCommands::Pressure1Click() {
    RunClassCommand(RowOf(&C::Pressure1Click));
}
void TConversionCommands::Acceleration1Click() {
    RunClassCommand(RowOf(&C::Acceleration1Click));
}
void TConversionCommands::BendingMoment1Click() {
    RunClassCommand(RowOf(&C::BendingMoment1Click));
}
void TConversionCommands::Energy1Click() {
    RunClassCommand(RowOf(&C::Energy1Click));
}
void TConversionCommands::BendingMomentLength1Click() {
    RunClassCommand(RowOf(&C::BendingMomentLength1Click));
}
void TConversionCommands::Energyareatime1Click() {
    RunClassCommand(RowOf(&C::Energyareatime1Click));
}
void TConversionCommands::Force1Click() {
    RunClassCommand(RowOf(&C::Force1Click));
}
void TConversionCommands::ForceLength1Click() {
    RunClassCommand(RowOf(&C::ForceLength1Click));
}
void TConversionCommands::Light1Click() {
    RunClassCommand(RowOf(&C::Light1Click));
}
void TConversionCommands::MassArea1Click() {
    RunClassCommand(RowOf(&C::MassArea1Click));
}
void TConversionCommands::MassTime1Click() {
    RunClassCommand(RowOf(&C::MassTime1Click));
}
void TConversionCommands::MassVolume1Click() {
    RunClassCommand(RowOf(&C::MassVolume1Click));
}
void TConversionCommands::Power1Click() {
    RunClassCommand(RowOf(&C::Power1Click));
}
void TConversionCommands::Time1Click() {
    RunClassCommand(RowOf(&C::Time1Click));
}
void TConversionCommands::Velocity1Click() {
    RunClassCommand(RowOf(&C::Velocity1Click));
}
void TConversionCommands::VolumeTime1Click() {
    RunClassCommand(RowOf(&C::VolumeTime1Click));
}

} // namespace zorvik::ConvTbl1
