// How watchers list StatusNotifierItems, and which of them are this
// process's own: pure functions over the listed strings (no D-Bus, no Qt).
//
// Watchers write an item in more than one way:
//   GNOME's AppIndicator extension   ":1.25@/StatusNotifierItem"  (unique name, '@', path)
//   KDE's kded, Xfce, waybar         "org.kde.StatusNotifierItem-4711-1/StatusNotifierItem"
//                                    ":1.25/StatusNotifierItem"
//   older watchers                   "org.kde.StatusNotifierItem-4711-1" (the name alone)
// Qt's tray icon registers on a connection of its own named
// "org.kde.StatusNotifierItem-<applicationPid>-<n>": older Qt owns that name
// on the bus and registers it, Qt 6.4 as Debian 12 ships it registers the
// connection's unique name instead. So an item is ours when it is listed
// under such a name, under the unique name that owns one, or under the unique
// name of one of our own icon connections.
// The process id in the name is the one the program sees itself, so this
// holds behind a D-Bus proxy or in a PID namespace, where the bus reports
// another process id for the connection.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvik {

struct TStatusNotifierItemAddress {
    std::string Service; // a unique (":1.25") or well-known bus name; empty if none given
    std::string Path;    // the object path; the protocol's default when none given

    bool operator==(const TStatusNotifierItemAddress&) const = default;
};

TStatusNotifierItemAddress ParseStatusNotifierItem(std::string_view Item);

// "org.kde.StatusNotifierItem-<Pid>-": the start of every name Qt gives the
// icons of process Pid.
std::string OwnItemNamePrefix(std::int64_t Pid);

// Does the list hold an item of ours? OwnNames are the bus names our icons
// are known by: the well-known names and the unique names that own them.
bool ListsOwnItem(const std::vector<std::string>& Items, std::string_view OwnPrefix,
                  const std::vector<std::string>& OwnNames);

// Does any item name its service by a unique name (so that the owners of our
// well-known names are needed to tell it)?
bool ListsUniqueNames(const std::vector<std::string>& Items);

} // namespace zorvik
