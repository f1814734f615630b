// FmxUtils: detached program start and the calculator lookup.
#include "ui/FmxUtils.h"

#include "app/SessionBus.h"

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
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingDirectory);
    // The address that kept this process off a bus it does not have is not
    // the calculator's: it finds its own way, as it would started alone.
    if (SessionBusWasShutOff()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        process.setProcessEnvironment(environment);
    }
    return process.startDetached();
}

} // namespace zorvik::FmxUtils
