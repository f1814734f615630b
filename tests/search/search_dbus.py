#!/usr/bin/python3
"""zorvik-search as the desktops reach it: on a session bus of the test's own,
started by the bus itself from its service file on the first call, asked
through both interfaces (GNOME Shell's SearchProvider2, KRunner's krunner1).
Checks the answers against zorvik-convert's digits, the request each
activation hands a running window (exactly its options, to a window of the
test's own), the real window the bus starts when none runs (read through the
accessibility bus under an Xvfb of the test's own): one start for two
activations and one for a flood of 200, the exit after the idle time, a
second copy leaving the bus name to the first, and the exit when the bus
goes.

Usage: search_dbus.py <zorvik-search> <zorvik-convert> <zorvik> <source data folder> <work folder>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "e2e")]
from desktop_session import (fail, find, find_program, named, press,  # noqa: E402
                             program_environment, start_accessibility_bus, start_xvfb,
                             stop_children, wait_for, window_state)
from provider_tree import APP_ID, BUS_NAME, OBJECT_PATH, launched, make_tree  # noqa: E402

from gi.repository import Gio, GLib  # noqa: E402

PROVIDER, CONVERT, ZORVIK, DATA = sys.argv[1:5]
GNOME = "org.gnome.Shell.SearchProvider2"
KRUNNER = "org.kde.krunner1"
IDLE_SECONDS = 3
APP_PATH = "/" + APP_ID.replace(".", "/")
# Requests sent at once while no window runs: one start must take them all.
FLOOD = 200
# Activation under a loaded machine: the bus starts the provider, which loads
# the catalogue, before the first call is answered.
CALL_SECONDS = 120


def convert(*args):
    return subprocess.run([CONVERT, "--catalogue", *args], capture_output=True, text=True, check=True,
                          env=dict(os.environ, LC_ALL="C.UTF-8")).stdout.strip()


def answer(value, source, destination, class_name):
    """What the window shows for the conversion: the title, the second line
    (the class, the factor and the exponent form) and the result's digits."""
    if value:
        general, exponent = (convert(*form, value, source, destination) for form in ((), ("-e",)))
        factor = convert("--factor", source, destination)
        return ("%s %s = %s %s" % (value, source, general, destination),
                "%s \u00b7 factor %s \u00b7 %s" % (class_name, factor, exponent), general)
    general, exponent = (convert(*form, "--factor", source, destination) for form in ((), ("-e",)))
    return ("1 %s = %s %s" % (source, general, destination),
            "%s \u00b7 %s" % (class_name, exponent), general)


class Bus:
    """The test's own session bus; the provider is started by it."""

    def __init__(self, env):
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                              "--print-pid=1"], env=env, capture_output=True, text=True,
                             check=True).stdout.split("\n")
        self.address, self.pid = out[0], int(out[1])
        self.conn = Gio.DBusConnection.new_for_address_sync(
            self.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

    def call(self, interface, method, signature, args, reply):
        result = self.conn.call_sync(BUS_NAME, OBJECT_PATH, interface, method,
                                     GLib.Variant(signature, args) if signature else None,
                                     GLib.VariantType.new(reply) if reply else None,
                                     Gio.DBusCallFlags.NONE, CALL_SECONDS * 1000, None)
        return result.unpack() if result is not None else ()

    def bus(self, method, signature, args, reply):
        return self.conn.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus", method, GLib.Variant(signature, args),
                                   GLib.VariantType.new(reply), Gio.DBusCallFlags.NONE, 30000,
                                   None).unpack()[0]

    def provider_runs(self):
        return self.bus("NameHasOwner", "(s)", (BUS_NAME,), "(b)")

    def stop(self):
        if self.pid:
            self.conn.close_sync(None)
            os.kill(self.pid, 15)
            self.pid = None


