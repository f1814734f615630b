// Frees an xcb reply (or error) when it goes out of scope.
#pragma once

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

} // namespace zorvik
