#!/usr/bin/python3
"""Other programs of the user's session against the running window: a table
of attacks over the session bus and the X server, each followed by what
must hold after it. The real zorvik runs under an Xvfb of its own, on the
session bus this script is started in (dbus-run-session), with no tray
host and no window manager; a fresh window for each attack.

After every attack the window must still be there and answer: its main
window answers an X ping (x_ping: it has handled every X event up to then),
the bus interface answers a call, and a later `zorvik` hands its conversion
over to it (exit code 0) and the window shows that conversion. The
figures (how long the window took to answer after the attack, its resident
memory before and after) are printed, not judged tightly: the machine may
be loaded; the bounds are there to catch a window that froze or grew
without limit.

Floods are sent with "no reply expected", as fast as the bus takes them,
and each is bounded in count.

Usage (inside a D-Bus session):
    hostile_peers.py <zorvik> <x_ping> <zorvik-search> <artifacts dir> [attack name...]
"""
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from attacked_window import (  # noqa: E402
    ANSWER_SECONDS, APP_ID, APP_INTERFACE, APP_PATH, PROVIDER, ZORVIK, ARTIFACTS, Bus, Window,
    boxes, environment, later_start, press_return, rss_kb)
from desktop_session import fail, start, start_xvfb, stop_children, wait_for  # noqa: E402

ONLY = sys.argv[5:]
WATCHER = "org.kde.StatusNotifierWatcher"
SEARCH_NAME = APP_ID + ".SearchProvider"
SEARCH_PATH = APP_PATH + "/SearchProvider"
GNOME = "org.gnome.Shell.SearchProvider2"
KRUNNER = "org.kde.krunner1"
WATCHER_PATH = "/StatusNotifierWatcher"
# The window's resident memory after an attack may not exceed what it was
# before by more than this (the table below gives some attacks more): a
# window that kept what a flood sent grew by 145 MB (200,000 Activate calls)
# and 83 MB (the stranger's signals); one that takes requests as they come
# grows by 1 to 25 MB (up to twice that under the sanitizers).
RSS_GROWTH_KB = 64 * 1024
# The dicts: libdbus reads up to 63 MB of messages ahead of the thread that
# takes them, so how far it got depends on the machine's load; a window
# that kept them grew by 310 MB.
DICT_RSS_GROWTH_KB = 160 * 1024


# --- the attacks ---------------------------------------------------------

def convert_call(value):
    return lambda i: GLib.Variant(
        "(sava{sv})", ("convert", [GLib.Variant("as", ["--from=inch", "--to=milimeter",
                                                       "--value=" + value])], {}))


def attack_error_boxes(bus, window):
    """10,000 conversions Calc refuses: one error box at a time, and the
    burst leaves at most one more after it."""
    sent = bus.flood(APP_ID, APP_PATH, APP_INTERFACE, "ActivateAction", convert_call("abc"),
                     10000)
    window.bus_answers()
    window.answers()
    shown = wait_for("the first error box", lambda: boxes(window), ANSWER_SECONDS)
    if len(shown) != 1:
        fail("%d error boxes at once" % len(shown))
    closed = 0
    # Each box closed lets the next waiting request run: the burst coalesced
    # to its last, so at most one more box comes.
    while True:
        shown = boxes(window)
        if not shown:
            break
        if len(shown) != 1:
            fail("%d error boxes at once" % len(shown))
        if closed == 2:
            fail("a third error box after %d closed: the burst did not coalesce" % closed)
        press_return(shown[0])
        wait_for("the box to close", lambda: shown[0] not in boxes(window), ANSWER_SECONDS)
        closed += 1
        window.answers()
    return "sent in %.1f s; %d boxes, one at a time" % (sent, closed)


def attack_activate_flood(bus, window):
    """200,000 Activate calls with no reply wanted."""
    sent = bus.flood(APP_ID, APP_PATH, APP_INTERFACE, "Activate",
                     lambda i: GLib.Variant("(a{sv})", ({},)), 200000)
    return "sent in %.1f s" % sent


def attack_dict_flood(bus, window):
    """Activate calls each with a 100,000-entry platform-data dict."""
    big = {"k%d" % i: GLib.Variant("s", "v") for i in range(100000)}
    body = GLib.Variant("(a{sv})", (big,))
    sent = bus.flood(APP_ID, APP_PATH, APP_INTERFACE, "Activate", lambda i: body, 40)
    return "sent in %.1f s" % sent


