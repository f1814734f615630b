// Batch conversion through large buffers: stdin read in blocks, results
// gathered and written in blocks, and a unit pair looked up again only when
// the line names another.
#include "Batch.h"

#include "Errors.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace zorvik::cli {

namespace {

constexpr std::size_t kBlock = 1 << 20;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The unit pairs of the lines read so far, by the text that named them:
// scripts convert between a few pairs many times. Bounded, for input that
// names ever new texts.
class TPairCache {
public:
    const TUnitPair& Resolve(const TUnitNames& names, const TLine& line) {
        const auto found = pairs_.find(line.Units);
        if (found != pairs_.end()) return found->second;
        const TUnitPair pair = ResolveUnits(names, line);
        if (pairs_.size() >= kMostPairs) pairs_.clear();
        return pairs_.emplace(std::string(line.Units), pair).first->second;
    }

private:
    static constexpr std::size_t kMostPairs = 1 << 16;
    std::unordered_map<std::string, TUnitPair, TTextHash, std::equal_to<>> pairs_;
};

} // namespace

TLine SplitLine(std::string_view line) {
    TLine out;
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos) {
        out.Value = line.substr(0, tab);
        out.Units = line.substr(tab + 1);
        out.Tabbed = true;
        if (std::count(out.Units.begin(), out.Units.end(), '\t') != 1)
            throw EUsageError("expected three tab-separated fields: VALUE, FROM and TO");
        return out;
    }
    line = Trimmed(line);
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) throw EUsageError("expected VALUE FROM TO");
    out.Value = line.substr(0, blank);
    out.Units = line.substr(blank + 1);
    return out;
}

TUnitPair ResolveUnits(const TUnitNames& names, const TLine& line) {
    if (line.Tabbed) {
        const std::size_t tab = line.Units.find('\t');
        return names.Resolve(line.Units.substr(0, tab), line.Units.substr(tab + 1));
    }
    const auto [from, to] = SplitUnitPair(names, line.Units);
    return names.Resolve(from, to);
}

long RunBatch(TCommandLineView& view, const TUnitNames& names, std::FILE* in, std::FILE* out,
              std::FILE* err, const char* program) {
    std::vector<char> input(kBlock);
    std::string output;
    output.reserve(kBlock + 4096);
    std::size_t held = 0; // bytes of an unfinished line at the start of `input`
    long lineNumber = 0, failed = 0;
    bool writeFailed = false;
    TPairCache cache;

    const auto flush = [&] {
        if (!output.empty() && std::fwrite(output.data(), 1, output.size(), out) != output.size())
            writeFailed = true;
        output.clear();
    };
    const auto convert = [&](std::string_view line) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Every input line gets exactly one output line, empty for a blank or
        // failed one, so that a script can pair results with their lines.
        if (!Trimmed(line).empty()) {
            try {
                const TLine fields = SplitLine(line);
                view.Choose(cache.Resolve(names, fields));
                output += view.Calc(fields.Value);
            } catch (const Exception& e) {
                ++failed;
                std::fprintf(err, "%s: line %ld: %s\n", program, lineNumber, e.Message().c_str());
            } catch (const EUsageError& e) {
                ++failed;
                std::fprintf(err, "%s: line %ld: %s\n", program, lineNumber, e.what());
            }
        }
        output += '\n';
        if (output.size() >= kBlock) flush();
    };

    for (;;) {
        if (held == input.size()) input.resize(input.size() * 2); // a line longer than the block
        const std::size_t got = std::fread(input.data() + held, 1, input.size() - held, in);
        const std::size_t filled = held + got;
        std::size_t start = 0;
        for (;;) {
            const void* newline = std::memchr(input.data() + start, '\n', filled - start);
            if (!newline) break;
            const auto end =
                static_cast<std::size_t>(static_cast<const char*>(newline) - input.data());
            convert(std::string_view(input.data() + start, end - start));
            start = end + 1;
        }
        held = filled - start;
        std::memmove(input.data(), input.data() + start, held);
        if (got == 0) break;
    }
    if (held > 0) convert(std::string_view(input.data(), held)); // a last line without '\n'
    flush();
    if (std::fflush(out) != 0 || std::ferror(out)) writeFailed = true;
    return writeFailed ? -1 : failed;
}

} // namespace zorvik::cli
