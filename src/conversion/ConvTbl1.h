// ConvTbl1: the conversion state and commands of the main window, run against
// a view interface so that they work, and are tested, without a toolkit.
#pragma once

#include "base/Extended.h"
#include "catalogue/ConvTbl3.h"

#include <array>
#include <string>

namespace zorvik {

// The window as the conversion commands see it.
class IConversionView {
public:
    virtual ~IConversionView() = default;
    virtual int SourceSelectedIndex() const = 0;                  // lboxSourceItem, -1: none
    virtual int DestinationSelectedIndex() const = 0;             // lboxDestinationItem, -1: none
    virtual void SetFactorText(const std::string& text) = 0;      // edtFactor
    virtual std::string InputText() const = 0;                    // edtInputData
    virtual void SetResultText(const std::string& text) = 0;      // lblCalcResult
    virtual void SetClassCaption(const std::string& caption) = 0; // gboxConversionItem, "&&" = "&"
    virtual bool FEChecked() const = 0;                           // cboxFE
    virtual void ShowMessage(const std::string& text) = 0;        // modal, one OK button
};

namespace ConvTbl1 {

extern Extended SourceFactor;
extern Extended DestinationFactor;
extern std::string SelectedTag;

// Back to the state at start (both factors 0, no tag).
void ResetConversionState();

// The result text before any Calc, and again after every class command and
// every unit choice.
inline constexpr const char* kNoResultText = "Result";

class TConversionCommands;
using TCommand = void (TConversionCommands::*)();

// The Convert menu, one row per class command in menu order: the item's name
// (its handler is the name followed by "Click"), its caption ("&&" shows as
// "&") and the class tag. The command table ClassCommands and the main
// window's menu items are both made from this one list, so they cannot drift
// apart.
#define ZORVIK_CONVERT_MENU(ROW)                                                                   \
    ROW(Mass1, "Mass", "mas")                                                                      \
    ROW(Length1, "Length", "len")                                                                  \
    ROW(Area1, "Area", "are")                                                                      \
    ROW(Volume1, "Volume", "vol")                                                                  \
    ROW(Pressure1, "Pressure && Stress", "prs")                                                    \
    ROW(Acceleration1, "Acceleration", "acc")                                                      \
    ROW(BendingMoment1, "Bending Moment", "bmt")                                                   \
    ROW(Energy1, "Energy", "eng")                                                                  \
    ROW(BendingMomentLength1, "Bending Moment / Length", "bml")                                    \
    ROW(Energyareatime1, "Energy / (area * time)", "eat")                                          \
    ROW(Force1, "Force", "frc")                                                                    \
    ROW(ForceLength1, "Force / Length", "fcl")                                                     \
    ROW(Light1, "Light", "lgt")                                                                    \
    ROW(MassArea1, "Mass / Area", "msa")                                                           \
    ROW(MassTime1, "Mass / Time", "mst")                                                           \
    ROW(MassVolume1, "Mass / Volume", "msv")                                                       \
    ROW(Power1, "Power", "pwr")                                                                    \
    ROW(Time1, "Time", "tim")                                                                      \
    ROW(Velocity1, "Velocity", "vel")                                                              \
    ROW(VolumeTime1, "Volume Time", "vot")

// One Convert menu entry; the main window builds its menu from this table.
struct TClassCommand {
    const char* ItemName;     // "Mass1"
    const char* MenuCaption;  // "Mass" ("&&" shows as "&")
    TCommand Handler;         // &TConversionCommands::Mass1Click
    const char* GroupCaption; // " Conversion Item : Mass "
    const char* Tag;          // "mas"
};

class TConversionCommands {
public:
    TConversionCommands(IConversionView& view, IUnitList& sourceList, IUnitList& destinationList);

    void FormCreate();
    void lboxSourceItemClick();
    void lboxDestinationItemClick();
    void cboxFEClick();
    void btnCalcClick();

    void Mass1Click();
    void Length1Click();
    void Area1Click();
    void Volume1Click();
    void Pressure1Click();
    void Acceleration1Click();
    void BendingMoment1Click();
    void Energy1Click();
    void BendingMomentLength1Click();
    void Energyareatime1Click();
    void Force1Click();
    void ForceLength1Click();
    void Light1Click();
    void MassArea1Click();
    void MassTime1Click();
    void MassVolume1Click();
    void Power1Click();
    void Time1Click();
    void Velocity1Click();
    void VolumeTime1Click();

    // What every class command does between its tag and its lists: both
    // factors back to 0, the factor text empty, the result text "Result".
    // The F-E state and the input text are the user's and stay.
    void StartNewPair();

private:
    void RunClassCommand(const TClassCommand& command);
    void ChooseUnit(int selected, Extended& factor, int (IConversionView::*otherSelected)() const);
    std::string FormatNumber(Extended value) const;

    IConversionView& view_;
    IUnitList& sourceList_;
    IUnitList& destinationList_;
};

// In the Convert menu's order.
extern const std::array<TClassCommand, 20> ClassCommands;

} // namespace ConvTbl1
} // namespace zorvik