def attack_startup_id(bus, window):
    """A 10 MiB desktop-startup-id: dropped, so no flood of client messages
    reaches every X client; a launcher's short id still ends its launch (the
    control that shows the messages are seen)."""
    def mark(text):
        subprocess.run(["xprop", "-root", "-f", "_ZORVIK_TEST_MARK", "8s", "-set",
                        "_ZORVIK_TEST_MARK", text], check=True)

    def client_messages(startup_id):
        watch = subprocess.Popen(["xev", "-root", "-event", "property"], stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL)
        lines = []
        pending = b""

        def seen(text):
            """Sets the root window's mark until xev reports a property
            change: then it watches, and has seen everything the server
            sent it before (it sends events in order)."""
            nonlocal pending
            deadline = time.monotonic() + ANSWER_SECONDS
            while time.monotonic() < deadline:
                mark(text)
                while select.select([watch.stdout], [], [], 0.2)[0]:
                    chunk = os.read(watch.stdout.fileno(), 65536)
                    if not chunk:
                        fail("xev ended")
                    pending += chunk
                    *done, pending = pending.split(b"\n")
                    lines.extend(done)
                    if any(line.startswith(b"PropertyNotify") for line in done):
                        return
            fail("xev saw no property change of the root window")

        seen("ready")
        began = len(lines)
        bus.call(APP_ID, APP_PATH, APP_INTERFACE, "Activate",
                 GLib.Variant("(a{sv})", ({"desktop-startup-id": GLib.Variant("s", startup_id)},)),
                 None)
        window.answers()
        seen("done")
        watch.terminate()
        watch.wait()
        return sum(line.startswith(b"ClientMessage event") for line in lines[began:])

    short = client_messages("zorvik-test-launch_TIME42")
    if short == 0:
        fail("a launcher's startup id sent no client message: the watch sees nothing")
    long = client_messages("x" * (10 * 1024 * 1024))
    if long > short:
        fail("a 10 MiB startup id sent %d client messages (a short one %d)" % (long, short))
    return "client messages: %d for a short id, %d for 10 MiB" % (short, long)


def attack_hung_owner(bus, _window):
    """A squatter owns the name and never answers: a start gives up within
    the hand-over's bound, says why, ends with 1, and asked once."""
    squatter = Gio.DBusConnection.new_for_address_sync(
        os.environ["DBUS_SESSION_BUS_ADDRESS"],
        Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    calls = []

    def heard(_conn, message, incoming):
        if incoming and message.get_member() in ("Activate", "ActivateAction"):
            calls.append(message.get_member())
            return None  # swallowed: never answered
        return message
    squatter.add_filter(heard)
    squatter.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                       "RequestName", GLib.Variant("(su)", (APP_ID, 4)), GLib.VariantType("(u)"),
                       Gio.DBusCallFlags.NONE, -1, None)
    code, errors, took = later_start(1, "against a squatter")
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)
    squatter.close_sync(None)
    if code != 1 or "did not answer" not in errors:
        fail("against a squatter: code %d, %r" % (code, errors))
    if len(calls) > 1:
        fail("the request was sent %d times" % len(calls))
    return "gave up after %.1f s: %s" % (took, errors.splitlines()[-1])


def attack_stopped_window(bus, window):
    """The running window stopped (SIGSTOP): a start gives up within the
    bound with exit 1; resumed, the window takes the request once and
    answers."""
    os.kill(window.process.pid, signal.SIGSTOP)
    try:
        code, errors, took = later_start(3, "against a stopped window")
    finally:
        os.kill(window.process.pid, signal.SIGCONT)
    if code != 1 or "did not answer" not in errors:
        fail("against a stopped window: code %d, %r" % (code, errors))
    return "gave up after %.1f s" % took


def attack_watcher_signals(bus, window):
    """100,000 StatusNotifierWatcher signals from a program that is not the
    watcher: the bus delivers none of them to the window."""
    sent = bus.flood(None, WATCHER_PATH, WATCHER, "StatusNotifierItemRegistered",
                     lambda i: GLib.Variant("(s)", ("x",)), 100000, signal_=True)
    return "sent in %.1f s" % sent


def attack_no_session_bus(bus, _window):
    """No session bus address at all: the window starts without the bus, and
    nothing in it runs dbus-launch to start one (libdbus's autolaunch, whose
    child hung under the sanitizers; here a dbus-launch of the test's own
    that leaves a mark and fails)."""
    folder = tempfile.mkdtemp(prefix="zorvik-no-bus-")
    marker = os.path.join(folder, "dbus-launch-ran")
    fake = os.path.join(folder, "dbus-launch")
    with open(fake, "w") as script:
        script.write("#!/bin/sh\ntouch '%s'\nexit 1\n" % marker)
    os.chmod(fake, 0o755)
    runtime = os.path.join(folder, "run")
    os.mkdir(runtime, 0o700)
    env = environment(DBUS_SESSION_BUS_ADDRESS=None, XDG_RUNTIME_DIR=runtime,
                      PATH=folder + ":" + os.environ["PATH"])
    window = Window(bus, "no-session-bus", env=env, on_bus=False)
    window.answers()
    log = window.close()
    if os.path.exists(marker):
        fail("with no bus address, something in the program ran dbus-launch")
    return "the window showed with no bus; %d lines of output" % len(log.splitlines())


