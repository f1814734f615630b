// Docking into an XEmbed system tray over xcb: the host's selection, the
// docked icon windows, their drawing and their mouse input.
#include "XEmbedHost.h"

#include "NotificationArea.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStyleHints>
#include <QToolTip>

#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zorvik {

namespace {

constexpr std::uint32_t SYSTEM_TRAY_REQUEST_DOCK = 0;
// A flag bit in the second word of _XEMBED_INFO, by which a client asks its embedder to map it.
constexpr std::uint32_t XEMBED_MAPPED = 1;
constexpr std::uint16_t IconSide = 22;

// Frees an xcb reply (or error) when it goes out of scope.
template <class T> struct TReply {
    T* Value = nullptr;
    explicit TReply(T* v) : Value(v) {}
    // xcb allocates replies with malloc, so they go back through free, which accepts null. Copying
    // is deleted because two owners would free one reply twice.
    ~TReply() { std::free(Value); }
    TReply(const TReply&) = delete;
    TReply& operator=(const TReply&) = delete;
    T* operator->() const { return Value; }
    explicit operator bool() const { return Value != nullptr; }
};

// Lock keys and other modifier bits in the state are dropped, so Num Lock does not alter what a
// click means.
Qt::KeyboardModifiers ModifiersOf(std::uint16_t State) {
    Qt::KeyboardModifiers mods;
    if (State & XCB_MOD_MASK_SHIFT) mods |= Qt::ShiftModifier;
    if (State & XCB_MOD_MASK_CONTROL) mods |= Qt::ControlModifier;
    if (State & XCB_MOD_MASK_1) mods |= Qt::AltModifier;
    return mods;
}

// The first of a button's three messages (down, up, double click), or 0.
std::uint32_t FirstMessage(std::uint8_t Button) {
    // X numbers the buttons left, middle, right, and sends wheel steps as buttons 4 and up, which
    // end in the default case.
    switch (Button) {
    case 1:
        return WM_LBUTTONDOWN;
    case 2:
        return WM_MBUTTONDOWN;
    case 3:
        return WM_RBUTTONDOWN;
    default:
        return 0;
    }
}

} // namespace

// With an interval of 400, presses of one button at 1000, 1200 and 1300 give down, double click,
// down. The third is close enough in time, but FLastWasDouble bars it; a fourth at 1400 would be a
// double click again.
std::uint32_t TXButtonMessages::Press(std::uint8_t Button, std::uint32_t Time,
                                      std::uint32_t Interval) {
    const std::uint32_t first = FirstMessage(Button);
    // Leaving before the state is touched means a wheel step between two clicks does not break up
    // their double click.
    if (!first) return 0;
    // Server times wrap around; the difference of two is still right.
    const bool dbl = !FLastWasDouble && Button == FLastButton && Time - FLastTime <= Interval;
    FLastButton = Button;
    FLastTime = Time;
    FLastWasDouble = dbl;
    return dbl ? first + 2 : first;
}

// Needs no history: the release that ends a double click is the same up message as any other.
std::uint32_t TXButtonMessages::Release(std::uint8_t Button) {
    const std::uint32_t first = FirstMessage(Button);
    return first ? first + 1 : 0;
}

// --- the host ---------------------------------------------------------------

TXEmbedHost* TXEmbedHost::Create(QObject* Parent) {
    // The native interface is null on platforms other than X11, and qGuiApp is null before the
    // application object exists. Either way the caller gets no host object.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !x11->display()) return nullptr;
    return new TXEmbedHost(Parent, x11->connection(), DefaultScreen(x11->display()));
}

