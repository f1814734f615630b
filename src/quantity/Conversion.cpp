// Conversion: the reading of each side that fits the other, and the zeros
// of temperatures and pressures.
#include "quantity/Conversion.h"

#include "base/Blanks.h"
#include "base/ShownText.h"
#include "numbers/NumberForms.h"
#include "quantity/UnitData.h"

namespace zorvik::quantity {

namespace {

// The standard atmosphere, which gauge pressures count from.
const Extended kAtmosphere = 101325;

enum class ETemperature { None, Absolute, Interval, Both };

ETemperature TemperatureOf(const TReading& r) {
    switch (r.Scale) {
    case EScale::Temperature: return ETemperature::Absolute;
    case EScale::TemperatureDifference: return ETemperature::Interval;
    case EScale::TemperatureBoth: return ETemperature::Both;
    default: break;
    }
    // A temperature inside a compound, or to a power, is an interval.
    TDimension kelvin;
    kelvin.Powers[4] = 1;
    return r.Dimension == kelvin ? ETemperature::Interval : ETemperature::None;
}

bool TemperaturesFit(ETemperature a, ETemperature b) {
    if (a == ETemperature::Both || b == ETemperature::Both) return true;
    return a == b;
}

bool Fits(const TReading& a, const TReading& b) {
    return a.Dimension == b.Dimension && TemperaturesFit(TemperatureOf(a), TemperatureOf(b));
}

// The reading of each side to convert with: of the pairs that fit, those
// with the fewest meanings taken only when needed. Several such pairs that
// convert alike (the same dimension) are one answer only when their sizes
// agree.
bool ChoosePair(const TReadings& a, const TReadings& b, std::size_t& i, std::size_t& j,
                bool& several) {
    int best = 1 << 20;
    several = false;
    for (std::size_t x = 0; x < a.Count; ++x)
        for (std::size_t y = 0; y < b.Count; ++y) {
            if (!Fits(a.Items[x], b.Items[y])) continue;
            const int rank = a.Items[x].Secondary + b.Items[y].Secondary;
            if (rank < best) {
                best = rank;
                i = x;
                j = y;
                several = false;
            } else if (rank == best) {
                several = true;
            }
        }
    return best != (1 << 20);
}

// The reading a message names: the one taken when nothing else decides.
const TReading& Primary(const TReadings& readings) {
    const TReading* best = &readings.Items[0];
    for (std::size_t k = 1; k < readings.Count; ++k)
        if (readings.Items[k].Secondary < best->Secondary) best = &readings.Items[k];
    return *best;
}

std::string TemperaturePhrase(ETemperature t) {
    return t == ETemperature::Absolute ? "an absolute temperature" : "a temperature difference";
}

std::string MismatchMessage(std::string_view from, const TReading& a, std::string_view to,
                            const TReading& b) {
    std::string first = DimensionPhrase(a.Dimension), second = DimensionPhrase(b.Dimension);
    if (a.Dimension == b.Dimension) {
        first = TemperaturePhrase(TemperatureOf(a));
        second = TemperaturePhrase(TemperatureOf(b));
    }
    return Quoted(from) + " is " + first + " and " + Quoted(to) + " " + second +
           ": they do not convert";
}

void AddNotes(const TUnitTable& table, const TReading& r, std::string& note) {
    for (const std::uint16_t unit : r.Noted) {
        if (unit == kNoUnit || *table.Units[unit].Meaning == '\0') continue;
        const std::string line =
            std::string(table.Units[unit].Name) + " is " + table.Units[unit].Meaning;
        if (note.find(line) != std::string::npos) continue;
        note += (note.empty() ? "" : "; ") + line;
    }
}

// The zeros each side counts from, where they differ: absolute
// temperatures on their scales, a gauge pressure against an absolute one.
void SetZeros(const TReading& x, const TReading& y, TUnitConversion& c) {
    const ETemperature tx = TemperatureOf(x), ty = TemperatureOf(y);
    if (tx == ETemperature::Absolute || ty == ETemperature::Absolute) {
        // Absolute temperatures: each scale's own zero counts.
        c.Offset = true;
        c.AbsoluteZeroCheck = true;
        c.FromValue = x.Value;
        c.ToValue = y.Value;
        c.FromZero = tx == ETemperature::Absolute ? x.Zero : Extended(0);
        c.ToZero = ty == ETemperature::Absolute ? y.Zero : Extended(0);
        c.LowestValue = CheckedDivide(-c.FromZero, c.FromValue);
    }
    // A plain pressure unit keeps the reference the other side names.
    const bool gaugeToAbsolute =
        x.Scale == EScale::Gauge && y.Scale == EScale::AbsolutePressure;
    const bool absoluteToGauge =
        x.Scale == EScale::AbsolutePressure && y.Scale == EScale::Gauge;
    if (gaugeToAbsolute || absoluteToGauge) {
        c.Offset = true;
        c.FromValue = x.Value;
        c.ToValue = y.Value;
        c.FromZero = gaugeToAbsolute ? kAtmosphere : Extended(0);
        c.ToZero = absoluteToGauge ? kAtmosphere : Extended(0);
    }
}

} // namespace

EResolved TryConversion(std::string_view from, std::string_view to, TUnitConversion& c,
                        std::string& why) {
    return TryConversion(from, to, c, &why);
}

EResolved TryConversion(std::string_view from, std::string_view to, TUnitConversion& c,
                        std::string* why) {
    const TUnitTable& table = UnitData();
    from = TrimBlanks(from);
    to = TrimBlanks(to);
    TReadings a, b;
    TReadFault fault;
    if (!ReadUnit(table, from, a, fault)) {
        if (why) *why = ReadFaultMessage(from, fault);
        return EResolved::FromUnread;
    }
    if (!ReadUnit(table, to, b, fault)) {
        if (why) *why = ReadFaultMessage(to, fault);
        return EResolved::ToUnread;
    }
    std::size_t i = 0, j = 0;
    bool several = false;
    if (!ChoosePair(a, b, i, j, several)) {
        if (why) *why = MismatchMessage(from, Primary(a), to, Primary(b));
        return EResolved::Mismatch;
    }
    if (several) {
        if (why)
            *why = Quoted(from) + " and " + Quoted(to) +
                   " read more than one way together: name the units in full";
        return EResolved::Mismatch;
    }
    const TReading &x = a.Items[i], &y = b.Items[j];

    c = TUnitConversion{};
    c.FromName = std::string(from);
    c.ToName = std::string(to);
    c.Dimension = x.Dimension;
    c.Factor = CheckedDivide(x.Value, y.Value);
    SetZeros(x, y, c);
    AddNotes(table, x, c.Note);
    AddNotes(table, y, c.Note);
    if (c.Offset && !c.AbsoluteZeroCheck)
        c.Note += std::string(c.Note.empty() ? "" : "; ") +
                  "gauge pressure counts from the standard atmosphere (101.325 kPa)";
    return EResolved::Converts;
}

TUnitConversion ResolveConversion(std::string_view from, std::string_view to) {
    TUnitConversion c;
    std::string why;
    if (TryConversion(from, to, c, why) != EResolved::Converts) throw EUsageError(why);
    return c;
}

Extended ConvertValue(const TUnitConversion& c, Extended value) {
    if (!c.Offset) return CheckedMultiply(value, c.Factor);
    Extended si = CheckedMultiply(value, c.FromValue) + c.FromZero;
    if (c.AbsoluteZeroCheck && si < 0) {
        // The zero's own rounding may put absolute zero a hair below 0:
        // a value that is absolute zero as typed is absolute zero.
        const Extended slack = ScaleByPowerOfTen(c.FromZero < 0 ? -c.FromZero : c.FromZero, -17);
        if (si < -slack)
            throw EUsageError(FormatGeneral(value) + " " + c.FromName +
                              " is below absolute zero (" + FormatGeneral(c.LowestValue) + " " +
                              c.FromName + ")");
        si = 0;
    }
    return CheckedDivide(si - c.ToZero, c.ToValue);
}

} // namespace zorvik::quantity
