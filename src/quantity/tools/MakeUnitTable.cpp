// Build-time tool: turns units.txt into a C++ source holding the unit table
// (UnitTable.h's rows) as constant data, so that the program builds nothing
// at start. Each definition is read by the program's own unit reader over
// the units defined above it, and computed in the program's extended
// arithmetic; the values go out as their bits.
//
// Usage: MakeUnitTable <units.txt> <output.cpp>
// A fault in the data file (a definition that does not read, a dimension
// that is not the one the line states, a name given to two units) stops the
// build with the line it was found on.
#include "numbers/NumberForms.h"
#include "quantity/GeneratedSource.h"
#include "quantity/UnitLookup.h"
#include "quantity/UnitReader.h"
#include "quantity/UnitTable.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zorvik;
using namespace zorvik::quantity;
using namespace zorvik::quantity::generated;

namespace {

struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Blanks and hyphens as the reader compares them.
std::string Normalized(const std::string& name, bool lower) {
    std::string out(name.size(), '\0');
    const std::size_t size = quantity::NormalizeName(name, out.data(), out.size(), lower);
    out.resize(size);
    return out;
}

std::uint8_t SizeOf(const std::string& text) {
    if (text.size() > 255) throw Fault("a name longer than 255 bytes");
    return static_cast<std::uint8_t>(text.size());
}

class TBuilder {
public:
    void Line(const std::vector<std::string>& fields) {
        const std::string& kind = fields[0];
        if (kind == "prefix") return Prefix(fields);
        if (kind == "dimension") return Dimension(fields);
        if (kind == "unit") return Unit(fields);
        throw Fault("unknown line kind '" + kind + "'");
    }

    void Write(std::ostream& out) const;

private:
    const char* Keep(const std::string& text) { return texts_.emplace_back(text).c_str(); }

    void Prefix(const std::vector<std::string>& f) {
        if (f.size() != 4) throw Fault("a prefix line has symbol, name and factor");
        prefixes_.push_back({Keep(f[1]), Keep(Lower(f[2])), ParseFloat(f[3], '.')});
        Publish();
    }

    TDimension ReadVector(const std::string& text) {
        TDimension d;
        if (text == "1") return d;
        std::istringstream words(text);
        std::string word;
        while (words >> word) {
            std::size_t end = 0;
            while (end < word.size() && !(word[end] == '-' || (word[end] >= '0' && word[end] <= '9')))
                ++end;
            const std::string symbol = word.substr(0, end);
            const int power = end < word.size() ? std::stoi(word.substr(end)) : 1;
            const auto at = std::find(kBaseSymbols.begin(), kBaseSymbols.end(), symbol);
            if (at == kBaseSymbols.end()) throw Fault("no base quantity '" + symbol + "'");
            d.Powers[static_cast<std::size_t>(at - kBaseSymbols.begin())] = static_cast<std::int8_t>(power);
        }
        return d;
    }

    void Dimension(const std::vector<std::string>& f) {
        if (f.size() != 4 && f.size() != 5)
            throw Fault("a dimension line has key, phrase, base powers and maybe its usual unit");
        kinds_.push_back({Keep(f[1]), Keep(f[2]), ReadVector(f[3]), Keep(f.size() == 5 ? f[4] : "")});
        Publish();
    }

    std::uint16_t KindOf(const std::string& key) const {
        for (std::size_t k = 0; k < kinds_.size(); ++k)
            if (key == kinds_[k].Key) return static_cast<std::uint16_t>(k);
        throw Fault("no dimension '" + key + "' defined above");
    }

    TReading Read(const std::string& definition) const {
        TReadings readings;
        TReadFault fault;
        if (!ReadUnit(View(), definition, readings, fault, true))
            throw Fault("'" + definition + "' does not read at '" + std::string(fault.Word) + "'" +
                        (fault.Candidates.empty() ? "" : " (" + fault.Candidates + ")"));
        // A spelling's meaning taken only when needed is never taken here.
        const TReading* first = nullptr;
        for (std::size_t k = 0; k < readings.Count; ++k) {
            if (readings.Items[k].Secondary != 0) continue;
            if (first) throw Fault("'" + definition + "' reads more than one way");
            first = &readings.Items[k];
        }
        if (!first) throw Fault("'" + definition + "' reads only in a meaning taken when needed");
        return *first;
    }