TXEmbedHost::TXEmbedHost(QObject* Parent, xcb_connection_t* Connection, int ScreenNumber)
    : QObject(Parent), FConnection(Connection) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
    // Roots are listed in screen order, so stepping ScreenNumber times reaches the screen whose
    // root and tray selection are used from here on.
    for (int i = 0; i < ScreenNumber && it.rem > 0; ++i)
        xcb_screen_next(&it);
    FRoot = it.data->root;
    FScreenWidth = it.data->width_in_pixels;
    FScreenHeight = it.data->height_in_pixels;
    // Each X screen has its own tray selection: screen 0 gives _NET_SYSTEM_TRAY_S0.
    FSelection = Atom(("_NET_SYSTEM_TRAY_S" + std::to_string(ScreenNumber)).c_str());
    FManagerAtom = Atom("MANAGER");
    FOpcode = Atom("_NET_SYSTEM_TRAY_OPCODE");
    FXEmbed = Atom("_XEMBED");
    FXEmbedInfo = Atom("_XEMBED_INFO");
    FTrayVisualAtom = Atom("_NET_SYSTEM_TRAY_VISUAL");
    FNetWmName = Atom("_NET_WM_NAME");
    FUtf8String = Atom("UTF8_STRING");
    // A tray host announces itself to the root window's structure listeners.
    AddEventMask(FRoot, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    // Runs after the root mask is set, so a host starting in between is either found here or heard
    // through its announcement. The result is dropped: no signal tells of a host found now, and
    // the creator asks HasHost instead.
    FindManager();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TXEmbedHost::~TXEmbedHost() {
    // The application object may be gone before this one, and then there is no filter list to
    // leave.
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Waits for the server's answer. The 0 argument creates the atom if it does not exist yet, so a
// name no tray has used still gets a value; 0 comes back if the request fails.
std::uint32_t TXEmbedHost::Atom(const char* Name) {
    TReply reply(xcb_intern_atom_reply(
        FConnection,
        xcb_intern_atom(FConnection, 0, static_cast<std::uint16_t>(std::strlen(Name)), Name),
        nullptr));
    return reply ? reply->atom : 0;
}

void TXEmbedHost::AddEventMask(std::uint32_t Window, std::uint32_t Mask) {
    // Keep whatever this connection already listens to on that window.
    TReply attrs(xcb_get_window_attributes_reply(
        FConnection, xcb_get_window_attributes(FConnection, Window), nullptr));
    if (!attrs) return; // the window is already gone
    // Setting an event mask replaces this connection's old one. Qt shares the connection and
    // listens on the root window, so without its bits here Qt would stop getting those events.
    Mask |= attrs->your_event_mask;
    xcb_change_window_attributes(FConnection, Window, XCB_CW_EVENT_MASK, &Mask);
}

bool TXEmbedHost::FindManager() {
    const std::uint32_t before = FManager;
    // While the server is grabbed no other client's requests are processed, so the owner cannot
    // change or die between the query and the mask that watches it.
    xcb_grab_server(FConnection);
    TReply reply(xcb_get_selection_owner_reply(
        FConnection, xcb_get_selection_owner(FConnection, FSelection), nullptr));
    FManager = reply ? reply->owner : 0;
    if (FManager) {
        // This mask is what brings the DestroyNotify from which nativeEventFilter learns that the
        // host is gone.
        AddEventMask(FManager, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        ReadTrayVisual();
    }
    xcb_ungrab_server(FConnection);
    // An ungrab left in the output buffer would keep every other client frozen until something
    // else flushed it.
    xcb_flush(FConnection);
    // Also true when the owner went away and none took its place, which is why callers test
    // FManager as well before they announce a host.
    return FManager != before;
}

void TXEmbedHost::ReadTrayVisual() {
    // Cleared first, so that a host without a usable visual does not inherit the one its
    // predecessor offered.
    FArgbVisual = 0;
    FArgbDepth = 0;
    TReply prop(xcb_get_property_reply(
        FConnection,
        xcb_get_property(FConnection, 0, FManager, FTrayVisualAtom, XCB_ATOM_VISUALID, 0, 1),
        nullptr));
    if (!prop || prop->format != 32 || xcb_get_property_value_length(prop.Value) < 4) return;
    const std::uint32_t visual = *static_cast<std::uint32_t*>(xcb_get_property_value(prop.Value));
    // Only a 32-bit TrueColor visual carries an alpha channel we can draw with.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
    for (; screens.rem; xcb_screen_next(&screens)) {
        // Visuals belong to a screen, so only the one whose root we use is searched. If nothing
        // matches, the fields stay 0 and new icons take the parent-background path.
        if (screens.data->root != FRoot) continue;
        for (auto dep = xcb_screen_allowed_depths_iterator(screens.data); dep.rem;
             xcb_depth_next(&dep)) {
            for (auto v = xcb_depth_visuals_iterator(dep.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == visual && dep.data->depth == 32 &&
                    v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR) {
                    FArgbVisual = visual;
                    FArgbDepth = 32;
                }
            }
        }
    }
}

// Only prepares the window; the dock request follows later from the event loop. The property
// written below returns as a PropertyNotify, nativeEventFilter passes it to the icon's
// HandleEvent, and that calls RequestDock. The caller owns the icon, while FIcons holds a plain
// pointer that the icon's destructor removes.
std::unique_ptr<TXEmbedIcon> TXEmbedHost::Dock(const QIcon& Icon, const QString& Tip) {
    if (!FManager) return nullptr;
    std::unique_ptr<TXEmbedIcon> icon(new TXEmbedIcon(this, FArgbVisual, FArgbDepth));
    icon->FIcon = Icon;
    icon->FTip = Tip;
    icon->FTray = FManager;
    icon->SetName();
    // Registered before the event loop can run again, since an event for a window missing from the
    // map would go to Qt and the dock request would not be sent.
    FIcons[icon->FWindow] = icon.get();
    // Version 0, mapped: the host maps the window once it has embedded it.
    // Writing it also brings a PropertyNotify whose time stamps the dock request.
    const std::uint32_t info[2] = {0, XEMBED_MAPPED};
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, icon->FWindow, FXEmbedInfo, FXEmbedInfo,
                        32, 2, info);
    xcb_flush(FConnection);
    return icon;
}

bool TXEmbedHost::nativeEventFilter(const QByteArray& EventType, void* Message, qintptr*) {
    if (EventType != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(Message);
    // The top bit marks events sent by another client with SendEvent, as MANAGER messages are. A
    // client message then arrives as 161 instead of 33, so the bit is masked off before comparing.
    const std::uint8_t type = event->response_type & ~0x80;
    if (type == XCB_CLIENT_MESSAGE) {
        auto* cm = reinterpret_cast<xcb_client_message_event_t*>(event);
        // Owners of other selections announce themselves with MANAGER too; the second data word
        // names the selection that was taken.
        if (cm->type == FManagerAtom && cm->window == FRoot && cm->data.data32[1] == FSelection) {
            // A MANAGER from the host we already have changes nothing.
            if (FindManager() && FManager) emit HostAppeared();
            return false;
        }
    } else if (type == XCB_DESTROY_NOTIFY) {
        auto* dn = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        if (FManager && dn->window == FManager) {
            // Cleared before the signal, so a slot that asks HasHost or Tray sees no host. It also
            // makes FindManager compare with 0, so any owner it finds counts as new.
            FManager = 0;
            emit HostLost();
            // Another host may have taken the selection already.
            if (FindManager() && FManager) emit HostAppeared();
            return false;
        }
    }

    // The icon window an event is about.
    std::uint32_t window = 0;
    // The window sits at a different offset in different event structures, so each type needs its
    // own cast. Types not listed go straight on to Qt.
    switch (type) {
    case XCB_EXPOSE:
        window = reinterpret_cast<xcb_expose_event_t*>(event)->window;
        break;
    case XCB_VISIBILITY_NOTIFY:
        window = reinterpret_cast<xcb_visibility_notify_event_t*>(event)->window;
        break;
    case XCB_DESTROY_NOTIFY:
        window = reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window;
        break;
    case XCB_UNMAP_NOTIFY:
        window = reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window;
        break;
    case XCB_MAP_NOTIFY:
        window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        break;
    case XCB_REPARENT_NOTIFY:
        window = reinterpret_cast<xcb_reparent_notify_event_t*>(event)->window;
        break;
    case XCB_CONFIGURE_NOTIFY:
        window = reinterpret_cast<xcb_configure_notify_event_t*>(event)->window;
        break;
    case XCB_PROPERTY_NOTIFY:
        window = reinterpret_cast<xcb_property_notify_event_t*>(event)->window;
        break;
    case XCB_CLIENT_MESSAGE:
        window = reinterpret_cast<xcb_client_message_event_t*>(event)->window;
        break;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        // The three share one layout.
        window = reinterpret_cast<xcb_button_press_event_t*>(event)->event;
        break;
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        window = reinterpret_cast<xcb_enter_notify_event_t*>(event)->event;
        break;
    default:
        return false;
    }
    auto it = FIcons.find(window);
    if (it == FIcons.end()) return false;
    // On DestroyNotify the handler erases this map entry, so the iterator must not be used after
    // the call.
    it->second->HandleEvent(event);
    return true; // our own window: Qt knows nothing of it
}

// --- one docked icon --------------------------------------------------------

TXEmbedIcon::TXEmbedIcon(TXEmbedHost* Host, std::uint32_t ArgbVisual, std::uint8_t ArgbDepth)
    : FHost(Host), FConnection(Host->FConnection) {
    FWindow = xcb_generate_id(FConnection);
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_BUTTON_PRESS |
                                 XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                 XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW |
                                 XCB_EVENT_MASK_VISIBILITY_CHANGE;
    if (ArgbVisual) {
        // The host's ARGB visual: we draw with true transparency and the host
        // composites us over the panel.
        FArgb = true;
        FDepth = ArgbDepth;
        FColormap = xcb_generate_id(FConnection);
        // A window whose visual differs from its parent's needs a colormap made for that visual;
        // the parent's cannot be inherited.
        xcb_create_colormap(FConnection, XCB_COLORMAP_ALLOC_NONE, FColormap, Host->FRoot,
                            ArgbVisual);
        // Values must follow the order of their mask bits: back pixel, border pixel, event mask,
        // colormap. The border pixel is needed even at border width 0, because a border copied
        // from a parent of another depth makes the creation fail.
        const std::uint32_t values[] = {0, 0, events, FColormap};
        xcb_create_window(
            FConnection, ArgbDepth, FWindow, Host->FRoot, 0, 0, IconSide, IconSide, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, ArgbVisual,
            XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
    } else {
        // Otherwise the window shows its parent's background wherever we do
        // not draw over it, so the icon sits on the panel's own colour.
        FDepth = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root_depth;
        // A parent-relative background requires the same depth as the parent, hence the visual and
        // depth copied from it below.
        const std::uint32_t values[] = {XCB_BACK_PIXMAP_PARENT_RELATIVE, events};
        xcb_create_window(FConnection, XCB_COPY_FROM_PARENT, FWindow, Host->FRoot, 0, 0, IconSide,
                          IconSide, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    }
    FGc = xcb_generate_id(FConnection);
    // A graphics context works only with drawables of the depth it was made for, so it is created
    // from the window that Paint draws to.
    xcb_create_gc(FConnection, FGc, FWindow, 0, nullptr);
    // The size we want: hosts that size a docked window from its hints (GTK's
    // socket) would otherwise give it a single pixel.
    std::uint32_t hints[18] = {};
    // The flag word is 16 + 256 = 272. It tells the reader which of the 18 slots hold values, so
    // the ones left at zero are not taken for real sizes.
    hints[0] = (1u << 4) | (1u << 8); // PMinSize, PBaseSize
    hints[5] = hints[6] = IconSide;   // minimum
    hints[15] = hints[16] = IconSide; // base
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    // WM_CLASS is two strings, instance then class, each with its own terminator. sizeof counts
    // both, giving 14 bytes, where strlen would stop at 6.
    static const char wmClass[] = "zorvik\0Zorvik";
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);

    // Qt has no widget for this window and so shows no tooltip of its own. Entering starts this
    // wait; leaving, a press or Withdraw ends it.
    FTipTimer.setSingleShot(true);
    FTipTimer.setInterval(700);
    connect(&FTipTimer, &QTimer::timeout, this, [this] {
        if (!FTip.isEmpty()) QToolTip::showText(QCursor::pos(), FTip);
    });
}

TXEmbedIcon::~TXEmbedIcon() {
    Withdraw();
    // The host may have died first, which leaves the QPointer null. Erasing is harmless if
    // DestroyNotify already removed the entry.
    if (FHost) FHost->FIcons.erase(FWindow);
}

void TXEmbedIcon::Withdraw() {
    FTipTimer.stop();
    if (FWindow && !FDestroyed) {
        xcb_destroy_window(FConnection, FWindow);
        FDestroyed = true;
    }
    // The context and colormap are server resources of their own and outlive the window. Zeroing
    // the ids afterwards lets the destructor call Withdraw again without freeing them twice.
    if (FGc) xcb_free_gc(FConnection, FGc);
    if (FColormap) xcb_free_colormap(FConnection, FColormap);
    FGc = FColormap = 0;
    xcb_flush(FConnection);
    // Set without a signal: when the DestroyNotify for our own call arrives, Evaluate finds no
    // change, so ShownChanged is not emitted for a withdrawal the caller asked for.
    FShown = false;
}

void TXEmbedIcon::SetIcon(const QIcon& Icon) {
    FIcon = Icon;
    // Does nothing while the icon is not shown; the stored icon is drawn when Evaluate next finds
    // the window on screen.
    Paint();
}

void TXEmbedIcon::SetTip(const QString& Tip) {
    if (Tip == FTip) return;
    FTip = Tip;
    SetName();
}

void TXEmbedIcon::SetName() {
    if (FDestroyed) return;
    // The tip names the window too, for screen readers and for finding it.
    const QByteArray name = FTip.toUtf8();
    const auto length = static_cast<std::uint32_t>(name.size());
    xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, length, name.constData());
    if (FHost)
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, FHost->FNetWmName,
                            FHost->FUtf8String, 8, length, name.constData());
    xcb_flush(FConnection);
}

void TXEmbedIcon::RequestDock(std::uint32_t Time) {
    if (!FHost || !FHost->FManager || FDestroyed) return;
    // Keeps later changes of _XEMBED_INFO from sending a second request. The early return above
    // leaves it unset, as nothing was sent.
    FDockRequested = true;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = FHost->FManager;
    ev.type = FHost->FOpcode;
    ev.data.data32[0] = Time;
    ev.data.data32[1] = SYSTEM_TRAY_REQUEST_DOCK;
    ev.data.data32[2] = FWindow;
    // With an empty event mask the server delivers the message to the client that created the
    // host's window, whatever that client listens for.
    xcb_send_event(FConnection, 0, FHost->FManager, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(FConnection);
}

bool TXEmbedIcon::Shown() const {
    if (FDestroyed || !FHost) return false;
    // All four requests go out before the first reply is awaited, so the check costs about one
    // round trip instead of four.
    const auto attrsCookie = xcb_get_window_attributes(FConnection, FWindow);
    const auto treeCookie = xcb_query_tree(FConnection, FWindow);
    const auto geometryCookie = xcb_get_geometry(FConnection, FWindow);
    const auto whereCookie = xcb_translate_coordinates(FConnection, FWindow, FHost->FRoot, 0, 0);
    TReply attrs(xcb_get_window_attributes_reply(FConnection, attrsCookie, nullptr));
    TReply tree(xcb_query_tree_reply(FConnection, treeCookie, nullptr));
    TReply geometry(xcb_get_geometry_reply(FConnection, geometryCookie, nullptr));
    TReply where(xcb_translate_coordinates_reply(FConnection, whereCookie, nullptr));
    if (!attrs || !tree || !geometry || !where) return false; // gone
    // Inside a host (not handed back to the root), viewable, with a size, and
    // at least partly on the screen.
    if (tree->parent == FHost->FRoot || attrs->map_state != XCB_MAP_STATE_VIEWABLE) return false;
    if (geometry->width == 0 || geometry->height == 0) return false;
    // The position is relative to the root. A 22-pixel icon at x = -10 ends at 12 and still
    // counts; at x = -22 it ends at 0 and does not.
    const int x = where->dst_x, y = where->dst_y;
    return x + geometry->width > 0 && y + geometry->height > 0 && x < FHost->FScreenWidth &&
           y < FHost->FScreenHeight;
}

void TXEmbedIcon::Evaluate() {
    const bool shown = Shown();
    if (!shown && !FDestroyed && FHost) {
        // Handed back to the root (a host that died or let us go): the server
        // may have mapped us there; nothing of ours stays on the desktop.
        TReply tree(
            xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, FWindow), nullptr));
        if (tree && tree->parent == FHost->FRoot) {
            // A real unmap brings an UnmapNotify and so another Evaluate. That one unmaps a window
            // already unmapped, which produces no event, so the cycle ends there.
            xcb_unmap_window(FConnection, FWindow);
            xcb_flush(FConnection);
        }
    }
    if (shown != FShown) {
        // Updated before both steps below: Paint returns at once unless FShown is set, and a slot
        // of ShownChanged may call back into this object.
        FShown = shown;
        if (shown) Paint();
        emit ShownChanged(shown);
    }
}

void TXEmbedIcon::Paint() {
    if (FDestroyed || !FShown) return;
    // The host may resize the window at any time, so the size is asked for on each paint rather
    // than remembered.
    TReply geometry(
        xcb_get_geometry_reply(FConnection, xcb_get_geometry(FConnection, FWindow), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0) return;
    const int w = geometry->width, h = geometry->height;
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;

    // Four bytes a pixel leaves no padding at the row ends, so rows are exactly w * 4 bytes, as
    // the copies below rely on. Premultiplied is the form compositors expect of ARGB windows.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!FArgb) {
        // Let the server paint the parent's background, then read it back to
        // draw the icon over it.
        xcb_clear_area(FConnection, 0, FWindow, 0, 0, 0, 0);
        // The clear asks for no Expose events; those would call Paint again and repeat without
        // end.
        xcb_generic_error_t* error = nullptr;
        TReply background(xcb_get_image_reply(
            FConnection,
            xcb_get_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow, 0, 0,
                          static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), ~0u),
            &error));
        std::free(error);
        if (!background || std::size_t(xcb_get_image_data_length(background.Value)) < bytes)
            return; // not viewable after all: the next Expose paints
        std::memcpy(image.bits(), xcb_get_image_data(background.Value), bytes);
        // The depth-24 pixels carry no alpha: make them opaque.
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
            for (int x = 0; x < w; ++x)
                line[x] |= 0xff000000u;
        }
    }
    {
        // The block ends the painter before the pixels are read for sending. In a 30x22 window the
        // square is 22 wide at x = 4, and the one-pixel margin leaves a 20x20 icon at (5, 1).
        QPainter p(&image);
        const int side = std::min(w, h);
        const QRect square((w - side) / 2, (h - side) / 2, side, side);
        FIcon.paint(&p, square.adjusted(1, 1, -1, -1));
    }
    // Rows in pieces that fit one request.
    const std::uint32_t maxBytes = xcb_get_maximum_request_length(FConnection) * 4 - 64;
    // The server gives its limit in 4-byte units, and 64 bytes are kept back for the request
    // header. A limit of 65535 units leaves 262076 bytes, or 2978 rows of 22 pixels. At least one
    // row is sent each time, so the loop advances.
    const int rowsPerRequest = std::max(1, int(maxBytes / std::uint32_t(w * 4)));
    for (int y = 0; y < h; y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, h - y);
        xcb_put_image(FConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, FWindow, FGc,
                      static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(rows), 0,
                      static_cast<std::int16_t>(y), 0, FDepth,
                      static_cast<std::uint32_t>(rows * w * 4), image.constScanLine(y));
    }
    xcb_flush(FConnection);
}

