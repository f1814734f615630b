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

namespace {
const QString startDirectory = QDir::currentPath();
}

QString StartDirectory() {
    // Gone since (removed while we ran): let the child inherit ours instead
    // of failing to start in it.
    return QDir(startDirectory).exists() ? startDirectory : QString();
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
