// Following the XEmbed system tray's selection and routing our icon windows'
// events to them.
#include "trayicon/xembed/XEmbedTray.h"

#include "trayicon/linux/XcbReply.h"
#include "trayicon/xembed/TrayIconImage.h"
#include "trayicon/xembed/XEmbedIcon.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstring>
#include <string>
#include <vector>

namespace zorvik {

namespace {
// Keeps track of which window owns the system tray selection and hands X events for our icon
// windows to the icon objects. The constructor interns the atoms, listens on the root window,
// looks for a tray and then installs itself as Qt's native event filter. From then on the filter
// drives everything: tray events update the tray window or its visual and may emit a signal, while
// the rest go to Route, which looks the window up in the map that Dock fills. The icons share the
// connection, root and atoms held in the display structure.
const xcb_screen_t* ScreenOf(xcb_connection_t* Connection, std::uint32_t Root) {
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(Connection)); it.rem;
         xcb_screen_next(&it))
        if (it.data->root == Root) return it.data;
    return nullptr;
}
} // namespace

TPixelFormat TXEmbedDisplay::Format(std::uint8_t Depth, std::uint32_t Visual) const {
    TPixelFormat format;
    format.Depth = Depth;
    const xcb_setup_t* setup = xcb_get_setup(Connection);
    format.MsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    // Bits per pixel is a property of the depth, not equal to it: a depth of 24 is commonly stored
    // in 32 bits. If the server lists no format for the depth, both fields keep their defaults.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth != Depth) continue;
        format.BitsPerPixel = f.data->bits_per_pixel;
        format.ScanlinePad = f.data->scanline_pad;
    }
    format.Red = format.Green = format.Blue = 0; // unknown until the visual is found
    if (const xcb_screen_t* screen = ScreenOf(Connection, Root)) {
        for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
            if (d.data->depth != Depth) continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                // Other visual classes are passed over because their pixels, or the fields within
                // them, index a colormap, so masks alone would not yield a colour. With no match
                // the three masks stay 0.
                if (v.data->visual_id != Visual || v.data->_class != XCB_VISUAL_CLASS_TRUE_COLOR)
                    continue;
                format.Red = v.data->red_mask;
                format.Green = v.data->green_mask;
                format.Blue = v.data->blue_mask;
            }
        }
    }
    return format;
}

TXEmbedTray* TXEmbedTray::Create(QObject* Parent) {
    // Without a QGuiApplication, or on a platform such as Wayland, there is no X11 interface, so
    // callers must be ready for null.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display()) return nullptr;
    return new TXEmbedTray(Parent, x11->connection(), DefaultScreen(x11->display()));
}

