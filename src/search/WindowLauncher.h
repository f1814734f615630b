// WindowLauncher: opens Zorvik's window on an answer the desktop's search
// showed, by starting the `zorvik` program with the conversion as its
// options. The program is started directly with an argument list, never
// through a shell, so nothing in a query can change what runs beyond the
// option values.
#pragma once

#include "Query.h"

#include <QString>
#include <QStringList>

namespace zorvik::search {

// `zorvik`'s options for the answer: --class, --from, --to, and --value
// unless it is a factor. Each option is one argument, its value joined with
// "=", so a value beginning with "-" stays a value.
QStringList WindowArguments(const query::TQueryAnswer& answer);

// The `zorvik` beside this program (as installed, and as the package puts
// them), else the first on PATH; empty when there is none.
QString ZorvikProgram();

// Starts `zorvik` detached with `arguments`; false, with a message on
// stderr, when it could not be started.
bool StartZorvik(const QStringList& arguments);

} // namespace zorvik::search
