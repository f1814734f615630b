// WindowLauncher: opens Zorvik's window on an answer the desktop's search
// showed. The request goes over the session bus to the running Zorvik
// (org.freedesktop.Application's ActivateAction "convert", the conversion as
// zorvik's options); when none runs, the bus starts one from its service
// file and holds every call until it answers, so however many calls come,
// at most one start is in flight. No shell and no command line is built:
// nothing in a query can change what runs, and the window reads the options
// as strictly as its command line.
#pragma once

#include "query/Query.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zorvik::search {

// `zorvik`'s options for the answer: --class, --from, --to, and --value
// unless it is a factor; none for a note or an answer without a catalogue
// pair. Each option is one string, its value joined with
// "=", so a value beginning with "-" stays a value.
QStringList WindowArguments(const query::TQueryAnswer& answer);

// Hands the window the conversion's options (none: the window as it is),
// without waiting for it; false, with a message on stderr, when there is no
// session bus to send it on. `answered` runs once the window (or the bus,
// for a window that could not start: reported on stderr) has answered.
bool OpenWindow(const QStringList& arguments, std::function<void()> answered);

} // namespace zorvik::search
