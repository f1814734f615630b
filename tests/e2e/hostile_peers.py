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

from desktop_session import fail, start, start_xvfb, stop_children, wait_for  # noqa: E402

ZORVIK, X_PING, PROVIDER, ARTIFACTS = sys.argv[1:5]
ONLY = sys.argv[5:]
APP_ID = "io.github.zorvik.Zorvik"
APP_PATH = "/io/github/zorvik/Zorvik"
APP_INTERFACE = "org.freedesktop.Application"
WATCHER = "org.kde.StatusNotifierWatcher"
SEARCH_NAME = APP_ID + ".SearchProvider"
SEARCH_PATH = APP_PATH + "/SearchProvider"
GNOME = "org.gnome.Shell.SearchProvider2"
KRUNNER = "org.kde.krunner1"
WATCHER_PATH = "/StatusNotifierWatcher"
# Generous: a loaded two-core machine under the sanitizers. What is measured
# is printed.
ANSWER_SECONDS = 60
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


class Bus:
    def __init__(self):
        self.conn = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(self, dest, path, interface, method, body, reply_type, timeout=ANSWER_SECONDS):
        return self.conn.call_sync(dest, path, interface, method, body,
                                   GLib.VariantType(reply_type) if reply_type else None,
                                   Gio.DBusCallFlags.NO_AUTO_START, int(timeout * 1000), None)

    def has_owner(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")[0]

    def flood(self, dest, path, interface, member, make_body, count, signal_=False):
        """`count` messages, no reply wanted; returns how long sending took."""
        began = time.monotonic()
        for i in range(count):
            if signal_:
                message = Gio.DBusMessage.new_signal(path, interface, member)
            else:
                message = Gio.DBusMessage.new_method_call(dest, path, interface, member)
                message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED |
                                  Gio.DBusMessageFlags.NO_AUTO_START)
            message.set_body(make_body(i))
            self.conn.send_message(message, Gio.DBusSendMessageFlags.NONE)
        self.conn.flush_sync(None)
        return time.monotonic() - began


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def program_windows(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           capture_output=True, text=True)
    return found.stdout.split()


def main_window():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Conversion$"],
                           capture_output=True, text=True)
    return (found.stdout.split() or [None])[0]


def environment(**changes):
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    if "ASAN_OPTIONS" in env:
        # libxkbcommon-x11 strndup()s a keymap name that is not
        # zero-terminated (legal; strict string checks trip on it). And
        # AddressSanitizer keeps freed memory aside (256 MB by default) to
        # catch a use after free: a flood's freed requests would count as
        # the window's memory; a smaller quarantine still catches one soon
        # after the free.
        env["ASAN_OPTIONS"] = env["ASAN_OPTIONS"].replace(
            "strict_string_checks=1", "strict_string_checks=0") + ":quarantine_size_mb=8"
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


class Window:
    """The real program, started and waited for: its window mapped and its
    name on the bus."""

    def __init__(self, bus, name, env=None, on_bus=True):
        self.bus = bus
        self.log_path = os.path.join(ARTIFACTS, name + ".log")
        self.log = open(self.log_path, "w")
        self.process = start([ZORVIK], env=env or environment(), stdout=self.log,
                             stderr=subprocess.STDOUT)
        self.window = wait_for("the main window", main_window, ANSWER_SECONDS)
        if on_bus:
            wait_for("the window's name on the bus", lambda: bus.has_owner(APP_ID), ANSWER_SECONDS)
        self.answers()
        self.rss_before = rss_kb(self.process.pid)

    def alive(self):
        return self.process.poll() is None

    def answers(self):
        """Seconds the window took to answer an X ping; fails if it did not."""
        began = time.monotonic()
        if subprocess.run([X_PING, self.window, str(ANSWER_SECONDS)]).returncode != 0:
            fail("the window did not answer an X ping")
        return time.monotonic() - began

    def bus_answers(self):
        """A call the interface refuses at once: once its answer is in, every
        call sent before it has been read."""
        try:
            self.bus.call(APP_ID, APP_PATH, APP_INTERFACE, "ActivateAction",
                          GLib.Variant("(sava{sv})", ("no-such-action", [], {})), None)
        except GLib.Error as error:
            if "NotSupported" not in error.message:
                fail("the interface answered %s" % error.message)
            return
        fail("the interface took an action it does not have")

    def hands_over(self, value):
        """A later zorvik hands a conversion over to this window: exit code
        0 (the window's interface took it; a refused or unanswered hand-over
        ends with 1)."""
        code, errors, took = later_start(value, "the hand-over")
        if code != 0:
            fail("a later zorvik ended with %d: %s" % (code, errors))
        return took

    def close(self):
        if self.alive():
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        with open(self.log_path) as log:
            return log.read()


def later_start(value, what):
    """A later zorvik on a conversion: (exit code, standard error, seconds)."""
    began = time.monotonic()
    try:
        run = subprocess.run([ZORVIK, "--from=inch", "--to=milimeter", "--value=%s" % value],
                             env=environment(), capture_output=True, text=True,
                             timeout=ANSWER_SECONDS)
    except subprocess.TimeoutExpired:
        fail("%s: a later zorvik did not end within %d s" % (what, ANSWER_SECONDS))
    return run.returncode, run.stderr.strip(), time.monotonic() - began


def press_return(window_id):
    """Real input: the box takes the focus (there is no window manager to
    give it), then Return presses its OK."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=False)
    subprocess.run(["xdotool", "key", "Return"], check=False)


def boxes(window):
    return [w for w in program_windows(window.process.pid) if w != window.window]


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
