// Batch conversion: lines of "VALUE FROM TO" in, one result per line out.
#pragma once

#include "CommandLineView.h"
#include "UnitNames.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace zorvik::cli {

// One input line's three fields: tab-separated when the line holds a tab,
// else the value up to the first blank and the two units split where both
// sides name units. Raises EUsageError for a line that gives no three fields.
struct TLineFields {
    std::string_view Value, From, To;
    std::string FromSplit, ToSplit; // the split's own copies, when it splits
};
void SplitLine(const TUnitNames& names, std::string_view line, TLineFields& fields);

// Reads `in` to its end; writes each result to `out` and, for a line that
// fails, "<program>: line N: <message>" to `err`, then goes on. Returns the
// number of lines that failed; -1 when `out` could not be written.
long RunBatch(TCommandLineView& view, const TUnitNames& names, std::FILE* in, std::FILE* out,
              std::FILE* err, const char* program);

} // namespace zorvik::cli
