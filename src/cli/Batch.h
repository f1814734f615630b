// Batch conversion: lines of "VALUE FROM TO" in, one result per line out.
#pragma once

#include "CommandLineView.h"
#include "UnitNames.h"

#include <cstdio>
#include <string_view>

namespace zorvik::cli {

// One input line: its value and the text naming its two units. With a tab in
// the line the fields are tab-separated (and Units holds "FROM<tab>TO");
// else the value ends at the first blank and Units is the rest.
struct TLine {
    std::string_view Value, Units;
    bool Tabbed = false;
};
// Raises EUsageError for a line without three fields.
TLine SplitLine(std::string_view line);
// The two units a line's Units text names. Raises EUsageError.
TUnitPair ResolveUnits(const TUnitNames& names, const TLine& line);

// Reads `in` to its end; writes each result to `out` and, for a line that
// fails, "<program>: line N: <message>" to `err`, then goes on. Returns the
// number of lines that failed; -1 when `out` could not be written.
long RunBatch(TCommandLineView& view, const TUnitNames& names, std::FILE* in, std::FILE* out,
              std::FILE* err, const char* program);

} // namespace zorvik::cli
