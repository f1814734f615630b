"""What the end-to-end tests of the window share: an Xvfb and an
accessibility bus of their own, waits on the state they check (never on a
fixed time), the program's environment, and the window read through the
accessibility bus as a screen reader reads it. Every process started here
is stopped by stop_children(), in reverse order."""
import os
import select
import subprocess
import sys
import time

children = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def start(args, **kwargs):
    kwargs.setdefault("stdout", subprocess.DEVNULL)
    kwargs.setdefault("stderr", subprocess.DEVNULL)
    process = subprocess.Popen(args, **kwargs)
    children.append(process)
    return process


def stop_children():
    for child in reversed(children):
        if child.poll() is None:
            child.terminate()
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()


def wait_for(what, predicate, timeout=30.0, interval=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(interval)
    fail("timed out waiting for " + what)


def start_xvfb(screen):
    """An Xvfb on the first free display, which becomes DISPLAY. With
    -noreset: an X server otherwise resets when its last client leaves and
    refuses a client that connects meanwhile, as the program did now and then
    while the test's xdotool came and went."""
    read_end, write_end = os.pipe()
    start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % screen,
           "-nolisten", "tcp", "-noreset"], pass_fds=[write_end])
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n"):
        if time.monotonic() > deadline or not select.select([read_end], [], [], 1)[0]:
            if time.monotonic() > deadline:
                fail("Xvfb did not start")
            continue
        chunk = os.read(read_end, 16)
        if not chunk:
            fail("Xvfb ended at start")
        number += chunk
    os.close(read_end)
    os.environ["DISPLAY"] = ":" + number.decode().strip()


def start_accessibility_bus():
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])

    def bus_up():
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], capture_output=True, text=True)
        return "boolean true" in reply.stdout
    wait_for("the accessibility bus", bus_up)


def accessible_desktop(screen):
    """An Xvfb of its own and the accessibility bus: the bus's desktop, where
    the program's windows are read."""
    start_xvfb(screen)
    start_accessibility_bus()
    import pyatspi
    pyatspi.setTimeout(2000, 15000)
    return pyatspi.Registry.getDesktop(0)


def wait_for_exit(process, what):
    """The program ends with code 0 after `what` (Exit, say)."""
    try:
        code = process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail(what + " did not end the program")
    if code != 0:
        fail("the program ended with code %d" % code)


def program_environment():
    """The program's environment: on the accessibility bus, on X11, in UTF-8."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               LC_ALL="C.UTF-8")
    # In a sanitizer build: libxkbcommon-x11 strndup()s a keymap name that is
    # not zero-terminated, which is legal but trips ASan's strict string
    # checks inside Qt's X11 connection, before any code of ours runs.
    if "ASAN_OPTIONS" in env:
        env["ASAN_OPTIONS"] = env["ASAN_OPTIONS"].replace("strict_string_checks=1",
                                                          "strict_string_checks=0")
    return env


def visible_windows(name):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           capture_output=True, text=True)
    return found.stdout.split()


def find(node, predicate, depth=0):
    if node is None or depth > 14:
        return None
    try:
        if predicate(node):
            return node
        for i in range(node.childCount):
            hit = find(node.getChildAtIndex(i), predicate, depth + 1)
            if hit:
                return hit
    except Exception:  # a node that went away while walked
        return None
    return None


def named(name, role=None):
    return lambda n: n.name == name and (role is None or n.getRoleName() == role)


def press(node):
    action = node.queryAction()
    action.doAction(0)


def find_program(desktop, pid):
    """The program's application node on the accessibility bus."""
    def ours(n):
        if n.getRoleName() != "application" or n.name.lower() != "zorvik":
            return False
        return pid is None or n.get_process_id() == pid
    return find(desktop, ours, depth=13)


def selected_name(list_node):
    """The one selected item's name; None for none or several."""
    import pyatspi
    items = [list_node.getChildAtIndex(i) for i in range(list_node.childCount)]
    chosen = [item.name for item in items if item.getState().contains(pyatspi.STATE_SELECTED)]
    return chosen[0] if len(chosen) == 1 else None


def window_state(frame):
    """What the main window shows: (class in the caption, source unit
    selected, destination unit selected, input box, factor box, result)."""
    caption = find(frame, lambda n: n.name.strip().startswith("Conversion Item :"))
    source = find(frame, named("Source Item", "list"))
    destination = find(frame, named("Destination Item", "list"))
    factor = find(frame, named("Factor", "text"))
    value = find(frame, named("Input Value", "text"))
    result = find(frame, lambda n: n.getRoleName() == "label" and n.description == "Result")
    if None in (caption, source, destination, factor, value, result):
        return None
    return (caption.name.strip().split(" : ", 1)[1], selected_name(source),
            selected_name(destination), value.queryText().getText(0, -1),
            factor.queryText().getText(0, -1), result.name)
