// Our icon window in an XEmbed tray: creating and docking it, telling whether
// it is seen, drawing it, and its mouse input.
#include "trayicon/xembed/XEmbedIcon.h"

#include "trayicon/NotificationArea.h"
#include "trayicon/linux/XcbReply.h"
#include "trayicon/xembed/TrayIconImage.h"
#include "trayicon/xembed/XEmbedGeometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <QToolTip>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace zorvik {

namespace {

constexpr std::uint32_t SYSTEM_TRAY_REQUEST_DOCK = 0;
constexpr std::uint32_t XEMBED_EMBEDDED_NOTIFY = 0;
constexpr std::uint32_t XEMBED_MAPPED = 1;
// The size we ask for; the tray gives the slot it wants.
constexpr std::uint16_t IconSide = 22;

Qt::KeyboardModifiers ModifiersOf(std::uint16_t State) {
    Qt::KeyboardModifiers mods;
    if (State & XCB_MOD_MASK_SHIFT) mods |= Qt::ShiftModifier;
    if (State & XCB_MOD_MASK_CONTROL) mods |= Qt::ControlModifier;
    if (State & XCB_MOD_MASK_1) mods |= Qt::AltModifier;
    return mods;
}

// The X server's position in Qt's coordinates (they differ by the device
// pixel ratio when Qt scales, as with QT_SCALE_FACTOR=2 or a HiDPI screen).
QPoint Logical(std::int16_t X, std::int16_t Y) {
    std::vector<TScreenScale> screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens.push_back({s->geometry(), s->devicePixelRatio()});
    return DeviceToLogical(QPoint(X, Y), screens);
}

} // namespace

TXEmbedIcon::TXEmbedIcon(TXEmbedTray* Tray, const QIcon& Icon, const QString& Tip)
    : tray_(Tray), display_(Tray->Display()), trayWindow_(Tray->Window()),
      argbVisual_(Tray->ArgbVisual()), icon_(Icon), tip_(Tip) {
    CreateWindow();
    SetName();
    // Version 0, mapped: the tray maps the window once it has embedded it.
    // Writing it also brings a PropertyNotify whose time stamps the dock request.
    const std::uint32_t info[2] = {0, XEMBED_MAPPED};
    xcb_change_property(display_.Connection, XCB_PROP_MODE_REPLACE, window_, display_.XEmbedInfo,
                        display_.XEmbedInfo, 32, 2, info);
    xcb_flush(display_.Connection);

    for (QTimer* soon : {&evaluateSoon_, &paintSoon_}) {
        soon->setSingleShot(true);
        soon->setInterval(0);
    }
    connect(&evaluateSoon_, &QTimer::timeout, this, &TXEmbedIcon::Evaluate);
    connect(&paintSoon_, &QTimer::timeout, this, &TXEmbedIcon::Paint);
    tipTimer_.setSingleShot(true);
    tipTimer_.setInterval(700);
    connect(&tipTimer_, &QTimer::timeout, this, [this] {
        if (!tip_.isEmpty()) QToolTip::showText(QCursor::pos(), tip_);
    });
}

void TXEmbedIcon::CreateWindow() {
    xcb_connection_t* c = display_.Connection;
    window_ = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                 XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_BUTTON_PRESS |
                                 XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
                                 XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;
    if (argbVisual_) {
        // The tray's ARGB visual: we draw with true transparency and the tray
        // composites us over the panel.
        colormap_ = xcb_generate_id(c);
        xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap_, display_.Root, argbVisual_);
        const std::uint32_t values[] = {0, 0, events, colormap_};
        xcb_create_window(
            c, 32, window_, display_.Root, 0, 0, IconSide, IconSide, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, argbVisual_,
            XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP, values);
    } else {
        // Otherwise the window shows its parent's background wherever we do
        // not draw over it, so the icon sits on the panel's own colour.
        const std::uint32_t values[] = {XCB_BACK_PIXMAP_PARENT_RELATIVE, events};
        xcb_create_window(c, display_.RootDepth, window_, display_.Root, 0, 0, IconSide, IconSide,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, display_.RootVisual,
                          XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    }
    gc_ = xcb_generate_id(c);
    xcb_create_gc(c, gc_, window_, 0, nullptr);
    // The size we want: trays that size a docked window from its hints (GTK's
    // socket) would otherwise give it a single pixel.
    std::uint32_t hints[18] = {};
    hints[0] = (1u << 4) | (1u << 8); // PMinSize, PBaseSize
    hints[5] = hints[6] = IconSide;   // minimum
    hints[15] = hints[16] = IconSide; // base
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    static const char wmClass[] = "zorvik\0Zorvik";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof wmClass, wmClass);
}

TXEmbedIcon::~TXEmbedIcon() {
    Withdraw();
}

