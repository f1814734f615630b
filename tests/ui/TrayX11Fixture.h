// The tray tests' fixture on X11: the real main window beside a tray of the
// test's own (FakeTrayHost.h), both sides' events run by the test.
#pragma once

#include "FakeTrayHost.h"
#include "GuiTest.h"

#include "app/Application.h"
#include "trayicon/TrayIcon.h"
#include "trayicon/linux/QtNotificationArea.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

using namespace zorvik;

namespace {

class ShowCounter : public QObject {
public:
    int Shows = 0;
    int Spontaneous = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++(e->spontaneous() ? Spontaneous : Shows);
        return false;
    }
};

class TrayX11 : public GuiTest {
protected:
    void SetUp() override {
        hosts.push_back(std::make_unique<FakeHost>(Behaviour()));
        GuiTest::SetUp();
        form->installEventFilter(&shows);
        form->TrayIcon1->OnRestore = [this](TObject*) { ++restores; };
        if (ExpectDocked()) {
            ASSERT_TRUE(WaitFor([&] { return IconShown(); }));
        }
    }
    void TearDown() override {
        GuiTest::TearDown();
        hosts.clear();
    }
    // A fixture whose host does not show the icon says so here.
    virtual FakeHost::Behaviour Behaviour() const { return {}; }
    virtual bool ExpectDocked() const { return true; }

    FakeHost& Host() { return *hosts.back(); }
    bool IconShown() { return form->NotificationArea()->IconShown(); }

    // Runs both sides (the program's events and the hosts') until the
    // condition holds or 5 s pass.
    bool WaitFor(const std::function<bool()>& condition) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            for (auto& h : hosts)
                h->Poll();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (condition()) return true;
            QThread::msleep(5);
        }
        return condition();
    }
    // Runs both sides for a moment, for what should not happen.
    void Settle() {
        QElapsedTimer t;
        t.start();
        WaitFor([&] { return t.elapsed() > 300; });
    }
    void Minimize() {
        form->setWindowState(form->windowState() | Qt::WindowMinimized);
        Settle();
    }
    bool Hidden() { return !form->isVisible(); }

    std::vector<std::unique_ptr<FakeHost>> hosts;
    ShowCounter shows;
    int restores = 0;
};

} // namespace