def check_gnome(bus):
    # terms as the shell splits its entry -> (value, source, destination), or
    # None for no result
    cases = [
        (["2.5", "inch", "milimeter"], ("2.5", "inch", "milimeter", "Length")),
        (["2.5", "inch", "to", "milimeter"], ("2.5", "inch", "milimeter", "Length")),
        (["foot", "inch"], ("", "foot", "inch", "Length")),  # the factor alone
        # Korean and blanks in a name
        (["1", "평", "meter", "^", "2"], ("1", "평", "meter ^ 2", "Area")),
        # names people type, and the other decimal mark, answered in the
        # catalogue's names and the user's mark
        (["100", "km/h", "mph"],
         ("100", "kilometer / hour", "mile / hour (U.S. statute)", "Velocity")),
        (["2,5", "ft", "in"], ("2.5", "foot", "inch", "Length")),
        (["hello"], None),
        (["2.5"], None),
        (["2.5", "inch"], None),
        (["firefox", "web", "browser"], None),
        (["2.5", "inch", "kilogram"], None),  # two classes
    ]
    for terms, expected in cases:
        ids = bus.call(GNOME, "GetInitialResultSet", "(as)", (terms,), "(as)")[0]
        if expected is None:
            if ids:
                fail("%s: results %s for a non-query" % (terms, ids))
            continue
        if len(ids) != 1:
            fail("%s: %d results" % (terms, len(ids)))
        metas = bus.call(GNOME, "GetResultMetas", "(as)", (ids,), "(aa{sv})")[0]
        title, exponent, digits = answer(*expected)
        want = {"id": ids[0], "name": title, "description": exponent, "clipboardText": digits,
                "gicon": "zorvik"}
        if metas != [want]:
            fail("%s: metas %s, expected %s" % (terms, metas, [want]))
        print("GNOME %s -> %s | %s" % (" ".join(terms), title, exponent))
    # A conversion refused for a reason the user should hear is a note: a
    # row that says why, with nothing to copy.
    for terms, why in [
            (["1", "hp", "watt"], "'hp', the mechanical horsepower (550 ft\u00b7lbf/s), is a power "
                                  "unit the window's catalogue does not have; zorvik-convert "
                                  "converts it at its published value"),
            (["1,000", "inch", "mm"], "'1,000' may be one number with its digits grouped by ',' "
                                      "or a decimal with ',' for its mark; write it without "
                                      "grouping, and with '.' for the decimal mark")]:
        ids = bus.call(GNOME, "GetInitialResultSet", "(as)", (terms,), "(as)")[0]
        metas = bus.call(GNOME, "GetResultMetas", "(as)", (ids,), "(aa{sv})")[0]
        want = [{"id": ids[0] if ids else "", "name": why,
                 "description": "Zorvik cannot convert this", "gicon": "zorvik"}]
        if len(ids) != 1 or metas != want:
            fail("%s: %s %s, expected the note %s" % (terms, ids, metas, want))
        print("GNOME %s -> %s" % (" ".join(terms), why))
    # The shell asks for a subsearch as the user types on: the answer is to
    # the new terms, whatever the previous results were.
    previous = bus.call(GNOME, "GetInitialResultSet", "(as)", (["2.5", "inch", "m"],), "(as)")[0]
    ids = bus.call(GNOME, "GetSubsearchResultSet", "(asas)",
                   (previous, ["2.5", "inch", "milimeter"]), "(as)")[0]
    metas = bus.call(GNOME, "GetResultMetas", "(as)", (ids,), "(aa{sv})")[0]
    if [m["name"] for m in metas] != [answer("2.5", "inch", "milimeter", "Length")[0]]:
        fail("subsearch gave %s" % metas)
    if bus.call(GNOME, "GetSubsearchResultSet", "(asas)", (ids, ["2.5", "inch", "milimeterz"]),
                "(as)")[0]:
        fail("a subsearch that is no longer a conversion gave results")
    if bus.call(GNOME, "GetResultMetas", "(as)", (["no such id"],), "(aa{sv})")[0]:
        fail("metas for an id that is not ours")
    # Any peer may ask for metas: a flood of ids gets a bounded answer at
    # once, and the provider goes on answering.
    flood = ["zq_1_%d_%d_%d" % (1 + k % 16, 1 + k // 16 % 16, k) for k in range(100000)]
    metas = bus.call(GNOME, "GetResultMetas", "(as)", (flood,), "(aa{sv})")[0]
    if not 0 < len(metas) <= 16:
        fail("%d metas for a flood of ids" % len(metas))
    if len(bus.call(GNOME, "GetResultMetas", "(as)", ([ids[0]] * 1000,), "(aa{sv})")[0]) != 1:
        fail("one id asked for many times is not answered once")


def check_krunner(bus):
    title, exponent, _ = answer("2.5", "inch", "milimeter", "Length")
    matches = bus.call(KRUNNER, "Match", "(s)", ("2.5 inch milimeter",), "(a(sssida{sv}))")[0]
    if len(matches) != 1:
        fail("krunner Match: %s" % matches)
    match_id, text, icon, kind, relevance, properties = matches[0]
    got = (text, icon, kind, relevance, properties)
    want = (title, "zorvik", 100, 1.0, {"subtext": exponent, "actions": []})
    if got != want:
        fail("krunner Match gave %s, expected %s" % (got, want))
    print("KRunner 2.5 inch milimeter -> %s | %s" % (text, exponent))
    for query in ("hello", "2.5", "inch"):
        if bus.call(KRUNNER, "Match", "(s)", (query,), "(a(sssida{sv}))")[0]:
            fail("krunner Match gave a result for %r" % query)
    if bus.call(KRUNNER, "Actions", None, None, "(a(sss))")[0] != []:
        fail("krunner Actions is not empty")
    # KRunner ends each search so; an UnknownMethod error would raise here.
    bus.call(KRUNNER, "Teardown", None, None, None)
    return match_id


class FakeWindow:
    """A running Zorvik as the provider sees it: the application id owned on
    a connection of the test's own, serving org.freedesktop.Application and
    recording each call (method, arguments)."""
    XML = """<node><interface name="org.freedesktop.Application">
      <method name="Activate"><arg type="a{sv}" direction="in"/></method>
      <method name="Open"><arg type="as" direction="in"/><arg type="a{sv}" direction="in"/></method>
      <method name="ActivateAction"><arg type="s" direction="in"/><arg type="av" direction="in"/>
        <arg type="a{sv}" direction="in"/></method></interface></node>"""

    def __init__(self, address):
        self.calls = []
        self.conn = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        interface = Gio.DBusNodeInfo.new_for_xml(self.XML).interfaces[0]
        self.conn.register_object(APP_PATH, interface, self.called, None, None)
        owned = self.conn.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                    "org.freedesktop.DBus", "RequestName",
                                    GLib.Variant("(su)", (APP_ID, 4)), GLib.VariantType("(u)"),
                                    Gio.DBusCallFlags.NONE, 30000, None).unpack()[0]
        if owned != 1:
            fail("the test could not own %s" % APP_ID)

    def called(self, conn, sender, path, interface, method, args, invocation):
        self.calls.append((method, args.unpack()))
        invocation.return_value(None)

    def next_call(self, what):
        before = len(self.calls)

        def came():
            GLib.MainContext.default().iteration(False)
            return len(self.calls) > before
        wait_for(what, came, CALL_SECONDS)
        return self.calls[-1]

    def close(self):
        self.conn.close_sync(None)


def check_requests(bus, match_id):
    """Each activation hands the running window exactly the conversion's
    options, and starts nothing: zorvik runs (here, the test's own)."""
    window = FakeWindow(bus.address)

    def convert(*options):
        return ("ActivateAction", ("convert", [list(options)], {}))
    conversion = convert("--class=Length", "--from=inch", "--to=milimeter", "--value=2.5")
    gnome_id = bus.call(GNOME, "GetInitialResultSet", "(as)", (["2.5", "inch", "milimeter"],),
                        "(as)")[0][0]
    cases = [
        ("ActivateResult", lambda: bus.call(GNOME, "ActivateResult", "(sasu)",
                                            (gnome_id, ["2.5", "inch", "milimeter"], 0), None),
         conversion),
        ("krunner Run", lambda: bus.call(KRUNNER, "Run", "(ss)", (match_id, ""), None), conversion),
        ("LaunchSearch", lambda: bus.call(GNOME, "LaunchSearch", "(asu)",
                                          (["-2.5", "inch", "milimeter"], 0), None),
         convert("--class=Length", "--from=inch", "--to=milimeter", "--value=-2.5")),
        ("LaunchSearch of a non-query", lambda: bus.call(GNOME, "LaunchSearch", "(asu)",
                                                         (["$(touch", "x)", "; rm"], 0), None),
         ("Activate", ({},))),
        ("factor", lambda: bus.call(GNOME, "ActivateResult", "(sasu)", (bus.call(
            GNOME, "GetInitialResultSet", "(as)", (["foot", "inch"],), "(as)")[0][0], [], 0), None),
         convert("--class=Length", "--from=foot", "--to=inch")),
    ]
    for name, act, want in cases:
        act()
        got = window.next_call(name + " to reach the window")
        if got != want:
            fail("%s handed the window %s, expected %s" % (name, got, want))
        print("%s: %s%s" % (name, got[0], got[1]))
    window.close()


def check_windows(bus, work):
    """With no window running, an activation makes the bus start one real
    window on the conversion; the next activation reaches that same window,
    and a flood of requests makes one start."""
    import pyatspi
    pyatspi.setTimeout(2000, 15000)
    desktop = pyatspi.Registry.getDesktop(0)

    def window(value, source, destination, caption):
        return (caption, source, destination, value, convert("--factor", source, destination),
                convert(value, source, destination))

    def gnome_activate():
        terms = ["2.5", "inch", "milimeter"]
        result = bus.call(GNOME, "GetInitialResultSet", "(as)", (terms,), "(as)")[0][0]
        bus.call(GNOME, "ActivateResult", "(sasu)", (result, terms, 0), None)

    def krunner_run():
        match = bus.call(KRUNNER, "Match", "(s)", ("2.5 근 to 돈",), "(a(sssida{sv}))")[0][0]
        bus.call(KRUNNER, "Run", "(ss)", (match[0], ""), None)

    def flood():
        # Sent without waiting for the replies, as fast as the bus takes them.
        for value in range(1, FLOOD + 1):
            bus.conn.call(BUS_NAME, OBJECT_PATH, GNOME, "LaunchSearch",
                          GLib.Variant("(asu)", (["%d" % value, "inch", "milimeter"], 0)), None,
                          Gio.DBusCallFlags.NONE, CALL_SECONDS * 1000, None, None, None)

    def shows(app, name, want):
        frame = wait_for(name + ": the main window's accessible",
                         lambda: find(app, named("Conversion", "frame")), CALL_SECONDS)
        try:
            wait_for(name + ": the window showing " + repr(want),
                     lambda: window_state(frame) == want, CALL_SECONDS)
        except SystemExit:
            print("%s: the window shows %r" % (name, window_state(frame)), file=sys.stderr)
            raise
        print("%s: the window shows %r" % (name, want))
        return frame

    def starts():
        return len(launched(work))

    with open(os.path.join(work, "window"), "w") as program:
        program.write(ZORVIK)
    for rounds in ([("ActivateResult", gnome_activate, window("2.5", "inch", "milimeter", "Length")),
                    ("krunner Run", krunner_run, window("2.5", "근", "돈", "Mass"))],
                   [("%d LaunchSearch calls" % FLOOD, flood,
                     window(str(FLOOD), "inch", "milimeter", "Length"))]):
        before = starts()
        app = None
        for name, act, want in rounds:
            act()
            app = app or wait_for(name + ": zorvik on the accessibility bus",
                                  lambda: find_program(desktop, None), CALL_SECONDS)
            frame = shows(app, name, want)
            if starts() != before + 1:
                fail("%s: %d starts of zorvik, not one" % (name, starts() - before))
        press(find(frame, named("Exit", "menu item")))
        wait_for("the window to end", lambda: not find_program(desktop, None), CALL_SECONDS)
    os.remove(os.path.join(work, "window"))


def check_idle_exit_and_name_taken(bus, env):
    wait_for("the provider to end after %d s idle" % IDLE_SECONDS,
             lambda: not bus.provider_runs(), CALL_SECONDS)
    print("the provider ended when idle")
    if bus.bus("RequestName", "(su)", (BUS_NAME, 4), "(u)") != 1:
        fail("could not take the provider's name")
    run = subprocess.run([PROVIDER], env=dict(env, DBUS_SESSION_BUS_ADDRESS=bus.address),
                         capture_output=True, text=True, timeout=CALL_SECONDS)
    if run.returncode != 0 or "already taken" not in run.stderr:
        fail("a second copy: code %d, %r" % (run.returncode, run.stderr))
    print("a second copy: " + run.stderr.strip())
    bus.bus("ReleaseName", "(s)", (BUS_NAME,), "(u)")


def check_ends_with_bus(bus):
    """A provider whose session bus goes (the user logged out) ends."""
    bus.call(KRUNNER, "Actions", None, None, "(a(sss))")
    provider = bus.bus("GetConnectionUnixProcessID", "(s)", (BUS_NAME,), "(u)")
    bus.stop()

    def ended():
        try:
            with open("/proc/%d/stat" % provider) as stat:
                return stat.read().rsplit(")", 1)[1].split()[0] in "ZX"
        except FileNotFoundError:
            return True
    wait_for("the provider to end with its bus", ended, CALL_SECONDS)
    print("the provider ended with its bus")


def main():
    work = tempfile.mkdtemp(prefix="zorvik-search.")
    try:
        home = os.path.join(work, "home")
        os.makedirs(home)
        share = make_tree(work, PROVIDER, DATA, ["--idle-exit=%d" % IDLE_SECONDS])
        start_xvfb((1024, 768))
        # The services the bus starts, and the windows they open, inherit its
        # environment.
        env = {name: value for name, value in program_environment().items()
               if name in ("DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_QPA_PLATFORM",
                           "LC_ALL", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")}
        # In a sanitizer build the bus's programs report into files the test
        # reads at the end: their output goes nowhere else.
        reports = os.path.join(work, "sanitizer")
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if name in env:
                env[name] += ":log_path=" + reports
        env.update(PATH=os.path.join(work, "bin") + ":/usr/bin:/bin", HOME=home,
                   XDG_DATA_DIRS=share + ":/usr/share", XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_RUNTIME_DIR=os.path.join(work, "run"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        bus = Bus(env)
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.address
        try:
            start_accessibility_bus()
            if bus.provider_runs():
                fail("the provider runs before anything asked for it")
            check_gnome(bus)
            match_id = check_krunner(bus)
            check_requests(bus, match_id)
            check_windows(bus, work)
            check_idle_exit_and_name_taken(bus, env)
            check_ends_with_bus(bus)
            found = [name for name in os.listdir(work) if name.startswith("sanitizer")]
            if found:
                for name in found:
                    with open(os.path.join(work, name)) as report:
                        print(report.read(), file=sys.stderr)
                fail("the sanitizers reported on the programs the bus started")
        finally:
            bus.stop()
    finally:
        stop_children()
        shutil.rmtree(work, ignore_errors=True)
    print("PASS")


main()
