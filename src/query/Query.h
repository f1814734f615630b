// Query: a conversion typed as one line of text, as the desktop's search
// sends it at every keystroke, and the window's answer to it.
//   "2.5 inch milimeter"   "2,5 Inch to MILIMETER"   "1 light year in meter"
//   "foot inch"            "foot to inch" (the factor alone)
#pragma once

#include "CommandLineView.h"
#include "UnitNames.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvik::query {

struct TQuery {
    TUnitPair Units;   // both units, one class
    std::string Value; // the value as typed; empty for a FROM TO (factor) query
};

// The forms: VALUE FROM TO, VALUE FROM to TO, VALUE FROM in TO, FROM TO,
// FROM to TO; blanks around and between the words as many as typed. Names
// are matched as zorvik-convert matches them (any ASCII case, Korean as
// typed, composed or not); VALUE is a number as the window reads it, with
// DecimalMark. A text that reads as more than one conversion is none.
// nullopt when the text is not a conversion: no exception, and no text
// longer than two names and a value is searched.
std::optional<TQuery> ParseQuery(const TUnitNames& names, std::string_view text);

// Whether `text` has the form of a number the window's Calc reads (sign,
// digits, the decimal mark, digits, exponent), though it may still be too
// large for it.
bool IsValueText(std::string_view text, char decimalMark);

struct TQueryAnswer {
    std::string Id;    // opaque, printable ASCII, no blanks; TQueryAnswers::FromId reads it back
    std::string Title; // "2.5 inch = 63.5 milimeter"; a factor: "1 foot = 12 inch"
    std::string ExponentTitle; // the same with the window's F-E checked: "... = 6.35E1 milimeter"
    // A second line that adds to the title: the class, the factor and the
    // exponent form. "Length · factor 25.4 · 6.35E1"; a factor: "Length · 1.2E1"
    std::string Description;
    std::string Result;           // the title's number alone, as the window's box holds it: "63.5"
    std::string ClassName;        // the class as the Convert menu names it
    std::string FromName, ToName; // the catalogue's names, as the window lists them
    std::string Value;            // as typed; empty for a factor query
    // A note, not a conversion: the text reads as one but names a unit
    // Zorvik does not have, or a value that may be digit grouping. Title
    // says why; there are no names, value or digits.
    bool Note = false;
};

// Answers through the window's own commands, as zorvik-convert does: the
// class command, both list choices, Calc (or the factor box), then F-E for
// the exponent form. Not thread-safe: one object serves one caller at a time.
class TQueryAnswers {
public:
    // Loads the catalogue once and reads the user's decimal mark
    // (LoadNumberSettings); set DecimalMark afterwards for another one.
    TQueryAnswers();
    TQueryAnswers(const TQueryAnswers&) = delete;
    TQueryAnswers& operator=(const TQueryAnswers&) = delete;

    // nullopt for a non-query, an unknown or ambiguous name, or a value that
    // does not convert (an error the window would show): the desktop sends
    // every keystroke. A conversion refused for a reason the user should
    // hear (a unit Zorvik lacks, a value that may be grouped) is a Note.
    std::optional<TQueryAnswer> Answer(std::string_view query);
    // The answer whose Id this is, computed afresh; nullopt for an Id that
    // names no conversion of this catalogue.
    std::optional<TQueryAnswer> FromId(std::string_view id);

    const TUnitNames& Names() const { return names_; }

private:
    std::optional<TQueryAnswer> AnswerFor(const TQuery& query);
    std::optional<TQueryAnswer> NoteFor(std::string_view text);

    TCommandLineView view_; // first: it loads the catalogue names_ indexes
    TUnitNames names_;
};

} // namespace zorvik::query