void TXEmbedIcon::HandleEvent(const void* Event) {
    const auto* event = static_cast<const xcb_generic_event_t*>(Event);
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        // Our own _XEMBED_INFO written at creation: its time is a real server
        // time for the dock request.
        const auto* pn = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (!FDockRequested && FHost && pn->atom == FHost->FXEmbedInfo) RequestDock(pn->time);
        break;
    }
    case XCB_DESTROY_NOTIFY:
        // The host destroyed our window.
        FDestroyed = true;
        // No more events can come for this id, so the map lets go of it. FDestroyed, already set,
        // keeps Withdraw from destroying a dead window.
        if (FHost) FHost->FIcons.erase(FWindow);
        // Shown is now false without asking the server, so an icon that was visible reports
        // ShownChanged(false) here.
        Evaluate();
        break;
    case XCB_EXPOSE:
        // The count tells how many Expose events are still to follow. Paint redraws the whole
        // window, so once after the last is enough.
        if (reinterpret_cast<const xcb_expose_event_t*>(event)->count == 0) Paint();
        break;
    case XCB_BUTTON_PRESS: {
        const auto* e = reinterpret_cast<const xcb_button_press_event_t*>(event);
        FTipTimer.stop();
        QToolTip::hideText();
        // A negative interval would turn into a huge unsigned one and make any second press a
        // double click, so it is raised to 0 first.
        const auto interval = static_cast<std::uint32_t>(
            std::max(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
        // The position goes out as the server gives it, in device pixels on the root window.
        // Buttons without a message, such as the wheel, emit nothing.
        if (const std::uint32_t msg = FButtons.Press(e->detail, e->time, interval))
            emit MouseMessage(msg, QPoint(e->root_x, e->root_y), ModifiersOf(e->state));
        break;
    }
    case XCB_BUTTON_RELEASE: {
        const auto* e = reinterpret_cast<const xcb_button_release_event_t*>(event);
        if (const std::uint32_t msg = TXButtonMessages::Release(e->detail))
            emit MouseMessage(msg, QPoint(e->root_x, e->root_y), ModifiersOf(e->state));
        break;
    }
    case XCB_MOTION_NOTIFY: {
        const auto* e = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        emit MouseMessage(WM_MOUSEMOVE, QPoint(e->root_x, e->root_y), ModifiersOf(e->state));
        break;
    }
    case XCB_ENTER_NOTIFY:
        // Starting a running timer begins its wait anew, so the full delay counts from the latest
        // entry.
        FTipTimer.start();
        break;
    case XCB_LEAVE_NOTIFY:
        FTipTimer.stop();
        QToolTip::hideText();
        break;
    default:
        // Map, unmap, reparent, configure, visibility and the host's XEmbed
        // messages: is the icon on screen now?
        Evaluate();
        break;
    }
}

} // namespace zorvik
