// Build-time tool: turns catalogue.txt into a C++ source that holds the
// program's string table in the standard block layout (blocks of 16 IDs,
// block number = ID / 16 + 1, each entry a 16-bit count of UTF-16 code units
// followed by the units, count 0 for an absent string).
//
// Usage: MakeStringTable <catalogue.txt> <output.cpp>
// Any fault in the data file stops the build with the line it was found on,
// so a broken catalogue never reaches the program.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Unit texts take the IDs from 1 upwards, four to a unit, and ReadCatalogue stops them short of
// this ID, so the count text shares the table without a clash. It lands in block 65001 / 16 + 1 =
// 4063, as entry 9.
constexpr std::uint32_t kCountId = 65001;
// Both limits count UTF-8 bytes, not characters, and leave one byte of the buffer for the
// terminator. A text within them comes back from LoadStringFrom uncut.
constexpr std::size_t kCountLimit = 5; // bytes of text behind the 6-byte buffer
constexpr std::size_t kTextLimit = 50; // bytes of text behind the 51-byte buffers

struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// UTF-8 to UTF-16, rejecting malformed input (overlong forms, surrogates,
// truncated sequences) rather than guessing.
std::u16string ToUtf16(const std::string& s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        std::size_t len;
        if (b0 < 0x80) {
            cp = b0;
            len = 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1Fu;
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0Fu;
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07u;
            len = 4;
        } else {
            throw Fault("malformed UTF-8");
        }
        // Tested before the continuation bytes are read, so that s[i + j] stays inside the text.
        if (i + len > s.size()) throw Fault("truncated UTF-8 sequence");
        for (std::size_t j = 1; j < len; ++j) {
            const auto b = static_cast<unsigned char>(s[i + j]);
            if ((b & 0xC0) != 0x80) throw Fault("malformed UTF-8");
            cp = (cp << 6) | (b & 0x3Fu);
        }
        // The smallest code point that needs each length, indexed by len. The bytes C0 80 decode
        // to 0 with len 2, below 0x80, and are refused as overlong.
        static const std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            throw Fault("invalid UTF-8 code point");
        // The reader ends a text at its first zero character, so anything behind one would be
        // lost.
        if (cp == 0) throw Fault("a text may not hold a zero character");
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give D83D and the lower ten,
            // 0x200, give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        }
        i += len;
    }
    return out;
}

// Splits a line at tabs and takes each field out of its double quotes.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto tab = line.find('\t', start);
        // The quotes stay on until Unquote takes them off. Without a further tab, npos as the
        // length takes the rest of the line. Empty fields are kept, and a tab inside a quoted text
        // splits it too, so the field count check refuses that line.
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

std::string Unquote(const std::string& field) {
    // The size test comes first: front and back need a nonempty field, and a lone quote would
    // otherwise pass as both the opening and the closing one.
    if (field.size() < 2 || field.front() != '"' || field.back() != '"')
        throw Fault("a text must stand in double quotes: " + field);
    std::string text = field.substr(1, field.size() - 2);
    if (text.find('"') != std::string::npos) throw Fault("a text may not hold a double quote");
    return text;
}

void Put(std::map<std::uint32_t, std::string>& table, std::uint32_t id, const std::string& text,
         std::size_t limit) {
    if (text.size() > limit)
        throw Fault("text longer than " + std::to_string(limit) + " bytes: \"" + text + "\"");
    ToUtf16(text); // validates
    table[id] = text;
}

// The unit count the count text declares: blanks, then decimal digits only.
long DeclaredCount(const std::string& text) {
    const auto digits = text.find_first_not_of(' ');
    if (digits == std::string::npos ||
        text.find_first_not_of("0123456789", digits) != std::string::npos)
        throw Fault("count text must be blanks and digits: \"" + text + "\"");
    // Put has already held the text to five bytes, so the number cannot overflow a long; keep that
    // call ahead of this one.
    return std::stol(text.substr(digits));
}

