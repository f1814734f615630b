// TCommandLineView: the conversion commands run against a view of our own.
#include "CommandLineView.h"

#include "ConvTbl3.h"

namespace zorvik::cli {

TCommandLineView::TCommandLineView(bool exponentForm)
    : exponentForm_(exponentForm), commands_(*this, source_, destination_) {
    ConvTbl3::ResetCatalogue();
    ConvTbl1::ResetConversionState();
    commands_.FormCreate();
}

void TCommandLineView::SelectClass(std::uint16_t classIndex) {
    const std::string& tag = ConvTbl3::UnitClasses[classIndex].Tag;
    for (const auto& command : ConvTbl1::ClassCommands) {
        if (tag == command.Tag) {
            (commands_.*command.Handler)();
            return;
        }
    }
    // A class the menu has no command for (a catalogue other than ours):
    // what the command would do after its caption and tag.
    ConvTbl3::SelectUnitClass(tag, source_, destination_);
}

void TCommandLineView::Choose(const TUnitPair& pair) {
    if (!classChosen_ || ConvTbl3::CurrentClass != pair.From.Class) {
        SelectClass(pair.From.Class);
        classChosen_ = true;
    }
    const int first = ConvTbl3::UnitClasses[pair.From.Class].First;
    const int sourceIndex = pair.From.Unit - first;
    const int destinationIndex = pair.To.Unit - first;
    if (source_.Selected != sourceIndex) {
        source_.Selected = sourceIndex;
        commands_.lboxSourceItemClick();
    }
    if (destination_.Selected != destinationIndex) {
        destination_.Selected = destinationIndex;
        commands_.lboxDestinationItemClick();
    }
}

const std::string& TCommandLineView::Calc(std::string_view value) {
    input_.assign(value);
    commands_.btnCalcClick();
    return resultText_;
}

} // namespace zorvik::cli
