// x_ping: the positive marker the X11 tray tests anchor their "nothing
// happened" checks on. It sends a window the window manager's _NET_WM_PING
// and waits for the program's answer on the root window: a client handles
// its X events in order, so once it answers, it has handled every event the
// server sent it before the ping, and whatever it would have done about them
// (bring a window back, map one) has been asked of the server already.
// Usage: x_ping <window id> [seconds to wait, 20 by default]; exit 0 once
// answered, 1 when not in time.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <random>

namespace {

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : 0;
    std::free(r);
    return atom;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: x_ping <window id> [seconds]\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 20;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t protocols = Intern(c, "WM_PROTOCOLS");
    const xcb_atom_t ping = Intern(c, "_NET_WM_PING");
    // Qt sends its answer to the root window's structure listeners (and to
    // the window manager, which redirects its substructure).
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    // A stamp of our own tells our answer from any the window manager asked.
    const std::uint32_t stamp = std::random_device{}() | 1u;
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = protocols;
    ev.data.data32[0] = ping;
    ev.data.data32[1] = stamp;
    ev.data.data32[2] = window;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(c);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(e);
            const bool answer = (e->response_type & ~0x80) == XCB_CLIENT_MESSAGE &&
                                cm->type == protocols && cm->data.data32[0] == ping &&
                                cm->data.data32[1] == stamp;
            std::free(e);
            if (answer) {
                xcb_disconnect(c);
                return 0;
            }
        }
        if (xcb_connection_has_error(c)) break;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 100);
    }
    xcb_disconnect(c);
    return 1;
}