void TXEmbedIcon::Withdraw() {
    xcb_connection_t* c = display_.Connection;
    tipTimer_.stop();
    if (window_ && !destroyed_) {
        DropError(c, xcb_destroy_window_checked(c, window_));
        destroyed_ = true;
    }
    if (gc_) xcb_free_gc(c, gc_);
    if (colormap_) xcb_free_colormap(c, colormap_);
    gc_ = colormap_ = 0;
    xcb_flush(c);
    shown_ = false;
}

void TXEmbedIcon::SetIcon(const QIcon& Icon) {
    icon_ = Icon;
    Paint();
}

void TXEmbedIcon::SetTip(const QString& Tip) {
    if (Tip == tip_) return;
    tip_ = Tip;
    SetName();
}

void TXEmbedIcon::SetName() {
    if (destroyed_) return;
    xcb_connection_t* c = display_.Connection;
    // The tip names the window too, for screen readers and for finding it.
    const QByteArray name = tip_.toUtf8();
    const auto length = static_cast<std::uint32_t>(name.size());
    DropError(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                                             XCB_ATOM_STRING, 8, length, name.constData()));
    DropError(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window_, display_.NetWmName,
                                             display_.Utf8String, 8, length, name.constData()));
    xcb_flush(c);
}

void TXEmbedIcon::RequestDock(std::uint32_t Time) {
    if (!tray_ || destroyed_ || tray_->Window() != trayWindow_) return;
    dockRequested_ = true;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = trayWindow_;
    ev.type = display_.Opcode;
    ev.data.data32[0] = Time;
    ev.data.data32[1] = SYSTEM_TRAY_REQUEST_DOCK;
    ev.data.data32[2] = window_;
    // The tray may have died since it was read.
    DropError(display_.Connection,
              xcb_send_event_checked(display_.Connection, 0, trayWindow_, XCB_EVENT_MASK_NO_EVENT,
                                     reinterpret_cast<const char*>(&ev)));
    xcb_flush(display_.Connection);
}

bool TXEmbedIcon::Query(TIconSlot& Slot, std::uint32_t& Parent) const {
    if (destroyed_) return false;
    xcb_connection_t* c = display_.Connection;
    // All five asked at once: one round trip. The screen's size is asked
    // too, as it is now (it grows when a laptop is docked, or by xrandr).
    const auto attrsCookie = xcb_get_window_attributes(c, window_);
    const auto treeCookie = xcb_query_tree(c, window_);
    const auto geometryCookie = xcb_get_geometry(c, window_);
    const auto whereCookie = xcb_translate_coordinates(c, window_, display_.Root, 0, 0);
    const auto screenCookie = xcb_get_geometry(c, display_.Root);
    TReply attrs(xcb_get_window_attributes_reply(c, attrsCookie, nullptr));
    TReply tree(xcb_query_tree_reply(c, treeCookie, nullptr));
    TReply geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    TReply where(xcb_translate_coordinates_reply(c, whereCookie, nullptr));
    TReply screen(xcb_get_geometry_reply(c, screenCookie, nullptr));
    if (!attrs || !tree || !geometry || !where || !screen) return false; // gone
    Parent = tree->parent;
    Slot.InTray = tree->parent != display_.Root;
    if (Slot.InTray) {
        // A second round trip, only once docked: is the tray's window that
        // holds us see-through (a proxy's container)?
        TReply opacity(xcb_get_property_reply(
            c, xcb_get_property(c, 0, Parent, display_.NetWmWindowOpacity, XCB_ATOM_CARDINAL, 0, 1),
            nullptr));
        Slot.SeeThrough = opacity && opacity->format == 32 &&
                          xcb_get_property_value_length(opacity.Value) >= 4 &&
                          *static_cast<std::uint32_t*>(xcb_get_property_value(opacity.Value)) == 0;
    }
    Slot.Mapped = attrs->map_state != XCB_MAP_STATE_UNMAPPED;
    Slot.Geometry = QRect(where->dst_x, where->dst_y, geometry->width, geometry->height);
    Slot.Screen = QSize(screen->width, screen->height);
    return true;
}

void TXEmbedIcon::Evaluate() {
    evaluateSoon_.stop();
    TIconSlot slot;
    std::uint32_t parent = 0;
    const bool known = Query(slot, parent);
    const bool shown = known && SlotShown(slot);
    if (known && parent == display_.Root && slot.Mapped) {
        // Handed back to the root (a tray that died or let us go): the server
        // may have mapped us there; nothing of ours stays on the desktop.
        DropError(display_.Connection, xcb_unmap_window_checked(display_.Connection, window_));
        xcb_flush(display_.Connection);
    }
    if (known && slot.SeeThrough && !inProxy_) {
        inProxy_ = true;
        emit HeldByProxy();
    }
    const QSize size = known ? slot.Geometry.size() : QSize();
    const bool resized = size != size_;
    size_ = size;
    if (shown != shown_) {
        shown_ = shown;
        if (shown) Paint();
        emit ShownChanged(shown);
    } else if (shown && resized) {
        Paint();
    }
}

