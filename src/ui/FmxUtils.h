// FmxUtils: starting another program for the user (the Calculator command).
#pragma once

#include <QString>
#include <QStringList>

namespace zorvik::FmxUtils {

// The desktop calculators tried, in this order.
extern const QStringList Calculators;

// The first of Calculators found on PATH, as a full path; empty when none is.
QString FindCalculator();

// The fixed directory the calculator works in: the user's home, whatever
// directory the program itself was started from.
QString CalculatorDirectory();

// Starts program (a path or a name looked up on PATH) with its arguments in
// workingDirectory (empty: ours), detached and never through a shell, and
// returns at once. False when it could not be started.
bool LaunchFile(const QString& program, const QStringList& arguments,
                const QString& workingDirectory);

} // namespace zorvik::FmxUtils
