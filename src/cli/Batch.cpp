// Batch conversion: lines converted as they arrive, in pieces of whatever
// size the input gives (a line at a time from a terminal or a slow pipe, a
// block at a time from a file), results written after each piece.
#include "cli/Batch.h"

#include "base/Errors.h"
#include "cli/Output.h"
#include "numbers/NumberForms.h"
#include "quantity/QuantityForms.h"
#include "query/ByteWords.h"
#include "query/QuantityText.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

#include <poll.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zorvik::cli {

namespace {

// The read size, and how much output is gathered before it is written.
constexpr std::size_t kBlock = 1 << 20;
constexpr std::size_t kMessageBlock = 1 << 16;
// Room past kBlock for the line that reaches it: its result and newline.
constexpr std::size_t kResultRoom = kBlock + 128;
static_assert(kDigitsTextCapacity + 1 <= kResultRoom - kBlock);

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimmedEnd(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string OverlongMessage() {
    return "a line holds VALUE FROM TO, not " + std::to_string(kLongestLine + 1) + " bytes or more";
}

} // namespace

TLine SplitLine(std::string_view line) {
    TLine out;
    line = TrimmedEnd(line);
    // Pointers rather than substr: this runs for every line of a batch.
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const auto tabAfter = [end](const char* from) {
        return static_cast<const char*>(
            std::memchr(from, '\t', static_cast<std::size_t>(end - from)));
    };
    if (const char* first = tabAfter(begin)) {
        const char* second = tabAfter(first + 1);
        if (!second || tabAfter(second + 1))
            throw EUsageError("expected three tab-separated fields: VALUE, FROM and TO");
        const auto between = [](const char* from, const char* to) {
            return std::string_view(from, static_cast<std::size_t>(to - from));
        };
        out.Value = between(begin, first);
        out.Units = between(first + 1, end);
        out.From = between(first + 1, second);
        out.To = between(second + 1, end);
        out.Tabbed = true;
        return out;
    }
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) throw EUsageError("expected VALUE FROM TO");
    out.Value = line.substr(0, blank);
    out.Units = line.substr(blank + 1);
    return out;
}

TUnitPair ResolveUnits(const TUnitNames& names, const TLine& line) {
    if (line.Tabbed) return names.Resolve(line.From, line.To);
    return query::ResolveUnitText(names, line.Units, query::ESeparators::ToOrIn);
}

TLineBatch::TLineBatch(const char* program, ISink& sink)
    : program_(program), sink_(sink), results_(new char[kResultRoom]) {}

TBatch::TBatch(TCommandLineView& view, const TUnitNames& names, const char* program, ISink& sink)
    : TLineBatch(program, sink), view_(view), names_(names) {}

namespace {

constexpr std::size_t kNotFound = ~std::size_t{0};

// Where the first line of `data` ends (its newline; kNotFound for none),
// and where its value may end: the first tab or blank of `data` when one
// was met on the way (a value ends there, or the line has none), else
// kNotFound.
struct TLineMarks {
    std::size_t Newline, ValueEnd;
};

TLineMarks FindLineMarks(std::string_view data) {
    const char* const at = data.data();
    std::size_t i = 0, valueEnd = kNotFound;
#if defined(__SSE2__)
    // Sixteen bytes to a comparison: a line of the usual 20 to 50 bytes
    // costs two or three, with its value's end on the way, where memchr
    // would cost a call for the newline alone.
    const __m128i newline = _mm_set1_epi8('\n'), tab = _mm_set1_epi8('\t'),
                  blank = _mm_set1_epi8(' ');
    for (; i + 16 <= data.size(); i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + i));
        if (valueEnd == kNotFound) {
            const auto separators = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, tab), _mm_cmpeq_epi8(bytes, blank))));
            if (separators != 0)
                valueEnd = i + static_cast<std::size_t>(std::countr_zero(separators));
        }
        const auto newlines =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
        if (newlines != 0)
            return {i + static_cast<std::size_t>(std::countr_zero(newlines)), valueEnd};
    }
#endif
    const void* found = std::memchr(at + i, '\n', data.size() - i);
    if (!found) return {kNotFound, valueEnd};
    return {static_cast<std::size_t>(static_cast<const char*>(found) - at), valueEnd};
}

} // namespace

