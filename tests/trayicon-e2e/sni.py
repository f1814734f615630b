#!/usr/bin/python3
"""Reads and drives a StatusNotifierItem from outside, over the session bus,
as a host would; and reads sway's window tree.

  sni.py host                 exit 0 when a watcher runs with a host registered
  sni.py item PID             prints the bus name and path of PID's registered item
  sni.py count PID            prints how many items PID has registered (all
                              items for PID 0)
  sni.py menu PID LABEL       clicks the entry LABEL of the item's D-Bus menu
  sni.py activate PID         calls the item's Activate, as a left click does
  sni.py layout PID           asks the item's D-Bus menu for its layout (an
                              answer from the program's own thread)
  sni.py window TITLE < tree  prints "shown", "hidden" or "absent" for a window
                              in `swaymsg -t get_tree` output
  sni.py point TITLE DX DY < tree
                              prints the screen point DX, DY from the top left
                              of the window's own area (from its top right
                              for a negative DX)
  sni.py centred TITLE < tree exit 0 when the window is centred on its output
"""
import json
import sys

WATCHER = "org.kde.StatusNotifierWatcher"


def bus():
    from gi.repository import Gio
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(conn, dest, path, iface, method, args=None, reply="()"):
    from gi.repository import GLib, Gio
    result = conn.call_sync(dest, path, iface, method, args,
                            GLib.VariantType.new(reply) if reply else None,
                            Gio.DBusCallFlags.NONE, 3000, None)
    return result.unpack() if result is not None else None


def prop(conn, dest, path, iface, name):
    from gi.repository import GLib
    return call(conn, dest, path, "org.freedesktop.DBus.Properties", "Get",
                GLib.Variant("(ss)", (iface, name)), "(v)")[0]


def host():
    from gi.repository import GLib
    conn = bus()
    if not call(conn, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                "NameHasOwner", GLib.Variant("(s)", (WATCHER,)), "(b)")[0]:
        return 1
    return 0 if prop(conn, WATCHER, "/StatusNotifierWatcher", WATCHER,
                     "IsStatusNotifierHostRegistered") else 1


def split_item(entry):
    """A watcher lists an item as its bus name, "name/path" (KDE's, waybar's)
    or "name@/path" (GNOME's AppIndicator extension)."""
    name, at, path = entry.partition("@/")
    if at:
        return name, "/" + path
    name, _, path = entry.partition("/")
    return name, "/" + path if path else "/StatusNotifierItem"


def items_of(pid):
    from gi.repository import GLib
    conn = bus()
    found = []
    for entry in prop(conn, WATCHER, "/StatusNotifierWatcher", WATCHER,
                      "RegisteredStatusNotifierItems"):
        name, path = split_item(entry)
        owner = call(conn, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                     "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)")[0]
        if pid in (0, owner):
            found.append((name, path))
    return conn, found


def item(pid):
    conn, found = items_of(pid)
    return (conn, *found[0]) if found else (conn, None, None)


def menu_click(pid, label):
    from gi.repository import GLib
    conn, name, path = item(pid)
    if not name:
        return 1
    menu = prop(conn, name, path, "org.kde.StatusNotifierItem", "Menu")
    iface = "com.canonical.dbusmenu"
    # A host asks for the layout before it shows the menu.
    call(conn, name, menu, iface, "AboutToShow", GLib.Variant("(i)", (0,)), None)
    _, layout = call(conn, name, menu, iface, "GetLayout",
                     GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    for child in layout[2]:
        ident, props, _ = child
        if props.get("label", "").replace("&", "") == label:
            call(conn, name, menu, iface, "Event",
                 GLib.Variant("(isvu)", (ident, "clicked", GLib.Variant("i", 0), 0)), None)
            return 0
    print("no entry %r in %r" % (label, [c[1].get("label") for c in layout[2]]), file=sys.stderr)
    return 1


def layout(pid):
    from gi.repository import GLib
    conn, name, path = item(pid)
    if not name:
        return 1
    menu = prop(conn, name, path, "org.kde.StatusNotifierItem", "Menu")
    call(conn, name, menu, "com.canonical.dbusmenu", "GetLayout",
         GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
    return 0


def activate(pid):
    from gi.repository import GLib
    conn, name, path = item(pid)
    if not name:
        return 1
    call(conn, name, path, "org.kde.StatusNotifierItem", "Activate",
         GLib.Variant("(ii)", (0, 0)), None)
    return 0


def walk(node, output=None):
    if node.get("type") == "output":
        output = node
    yield node, output
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child, output)


def find_window(title):
    for node, output in walk(json.load(sys.stdin)):
        if node.get("name") == title and node.get("type") in ("con", "floating_con"):
            return node, output
    return None, None


def window(title):
    node, _ = find_window(title)
    print("absent" if node is None else "shown" if node.get("visible") else "hidden")
    return 0


def point(title, dx, dy):
    node, _ = find_window(title)
    if node is None:
        return 1
    outer, inner = node["rect"], node["window_rect"]  # inner: within sway's frame
    left, top = outer["x"] + inner["x"], outer["y"] + inner["y"]
    print(left + dx if dx >= 0 else left + inner["width"] + dx, top + dy)
    return 0


def centred(title):
    node, output = find_window(title)
    if node is None or output is None:
        return 1
    r, o = node["rect"], output["rect"]
    off = (abs(2 * r["x"] + r["width"] - 2 * o["x"] - o["width"]) / 2,
           abs(2 * r["y"] + r["height"] - 2 * o["y"] - o["height"]) / 2)
    print("off centre by %g, %g" % off)
    return 0 if max(off) <= 2 else 1


def main(argv):
    command = argv[1]
    if command == "host":
        return host()
    if command == "item":
        _, name, path = item(int(argv[2]))
        if not name:
            return 1
        print(name, path)
        return 0
    if command == "count":
        print(len(items_of(int(argv[2]))[1]))
        return 0
    if command == "menu":
        return menu_click(int(argv[2]), argv[3])
    if command == "activate":
        return activate(int(argv[2]))
    if command == "layout":
        return layout(int(argv[2]))
    if command == "window":
        return window(argv[2])
    if command == "point":
        return point(argv[2], int(argv[3]), int(argv[4]))
    if command == "centred":
        return centred(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as error:  # the bus or the item not there (yet): not found
        print(error, file=sys.stderr)
        sys.exit(1)