std::map<std::uint32_t, std::string> ReadCatalogue(std::istream& in) {
    std::map<std::uint32_t, std::string> table;
    std::string line;
    int lineNo = 0;
    long units = 0;
    // -1 means no count line so far, which keeps a declared count of 0 distinct. The count is
    // compared only after the last line, so its line may stand anywhere in the file.
    long declared = -1;
    try {
        while (std::getline(in, line)) {
            ++lineNo;
            // The file is opened in binary mode, so a CRLF line still ends in its carriage return,
            // which would hide the closing quote from Unquote.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line.front() == '#') continue;
            const auto f = Fields(line);
            if (f[0] == "count") {
                if (f.size() != 2 || declared >= 0) throw Fault("one count line, one text");
                const std::string text = Unquote(f[1]);
                Put(table, kCountId, text, kCountLimit);
                declared = DeclaredCount(text);
                continue;
            }
            if (f.size() != 5) throw Fault("a unit line has five fields");
            if (f[0] != std::to_string(units + 1))
                throw Fault("units must be numbered 1, 2, 3 ... in order; expected " +
                            std::to_string(units + 1));
            ++units;
            // The unit's last ID is 4 * units: unit 16250 ends at 65000, while unit 16251 would
            // run over the count's ID.
            if (4 * units >= static_cast<long>(kCountId)) throw Fault("too many units");
            // Unit 2 fills IDs 5 to 8 from fields 1 to 4, the same numbering LoadUnitSources reads
            // back.
            for (std::uint32_t part = 1; part <= 4; ++part)
                Put(table, static_cast<std::uint32_t>(4 * (units - 1)) + part, Unquote(f[part]),
                    kTextLimit);
        }
        // Zero marks the faults below as belonging to the whole file, so the handler adds no line
        // number.
        lineNo = 0;
        if (declared < 0) throw Fault("no count line");
        if (declared != units)
            throw Fault("count says " + std::to_string(declared) + " but there are " +
                        std::to_string(units) + " units");
    } catch (const Fault& e) {
        throw Fault(lineNo ? "line " + std::to_string(lineNo) + ": " + e.what() : e.what());
    }
    return table;
}

std::string Hex(std::uint32_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(v));
    return buf;
}

std::string Generate(const std::map<std::uint32_t, std::string>& table) {
    // The set drops repeats and sorts the numbers; LoadStringFrom finds a block directly by its
    // position only while they ascend.
    std::set<std::uint32_t> blocks;
    for (const auto& entry : table)
        blocks.insert(entry.first / 16 + 1);
    std::ostringstream out;
    out << "// Generated by MakeStringTable from catalogue.txt: edit that file, not this one.\n"
           "#include \"catalogue/StringTable.h\"\n\nnamespace zorvik {\nnamespace {\n\n";
    std::ostringstream index;
    for (const std::uint32_t number : blocks) {
        std::vector<std::uint16_t> data;
        // Every block gets all 16 entries, since the reader steps from count to count. ID 0 is
        // never assigned, so block 1 opens with a zero count.
        for (std::uint32_t id = (number - 1) * 16; id < number * 16; ++id) {
            const auto it = table.find(id);
            const std::u16string units = it == table.end() ? u"" : ToUtf16(it->second);
            data.push_back(static_cast<std::uint16_t>(units.size()));
            data.insert(data.end(), units.begin(), units.end());
        }
        out << "const char16_t kBlock" << number << "[] = {";
        for (std::size_t i = 0; i < data.size(); ++i)
            out << (i % 12 ? " " : "\n    ") << Hex(data[i]) << ",";
        out << "\n};\n";
        index << "    {" << number << ", kBlock" << number << ", " << data.size() << "},\n";
    }
    out << "\nconst StringTableBlock kBlocks[] = {\n"
        << index.str() << "};\n\n} // namespace\n\n"
        << "const StringTableImage& BuiltinStringTable() {\n"
           "    static const StringTableImage image{kBlocks, sizeof kBlocks / sizeof kBlocks[0]};\n"
           "    return image;\n}\n\n} // namespace zorvik\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: MakeStringTable <catalogue.txt> <output.cpp>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    try {
        // The source is complete before the output file is opened, so a faulty catalogue leaves an
        // earlier output untouched.
        const std::string source = Generate(ReadCatalogue(in));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << source;
        // Flushing brings out buffered write errors while they can still fail the build; a file
        // that could not be opened is caught here too.
        if (!out.flush()) throw Fault(std::string(argv[2]) + ": cannot write");
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