void TXEmbedIcon::Paint() {
    paintSoon_.stop();
    if (destroyed_ || !shown_ || size_.isEmpty()) return;
    xcb_connection_t* c = display_.Connection;
    const QRect part = PaintedPart(size_);
    const auto w = static_cast<std::uint16_t>(part.width());
    const auto h = static_cast<std::uint16_t>(part.height());
    const auto x = static_cast<std::int16_t>(part.x());
    const auto top = static_cast<std::int16_t>(part.y());
    const std::uint8_t depth = argbVisual_ ? 32 : display_.RootDepth;
    const TPixelFormat format =
        display_.Format(depth, argbVisual_ ? argbVisual_ : display_.RootVisual);
    if (!format.Drawable()) return;

    QImage background;
    if (!argbVisual_) {
        // Let the server paint the parent's background, then read it back to
        // draw the icon over it.
        DropError(c, xcb_clear_area_checked(c, 0, window_, 0, 0, 0, 0));
        xcb_generic_error_t* error = nullptr;
        TReply pixels(xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, x, top, w, h, ~0u), &error));
        std::free(error);
        if (!pixels) return; // not viewable now (a hidden panel): the next Expose paints
        background =
            UnpackPixels(xcb_get_image_data(pixels.Value),
                         std::size_t(xcb_get_image_data_length(pixels.Value)), part.size(),
                         format);
        if (background.isNull()) return;
    }
    const std::vector<std::uint8_t> data =
        PackPixels(ComposeIconImage(icon_, part.size(), background), format);
    // Rows in pieces that fit one request.
    const std::size_t rowBytes = format.RowBytes(w);
    const std::size_t maxBytes = std::size_t(xcb_get_maximum_request_length(c)) * 4 - 64;
    const int rowsPerRequest = std::max(1, int(maxBytes / rowBytes));
    for (int y = 0; y < h; y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, h - y);
        DropError(c, xcb_put_image_checked(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, w,
                                           static_cast<std::uint16_t>(rows), x,
                                           static_cast<std::int16_t>(top + y), 0, depth,
                                           static_cast<std::uint32_t>(rowBytes * std::size_t(rows)),
                                           data.data() + rowBytes * std::size_t(y)));
    }
    xcb_flush(c);
}

void TXEmbedIcon::HandleEvent(const void* Event) {
    const auto* event = static_cast<const xcb_generic_event_t*>(Event);
    switch (event->response_type & ~0x80) {
    case XCB_PROPERTY_NOTIFY: {
        // Our own _XEMBED_INFO written at creation: its time is a real server
        // time for the dock request.
        const auto* pn = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (!dockRequested_ && pn->atom == display_.XEmbedInfo) RequestDock(pn->time);
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        // Of the tray's XEmbed messages only the embedding says anything
        // about where we are; focus and activation messages cost nothing.
        const auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (cm->type == display_.XEmbed && cm->data.data32[1] == XEMBED_EMBEDDED_NOTIFY)
            evaluateSoon_.start();
        break;
    }
    case XCB_DESTROY_NOTIFY:
        // The tray destroyed our window.
        destroyed_ = true;
        evaluateSoon_.start();
        break;
    case XCB_EXPOSE:
        if (reinterpret_cast<const xcb_expose_event_t*>(event)->count == 0) paintSoon_.start();
        break;
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
        evaluateSoon_.start();
        break;
    default:
        HandleInput(Event);
        break;
    }
}

void TXEmbedIcon::HandleInput(const void* Event) {
    const auto* event = static_cast<const xcb_generic_event_t*>(Event);
    const auto* e = reinterpret_cast<const xcb_button_press_event_t*>(event);
    TMouseButton button{};
    switch (event->response_type & ~0x80) {
    case XCB_BUTTON_PRESS: {
        tipTimer_.stop();
        QToolTip::hideText();
        if (!TClickSequence::FromXButton(e->detail, button)) break;
        const auto interval = static_cast<std::uint32_t>(
            std::max(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
        emit MouseMessage(clicks_.Press(button, e->time, interval), Logical(e->root_x, e->root_y),
                          ModifiersOf(e->state));
        break;
    }
    case XCB_BUTTON_RELEASE:
        if (TClickSequence::FromXButton(e->detail, button))
            emit MouseMessage(TClickSequence::Release(button), Logical(e->root_x, e->root_y),
                              ModifiersOf(e->state));
        break;
    case XCB_MOTION_NOTIFY: {
        // Same layout as a press for the fields read here.
        emit MouseMessage(WM_MOUSEMOVE, Logical(e->root_x, e->root_y), ModifiersOf(e->state));
        break;
    }
    case XCB_ENTER_NOTIFY:
        tipTimer_.start();
        break;
    case XCB_LEAVE_NOTIFY:
        tipTimer_.stop();
        QToolTip::hideText();
        break;
    default:
        break;
    }
}

} // namespace zorvik
