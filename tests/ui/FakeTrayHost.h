// A small XEmbed tray of the tests' own, on an X connection of its own, that
// can misbehave on purpose: never map the icon, never say it embedded it, let
// it go, destroy it, die, hide its panel, give the icon any slot, offer an
// ARGB visual late. It records what the program's icon window asked of it.
#pragma once

#include <QSize>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    auto* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : 0;
    std::free(r);
    return atom;
}

struct HostBehaviour {
    bool Map = true;    // maps the icon once embedded (as XEMBED_MAPPED asks)
    bool Notify = true; // sends XEMBED_EMBEDDED_NOTIFY
};

// A tray host on a connection of its own.
class FakeHost {
public:
    using Behaviour = HostBehaviour;

    explicit FakeHost(Behaviour b = {}) : behaviour_(b) {
        c_ = xcb_connect(nullptr, nullptr);
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        selection_ = Intern(c_, "_NET_SYSTEM_TRAY_S0");
        opcode_ = Intern(c_, "_NET_SYSTEM_TRAY_OPCODE");
        xembed_ = Intern(c_, "_XEMBED");
        info_ = Intern(c_, "_XEMBED_INFO");
        window_ = xcb_generate_id(c_);
        const std::uint32_t values[] = {screen_->black_pixel, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0, 200, 60, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
        xcb_map_window(c_, window_);
        xcb_set_selection_owner(c_, window_, selection_, XCB_CURRENT_TIME);
        Announce();
    }
    ~FakeHost() { Die(); }

    // The MANAGER message every host sends on taking the tray.
    void Announce() {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = screen_->root;
        ev.type = Intern(c_, "MANAGER");
        ev.data.data32[0] = XCB_CURRENT_TIME;
        ev.data.data32[1] = selection_;
        ev.data.data32[2] = window_;
        xcb_send_event(c_, 0, screen_->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
        xcb_flush(c_);
    }

    // Handles dock requests: embeds the icon as the behaviour says.
    void Poll() {
        if (!c_) return;
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            if ((e->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
                auto* cm = reinterpret_cast<xcb_client_message_event_t*>(e);
                if (cm->type == opcode_ && cm->data.data32[1] == 0) Embed(cm);
            }
            std::free(e);
        }
    }

    // A click on the icon (left unless told), as the server would report
    // it, at a position on the screen in the server's pixels.
    void Click(std::uint8_t Button = 1, std::int16_t RootX = 0, std::int16_t RootY = 0) {
        Do([&] {
            for (int type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
                xcb_button_press_event_t ev{};
                ev.response_type = static_cast<std::uint8_t>(type);
                ev.detail = Button;
                ev.time = ++clickTime_;
                ev.root = screen_->root;
                ev.root_x = RootX;
                ev.root_y = RootY;
                ev.event = icon_;
                ev.same_screen = 1;
                const std::uint32_t mask = type == XCB_BUTTON_PRESS ? XCB_EVENT_MASK_BUTTON_PRESS
                                                                    : XCB_EVENT_MASK_BUTTON_RELEASE;
                xcb_send_event(c_, 0, icon_, mask, reinterpret_cast<const char*>(&ev));
            }
        });
    }
    void Die() {
        if (c_) xcb_disconnect(c_);
        c_ = nullptr;
    }
    void Unembed() {
        Do([&] { xcb_reparent_window(c_, icon_, screen_->root, 0, 0); });
    }
    void UnmapIcon() {
        Do([&] { xcb_unmap_window(c_, icon_); });
    }
    void DestroyIcon() {
        Do([&] { xcb_destroy_window(c_, icon_); });
    }
    // Returns once the server has carried out every request sent so far.
    void Sync() {
        if (c_) std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    // The slot the tray gives the icon.
    void ResizeIcon(std::uint16_t Width, std::uint16_t Height) {
        const std::uint32_t size[] = {Width, Height};
        Do([&] {
            xcb_configure_window(c_, icon_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                 size);
        });
    }
    // A hostile or broken tray: `Count` XEMBED_EMBEDDED_NOTIFY messages and
    // as many resizes between the two slots, ending on the second, sent at
    // once.
    void Flood(int Count, QSize Slot, QSize LastSlot) {
        Do([&] {
            for (int i = 0; i < Count; ++i) {
                SendEmbeddedNotify();
                const QSize size = i % 2 == Count % 2 ? Slot : LastSlot;
                const std::uint32_t values[] = {std::uint32_t(size.width()),
                                                std::uint32_t(size.height())};
                xcb_configure_window(c_, icon_,
                                     XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
            }
        });
    }
    // The panel's own window moved, or hidden and shown as an autohiding
    // panel does (tint2 with autohide unmaps it).
    void MovePanel(std::int16_t X, std::int16_t Y) {
        const std::uint32_t where[] = {std::uint32_t(X), std::uint32_t(Y)};
        xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, where);
        xcb_flush(c_);
    }
    // Puts the panel above every other window (the main window may cover
    // it: the server keeps no pixels of a covered window).
    void RaisePanel() {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_flush(c_);
    }
    void HidePanel() {
        xcb_unmap_window(c_, window_);
        xcb_flush(c_);
    }
    void ShowPanel() {
        xcb_map_window(c_, window_);
        xcb_flush(c_);
    }
    // Offers a visual in _NET_SYSTEM_TRAY_VISUAL (as a tray does when a
    // compositor starts), or none.
    void OfferVisual(xcb_visualid_t Visual) {
        const xcb_atom_t atom = Intern(c_, "_NET_SYSTEM_TRAY_VISUAL");
        if (Visual)
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atom, XCB_ATOM_VISUALID, 32, 1,
                                &Visual);
        else
            xcb_delete_property(c_, window_, atom);
        xcb_flush(c_);
    }
    // The screen's 32-bit true-colour visual, or 0.
    xcb_visualid_t ArgbVisual() const {
        for (auto d = xcb_screen_allowed_depths_iterator(screen_); d.rem; xcb_depth_next(&d))
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (d.data->depth == 32 && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                    return v.data->visual_id;
        return 0;
    }
    std::uint8_t IconDepth() const {
        auto* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, icon_), nullptr);
        const std::uint8_t depth = g ? g->depth : 0;
        std::free(g);
        return depth;
    }
    // The icon window's pixels as the server holds them (Z pixmap), or none.
    std::vector<std::uint8_t> IconPixels(std::uint16_t Width, std::uint16_t Height) const {
        auto* r = xcb_get_image_reply(
            c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, icon_, 0, 0, Width, Height, ~0u),
            nullptr);
        std::vector<std::uint8_t> bytes;
        if (r) {
            const auto* data = xcb_get_image_data(r);
            bytes.assign(data, data + xcb_get_image_data_length(r));
        }
        std::free(r);
        return bytes;
    }
    xcb_connection_t* Connection() const { return c_; }
    const xcb_screen_t* Screen() const { return screen_; }

