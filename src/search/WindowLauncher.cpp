// WindowLauncher: starting `zorvik` on a conversion.
#include "WindowLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

namespace zorvik::search {

namespace {

QString Option(const char* name, const std::string& value) {
    return QStringLiteral("--%1=%2").arg(QLatin1String(name), QString::fromStdString(value));
}

} // namespace

QStringList WindowArguments(const query::TQueryAnswer& answer) {
    if (answer.Note) return {}; // no conversion: the window as it starts
    QStringList arguments{Option("class", answer.ClassName), Option("from", answer.FromName),
                          Option("to", answer.ToName)};
    if (!answer.Value.empty()) arguments << Option("value", answer.Value);
    return arguments;
}

QString ZorvikProgram() {
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()), QStringLiteral("zorvik"));
    if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(QStringLiteral("zorvik"));
}

bool StartZorvik(const QStringList& arguments) {
    const QString program = ZorvikProgram();
    if (program.isEmpty()) {
        std::fprintf(stderr, "zorvik-search: no zorvik program beside this one or on PATH\n");
        return false;
    }
    if (!QProcess::startDetached(program, arguments)) {
        std::fprintf(stderr, "zorvik-search: could not start %s\n", qPrintable(program));
        return false;
    }
    return true;
}

} // namespace zorvik::search
