#!/usr/bin/python3
"""With Zorvik running, how fast a request reaches its window: from the
desktop's call to the conversion shown, over N runs each way, under an Xvfb
and a session bus of its own (the installed files as the desktop search
tests set them up):
  - the search: GNOME Shell's ActivateResult sent to zorvik-search, which
    hands the conversion to the window over the bus;
  - a launcher or terminal: a second `zorvik --from=... --value=...` started,
    which hands its options over and ends.
"Shown" is taken from the window itself: the accessibility event of its
result label taking the conversion's result (each run converts another
value, so each result is new). The window was started by the bus on a first,
unmeasured request; the provider is warm.

Usage: reach_running.py <zorvik-search> <zorvik> <zorvik-convert> <source data folder> [runs]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "../../tests/search"), os.path.join(HERE, "../../tests/e2e")]
from desktop_session import (program_environment, start_accessibility_bus,  # noqa: E402
                             start_xvfb, stop_children)
from provider_tree import APP_ID, BUS_NAME, OBJECT_PATH, make_tree  # noqa: E402

import gi  # noqa: E402
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

GOAL_MS = 100
GNOME = "org.gnome.Shell.SearchProvider2"


class Shown:
    """The times at which the window's labels took each name."""

    def __init__(self):
        self.at = {}
        self.listener = Atspi.EventListener.new(self.event)
        self.listener.register("object:property-change:accessible-name")

    def event(self, event):
        now = time.perf_counter()
        try:
            self.at.setdefault(event.source.get_name(), now)
        except GLib.Error:  # the label went away meanwhile
            pass

    def wait(self, name, timeout=60):
        deadline = time.perf_counter() + timeout
        context = GLib.MainContext.default()
        while name not in self.at:
            if time.perf_counter() > deadline:
                sys.exit("the window never showed %r" % name)
            context.iteration(False) or time.sleep(0.0005)
        return self.at[name]


def main(provider, zorvik, convert, data, runs):
    work = tempfile.mkdtemp(prefix="zorvik-reach.")
    bus_pid = None
    try:
        share = make_tree(work, provider, data)
        with open(os.path.join(work, "window"), "w") as program:
            program.write(zorvik)
        start_xvfb((1024, 768))
        env = {name: value for name, value in program_environment().items()
               if name in ("DISPLAY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_QPA_PLATFORM",
                           "LC_ALL")}
        env.update(PATH="/usr/bin:/bin", HOME=work, XDG_DATA_DIRS=share + ":/usr/share",
                   XDG_RUNTIME_DIR=os.path.join(work, "run"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        address, bus_pid = subprocess.run(
            ["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"], env=env,
            capture_output=True, text=True, check=True).stdout.split("\n")[:2]
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SESSION_BUS_ADDRESS"] = address
        start_accessibility_bus()
        conn = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        shown = Shown()

        def result(value):
            return subprocess.run([convert, value, "inch", "milimeter"], capture_output=True,
                                  text=True, env=dict(env, LC_ALL="C.UTF-8"),
                                  check=True).stdout.strip()

        def provider_call(method, signature, args, reply):
            return conn.call_sync(BUS_NAME, OBJECT_PATH, GNOME, method,
                                  GLib.Variant(signature, args),
                                  GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NONE, 60000, None)

        def search(value):
            terms = [value, "inch", "milimeter"]
            ids = provider_call("GetInitialResultSet", "(as)", (terms,), "(as)").unpack()[0]
            start = time.perf_counter()
            provider_call("ActivateResult", "(sasu)", (ids[0], terms, 0), None)
            return start

        def terminal(value):
            start = time.perf_counter()
            subprocess.Popen([zorvik, "--from=inch", "--to=milimeter", "--value=" + value],
                             env=env)
            return start

        search("1")  # unmeasured: the bus starts the window
        shown.wait(result("1"), 120)
        figures = {}
        value = 1
        for name, way in (("search ActivateResult", search), ("second zorvik start", terminal)):
            figures[name] = []
            for _ in range(runs):
                value += 1
                start = way(str(value))
                figures[name].append((shown.wait(result(str(value))) - start) * 1000)
        window = conn.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                GLib.Variant("(s)", (APP_ID,)), GLib.VariantType("(u)"),
                                Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
        os.kill(window, 15)
        for name, times in figures.items():
            print("%s to the conversion shown, %d runs: median %.1f ms, max %.1f ms (goal %d ms)"
                  % (name, runs, statistics.median(times), max(times), GOAL_MS))
    finally:
        stop_children()
        if bus_pid:
            subprocess.run(["kill", bus_pid])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(*map(os.path.abspath, sys.argv[1:5]), int(sys.argv[5]) if len(sys.argv) > 5 else 20)