TXEmbedTray::TXEmbedTray(QObject* Parent, xcb_connection_t* Connection, int ScreenNumber)
    : QObject(Parent) {
    display_.Connection = Connection;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(Connection));
    // The roots come in screen order, so screen 1 takes one step and lands on the second root.
    for (int i = 0; i < ScreenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    // Depth and visual of the screen the program runs on, not the first one.
    display_.Root = it.data->root;
    display_.RootVisual = it.data->root_visual;
    display_.RootDepth = it.data->root_depth;
    // The selection is per screen: screen 0 gives _NET_SYSTEM_TRAY_S0.
    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(ScreenNumber);
    InternAtoms({{selection.c_str(), &selection_},
                 {"MANAGER", &managerAtom_},
                 {"_NET_SYSTEM_TRAY_VISUAL", &trayVisualAtom_},
                 {"_NET_SYSTEM_TRAY_OPCODE", &display_.Opcode},
                 {"_XEMBED", &display_.XEmbed},
                 {"_XEMBED_INFO", &display_.XEmbedInfo},
                 {"_NET_WM_NAME", &display_.NetWmName},
                 {"UTF8_STRING", &display_.Utf8String},
                 {"_NET_WM_WINDOW_OPACITY", &display_.NetWmWindowOpacity}});
    // A tray announces itself to the root window's structure listeners, who
    // also hear of the screen changing size.
    AddEventMask(display_.Root, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    // Needs the atoms interned above. It runs after the root mask is set, so a tray that takes the
    // selection just after this read is still heard of through its MANAGER message.
    FindTray();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TXEmbedTray::~TXEmbedTray() {
    // The application object may already be gone when this runs.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void TXEmbedTray::InternAtoms(std::initializer_list<std::pair<const char*, std::uint32_t*>> Atoms) {
    xcb_connection_t* c = display_.Connection;
    // Every request goes out before the first reply is read: one round trip
    // to the server for them all, not one each.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    // The second loop walks the same list in the same order, which is what pairs each cookie with
    // its atom.
    cookies.reserve(Atoms.size());
    for (const auto& [name, atom] : Atoms)
        cookies.push_back(
            xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    auto cookie = cookies.begin();
    for (const auto& [name, atom] : Atoms) {
        TReply reply(xcb_intern_atom_reply(c, *cookie++, nullptr));
        *atom = reply ? reply->atom : 0;
    }
}

// X replaces a client's event mask on a window rather than adding to it, and this connection is
// Qt's own, so setting the new bits alone would cut off events Qt relies on. For instance,
// 0x400000 already set and 0x20000 asked for gives 0x420000.
void TXEmbedTray::AddEventMask(std::uint32_t Window, std::uint32_t Mask) {
    xcb_connection_t* c = display_.Connection;
    // Keep whatever this connection already listens to on that window.
    TReply attrs(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, Window), nullptr));
    if (!attrs) return; // the window is already gone
    Mask |= attrs->your_event_mask;
    // The window can vanish after the attributes were read. The checked form ties such an error to
    // this request instead of letting it arrive in the event queue.
    DropError(c, xcb_change_window_attributes_checked(c, Window, XCB_CW_EVENT_MASK, &Mask));
}

bool TXEmbedTray::FindTray() {
    xcb_connection_t* c = display_.Connection;
    const std::uint32_t before = tray_;
    xcb_grab_server(c);
    TReply reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
    tray_ = reply ? reply->owner : 0;
    if (tray_) {
        AddEventMask(tray_, XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
        ReadTrayVisual();
    }
    xcb_ungrab_server(c);
    // The ungrab may sit in the output buffer until flushed, and until the server gets it, other
    // clients stay frozen.
    xcb_flush(c);
    return tray_ != before;
}

bool TXEmbedTray::ReadTrayVisual() {
    const std::uint32_t before = argbVisual_;
    // Cleared first, so a removed property, a failed reply or an unusable visual all end as 0, and
    // the comparison at the end reports the loss as a change.
    argbVisual_ = 0;
    xcb_connection_t* c = display_.Connection;
    TReply prop(xcb_get_property_reply(
        c, xcb_get_property(c, 0, tray_, trayVisualAtom_, XCB_ATOM_VISUALID, 0, 1), nullptr));
    // The request asks for one 32-bit unit, while the length here is in bytes, hence 4. A property
    // of another type comes back with an empty value and fails this test.
    if (prop && prop->format == 32 && xcb_get_property_value_length(prop.Value) >= 4) {
        const auto visual = *static_cast<std::uint32_t*>(xcb_get_property_value(prop.Value));
        // Only a 32-bit true-colour visual carries an alpha channel to draw with.
        if (display_.Format(32, visual).Drawable()) argbVisual_ = visual;
    }
    return argbVisual_ != before;
}

std::unique_ptr<TXEmbedIcon> TXEmbedTray::Dock(const QIcon& Icon, const QString& Tip) {
    // The caller owns the returned icon; the map keeps only a plain pointer, which must be dropped
    // when the icon dies.
    if (!tray_) return nullptr;
    auto icon = std::make_unique<TXEmbedIcon>(this, Icon, Tip);
    const std::uint32_t window = icon->Window();
    icons_[window] = icon.get();
    // An icon's events are routed to it for as long as it lives.
    connect(icon.get(), &QObject::destroyed, this, [this, window] { icons_.erase(window); });
    return icon;
}

bool TXEmbedTray::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    if (EventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(Message);
    // The top bit marks events sent by another client with SendEvent, as MANAGER messages are; it
    // is masked off so they match their type.
    switch (event->response_type & ~0x80) {
    case XCB_CLIENT_MESSAGE: {
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (cm->type == managerAtom_ && cm->window == display_.Root &&
            cm->data.data32[1] == selection_) {
            // A MANAGER from the tray we already have changes nothing.
            if (FindTray()) emit OwnerChanged();
            // Events about the tray or root return false so that Qt still sees them.
            return false;
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        auto* dn = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        if (tray_ && dn->window == tray_) {
            // Another tray may have taken the selection already.
            tray_ = 0;
            // The result can be ignored: the old tray is gone, so the owner has changed whether or
            // not a successor is found.
            FindTray();
            emit OwnerChanged();
            return false;
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        auto* pn = reinterpret_cast<xcb_property_notify_event_t*>(event);
        // This also arrives when the property is deleted, in which case the visual falls back to
        // 0.
        if (tray_ && pn->window == tray_ && pn->atom == trayVisualAtom_) {
            if (ReadTrayVisual()) emit VisualChanged();
            return false;
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        // The screen changed size (xrandr, a laptop docked): what is on it
        // now may have changed for every icon.
        if (reinterpret_cast<xcb_configure_notify_event_t*>(event)->window == display_.Root) {
            for (auto& [window, icon] : icons_)
                icon->Evaluate();
            return false;
        }
        break;
    }
    default:
        break;
    }
    return Route(event);
}

bool TXEmbedTray::Route(const void* Event) {
    const auto* event = static_cast<const xcb_generic_event_t*>(Event);
    // The icon window an event is about.
    std::uint32_t window = 0;
    switch (event->response_type & ~0x80) {
    case XCB_EXPOSE:
        window = reinterpret_cast<const xcb_expose_event_t*>(event)->window;
        break;
    case XCB_DESTROY_NOTIFY:
        window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        break;
    case XCB_UNMAP_NOTIFY:
        window = reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window;
        break;
    case XCB_MAP_NOTIFY:
        window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
        break;
    case XCB_REPARENT_NOTIFY:
        window = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window;
        break;
    case XCB_CONFIGURE_NOTIFY:
        window = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window;
        break;
    case XCB_PROPERTY_NOTIFY:
        window = reinterpret_cast<const xcb_property_notify_event_t*>(event)->window;
        break;
    case XCB_CLIENT_MESSAGE:
        window = reinterpret_cast<const xcb_client_message_event_t*>(event)->window;
        break;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        // The three share one layout.
        window = reinterpret_cast<const xcb_button_press_event_t*>(event)->event;
        break;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        // The window the event is reported to; the root and child fields beside it name other
        // windows.
        window = reinterpret_cast<const xcb_enter_notify_event_t*>(event)->event;
        break;
    default:
        return false;
    }
    auto it = icons_.find(window);
    // Not one of our icons, so the event is left to Qt.
    if (it == icons_.end()) return false;
    // Copied out before the erase below invalidates the iterator. The icon still receives its
    // DestroyNotify, and the later erase when the object dies finds no entry and does nothing.
    TXEmbedIcon* icon = it->second;
    // A window the tray destroyed hears nothing more.
    if ((event->response_type & ~0x80) == XCB_DESTROY_NOTIFY) icons_.erase(it);
    icon->HandleEvent(event);
    return true; // our own window: Qt knows nothing of it
}

} // namespace zorvik