    // FLAGS: "si; temperature; zero=273.15 K; note=...".
    void ReadFlags(const std::string& flags, const std::string& definition, TUnitRow& row) {
        for (const std::string& raw : Split(flags, ';')) {
            const std::string flag = Trimmed(raw);
            if (flag == "si") row.Prefixes = EPrefixes::SI;
            else if (flag == "spelling") row.Parts = Read(definition).Parts;
            else if (flag == "temperature") row.Scale = EScale::Temperature;
            else if (flag == "difference") row.Scale = EScale::TemperatureDifference;
            else if (flag == "absolute zero") row.Scale = EScale::TemperatureBoth;
            else if (flag.rfind("zero=", 0) == 0) row.Zero = Read(flag.substr(5)).Value;
            else if (flag.rfind("note=", 0) == 0) row.Meaning = Keep(flag.substr(5));
            else throw Fault("unknown flag '" + flag + "'");
        }
    }

    // unit SYMBOLS NAMES DEFINITION DIMENSION SOURCE [FLAGS]
    void Unit(const std::vector<std::string>& f) {
        if (f.size() < 6 || f.size() > 7) throw Fault("a unit line has 5 or 6 fields after 'unit'");
        TUnitRow row{};
        row.Meaning = "";
        row.Source = Keep(f[5]);
        row.Kind = KindOf(f[4]);
        row.Scale = EScale::Plain;
        row.Prefixes = EPrefixes::None;
        row.Zero = 0;
        if (f[3] == "base") {
            row.Value = 1;
            row.Dimension = kinds_[row.Kind].Dimension;
        } else {
            const TReading reading = Read(f[3]);
            row.Value = reading.Value;
            row.Dimension = reading.Dimension;
        }
        if (!(row.Dimension == kinds_[row.Kind].Dimension))
            throw Fault("'" + f[3] + "' is not " + kinds_[row.Kind].Phrase);
        const auto unit = static_cast<std::uint16_t>(units_.size());
        row.Parts = PartsOf(unit);
        if (f.size() == 7) ReadFlags(f[6], f[3], row);
        std::string first;
        const auto names = [&](const std::string& field, bool symbols) {
            if (field == "-") return;
            for (std::string name : Split(field, '|')) {
                name = Trimmed(name);
                std::uint8_t flags = symbols ? kNameSymbol : 0;
                bool plural = false;
                for (bool more = true; more && !name.empty();) {
                    more = true;
                    if (name.back() == '!') flags |= kNameNoted;
                    else if (name.back() == '?') flags |= kNameSecondary;
                    else if (name.back() == '+' && !symbols) plural = true;
                    else more = false;
                    if (more) name.pop_back();
                }
                if (name.empty()) throw Fault("an empty name");
                if (first.empty()) first = name;
                AddName(name, unit, flags, symbols);
                if (plural) AddName(name + "s", unit, flags, symbols);
            }
        };
        names(f[1], true);
        names(f[2], false);
        if (first.empty()) throw Fault("a unit needs a symbol or a name");
        row.Name = Keep(first);
        units_.push_back(row);
        Publish();
    }

    void AddName(const std::string& name, std::uint16_t unit, std::uint8_t flags, bool symbol) {
        const std::string lower = Normalized(name, true);
        if (symbol) {
            const std::string exact = Normalized(name, false);
            Check(symbols_, exact, unit, flags);
            symbols_.push_back({exact, unit, flags});
        } else {
            Check(folded_, lower, unit, flags);
        }
        folded_.push_back({lower, unit, flags});
    }

    struct TName {
        std::string Text;
        std::uint16_t Unit;
        std::uint8_t Flags;
    };

    // Two units may share a spelling only where one of them is taken when
    // needed alone: otherwise the spelling would mean two things at once.
    void Check(const std::vector<TName>& names, const std::string& text, std::uint16_t unit,
               std::uint8_t flags) const {
        for (const TName& other : names)
            if (other.Text == text && other.Unit == unit &&
                (other.Flags & kNameSymbol) == (flags & kNameSymbol))
                throw Fault("'" + text + "' is given twice");
        for (const TName& other : names)
            if (other.Text == text && !((flags | other.Flags) & kNameSecondary) &&
                (other.Flags & kNameSymbol) == (flags & kNameSymbol))
                throw Fault("'" + text + "' already names '" + units_[other.Unit].Name + "'");
    }

