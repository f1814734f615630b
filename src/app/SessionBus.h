// SessionBus: whether this process has a session bus to talk to, decided
// before anything in it asks libdbus for one.
//
// With no address in the environment and no bus socket in the user's
// runtime folder, libdbus "autolaunches" a bus: it forks and runs
// dbus-launch, and the caller waits for the child. That child may never
// answer (it deadlocked in the sanitizers' allocator after the fork, and
// the start waited for good), and any bus it does start outlives the
// program. Zorvik documents that with no session bus it starts without one
// (no hand-over, no search), so it asks for none: the address is set to one
// that fails at once, for Qt's own users of the bus (the tray, the
// accessibility bridge, the platform theme) too.
#pragma once

namespace zorvik {

// True when a session bus may be reached: an address in the environment,
// or the bus socket libdbus looks for in XDG_RUNTIME_DIR. Otherwise the
// address is set to one that fails at once and false is returned. Called
// before any bus connection is made.
bool KeepToAKnownSessionBus();

// Whether KeepToAKnownSessionBus set the address: the programs this one
// starts must not inherit it.
bool SessionBusWasShutOff();

} // namespace zorvik
