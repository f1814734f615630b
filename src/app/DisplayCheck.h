// DisplayCheck: whether the window can show anywhere, asked before Qt is:
// Qt's platform plugins end the process with an abort when their display
// cannot be opened, and the user deserves a sentence instead.
#pragma once

#include <optional>
#include <string>

namespace zorvik {

// Why no window can show (the text for standard error, with its newline),
// or nullopt when the platform Qt will use has its display (or needs none,
// as offscreen). For X11 alone, a display that no server listens on is no
// display. `argv` is the command line Qt will read (-platform NAME).
std::optional<std::string> WhyNoDisplay(int argc, char* argv[]);

} // namespace zorvik
