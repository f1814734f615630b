// TCommandLineView: the conversion commands run against a view of our own.
#include "CommandLineView.h"

#include "ConvTbl3.h"

namespace zorvik::cli {

TCommandLineView::TCommandLineView(bool exponentForm)
    : exponentForm_(exponentForm), commands_(*this, source_, destination_) {
    ConvTbl3::ResetCatalogue();
    ConvTbl1::ResetConversionState();
    commands_.FormCreate();
    for (std::uint16_t c = 0; c <= ConvTbl3::UnitClasses.High; ++c) {
        const ConvTbl1::TClassCommand* found = nullptr;
        for (const auto& command : ConvTbl1::ClassCommands)
            if (c > 0 && ConvTbl3::UnitClasses[c].Tag == command.Tag) found = &command;
        commandOf_.push_back(found);
        if (c > 0 && ConvTbl3::UnitClasses[c].Count == 0) break;
    }
}

void TCommandLineView::SelectClass(std::uint16_t classIndex) {
    if (const ConvTbl1::TClassCommand* command = commandOf_.at(classIndex)) {
        (commands_.*command->Handler)();
        return;
    }
    // A class the menu has no command for (a catalogue other than ours):
    // what the command would do after its caption and tag.
    ConvTbl3::SelectUnitClass(ConvTbl3::UnitClasses[classIndex].Tag, source_, destination_);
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
