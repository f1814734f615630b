#!/usr/bin/python3
"""Reads and drives a running GNOME Shell from outside, over its session bus
(the shell must be in unsafe mode for Eval).

  gnome.py eval JS               prints what the shell's JavaScript JS yields;
                                 exit 1 when that is false or nothing
  gnome.py shot FILE             saves a screenshot of the whole screen
  gnome.py window TITLE          prints "shown", "minimized" or "absent"
  gnome.py icons                 prints one line per tray icon the AppIndicator
                                 extension shows: kind ("item" or "xembed")
                                 and the icon's box "x y width height"
  gnome.py created               prints how many windows the shell has taken
                                 on since this was first asked
  gnome.py click TITLE DX DY     clicks with the shell's own virtual pointer at
                                 DX, DY from the top left of the window's frame
                                 (from its top right for a negative DX)
  gnome.py type TEXT             types TEXT (ASCII) with the shell's own virtual
                                 keyboard, where the key focus is
  gnome.py key NAME              presses and releases the key NAME (Clutter's
                                 KEY_NAME: Return, Escape, ...)
"""
import json
import sys
import time

SHELL = "org.gnome.Shell"


def bus():
    from gi.repository import Gio
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def evaluate(code, conn=None):
    from gi.repository import GLib, Gio
    conn = conn or bus()
    ok, result = conn.call_sync(SHELL, "/org/gnome/Shell", SHELL, "Eval",
                                GLib.Variant("(s)", (code,)), GLib.VariantType.new("(bs)"),
                                Gio.DBusCallFlags.NONE, 5000, None).unpack()
    if not ok:
        raise RuntimeError("Eval failed: " + result)
    return json.loads(result) if result else None


def shot(path):
    from gi.repository import GLib, Gio
    conn = bus()
    # The shell serves screenshots only to the screenshot tool's bus name.
    conn.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                   "RequestName", GLib.Variant("(su)", ("org.gnome.Screenshot", 4)),
                   GLib.VariantType.new("(u)"), Gio.DBusCallFlags.NONE, 3000, None)
    ok, _ = conn.call_sync(SHELL, "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                           "Screenshot", GLib.Variant("(bbs)", (False, False, path)),
                           GLib.VariantType.new("(bs)"), Gio.DBusCallFlags.NONE, 10000,
                           None).unpack()
    return 0 if ok else 1


FIND_WINDOW = """global.get_window_actors().map(a => a.meta_window)
    .find(w => w.get_title() === %s)"""


def window(title):
    state = evaluate("""(() => { const w = %s;
        return !w ? 'absent' : w.minimized ? 'minimized' : 'shown'; })()"""
                     % (FIND_WINDOW % json.dumps(title)))
    print(state)
    return 0


# The extension adds each icon to the top bar's status area under a name that
# starts with "appindicator-"; the class tells a StatusNotifierItem from an
# XEmbed icon it has taken in.
ICONS = """Object.entries(imports.ui.main.panel.statusArea)
    .filter(([name, button]) => name.startsWith('appindicator-') && button
            && button.is_mapped())
    .map(([name, button]) => {
        const icon = button._icon || button;
        const [x, y] = icon.get_transformed_position();
        const [w, h] = icon.get_transformed_size();
        return [button.constructor.name.includes('TrayIcon') ? 'xembed' : 'item',
                Math.round(x), Math.round(y), Math.round(w), Math.round(h)];
    })"""


def icons():
    for kind, *box in evaluate(ICONS):
        print(kind, *box)
    return 0


def created():
    print(evaluate("""(() => {
        if (global.__zorvikCreated === undefined) {
            global.__zorvikCreated = 0;
            global.display.connect('window-created', () => global.__zorvikCreated++);
        }
        return global.__zorvikCreated; })()"""))
    return 0


def click(title, dx, dy):
    conn = bus()
    box = evaluate("""(() => { const w = %s; if (!w) return null;
        const r = w.get_frame_rect(); return [r.x, r.y, r.width, r.height]; })()"""
                   % (FIND_WINDOW % json.dumps(title)), conn)
    if box is None:
        return 1
    x = box[0] + dx if dx >= 0 else box[0] + box[2] + dx
    y = box[1] + dy
    # One virtual pointer for the whole session, kept on the shell's global
    # object: a device made per click may not yet be known when it presses.
    prepare = """(() => { const Clutter = imports.gi.Clutter;
        if (!global.__zorvikPointer)
            global.__zorvikPointer = Clutter.get_default_backend().get_default_seat()
                .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        return true; })()"""
    evaluate(prepare, conn)
    now = "imports.gi.GLib.get_monotonic_time()"
    evaluate("global.__zorvikPointer.notify_absolute_motion(%s, %d, %d)" % (now, x, y), conn)
    # The press must find the pointer over the button, where the window has
    # seen it come in.
    for _ in range(50):
        if evaluate("global.get_pointer().slice(0, 2)", conn) == [x, y]:
            break
        time.sleep(0.1)
    for state in ("PRESSED", "RELEASED"):
        evaluate("""global.__zorvikPointer.notify_button(%s, imports.gi.Clutter.BUTTON_PRIMARY,
                    imports.gi.Clutter.ButtonState.%s)""" % (now, state), conn)
    return 0


def press_keys(keyvals):
    conn = bus()
    # One virtual keyboard for the session, as for the pointer.
    evaluate("""(() => { const Clutter = imports.gi.Clutter;
        if (!global.__zorvikKeyboard)
            global.__zorvikKeyboard = Clutter.get_default_backend().get_default_seat()
                .create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        return true; })()""", conn)
    for keyval in keyvals:
        for state in ("PRESSED", "RELEASED"):
            evaluate("""global.__zorvikKeyboard.notify_keyval(imports.gi.GLib.get_monotonic_time(),
                        %d, imports.gi.Clutter.KeyState.%s)""" % (keyval, state), conn)
    return 0


def type_text(text):
    return press_keys([evaluate("imports.gi.Clutter.unicode_to_keysym(%d)" % ord(c)) for c in text])


def key(name):
    return press_keys([evaluate("imports.gi.Clutter.KEY_%s" % name)])


def main(argv):
    command = argv[1]
    if command == "eval":
        result = evaluate(argv[2])
        print(json.dumps(result))
        return 0 if result else 1
    if command == "shot":
        return shot(argv[2])
    if command == "window":
        return window(argv[2])
    if command == "icons":
        return icons()
    if command == "created":
        return created()
    if command == "click":
        return click(argv[2], int(argv[3]), int(argv[4]))
    if command == "type":
        return type_text(argv[2])
    if command == "key":
        return key(argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Exception as error:  # the shell not there (yet), or busy: not found
        print(error, file=sys.stderr)
        sys.exit(1)
