// The application object: our layer over QApplication. It names the program,
// carries its icon, owns the main window, reports errors in the standard error
// box and turns the main window's state changes into minimize/restore events.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>

namespace zorvik {

class TApplication : public QObject {
    Q_OBJECT
public:
    // Sets the fonts the design names up to resolve to the system's
    // metric-compatible faces. A QApplication must already exist.
    TApplication();
    ~TApplication() override;

    QString Title() const;
    QIcon Icon() const;
    QWidget* MainForm() const { return mainForm_; }
    QWidget* TaskbarWindow() const;

    // Raised through Run, as every handler of the program's is: their errors
    // end in the standard error box.
    std::function<void()> OnMinimize;
    std::function<void()> OnRestore;
    // The program starts to end (Exit, Quit, the close box): the first thing
    // done, before any window goes.
    std::function<void()> OnEnding;

    // Runs one handler; the system's errors end in the standard error box and
    // the program goes on. No exception leaves this function.
    void Run(const std::function<void()>& handler);
    void ShowException(const std::exception& e);
    void MessageBox(const QString& text);

    // Creates a window into ref. The first window created here becomes the
    // main window: its closing ends the program, and its minimize and restore
    // raise OnMinimize and OnRestore. A window whose handlers must reach it
    // while it is built sets its own reference first thing in its constructor.
    template <typename TForm> void CreateForm(TForm*& ref) {
        try {
            ref = new TForm();
        } catch (...) {
            ref = nullptr;
            throw;
        }
        if (!mainForm_) SetMainForm(ref);
    }

    // Makes form the main window (CreateForm does this for its first form).
    void SetMainForm(QWidget* form);
    // The main window calls this once it has agreed to close: the program
    // ends, whatever other windows (the About box) are open. A window that
    // is not the main window ends nothing.
    void MainFormClosed(const QWidget* form);

    // The message loop, until the main window closes. Returns the exit code.
    int Exec();

    // Whether the process may end at once after the loop (EndNow) rather
    // than through the ordinary teardown, which only frees what the process
    // holds, except for one thing the user keeps: text Zorvik put on the
    // clipboard (or the selection), which the X11 platform hands to a
    // clipboard manager as it closes.
    bool MayEndAtOnce() const;
    // Ends the process with `code` without destroying anything: the windows
    // and connections go with it, as the display server and the bus see it.
    [[noreturn]] static void EndNow(int code);

    // The box for an error that escaped start-up: "Application Error", the
    // error's class and its message.
    void ShowStartupError(const std::exception& e);

    // The standard error box's text for a message: a full stop added when
    // the message does not already end in one.
    static QString ErrorText(const std::string& message);
    // "path/to/zorvik.bin" -> "Zorvik".
    static QString TitleOf(const QString& programPath);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool KeepsNoMinimizedState();
    void GiveIconToLaterWindows();

    QPointer<QWidget> mainForm_;
    mutable QIcon icon_;
};

TApplication& Application();

} // namespace zorvik