    xcb_window_t Icon() const { return icon_; }
    std::uint32_t DockTime() const { return dockTime_; }
    std::uint32_t InfoVersion() const { return info_values_[0]; }
    std::uint32_t InfoFlags() const { return info_values_[1]; }
    bool MappedBeforeEmbed() const { return mappedBeforeEmbed_; }
    int Docks() const { return docks_; }
    // Dock requests from the program's own icon window (not Qt's).
    int OurDocks() const { return ourDocks_; }

private:
    void Do(const std::function<void()>& f) {
        if (!c_ || !icon_) return;
        f();
        xcb_flush(c_);
    }

    void Embed(const xcb_client_message_event_t* cm) {
        ++docks_;
        icon_ = cm->data.data32[2];
        dockTime_ = cm->data.data32[0];
        auto* attrs =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, icon_), nullptr);
        mappedBeforeEmbed_ = attrs && attrs->map_state != XCB_MAP_STATE_UNMAPPED;
        std::free(attrs);
        auto* prop =
            xcb_get_property_reply(c_, xcb_get_property(c_, 0, icon_, info_, info_, 0, 2), nullptr);
        if (prop && xcb_get_property_value_length(prop) == 8)
            std::memcpy(info_values_, xcb_get_property_value(prop), 8);
        std::free(prop);
        auto* wmClass = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, icon_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 8), nullptr);
        if (wmClass && xcb_get_property_value_length(wmClass) >= 6 &&
            std::memcmp(xcb_get_property_value(wmClass), "zorvik", 6) == 0)
            ++ourDocks_;
        std::free(wmClass);

        xcb_change_save_set(c_, XCB_SET_MODE_INSERT, icon_);
        xcb_reparent_window(c_, icon_, window_, 4, 4);
        if (behaviour_.Map) xcb_map_window(c_, icon_);
        if (behaviour_.Notify) SendEmbeddedNotify();
        xcb_flush(c_);
    }
    void SendEmbeddedNotify() {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = icon_;
        ev.type = xembed_;
        ev.data.data32[0] = XCB_CURRENT_TIME;
        ev.data.data32[1] = 0; // XEMBED_EMBEDDED_NOTIFY
        ev.data.data32[3] = window_;
        xcb_send_event(c_, 0, icon_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    }

    Behaviour behaviour_;
    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_window_t icon_ = 0;
    xcb_atom_t selection_ = 0, opcode_ = 0, xembed_ = 0, info_ = 0;
    std::uint32_t dockTime_ = 0;
    std::uint32_t clickTime_ = 1000;
    std::uint32_t info_values_[2] = {99, 99};
    bool mappedBeforeEmbed_ = false;
    int docks_ = 0;
    int ourDocks_ = 0;
};

// Counts the main window's Show events: the program's own shows, and the
// spontaneous one Qt adds when a window leaves the minimized state.
} // namespace
