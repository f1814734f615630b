// Helpers the widget tests share: input as a user gives it, and a stand-in
// calculator on PATH.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

// A mouse click on the row showing `text`, scrolled into view first.
inline void ClickItem(QListWidget* list, const QString& text,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(found.first()).center());
}

inline void CtrlClickItem(QListWidget* list, const QString& text) {
    ClickItem(list, text, Qt::ControlModifier);
}

// A fake calculator on PATH that notes each start, with the directory it
// started in, as one line in a file.
class FakeCalculator {
public:
    FakeCalculator() : oldPath_(qgetenv("PATH")) {
        const QString script = dir_.filePath("gnome-calculator");
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("#!/bin/sh\npwd >> '%1'\n").arg(Log()).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", dir_.path().toUtf8());
    }
    ~FakeCalculator() { qputenv("PATH", oldPath_); }
    FakeCalculator(const FakeCalculator&) = delete;
    FakeCalculator& operator=(const FakeCalculator&) = delete;

    QString Log() const { return dir_.filePath("starts.log"); }
    int Starts() const { return static_cast<int>(Directories().size()); }
    QStringList Directories() const {
        QFile file(Log());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir dir_;
    QByteArray oldPath_;
};
