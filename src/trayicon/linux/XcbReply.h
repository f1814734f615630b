// Frees an xcb reply (or error) when it goes out of scope; drops the error
// of a request that may fail by a race.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>

namespace zorvik {

template <class T> struct TReply {
    T* Value = nullptr;
    explicit TReply(T* v) : Value(v) {}
    ~TReply() { std::free(Value); }
    TReply(const TReply&) = delete;
    TReply& operator=(const TReply&) = delete;
    T* operator->() const { return Value; }
    explicit operator bool() const { return Value != nullptr; }
};

// For a checked request on a window the tray may destroy at any moment (our
// docked window, the tray's own): no check beforehand can close that race,
// so its BadWindow is dropped here rather than reaching Qt, which would log
// it as a warning.
inline void DropError(xcb_connection_t* Connection, xcb_void_cookie_t Cookie) {
    xcb_discard_reply(Connection, Cookie.sequence);
}

} // namespace zorvik
