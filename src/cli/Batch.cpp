// Batch conversion through large buffers: stdin read in blocks, results
// gathered and written in blocks, and a unit pair looked up again only when
// the line names another.
#include "Batch.h"

#include "Errors.h"

#include <cstring>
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

// The unit pair of the last line, kept while the lines name the same units.
class TPairCache {
public:
    const TUnitPair& Resolve(const TUnitNames& names, std::string_view from, std::string_view to) {
        if (!valid_ || from != from_ || to != to_) {
            valid_ = false;
            pair_ = names.Resolve(from, to);
            from_.assign(from);
            to_.assign(to);
            valid_ = true;
        }
        return pair_;
    }

private:
    bool valid_ = false;
    std::string from_, to_;
    TUnitPair pair_;
};

} // namespace

void SplitLine(const TUnitNames& names, std::string_view line, TLineFields& fields) {
    if (line.find('\t') != std::string_view::npos) {
        const std::size_t first = line.find('\t');
        const std::size_t second = line.find('\t', first + 1);
        if (second == std::string_view::npos ||
            line.find('\t', second + 1) != std::string_view::npos)
            throw EUsageError("expected three tab-separated fields: VALUE, FROM and TO");
        fields.Value = line.substr(0, first);
        fields.From = line.substr(first + 1, second - first - 1);
        fields.To = line.substr(second + 1);
        return;
    }
    line = Trimmed(line);
    const std::size_t end = line.find(' ');
    if (end == std::string_view::npos) throw EUsageError("expected VALUE FROM TO");
    fields.Value = line.substr(0, end);
    std::tie(fields.FromSplit, fields.ToSplit) = SplitUnitPair(names, line.substr(end + 1));
    fields.From = fields.FromSplit;
    fields.To = fields.ToSplit;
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
    TLineFields fields;

    const auto flush = [&] {
        if (!output.empty() && std::fwrite(output.data(), 1, output.size(), out) != output.size())
            writeFailed = true;
        output.clear();
    };
    const auto convert = [&](std::string_view line) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Trimmed(line).empty()) return;
        try {
            SplitLine(names, line, fields);
            view.Choose(cache.Resolve(names, fields.From, fields.To));
            output += view.Calc(fields.Value);
            output += '\n';
            if (output.size() >= kBlock) flush();
        } catch (const Exception& e) {
            ++failed;
            std::fprintf(err, "%s: line %ld: %s\n", program, lineNumber, e.Message().c_str());
        } catch (const EUsageError& e) {
            ++failed;
            std::fprintf(err, "%s: line %ld: %s\n", program, lineNumber, e.what());
        }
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
