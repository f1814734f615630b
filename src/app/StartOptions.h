// StartOptions: zorvik's own command line, which starts the window on a
// conversion (zorvik --from=inch --to=milimeter --value=2.5), as the
// desktop's search opens it. Read without Qt, after Qt has taken its own
// options (-platform, -style, ...) out of the arguments, and before any
// window shows: a command line that cannot run never opens one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorvik {

// What the window starts on: the Convert menu's class, a row of each unit
// list and the value typed into the input box.
struct TStartConversion {
    std::string ClassTag;                    // the class command's tag ("len")
    std::string ClassName;                   // as the Convert menu names it ("Length")
    int SourceRow = -1, DestinationRow = -1; // rows in the class's unit lists
    std::string SourceName, DestinationName; // the units as the lists show them
    std::optional<std::string> Value;        // as typed; none: the factor only
};

struct TStartOptions {
    // None: the window starts as it always has.
    std::optional<TStartConversion> Conversion;
    // Set when the program ends here, with no window: --help, --version or a
    // command line that cannot run (2). What goes to standard output and error.
    std::optional<int> ExitCode;
    std::string Output, Errors;
};

// Reads `args` (the program's name first). Unit and class names are matched
// as zorvik-convert matches them; --class, when given, must be the class of
// both units and picks it for a name that several classes share. Before the
// window exists, loads the catalogue to find them and leaves it unloaded, as
// the window expects it; a catalogue already loaded (the running window's)
// is read and left as it was.
TStartOptions ReadStartOptions(const std::vector<std::string>& args);

// `args` (the program's name first) without Qt's own options and their
// values, as QApplication would leave them: for reading the command line
// before Qt runs (zorvik -style Fusion --from=inch ... -> zorvik --from=inch ...).
std::vector<std::string> WithoutQtOptions(const std::vector<std::string>& args);

} // namespace zorvik
