// PublishedAnswer: a query answered at the units' published values, with
// the names and the digits of the window's catalogue pair where it names one.
#include "query/Query.h"

#include "base/Errors.h"
#include "base/ShownText.h"
#include "catalogue/ConvTbl3.h"
#include "numbers/NumberForms.h"

namespace zorvik::query {

namespace {

const std::string kDot = " \u00B7 ";

bool Near(Extended a, Extended b) {
    const Extended difference = a > b ? a - b : b - a;
    const Extended size = a < 0 ? -a : a;
    return difference <= ScaleByPowerOfTen(size, -12);
}

// Whether two readings are one conversion: the catalogue's names and the
// text's own may take different paths through the table (a unit of its own,
// or a quotient of two), which round apart in the last bits, while two
// meanings of one spelling (the short and the long ton, the thermochemical
// and the International Table Btu) are 1E-4 apart at least.
bool SameConversion(const quantity::TUnitConversion& a, const quantity::TUnitConversion& b) {
    if (a.Offset != b.Offset || a.Dimension != b.Dimension) return false;
    if (!a.Offset) return Near(a.Factor, b.Factor);
    return Near(a.FromValue, b.FromValue) && Near(a.ToValue, b.ToValue) &&
           Near(a.FromZero, b.FromZero) && Near(a.ToZero, b.ToZero);
}

// "a pressure" as a class is named: "Pressure"; "of dimension kg·m⁻¹":
// "Dimension kg·m⁻¹".
std::string DimensionTitle(const quantity::TDimension& dimension) {
    std::string phrase = quantity::DimensionPhrase(dimension);
    for (const std::string_view word : {"a ", "an ", "of "})
        if (phrase.compare(0, word.size(), word) == 0) {
            phrase.erase(0, word.size());
            break;
        }
    if (!phrase.empty() && phrase[0] >= 'a' && phrase[0] <= 'z')
        phrase[0] = static_cast<char>(phrase[0] - 'a' + 'A');
    return phrase;
}

// The answer's titles, its result and factor, and its description: the
// class, the factor where one holds, the exponent form, the conversion's note
// and where the window's catalogue digits differ.
void Describe(TQueryAnswer& answer, const quantity::TUnitConversion& conversion, bool factorQuery,
              const std::string& general, const std::string& exponent,
              const std::optional<TQueryAnswer>& window) {
    const std::string left = (factorQuery ? "1" : answer.Value) + " " + answer.FromName;
    answer.Title = left + " = " + general + " " + answer.ToName;
    answer.ExponentTitle = left + " = " + exponent + " " + answer.ToName;
    answer.Result = general;
    answer.Factor = FormatGeneral(conversion.Factor);
    // Where two scales count from different zeros (temperatures, gauge
    // against absolute pressure), a factor alone would mislead: the
    // conversion is not a multiplication.
    answer.Description = answer.ClassName;
    if (!factorQuery && !conversion.Offset)
        answer.Description += kDot + "factor " + answer.Factor;
    answer.Description += kDot + exponent;
    if (!conversion.Note.empty()) answer.Description += kDot + conversion.Note;
    // The window, which choosing the answer opens, shows its catalogue's
    // digits: where they differ, the answer says so, so that two numbers
    // never stand side by side without the reason.
    if (window && window->Result != general)
        answer.Description += kDot + "catalogue: " + window->Result;
    else if (window && !factorQuery && window->Factor != answer.Factor)
        answer.Description += kDot + "catalogue factor: " + window->Factor;
}

} // namespace

std::optional<TQueryAnswer> TQueryAnswers::Published(const TQuantityQuery& query,
                                                     const std::optional<TQuery>& catalogue) {
    const quantity::TUnitConversion& conversion = query.Conversion;
    const bool factorQuery = query.Value.empty();
    std::string general, exponent;
    try {
        // IsValueText has checked the form: ParseFloat raises only for a
        // value too large, as the window's Calc does.
        const Extended value = factorQuery ? Extended(1) : ParseFloat(query.Value);
        general = QuantityResult(conversion, value, false);
        exponent = QuantityResult(conversion, value, true);
    } catch (const EUsageError& refused) {
        // Below absolute zero: said, as zorvik-convert says it.
        TQueryAnswer note;
        note.Note = true;
        note.Title = refused.what();
        note.Description = "Zorvik cannot convert this";
        return note;
    } catch (const Exception&) {
        return std::nullopt; // the value does not convert: too large
    }
    // The catalogue pair stands for this conversion only where its names
    // read as the same units: "ton" may be the short ton here and the metric
    // one in the catalogue.
    std::optional<TQueryAnswer> window;
    if (catalogue && catalogue->Value == query.Value) {
        quantity::TUnitConversion named;
        std::string why;
        if (ReadQuantityNames(ConvTbl3::UnitSources[catalogue->Units.From.Unit].Name,
                              ConvTbl3::UnitSources[catalogue->Units.To.Unit].Name, named, why) &&
            SameConversion(named, conversion))
            window = AnswerFor(*catalogue); // nullopt where the window's Calc refuses the value
    }
    TQueryAnswer answer;
    if (window) {
        answer.WindowShows = true;
        answer.ClassName = window->ClassName;
        answer.FromName = window->FromName;
        answer.ToName = window->ToName;
    } else {
        answer.ClassName = DimensionTitle(conversion.Dimension);
        // The names as typed, shown as messages show input: a tab or a
        // control byte typed into the search is no part of a title.
        answer.FromName = Escaped(conversion.FromName);
        answer.ToName = Escaped(conversion.ToName);
    }
    answer.Value = query.Value;
    Describe(answer, conversion, factorQuery, general, exponent, window);
    return answer;
}

} // namespace zorvik::query
