// TCommandLineView: the conversion commands run against a view of our own.
#include "query/CommandLineView.h"

#include "base/Errors.h"
#include "base/ShownText.h"
#include "catalogue/ConvTbl3.h"
#include "numbers/NumberForms.h"
#include "query/ByteWords.h"
#include "query/ValueMark.h"

namespace zorvik::query {

TCommandLineView::TCommandLineView(bool exponentForm)
    : exponentForm_(exponentForm), commands_(*this, source_, destination_) {
    std::size_t pairCount = 0;
    ConvTbl3::ResetCatalogue();
    ConvTbl1::ResetConversionState();
    commands_.FormCreate();
    for (std::uint16_t c = 0; c <= ConvTbl3::UnitClasses.High; ++c) {
        const ConvTbl1::TClassCommand* found = nullptr;
        for (const auto& command : ConvTbl1::ClassCommands)
            if (c > 0 && ConvTbl3::UnitClasses[c].Tag == command.Tag) found = &command;
        commandOf_.push_back(found);
        pairBase_.push_back(pairCount);
        const std::size_t count = c > 0 ? ConvTbl3::UnitClasses[c].Count : 0;
        pairCount += count * count;
        if (c > 0 && count == 0) break;
    }
    factors_.resize(pairCount);
    known_.resize(pairCount);
}

void TCommandLineView::SelectClass(std::uint16_t classIndex) {
    if (const ConvTbl1::TClassCommand* command = commandOf_.at(classIndex)) {
        (commands_.*command->Handler)();
        return;
    }
    // A class the menu has no command for (a catalogue other than ours):
    // what the command would do after its caption and tag.
    commands_.StartNewPair();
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

namespace {

// The window quotes a value that is no number as typed; a terminal must not
// be sent its control bytes, nor a screenful of it.
[[noreturn]] void RaiseShownValue(const EConvertError& e, std::string_view value) {
    if (e.Message() == FormatMessage(SInvalidFloat, std::string(value)))
        throw EConvertError(FormatMessage(SInvalidFloat, Escaped(value)));
    throw e;
}

Extended ReadValue(std::string_view value) {
    try {
        return ParseFloat(value);
    } catch (const EConvertError& e) {
        RaiseShownValue(e, value);
    }
}

} // namespace

inline std::string_view TCommandLineView::Marked(std::string_view value) {
    // Most values hold no other mark than the user's: told without a call.
    if (!eitherMark_ || !byte_words::Holds(value, DecimalMark == '.' ? ',' : '.')) return value;
    return Remarked(value);
}

std::string_view TCommandLineView::Remarked(std::string_view value) {
    switch (ReadValueMark(value, DecimalMark)) {
    case EValueMark::AsTyped:
        return value;
    case EValueMark::OtherMark:
        marked_ = WithMark(value, DecimalMark);
        return marked_;
    case EValueMark::Grouping:
        throw EConvertError(GroupingMessage(value, DecimalMark));
    }
    return value;
}

const std::string& TCommandLineView::Calc(std::string_view typed) {
    const std::string_view value = Marked(typed);
    input_.assign(value);
    try {
        commands_.btnCalcClick();
    } catch (const EConvertError& e) {
        RaiseShownValue(e, value);
    }
    return resultText_;
}

void TCommandLineView::ClickFE(bool checked) {
    if (exponentForm_ == checked) return;
    exponentForm_ = checked;
    try {
        commands_.cboxFEClick();
    } catch (const Exception&) {
        // The window's error box, after the factor has been shown again.
    }
}

std::size_t TCommandLineView::PairSlot(const TUnitPair& pair) const {
    const ConvTbl3::TUnitClass& unitClass = ConvTbl3::UnitClasses[pair.From.Class];
    return pairBase_[pair.From.Class] +
           std::size_t{unitClass.Count} * (pair.From.Unit - unitClass.First) +
           (pair.To.Unit - unitClass.First);
}

const Extended* TCommandLineView::KeptFactor(const TUnitPair& pair) const {
    const std::size_t slot = PairSlot(pair);
    return known_[slot] ? &factors_[slot] : nullptr;
}

char* TCommandLineView::ConvertWith(char* out, const Extended& factor, std::string_view value) {
    // btnCalcClick's steps, in its order. The factor is read after the value
    // (it would otherwise be loaded first and kept in memory across the call).
    const Extended read = ReadValue(Marked(value));
    const Extended result = CheckedMultiply(read, factor);
    return exponentForm_ ? FormatExponentTo(out, result, DecimalMark)
                         : FormatGeneralTo(out, result, DecimalMark);
}

const std::string& TCommandLineView::Convert(const TUnitPair& pair, std::string_view value) {
    const std::size_t slot = PairSlot(pair);
    if (!known_[slot]) {
        Choose(pair);
        // Calc's factor, kept; a pair whose factor fails goes through the
        // commands every time, so that it fails as the window does.
        try {
            factors_[slot] = CheckedDivide(ConvTbl1::SourceFactor, ConvTbl1::DestinationFactor);
            known_[slot] = true;
        } catch (const Exception&) {
        }
        return Calc(value);
    }
    // Written in place: once the result box's string has room for the
    // longest text, a batch's lines allocate nothing here.
    char text[kNumberTextCapacity];
    const char* const end = ConvertWith(text, factors_[slot], value);
    resultText_.assign(text, static_cast<std::size_t>(end - text));
    return resultText_;
}

} // namespace zorvik::query
