// wl_click: clicks the left button at a point of a wlroots compositor's
// output through a virtual pointer (zwlr_virtual_pointer_manager_v1), as a
// real mouse would; for tests in a headless session, which has no input
// device of its own. The protocol's two interfaces are spelt out here: no
// Debian package ships their description.
// Usage: wl_click X Y OUTPUT_WIDTH OUTPUT_HEIGHT
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Hand-written request tables tell libwayland how to marshal the calls main() makes through raw
// proxies. The first roundtrip runs the registry callbacks, which fill the shared manager and seat
// that creating the pointer needs. Motion, press and release then go out in that order, with
// roundtrips and pauses between them so that clients can keep up.
static const wl_message pointer_requests[] = {
    {"motion", "uff", nullptr},   {"motion_absolute", "uuuuu", nullptr},
    {"button", "uuu", nullptr},   {"axis", "uuf", nullptr},
    {"frame", "", nullptr},       {"axis_source", "u", nullptr},
    {"axis_stop", "uu", nullptr}, {"axis_discrete", "uufi", nullptr},
    {"destroy", "", nullptr},
};
// The 9 must match the rows of pointer_requests; the 0 declares no events, so the pointer needs no
// listener.
static const wl_interface pointer_interface = {"zwlr_virtual_pointer_v1", 1, 9,
                                               pointer_requests,          0, nullptr};

// One entry per argument of "?on": the seat, which may be null, then the interface of the new
// object.
static const wl_interface* create_types[] = {&wl_seat_interface, &pointer_interface};
static const wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_types},
    {"destroy", "", nullptr},
};
static const wl_interface manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, nullptr};

// Opcodes are row positions in pointer_requests, counted from 0: "frame" is the fifth row, hence
// 4. Reordering the table would send the wrong request.
enum { MOTION_ABSOLUTE = 1, BUTTON = 2, FRAME = 4, DESTROY = 8 };

static wl_proxy* manager;
static wl_seat* seat;

// Binds at version 1, the version the tables declare, and keeps the first seat if several are
// announced.
static void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    (void)version;
    if (strcmp(interface, manager_interface.name) == 0)
        manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &manager_interface, 1));
    else if (strcmp(interface, "wl_seat") == 0 && !seat)
        seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}
static void global_remove(void* data, wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}
static const wl_registry_listener listener = {global, global_remove};

static uint32_t now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}
// Split because nanosleep rejects a nanosecond part of 10^9 or more: 300 ms becomes 0 s and
// 300000000 ns.
static void pause_ms(long ms) {
    const timespec t{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&t, nullptr);
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: wl_click X Y OUTPUT_WIDTH OUTPUT_HEIGHT\n");
        return 2;
    }
    auto arg = [&](int i) { return static_cast<uint32_t>(std::strtoul(argv[i], nullptr, 10)); };
    const uint32_t x = arg(1), y = arg(2), w = arg(3), h = arg(4);
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        fprintf(stderr, "wl_click: no Wayland display\n");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, nullptr);
    wl_display_roundtrip(display);
    if (!manager) {
        fprintf(stderr, "wl_click: the compositor offers no virtual pointer\n");
        return 1;
    }
    // Opcode 0 is create_virtual_pointer; the nullptr holds the place of the new object's ID,
    // which libwayland fills in.
    wl_proxy* pointer = wl_proxy_marshal_constructor(manager, 0, &pointer_interface, seat, nullptr);
    wl_display_roundtrip(display);
    /* The new pointer gives the seat a pointer: let clients bind to it first. */
    pause_ms(300);
    // The position is relative to the extents: 960 540 1920 1080 is the centre.
    wl_proxy_marshal(pointer, MOTION_ABSOLUTE, now_ms(), x, y, w, h);
    wl_proxy_marshal(pointer, FRAME);
    wl_display_roundtrip(display);
    pause_ms(100);
    wl_proxy_marshal(pointer, BUTTON, now_ms(), uint32_t{BTN_LEFT}, 1u);
    wl_proxy_marshal(pointer, FRAME);
    wl_display_roundtrip(display);
    pause_ms(50);
    wl_proxy_marshal(pointer, BUTTON, now_ms(), uint32_t{BTN_LEFT}, 0u);
    wl_proxy_marshal(pointer, FRAME);
    wl_display_roundtrip(display);
    pause_ms(100);
    // The request ends the compositor's object; wl_proxy_destroy frees only the client's side, so
    // it comes second.
    wl_proxy_marshal(pointer, DESTROY);
    wl_proxy_destroy(pointer);
    wl_proxy_marshal(manager, 1); // destroy
    wl_proxy_destroy(manager);
    if (seat) wl_seat_destroy(seat);
    wl_registry_destroy(registry);
    // Disconnecting does not flush, so this roundtrip delivers the destroy requests first.
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
