// Query: a conversion typed as one line of text, as the desktop's search
// sends it at every keystroke, and the window's answer to it.
//   "2.5 inch milimeter"   "2,5 Inch to MILIMETER"   "1 light year in meter"
//   "foot inch"            "foot to inch" (the factor alone)
#pragma once

#include "query/CommandLineView.h"
#include "query/QuantityText.h"
#include "query/UnitNames.h"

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

// A text read by the quantity reader, at the units' published values.
struct TQuantityQuery {
    std::string Value; // as typed, in the user's mark; empty for a factor query
    quantity::TUnitConversion Conversion;
};

// The same forms as ParseQuery, read by the quantity reader: a text that
// starts with a value is read as VALUE FROM TO (separated by blanks, "to"
// or "in"), any other as FROM TO. Says how near the text came; `why` is the
// reason where it does not convert. Raises nothing.
EPairReading ReadQuantityQuery(std::string_view text, TQuantityQuery& out, std::string& why);

// Whether `text` has the form of a number the window's Calc reads (sign,
// digits, the decimal mark, digits, exponent), though it may still be too
// large for it.
bool IsValueText(std::string_view text, char decimalMark);

struct TQueryAnswer {
    // Opaque, printable ASCII, no blanks, at most kLongestId bytes;
    // TQueryAnswers::FromId reads it back.
    std::string Id;
    // At the published values, as zorvik-convert gives them:
    // "2.5 inch = 63.5 milimeter"; a factor: "1 foot = 12 inch"
    std::string Title;
    std::string ExponentTitle; // the same in the exponent form: "... = 6.35E1 milimeter"
    // A second line that adds to the title: the class (or the dimension),
    // the factor, the exponent form, then what the reader took where it had
    // a choice, and the window's digits where they differ.
    // "Length · factor 25.4 · 6.35E1"; a factor: "Length · 1.2E1";
    // "Area · factor 43560 · 4.356E4 · catalogue: 43559.3926743409"
    std::string Description;
    std::string Result; // the title's number alone: "63.5"
    std::string Factor; // the size of FROM in TO, in the general form: "25.4"
    // The class as the Convert menu names it, the catalogue's names as the
    // window lists them; without a catalogue pair, the dimension
    // ("Pressure") and the names as typed.
    std::string ClassName;
    std::string FromName, ToName;
    std::string Value; // as typed; empty for a factor query
    // The window can show this conversion: the names are a catalogue pair
    // of ClassName, which zorvik's --class/--from/--to options take.
    bool WindowShows = false;
    // A note, not a conversion: the text reads as two units that do not
    // convert, or a value that may be digit grouping. Title says why; there
    // are no names, value or digits.
    bool Note = false;
};

// An Id holds the text it answers, each byte written as up to three.
inline constexpr std::size_t kLongestQuery = 256;
inline constexpr std::size_t kLongestId = 3 + 3 * kLongestQuery;

// Answers at the published values, as zorvik-convert does, and where the
// text names a catalogue pair, the window's digits beside them through the
// window's own commands, as zorvik-convert --catalogue does: the class
// command, both list choices, Calc (or the factor box), then F-E for the
// exponent form. Not thread-safe: one object serves one caller at a time.
class TQueryAnswers {
public:
    // Loads the catalogue once and reads the user's decimal mark
    // (LoadNumberSettings); set DecimalMark afterwards for another one.
    TQueryAnswers();
    TQueryAnswers(const TQueryAnswers&) = delete;
    TQueryAnswers& operator=(const TQueryAnswers&) = delete;

    // nullopt for a non-query, an unknown or ambiguous name, a text longer
    // than kLongestQuery, or a value that does not convert (too large): the
    // desktop sends every keystroke. A conversion refused for a reason the
    // user should hear (units that do not convert, a temperature below
    // absolute zero, a value that may be grouped) is a Note. Raises nothing.
    std::optional<TQueryAnswer> Answer(std::string_view query);
    // The answer whose Id this is, computed afresh; nullopt for an Id that
    // names no conversion. Ids of earlier versions ("zq_", "zn_") still read.
    std::optional<TQueryAnswer> FromId(std::string_view id);

    const TUnitNames& Names() const { return names_; }

private:
    // A catalogue pair answered by its catalogue names.
    std::optional<TQueryAnswer> ForPair(const TQuery& query);
    // The window's answer to a catalogue pair, its own digits.
    std::optional<TQueryAnswer> AnswerFor(const TQuery& query);
    // The published answer; `catalogue` is the pair the text names, if any.
    std::optional<TQueryAnswer> Published(const TQuantityQuery& query,
                                          const std::optional<TQuery>& catalogue);
    std::optional<TQueryAnswer> NoteFor(std::string_view text);
    std::optional<TQueryAnswer> ExpressionAnswer(std::string_view text);

    TCommandLineView view_; // first: it loads the catalogue names_ indexes
    TUnitNames names_;
};

} // namespace zorvik::query
