"""The window the hostile peers attack, and the session bus they attack it
over: the real zorvik started on its own and waited for (its window mapped,
its name on the bus), asked whether it still answers, and a later start
handing a conversion over to it. Imported by hostile_peers.py, whose
command line it reads."""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

from desktop_session import fail, start, wait_for  # noqa: E402

ZORVIK, X_PING, PROVIDER, ARTIFACTS = sys.argv[1:5]
APP_ID = "io.github.zorvik.Zorvik"
APP_PATH = "/io/github/zorvik/Zorvik"
APP_INTERFACE = "org.freedesktop.Application"
# Generous: a loaded two-core machine under the sanitizers. What is measured
# is printed.
ANSWER_SECONDS = 60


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