void TLineBatch::Feed(std::string_view data) {
    while (!data.empty()) {
        const TLineMarks marks = FindLineMarks(data);
        if (marks.Newline == kNotFound) {
            Keep(data);
            break;
        }
        const std::size_t end = marks.Newline;
        if (pending_.empty() && !overlong_) {
            Convert(data.substr(0, end), marks.ValueEnd);
        } else {
            Keep(data.substr(0, end));
            if (overlong_) {
                ++lineNumber_;
                Fail(OverlongMessage());
                results_[resultsSize_++] = '\n';
            } else {
                Convert(pending_, kNotFound);
            }
            pending_.clear();
            overlong_ = false;
        }
        data.remove_prefix(end + 1);
    }
    Drain();
}

void TLineBatch::Finish() {
    if (!pending_.empty() || overlong_) Feed("\n");
    Drain();
}

void TLineBatch::Keep(std::string_view piece) {
    if (overlong_) return;
    if (pending_.size() + piece.size() > kLongestLine) {
        // Nothing that long converts: the rest of the line is only counted.
        overlong_ = true;
        std::string().swap(pending_);
        return;
    }
    pending_ += piece;
}

// Where a line's value ends: its first tab or blank. Where that is all the
// value SplitLine reads, the text from there on splits the same way in every
// such line that ends in it (a tab and two fields, or a blank and "FROM
// TO"); a value with a blank before a tab ("2.5 \tinch\tfoot") or after
// leading blanks is read otherwise.
std::size_t TLineBatch::ValueEnd(std::string_view line) {
    return query::byte_words::FindEither(line, '\t', ' ');
}

std::size_t TLineBatch::CachedUnits(std::string_view line, std::string_view value) {
    const std::size_t units = line.size() - ValueEnd(line);
    return value.size() + units == line.size() ? units : 0;
}

void TLineBatch::AppendResult(std::string_view result) {
    // A number text, which fits the room past kBlock: never drained here.
    if (result.size() >= kResultRoom - resultsSize_) Drain();
    std::memcpy(results_.get() + resultsSize_, result.data(), result.size());
    resultsSize_ += result.size();
}

bool TBatch::ConvertSeen(std::string_view line, std::size_t valueEnd) {
    const std::string_view value =
        line.substr(0, valueEnd == kNotFound ? ValueEnd(line) : valueEnd);
    if (value.empty() || value.size() == line.size()) return false;
    auto* const seen = pairs_.Find(line.substr(value.size()));
    if (!seen) return false;
    TCataloguePair& kept = seen->Payload;
    if (!kept.FactorKept) {
        const Extended* factor = view_.KeptFactor(kept.Pair);
        if (!factor) return false;
        kept.Factor = *factor;
        kept.FactorKept = true;
    }
    ResultEnds(view_.ConvertWith(ResultAt(), kept.Factor, value));
    return true;
}

void TBatch::ConvertNew(std::string_view line) {
    const TLine fields = SplitLine(line);
    const TUnitPair pair = ResolveUnits(names_, fields);
    // Kept where the line's value is all that comes before the text: then
    // every line that ends in the text after a value splits alike.
    if (const std::size_t units = CachedUnits(line, fields.Value))
        pairs_.Keep(line.substr(line.size() - units), TCataloguePair{{}, pair, false});
    AppendResult(view_.Convert(pair, fields.Value));
}

TQuantityBatch::TQuantityBatch(const TNumberForm& form, bool eitherMark, const char* program,
                               ISink& sink)
    : TLineBatch(program, sink), form_(form), eitherMark_(eitherMark),
      conversions_(TPairCache<std::uint32_t>::kSlots) {}

void TQuantityBatch::Write(const quantity::TUnitConversion& conversion, std::string_view value) {
    const Extended result =
        quantity::ConvertValue(conversion, query::ReadQuantityValue(value, eitherMark_));
    ResultEnds(FormatNumberTo(ResultAt(), result, form_, DecimalMark));
}

bool TQuantityBatch::ConvertSeen(std::string_view line, std::size_t valueEnd) {
    const std::string_view value =
        line.substr(0, valueEnd == kNotFound ? ValueEnd(line) : valueEnd);
    if (value.empty() || value.size() == line.size()) return false;
    // "5'10\" m", "3/4\" mm": a value only an expression reads.
    if (value.find_first_of("'\"/") != std::string_view::npos) return false;
    const auto* const seen = pairs_.Find(line.substr(value.size()));
    if (!seen) return false;
    Write(conversions_[seen->Payload], value);
    return true;
}

