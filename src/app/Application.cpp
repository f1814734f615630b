// The application object: title, icon, the one command dispatcher with its
// error box, the simple message box, and the main window's life.
#include "app/Application.h"

#include "app/StartAhead.h"
#include "base/Errors.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QPixmap>
#include <QThread>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#if defined(__SANITIZE_ADDRESS__)
#define ZORVIK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVIK_LEAK_CHECKED 1
#endif
#endif
#ifdef ZORVIK_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace zorvik {

namespace {

TApplication* theApplication = nullptr;

// The name of an error's class, for the start-up error box.
QString ClassNameOf(const std::exception& e) {
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return QString::fromLatin1(own->ClassName());
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(e).name());
}

} // namespace

TApplication::TApplication() {
    theApplication = this;
    // The design's faces are Windows fonts; Debian's metric-compatible ones
    // keep every caption the width it was laid out for. fontconfig maps Arial
    // and Courier New itself; nothing maps "MS Sans Serif" usably.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

TApplication::~TApplication() {
    if (theApplication == this) theApplication = nullptr;
}

TApplication& Application() {
    return *theApplication;
}

QString TApplication::TitleOf(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    name = name.left(name.indexOf(QLatin1Char('.'))); // left(-1) keeps it whole
    if (name.isEmpty()) return name;
    // The first letter is made a capital, not kept as it is: a Linux program
    // file is lower case by convention ("zorvik"), while the title names the
    // product, "Zorvik", as every caption of the program spells it.
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString TApplication::Title() const {
    return TitleOf(QCoreApplication::applicationFilePath());
}

// Decoded once: every window and the tray share it.
QIcon TApplication::Icon() const {
    if (icon_.isNull()) {
        TStartAhead* ahead = TStartAhead::Pending();
        for (const QImage& picture : ahead ? ahead->TakeIconPictures() : DecodeIconPictures())
            icon_.addPixmap(QPixmap::fromImage(picture, Qt::NoFormatConversion));
    }
    return icon_;
}

QWidget* TApplication::TaskbarWindow() const {
    return mainForm_ ? mainForm_->window() : nullptr;
}

void TApplication::SetMainForm(QWidget* form) {
    if (mainForm_) mainForm_->removeEventFilter(this);
    mainForm_ = form;
    if (form) form->installEventFilter(this);
    if (form && KeepsNoMinimizedState()) {
        // The window's own decorations ask its handle to minimize; that
        // request is all a Wayland client ever sees of a minimize.
        form->winId();
        connect(form->windowHandle(), &QWindow::windowStateChanged, this,
                [this, form](Qt::WindowState state) {
                    if (form == mainForm_ && state == Qt::WindowMinimized && OnMinimize)
                        Run(OnMinimize);
                });
    }
}

// Wayland has no minimized state for a client: the compositor never says it
// minimized a window, and Qt takes the state back at once after asking for it,
// which would read as a restore straight after every minimize.
bool TApplication::KeepsNoMinimizedState() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (watched != mainForm_) return false;
    switch (event->type()) {
    case QEvent::WindowStateChange: {
        if (KeepsNoMinimizedState()) return false;
        const bool was =
            static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        const bool is = mainForm_->windowState() & Qt::WindowMinimized;
        if (is && !was && OnMinimize) Run(OnMinimize);
        if (was && !is && OnRestore) Run(OnRestore);
        return false;
    }
    default:
        return false;
    }
}

void TApplication::MainFormClosed(const QWidget* form) {
    if (!form || form != mainForm_) return;
    if (OnEnding) OnEnding();
    // Only a running loop can be ended; exit() with none would make every
    // later modal box return at once.
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}

void TApplication::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown error"));
    }
}

QString TApplication::ErrorText(const std::string& message) {
    QString text = QString::fromStdString(message);
    if (!text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    return text;
}

static QWidget* BoxParent(QWidget* mainForm) {
    return mainForm && mainForm->isVisible() ? mainForm : nullptr;
}

// The message of any error, whole: ours may hold the user's text, NULs included.
static std::string MessageOf(const std::exception& e) {
    if (auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
    return e.what();
}

// Messages quote what the user typed; a box must show it as typed, never
// render it as markup.
static void ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                    QWidget* parent) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TApplication::ShowException(const std::exception& e) {
    ShowBox(QMessageBox::Critical, Title(), ErrorText(MessageOf(e)), BoxParent(mainForm_));
}

void TApplication::MessageBox(const QString& text) {
    ShowBox(QMessageBox::NoIcon, Title(), text, BoxParent(mainForm_));
}

void TApplication::ShowStartupError(const std::exception& e) {
    GiveIconToLaterWindows();
    ShowBox(QMessageBox::Critical, QStringLiteral("Application Error"),
            QStringLiteral("Exception %1: %2").arg(ClassNameOf(e), ErrorText(MessageOf(e))),
            nullptr);
}

// Qt writes the application's icon, all eight sizes, into the _NET_WM_ICON
// of every window it makes, and then once more as the widget's own. The
// start's windows have theirs instead: the splash none (it is never in a
// task list), the main window its own, written once. The windows made once
// the start is over (the About box, message boxes) take the application's.
void TApplication::GiveIconToLaterWindows() {
    QApplication::setWindowIcon(Icon());
}

int TApplication::Exec() {
    GiveIconToLaterWindows();
    // The main window's closing ends the loop (see MainFormClosed); a hidden
    // main window or an open About box must not decide it.
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}

bool TApplication::MayEndAtOnce() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return !clipboard->ownsClipboard() && !clipboard->ownsSelection();
}

// Replies and signals the program has sent wait on Qt's bus thread to be
// written, a screen reader's press on Exit among them (it is answered once
// Exit has run). The thread sends in order, so once a call made now has its
// answer, everything before it has gone out.
static void SendWhatIsQueued() {
    for (const QDBusConnection& bus :
         {QDBusConnection(QStringLiteral("a11y")), QDBusConnection::sessionBus()}) {
        if (!bus.isConnected()) continue;
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"),
                                                QStringLiteral("GetId")),
                 QDBus::Block, 1000);
    }
}

// The teardown this skips joins Qt's threads (the display's event reader, the
// bus connections of the tray and the accessibility bridge) and hands work to
// them one step at a time; on a busy machine each step waits its turn for a
// processor, and the process lived on long after its window had gone.
void TApplication::EndNow(int code) {
    // The windows' unmapping goes to the X server first: a bus that is slow
    // to answer below must not keep a closed window on the screen.
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb_flush(x11->connection());
    SendWhatIsQueued();
    std::fflush(nullptr);
#ifdef ZORVIK_LEAK_CHECKED
    // The leak check the sanitizer would run at exit: everything still held
    // is reachable from here, so it finds only what was lost on the way.
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
}

} // namespace zorvik
