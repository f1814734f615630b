// QuantityExpression: the sums and products over what the scanner read.
#include "quantity/QuantityExpression.h"

#include "base/Errors.h"
#include "base/ShownText.h"
#include "numbers/NumberForms.h"
#include "quantity/Conversion.h"
#include "quantity/QuantityScanner.h"
#include "quantity/UnitData.h"
#include "quantity/UnitReader.h"

#include <array>

namespace zorvik::quantity {

namespace {

// Evaluates the scanned items by recursive descent: Sum calls Term, Term calls Factor, Factor
// calls Primary, and Primary goes back to Sum for a parenthesis. They share the position at_,
// which only moves forward, so an evaluator serves one text once. A method that fails returns
// false with the reason in why_, while arithmetic faults are thrown through to EvaluateQuantity.
class TEvaluator {
public:
    TEvaluator(const std::array<TItem, kMostItems>& items, std::size_t count, bool arc,
               std::string& why)
        : items_(items), count_(count), why_(why), arc_(arc) {}

    bool Evaluate(TQuantity& out) {
        if (!Sum(out)) return false;
        // Sum stops without complaint at an item it cannot use, so a leftover such as the ")" of
        // "2 m)" is refused here.
        if (at_ != count_) return Fail(Quoted(items_[at_].Text) + " cannot stand there");
        return true;
    }
    int Units() const { return units_; }

private:
    bool Fail(const std::string& why) {
        // The first reason stands, so why_ must be empty at the start; EvaluateQuantity clears it.
        if (why_.empty()) why_ = why;
        return false;
    }
    bool Peek(EItem kind) const { return at_ < count_ && items_[at_].Kind == kind; }

    bool Sum(TQuantity& out) {
        bool hadUnit = false;
        if (!Term(out, hadUnit)) return false;
        // "-2 ft 6 in" is minus two feet six inches: the parts that follow
        // with no operator take the sign of the first.
        bool negativeParts = out.Value < 0;
        for (;;) {
            bool minus = false;
            const bool parts = !(Peek(EItem::Plus) || Peek(EItem::Minus));
            if (!parts) {
                minus = Peek(EItem::Minus);
                ++at_;
            } else if (!(hadUnit && Peek(EItem::Number))) {
                return true; // "5 ft 10 in" adds up; a bare number after one does not
            } else {
                // In "-2 ft 6 in" the 6 in is subtracted, giving -30 in rather than -18 in.
                minus = negativeParts;
            }
            TQuantity next;
            bool nextUnit = false;
            const std::size_t start = at_;
            if (!Term(next, nextUnit)) return false;
            if (!(next.Dimension == out.Dimension))
                return Fail("a sum of " + DimensionPhrase(out.Dimension) + " and " +
                            DimensionPhrase(next.Dimension) + " (" + Quoted(items_[start].Text) +
                            "): they do not add");
            // An operator sets the sign anew for the parts after it: here 2 ft and then 6 in are
            // both taken from 3 ft, leaving 6 in.
            if (!parts) negativeParts = minus != (next.Value < 0); // "3 ft - 2 ft 6 in"
            out.Value = minus ? out.Value - next.Value : out.Value + next.Value;
            hadUnit = nextUnit;
        }
    }

    // Products bind tighter than parts that follow one another: "5 * 2 ft 6 in" is 10 ft and then
    // 6 in more.
    bool Term(TQuantity& out, bool& hadUnit) {
        if (!Factor(out, hadUnit)) return false;
        while (Peek(EItem::Times) || Peek(EItem::Divide)) {
            const bool divide = Peek(EItem::Divide);
            ++at_;
            TQuantity next;
            bool nextUnit = false;
            if (!Factor(next, nextUnit)) return false;
            out.Value = divide ? CheckedDivide(out.Value, next.Value) : CheckedMultiply(out.Value, next.Value);
            // Powers add in a product and subtract in a quotient: W holds s⁻³, so "100 W * 3 h"
            // ends with s⁻², an energy.
            for (std::size_t i = 0; i < kBaseCount; ++i)
                out.Dimension.Powers[i] = static_cast<std::int8_t>(
                    out.Dimension.Powers[i] + (divide ? -1 : 1) * next.Dimension.Powers[i]);
            hadUnit = hadUnit || nextUnit;
        }
        return true;
    }