void TQuantityBatch::ConvertNew(std::string_view line) {
    std::string text(line);
    for (char& c : text)
        if (c == '\t') c = ' ';
    if (quantity::IsExpressionText(text)) {
        quantity::TAnswerStyle style;
        style.Form = form_;
        style.DecimalMark = DecimalMark;
        std::string answer, why;
        if (!quantity::AnswerExpression(text, style, answer, why)) throw EUsageError(why);
        AppendResult(answer);
        return;
    }
    const TLine fields = SplitLine(line);
    quantity::TUnitConversion conversion;
    std::string why;
    const bool read = fields.Tabbed
                          ? query::ReadQuantityNames(fields.From, fields.To, conversion, why)
                          : query::ReadQuantityPair(fields.Units, query::ESeparators::ToOrIn,
                                                    conversion, why);
    if (!read) throw EUsageError(why);
    if (const std::size_t units = CachedUnits(line, fields.Value)) {
        const std::size_t slot = pairs_.Keep(line.substr(line.size() - units), 0);
        if (slot < conversions_.size()) {
            pairs_.Find(line.substr(line.size() - units))->Payload = static_cast<std::uint32_t>(slot);
            conversions_[slot] = conversion;
        }
    }
    Write(conversion, fields.Value);
}

void TLineBatch::Convert(std::string_view line, std::size_t valueEnd) {
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Every input line gets exactly one output line, empty for a blank or
    // failed one, so that a script can pair results with their lines.
    line = TrimmedEnd(line);
    if (line.size() > kLongestLine) {
        Fail(OverlongMessage());
    } else if (!line.empty()) {
        try {
            if (!ConvertSeen(line, valueEnd)) ConvertNew(line);
        } catch (const Exception& e) {
            Fail(e.Message());
        } catch (const EUsageError& e) {
            Fail(e.what());
        }
    }
    results_[resultsSize_++] = '\n';
    if (resultsSize_ >= kBlock || messages_.size() >= kMessageBlock) Drain();
}

void TLineBatch::Fail(std::string_view message) {
    ++failed_;
    messages_ += program_;
    messages_ += ": line ";
    messages_ += std::to_string(lineNumber_);
    messages_ += ": ";
    messages_ += message;
    messages_ += '\n';
}

void TLineBatch::Drain() {
    if (resultsSize_ == 0 && messages_.empty()) return;
    sink_.Take(std::string_view(results_.get(), resultsSize_), messages_);
    resultsSize_ = 0;
    messages_.clear();
}

namespace {

class TDescriptorSink : public TBatch::ISink {
public:
    TDescriptorSink(int out, int err) : out_(out), err_(err) {}
    void Take(std::string_view results, std::string_view messages) override {
        WriteMessage(err_, messages);
        WriteAll(out_, results);
    }

private:
    int out_, err_;
};

// Up to `size` bytes of what `fd` has, waiting only when it has nothing; 0
// at the end of the input.
std::size_t ReadSome(int fd, char* to, std::size_t size) {
    for (;;) {
        const ssize_t got = read(fd, to, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Input another program left non-blocking.
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
        }
        RaiseIoError("read error");
    }
}

} // namespace

namespace {

long Run(TLineBatch& batch, int in) {
    const std::unique_ptr<char[]> buffer(new char[kBlock]);
    // One end of file ends the input, as a terminal's Ctrl+D means it; each
    // piece's results are out before a read that may wait for the next.
    while (const std::size_t got = ReadSome(in, buffer.get(), kBlock))
        batch.Feed(std::string_view(buffer.get(), got));
    batch.Finish();
    return batch.Failed();
}

} // namespace

long RunBatch(TCommandLineView& view, const TUnitNames& names, int in, int out, int err,
              const char* program) {
    TDescriptorSink sink(out, err);
    TBatch batch(view, names, program, sink);
    return Run(batch, in);
}

long RunQuantityBatch(const TNumberForm& form, bool eitherMark, int in, int out, int err,
                      const char* program) {
    TDescriptorSink sink(out, err);
    TQuantityBatch batch(form, eitherMark, program, sink);
    return Run(batch, in);
}

} // namespace zorvik::cli