    // The rows the reader searches, remade after every line.
    void Publish() {
        const auto sorted = [](const std::vector<TName>& names) {
            std::vector<TName> rows = names;
            std::stable_sort(rows.begin(), rows.end(),
                             [](const TName& a, const TName& b) { return a.Text < b.Text; });
            return rows;
        };
        sortedSymbols_ = sorted(symbols_);
        sortedFolded_ = sorted(folded_);
        symbolRows_.clear();
        foldedRows_.clear();
        for (const TName& n : sortedSymbols_)
            symbolRows_.push_back({n.Text.c_str(), n.Unit, n.Flags, SizeOf(n.Text)});
        for (const TName& n : sortedFolded_)
            foldedRows_.push_back({n.Text.c_str(), n.Unit, n.Flags, SizeOf(n.Text)});
    }

    TUnitTable View() const { return {units_, symbolRows_, foldedRows_, prefixes_, kinds_}; }

    std::deque<std::string> texts_;
    std::vector<TUnitRow> units_;
    std::vector<TPrefixRow> prefixes_;
    std::vector<TKindRow> kinds_;
    std::vector<TName> symbols_, folded_, sortedSymbols_, sortedFolded_;
    std::vector<TNameRow> symbolRows_, foldedRows_;
};

void TBuilder::Write(std::ostream& out) const {
    out << "// Generated from units.txt by MakeUnitTable: do not edit.\n"
           "#include \"quantity/UnitData.h\"\n\nnamespace zorvik::quantity {\n\nnamespace {\n\n"
           "constexpr TUnitRow kUnits[] = {\n";
    static constexpr const char* kScales[] = {
        "Plain", "Temperature", "TemperatureDifference", "TemperatureBoth", "Gauge", "AbsolutePressure"};
    for (const TUnitRow& u : units_)
        out << "    {" << Literal(u.Name) << ", " << Literal(u.Meaning) << ", " << Literal(u.Source)
            << ", " << ValueOf(u.Value) << ", " << ValueOf(u.Zero) << ", " << DimensionOf(u.Dimension)
            << ", EScale::" << kScales[static_cast<int>(u.Scale)] << ", EPrefixes::"
            << (u.Prefixes == EPrefixes::SI ? "SI" : "None") << ", " << u.Kind << ", 0x" << std::hex
            << u.Parts << std::dec << "u},\n";
    out << "};\n\n";
    const auto names = [&](const char* array, const std::vector<TName>& rows) {
        out << "constexpr TNameRow " << array << "[] = {\n";
        for (const TName& n : rows)
            out << "    {" << Literal(n.Text) << ", " << n.Unit << ", " << int{n.Flags} << ", "
                << n.Text.size() << "},\n";
        out << "};\n\n";
    };
    names("kSymbols", sortedSymbols_);
    names("kFolded", sortedFolded_);
    out << "constexpr TPrefixRow kPrefixes[] = {\n";
    for (const TPrefixRow& p : prefixes_)
        out << "    {" << Literal(p.Symbol) << ", " << Literal(p.Name) << ", " << ValueOf(p.Factor) << "},\n";
    out << "};\n\nconstexpr TKindRow kKinds[] = {\n";
    for (const TKindRow& k : kinds_)
        out << "    {" << Literal(k.Key) << ", " << Literal(k.Phrase) << ", " << DimensionOf(k.Dimension)
            << ", " << Literal(k.Usual) << "},\n";
    out << "};\n\nconstexpr TUnitTable kTable{kUnits, kSymbols, kFolded, kPrefixes, kKinds};\n\n"
           "} // namespace\n\nconst TUnitTable& UnitData() {\n    return kTable;\n}\n\n"
           "} // namespace zorvik::quantity\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: MakeUnitTable <units.txt> <output.cpp>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot read\n";
        return 1;
    }
    TBuilder builder;
    std::string line;
    int number = 0;
    try {
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (Trimmed(line).empty() || line[0] == '#') continue;
            std::vector<std::string> fields;
            for (const std::string& field : Split(line, '\t'))
                if (!field.empty()) fields.push_back(Trimmed(field));
            builder.Line(fields);
        }
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ":" << number << ": " << e.what() << "\n";
        return 1;
    }
    std::ostringstream out;
    builder.Write(out);
    std::ofstream file(argv[2]);
    file << out.str();
    if (!file.flush()) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