    bool Factor(TQuantity& out, bool& hadUnit) {
        if (!Primary(out, hadUnit)) return false;
        if (!Peek(EItem::Power)) return true;
        const int power = items_[at_++].Power;
        Extended magnitude = 1;
        for (int n = 0; n < (power < 0 ? -power : power); ++n)
            magnitude = CheckedMultiply(magnitude, out.Value);
        // A negative power is the reciprocal of the positive one, 2^-2 being 1/4, and a power of 0
        // leaves 1 with no dimension.
        out.Value = power < 0 ? CheckedDivide(Extended(1), magnitude) : magnitude;
        for (std::int8_t& p : out.Dimension.Powers)
            p = static_cast<std::int8_t>(p * power);
        return true;
    }

    bool Primary(TQuantity& out, bool& hadUnit) {
        if (at_ == count_) return Fail("an expression ends where a quantity should follow");
        const TItem& item = items_[at_];
        if (item.Kind == EItem::Open) {
            ++at_;
            if (!Sum(out)) return false;
            if (!Peek(EItem::Close)) return Fail("a parenthesis is not closed");
            ++at_;
            // A group counts as having a unit whatever it holds, so a number may follow it as a
            // part: "(2 ft) 6 in" is 30 in.
            hadUnit = true;
            return true;
        }
        // A unit with no number stands for one of it. The reset also clears what the caller left
        // in `out`, before Sum compares dimensions.
        out = TQuantity{};
        out.Value = 1;
        if (item.Kind == EItem::Number) {
            out.Value = item.Value;
            ++at_;
        }
        if (Peek(EItem::Unit)) {
            if (!Unit(items_[at_].Text, out)) return false;
            ++at_;
            hadUnit = true;
        } else if (item.Kind != EItem::Number) {
            return Fail(Quoted(item.Text) + " cannot stand there");
        }
        return true;
    }

    bool Unit(std::string_view text, TQuantity& out) {
        // The marks of feet and inches and those of arc are the same marks:
        // beside a degree sign they are minutes and seconds, else feet and
        // inches ("5′10″", "57° 17' 45\"").
        if (arc_ && (text == "'" || text == "\"")) text = text == "'" ? "\u2032" : "\u2033";
        if (!arc_ && (text == "\u2032" || text == "\u2033")) text = text == "\u2032" ? "'" : "\"";
        TReadings readings;
        TReadFault fault;
        if (!ReadUnit(UnitData(), text, readings, fault)) return Fail(ReadFaultMessage(text, fault));
        const TReading* chosen = nullptr;
        for (std::size_t k = 0; k < readings.Count; ++k)
            if (readings.Items[k].Secondary == 0) {
                // An expression has no other unit to decide between two primary readings, so it
                // gives up rather than pick one.
                if (chosen) return Fail(Quoted(text) + " reads more than one way");
                chosen = &readings.Items[k];
            }
        if (!chosen) chosen = &readings.Items[0];
        // Only the reading's size is used and not its zero, so 20 °C counts as 20 K and not 293.15
        // K.
        out.Value = CheckedMultiply(out.Value, chosen->Value);
        out.Dimension = chosen->Dimension;
        ++units_;
        return true;
    }

    const std::array<TItem, kMostItems>& items_;
    std::size_t count_;
    std::string& why_;
    std::size_t at_ = 0;
    int units_ = 0;
    bool arc_;
};

} // namespace

bool EvaluateQuantity(std::string_view text, char decimalMark, TQuantity& out, std::string& why,
                      int* units) {
    why.clear();
    std::array<TItem, kMostItems> items;
    std::size_t count = 0;
    if (!ScanQuantity(text, decimalMark, items, count, why)) return false;
    if (count == 0) {
        why = "no quantity";
        return false;
    }
    // One degree sign anywhere turns every foot and inch mark of the text into minutes and
    // seconds, also those before it.
    TEvaluator evaluator(items, count, text.find("\u00B0") != std::string_view::npos, why);
    try {
        if (!evaluator.Evaluate(out)) return false;
    } catch (const Exception& e) {
        // After a fault `out` may hold a partial value, and `units` is left as it was.
        why = e.Message();
        return false;
    }
    if (units) *units = evaluator.Units();
    return true;
}

std::string UsualUnit(const TDimension& dimension) {
    for (const TKindRow& kind : UnitData().Kinds)
        if (kind.Dimension == dimension) return kind.Usual;
    const std::string phrase = DimensionPhrase(dimension);
    constexpr std::string_view kOf = "of dimension ";
    // With no kind found, the phrase begins with these words, and what follows them is the unit
    // text: "kg·m⁻¹".
    return phrase.rfind(kOf, 0) == 0 ? phrase.substr(kOf.size()) : phrase;
}

} // namespace zorvik::quantity
