// Batch conversion: lines of "VALUE FROM TO" in, one result per line out.
#pragma once

#include "cli/PairCache.h"
#include "numbers/NumberDigits.h"
#include "quantity/Conversion.h"
#include "query/CommandLineView.h"
#include "query/UnitNames.h"
#include "query/UnitPairText.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik::cli {

using query::EUsageError;
using query::TCommandLineView;
using query::TUnitNames;
using query::TUnitPair;

// One input line: its value and the text naming its two units. With a tab in
// the line the fields are tab-separated (and Units holds "FROM<tab>TO");
// else the value ends at the first blank and Units is the rest ("FROM TO",
// "FROM to TO" or "FROM in TO", read as the desktop search reads them). Blanks and
// tabs at the end of a line are no field.
struct TLine {
    std::string_view Value, Units;
    bool Tabbed = false;
    std::string_view From, To; // the two fields of a tabbed line's Units
};
// Raises EUsageError for a line without three fields.
TLine SplitLine(std::string_view line);
// The two units a line's Units text names. Raises EUsageError.
TUnitPair ResolveUnits(const TUnitNames& names, const TLine& line);

// The longest line converted; a longer one is reported, gives an empty
// line, and costs no more memory than this.
inline constexpr std::size_t kLongestLine = 1 << 20;

// Converts lines as they come, in pieces of any size: each complete line
// gives its result line (empty for a blank or failed line) and, for a line
// that fails, the message "<program>: line N: <message>". What a line's
// units are and how its value converts is the subclass's.
class TLineBatch {
public:
    // Takes the results and messages gathered so far: when either grows
    // large, and at the end of every Feed and of Finish.
    class ISink {
    public:
        virtual ~ISink() = default;
        virtual void Take(std::string_view results, std::string_view messages) = 0;
    };

    TLineBatch(const char* program, ISink& sink);
    virtual ~TLineBatch() = default;

    // Converts the lines `data` completes; keeps an unfinished last line
    // for the next piece.
    void Feed(std::string_view data);
    // The input ended: converts a last line that has no newline.
    void Finish();
    // The lines that failed so far.
    long Failed() const { return failed_; }

protected:
    // A line whose units' text names a pair seen before: false, with nothing
    // done, for any other. `valueEnd`: where the line's first tab or blank
    // is, if it has one there, or past it if not; ~0 where not known yet.
    virtual bool ConvertSeen(std::string_view line, std::size_t valueEnd) = 0;
    virtual void ConvertNew(std::string_view line) = 0;
    // Where a line's result is written: room for kDigitsTextCapacity bytes.
    char* ResultAt() { return results_.get() + resultsSize_; }
    void ResultEnds(char* end) { resultsSize_ = static_cast<std::size_t>(end - results_.get()); }
    void AppendResult(std::string_view result);
    // The length of the line's units text when it splits as every line
    // ending in that text splits (the value is all before it), else 0.
    static std::size_t CachedUnits(std::string_view line, std::string_view value);
    static std::size_t ValueEnd(std::string_view line);

private:
    void Convert(std::string_view line, std::size_t valueEnd);
    void Fail(std::string_view message);
    void Keep(std::string_view piece);
    void Drain();

    const char* program_;
    ISink& sink_;
    // The results gathered, written in place: kResultRoom bytes of room.
    std::unique_ptr<char[]> results_;
    std::size_t resultsSize_ = 0;
    std::string messages_;
    std::string pending_;   // the start of an unfinished line
    bool overlong_ = false; // the unfinished line passed kLongestLine
    long lineNumber_ = 0, failed_ = 0;
};

// Lines converted through the window's commands, with its catalogue and
// digits (--catalogue).
class TBatch : public TLineBatch {
public:
    TBatch(TCommandLineView& view, const TUnitNames& names, const char* program, ISink& sink);

private:
    bool ConvertSeen(std::string_view line, std::size_t valueEnd) override;
    void ConvertNew(std::string_view line) override;

    TCommandLineView& view_;
    const TUnitNames& names_;
    TPairCache<TCataloguePair> pairs_;
};

// Lines converted at the units' published values, names read by the
// quantity reader.
class TQuantityBatch : public TLineBatch {
public:
    TQuantityBatch(const TNumberForm& form, bool eitherMark, const char* program, ISink& sink);

private:
    bool ConvertSeen(std::string_view line, std::size_t valueEnd) override;
    void ConvertNew(std::string_view line) override;
    void Write(const quantity::TUnitConversion& conversion, std::string_view value);

    TNumberForm form_;
    bool eitherMark_;
    // Conversions met so far, by the index the cache keeps; bounded like
    // the cache, so a stream of ever new units costs no more memory.
    std::vector<quantity::TUnitConversion> conversions_;
    TPairCache<std::uint32_t> pairs_;
};

// Reads `in` to its first end of file, in pieces as they arrive; writes each
// piece's results to `out`, and messages to `err`, before the next read.
// Returns the number of lines that failed. Raises EIoError when a read or a
// write of `out` fails.
long RunBatch(TCommandLineView& view, const TUnitNames& names, int in, int out, int err,
              const char* program);
long RunQuantityBatch(const TNumberForm& form, bool eitherMark, int in, int out, int err,
                      const char* program);

} // namespace zorvik::cli
