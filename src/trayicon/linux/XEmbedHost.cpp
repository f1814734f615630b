// Docking into an XEmbed system tray over xcb.
#include "XEmbedHost.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace zorvik {

namespace {
constexpr std::uint32_t SYSTEM_TRAY_REQUEST_DOCK = 0;
constexpr std::uint32_t XEMBED_EMBEDDED_NOTIFY = 0;
} // namespace

TXEmbedHost* TXEmbedHost::Create(QObject* Parent) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display()) return nullptr;
    return new TXEmbedHost(Parent, x11->connection(), DefaultScreen(x11->display()));
}

TXEmbedHost::TXEmbedHost(QObject* Parent, xcb_connection_t* Connection, int ScreenNumber)
    : QObject(Parent), FConnection(Connection) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
    for (int i = 0; i < ScreenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    FRoot = it.data->root;
    FSelection = Atom(("_NET_SYSTEM_TRAY_S" + std::to_string(ScreenNumber)).c_str());
    FManagerAtom = Atom("MANAGER");
    FOpcode = Atom("_NET_SYSTEM_TRAY_OPCODE");
    FXEmbed = Atom("_XEMBED");
    FXEmbedInfo = Atom("_XEMBED_INFO");
    // A tray host announces itself to the root window's structure listeners.
    SelectStructureEvents(FRoot);
    FindManager();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TXEmbedHost::~TXEmbedHost() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::uint32_t TXEmbedHost::Atom(const char* Name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        FConnection,
        xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name),
        nullptr);
    std::uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

void TXEmbedHost::SelectStructureEvents(std::uint32_t Window) {
    // Keep whatever this connection already listens to on that window.
    std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_get_window_attributes_reply_t* attrs = xcb_get_window_attributes_reply(
        FConnection, xcb_get_window_attributes(FConnection, Window), nullptr);
    if (!attrs) return; // the window is already gone
    mask |= attrs->your_event_mask;
    std::free(attrs);
    xcb_change_window_attributes(FConnection, Window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(FConnection);
}

void TXEmbedHost::FindManager() {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        FConnection, xcb_get_selection_owner(FConnection, FSelection), nullptr);
    FManager = reply ? reply->owner : 0;
    std::free(reply);
    if (FManager) SelectStructureEvents(FManager);
}

void TXEmbedHost::RequestDock(std::uint32_t Window) {
    if (!FManager) return;
    // Version 0, not mapped: the window is shown once the host has embedded it,
    // or some hosts give it a single pixel.
    const std::uint32_t info[2] = {0, 0};
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, Window, FXEmbedInfo, FXEmbedInfo, 32, 2,
                        info);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = FManager;
    ev.type = FOpcode;
    ev.data.data32[0] = XCB_CURRENT_TIME;
    ev.data.data32[1] = SYSTEM_TRAY_REQUEST_DOCK;
    ev.data.data32[2] = Window;
    xcb_send_event(FConnection, 0, FManager, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(FConnection);
}

bool TXEmbedHost::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    if (EventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(Message);
    switch (event->response_type & ~0x80) {
    case XCB_CLIENT_MESSAGE: {
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (cm->type == FManagerAtom && cm->window == FRoot && cm->data.data32[1] == FSelection) {
            FindManager();
            if (FManager) emit HostAppeared();
        } else if (cm->type == FXEmbed && cm->data.data32[1] == XEMBED_EMBEDDED_NOTIFY) {
            emit Embedded(cm->window);
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        auto* dn = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        if (FManager && dn->window == FManager) {
            FManager = 0;
            emit HostLost();
        }
        break;
    }
    default:
        break;
    }
    return false; // Qt sees every event as well
}

} // namespace zorvik
