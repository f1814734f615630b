// The mark a running Zorvik holds: a name in Linux's abstract socket
// namespace, so nothing on disk, freed by the kernel with the process. One
// per user, application id and session bus.
//
// It spares a first start the bus connection it would take to ask whether
// a Zorvik runs (a millisecond before the splash). Only the bus decides:
// a start that finds the mark taken, by a Zorvik or by anyone else, asks
// the bus as before, and the instance that owns the bus name holds the mark
// only while it owns the name.
#pragma once

namespace zorvik {

class TRunningMark {
public:
    TRunningMark() = default;
    ~TRunningMark() { Drop(); }
    TRunningMark(const TRunningMark&) = delete;
    TRunningMark& operator=(const TRunningMark&) = delete;

    // Takes the mark; false when it is taken already (or cannot be made).
    bool Hold();
    void Drop();
    bool Held() const { return socket_ >= 0; }

    // Whether this session's mark is free: true means no Zorvik runs here.
    static bool IsFree();

private:
    int socket_ = -1;
};

} // namespace zorvik
