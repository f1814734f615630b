// X11Activation: _NET_ACTIVE_WINDOW with the launch's time, and the startup
// notification's "remove" message, sent through Qt's own X connection.
#include "app/X11Activation.h"

#include "trayicon/linux/XcbReply.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstring>

namespace zorvik {

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    TReply reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The user's time of the launch, carried in the id; 0 (the current time,
// which a window manager may take as no time at all) for an id without one.
std::uint32_t LaunchTime(const QString& startupId) {
    static const QRegularExpression time(QStringLiteral("_TIME(\\d+)$"));
    const QRegularExpressionMatch match = time.match(startupId);
    return match.hasMatch() ? match.captured(1).toUInt() : 0;
}

xcb_client_message_event_t Message(xcb_window_t window, xcb_atom_t type, std::uint8_t format) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.window = window;
    event.type = type;
    return event;
}

// The startup notification protocol's "remove": the launch is over. Sent
// to the root window 20 bytes at a time, the first piece under
// _NET_STARTUP_INFO_BEGIN, the text ending in a NUL.
void EndLaunch(xcb_connection_t* c, xcb_window_t root, xcb_window_t from, const QString& id) {
    QByteArray text = "remove: ID=";
    for (const QChar ch : id) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('"') || ch == QLatin1Char('\\'))
            text += '\\';
        text += ch.toLatin1();
    }
    text += '\0';
    const xcb_atom_t begin = Atom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(c, "_NET_STARTUP_INFO");
    for (qsizetype at = 0; at < text.size(); at += 20) {
        xcb_client_message_event_t event = Message(from, at == 0 ? begin : more, 8);
        std::memcpy(event.data.data8, text.constData() + at,
                    static_cast<std::size_t>(std::min<qsizetype>(20, text.size() - at)));
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
}

} // namespace

void ActivateForLaunch(QWidget& window, const QString& startupId) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || startupId.isEmpty()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto target = static_cast<xcb_window_t>(window.winId());
    // Source 1: an application's own request, at the user's time.
    xcb_client_message_event_t activate = Message(target, Atom(c, "_NET_ACTIVE_WINDOW"), 32);
    activate.data.data32[0] = 1;
    activate.data.data32[1] = LaunchTime(startupId);
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&activate));
    EndLaunch(c, root, target, startupId);
    xcb_flush(c);
}

} // namespace zorvik