def attack_dead_display(bus, _window):
    """QT_QPA_PLATFORM=xcb with no display, or one nobody serves: Zorvik's
    own message and exit code 1, never Qt's abort."""
    notes = []
    for display in (None, ":%d" % (os.getpid() % 1000 + 5000)):
        run = subprocess.run([ZORVIK], env=environment(DISPLAY=display, WAYLAND_DISPLAY=None),
                             capture_output=True, text=True, timeout=ANSWER_SECONDS)
        if run.returncode != 1 or "needs a graphical display" not in run.stderr:
            fail("DISPLAY=%s: code %d, %r" % (display, run.returncode, run.stderr))
        notes.append(run.stderr.strip().splitlines()[-1])
    return "; ".join(notes)


def attack_oversized_query(bus, _window):
    """The search provider given a 60 MiB query, as GNOME's terms and as
    KRunner's line, and a 60 MiB result id: no answer to any (an answer
    would echo the text, past the bus's 128 MiB limit for a reply), and the
    provider still answers an ordinary search."""
    provider = start([PROVIDER], env=environment(), stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL)
    try:
        wait_for("the provider on the bus", lambda: bus.has_owner(SEARCH_NAME), ANSWER_SECONDS)
        huge = "0." + "0" * (60 * 1024 * 1024) + "1"
        calls = [
            (GNOME, "GetInitialResultSet", GLib.Variant("(as)", ([huge, "inch", "foot"],)), "(as)"),
            (KRUNNER, "Match", GLib.Variant("(s)", (huge + " inch foot",)), "(a(sssida{sv}))"),
            (GNOME, "GetResultMetas", GLib.Variant("(as)", (["zq_1_2_" + huge],)), "(aa{sv})"),
        ]
        for interface, method, body, reply in calls:
            answer = bus.call(SEARCH_NAME, SEARCH_PATH, interface, method, body, reply)[0]
            if answer:
                fail("%s answered a 60 MiB text with %d items" % (method, len(answer)))
        ordinary = bus.call(SEARCH_NAME, SEARCH_PATH, GNOME, "GetInitialResultSet",
                            GLib.Variant("(as)", (["2.5", "inch", "milimeter"],)), "(as)")[0]
        if len(ordinary) != 1:
            fail("after the 60 MiB texts, an ordinary search got %r" % (ordinary,))
        if provider.poll() is not None:
            fail("the provider ended (code %d)" % provider.returncode)
    finally:
        provider.terminate()
        provider.wait(timeout=30)
    return "no answer to 60 MiB texts; an ordinary search answered"


NEEDS_WINDOW = True
ATTACKS = [
    # (name, attack, needs a running window first, the most its memory may grow)
    ("error-box-flood", attack_error_boxes, NEEDS_WINDOW, RSS_GROWTH_KB),
    ("activate-flood", attack_activate_flood, NEEDS_WINDOW, RSS_GROWTH_KB),
    ("dict-flood", attack_dict_flood, NEEDS_WINDOW, DICT_RSS_GROWTH_KB),
    ("oversized-startup-id", attack_startup_id, NEEDS_WINDOW, RSS_GROWTH_KB),
    ("stopped-window", attack_stopped_window, NEEDS_WINDOW, RSS_GROWTH_KB),
    ("watcher-signals-from-a-stranger", attack_watcher_signals, NEEDS_WINDOW, RSS_GROWTH_KB),
    ("hung-owner", attack_hung_owner, not NEEDS_WINDOW, None),
    ("oversized-query", attack_oversized_query, not NEEDS_WINDOW, None),
    ("no-session-bus", attack_no_session_bus, not NEEDS_WINDOW, None),
    ("dead-display", attack_dead_display, not NEEDS_WINDOW, None),
]


def run_attack(bus, name, attack, needs_window, most_growth):
    print("== " + name)
    if not needs_window:
        print(name + ": " + attack(bus, None))
        return
    window = Window(bus, name)
    note = attack(bus, window)
    if not window.alive():
        fail("%s: the window ended (code %s)" % (name, window.process.returncode))
    window.bus_answers()
    answered = window.answers()
    handed = window.hands_over(7)
    window.answers()
    after = rss_kb(window.process.pid)
    log = window.close()
    print("%s: %s; the window answered in %.2f s, a hand-over took %.2f s; resident %d -> %d kB"
          % (name, note, answered, handed, window.rss_before, after))
    if after - window.rss_before > most_growth:
        fail("%s: the window grew from %d to %d kB" % (name, window.rss_before, after))
    if "Socket notifiers cannot be enabled or disabled from another thread" in log:
        fail("%s: the bus connection's socket was toggled from the wrong thread" % name)
    if log.count("requests came faster") > 1:
        fail("%s: the coalescing notice was said more than once" % name)


def main():
    os.makedirs(ARTIFACTS, exist_ok=True)
    start_xvfb((1024, 768))
    bus = Bus()
    try:
        for name, attack, needs_window, most_growth in ATTACKS:
            if not ONLY or name in ONLY:
                run_attack(bus, name, attack, needs_window, most_growth)
    finally:
        stop_children()
    print("every attack held")


if __name__ == "__main__":
    main()
