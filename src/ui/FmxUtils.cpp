// FmxUtils: detached program start and the calculator lookup.
#include "FmxUtils.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace zorvik::FmxUtils {

const QStringList Calculators = {
    QStringLiteral("gnome-calculator"),
    QStringLiteral("kcalc"),
    QStringLiteral("qalculate-qt"),
    QStringLiteral("qalculate-gtk"),
    QStringLiteral("galculator"),
    QStringLiteral("mate-calc"),
    QStringLiteral("xcalc"),
};

QString CalculatorDirectory() {
    // The home directory stands where a system directory would: one fixed
    // place, so the calculator never holds on to (or fails in) a directory
    // the user happened to start us from.
    return QDir::homePath();
}

QString FindCalculator() {
    for (const QString& name : Calculators) {
        QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return path;
    }
    return {};
}

bool LaunchFile(const QString& program, const QStringList& arguments,
                const QString& workingDirectory) {
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, arguments, workingDirectory);
}

} // namespace zorvik::FmxUtils
