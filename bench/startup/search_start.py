#!/usr/bin/python3
"""How fast zorvik-search answers the desktop's first keystroke: on a session
bus of its own whose service file names the given program, the time from the
first D-Bus call (which makes the bus start the provider: process start,
Qt, the catalogue, taking the name) to its answer, over N cold starts; then
warm calls to the running provider (each keystroke of a query typed after
it), and for scale a call the bus answers itself. Times are round trips as
a desktop sees them, from the caller's send to its reply.

Usage: search_start.py <zorvik-search> [runs]
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from gi.repository import Gio, GLib

BUS_NAME = "io.github.zorvik.Zorvik.SearchProvider"
PATH = "/io/github/zorvik/Zorvik/SearchProvider"
GNOME = "org.gnome.Shell.SearchProvider2"
QUERY = "2.5 inch milimeter"


def call(conn, name, path, interface, method, args, reply):
    return conn.call_sync(name, path, interface, method, args, GLib.VariantType.new(reply),
                          Gio.DBusCallFlags.NONE, 60000, None).unpack()


def timed(action):
    start = time.perf_counter()
    action()
    return (time.perf_counter() - start) * 1000


def main(program, runs):
    work = tempfile.mkdtemp(prefix="zorvik-search-start.")
    services = os.path.join(work, "share", "dbus-1", "services")
    os.makedirs(services)
    with open(os.path.join(services, BUS_NAME + ".service"), "w") as service:
        service.write("[D-BUS Service]\nName=%s\nExec=%s\n" % (BUS_NAME, program))
    env = {"PATH": "/usr/bin:/bin", "HOME": work, "LC_ALL": "C.UTF-8",
           "XDG_DATA_DIRS": os.path.join(work, "share")}
    address, pid = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1",
                                   "--print-pid=1"], env=env, capture_output=True, text=True,
                                  check=True).stdout.split("\n")[:2]
    try:
        conn = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        bus = ("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus")

        def terms(text):
            return GLib.Variant("(as)", (text.split(),))

        def first_call():
            if not call(conn, BUS_NAME, PATH, GNOME, "GetInitialResultSet", terms(QUERY),
                        "(as)")[0]:
                sys.exit("no answer to %r" % QUERY)

        def stop_provider():
            provider = call(conn, *bus, "GetConnectionUnixProcessID",
                            GLib.Variant("(s)", (BUS_NAME,)), "(u)")[0]
            os.kill(provider, signal.SIGTERM)
            while call(conn, *bus, "NameHasOwner", GLib.Variant("(s)", (BUS_NAME,)), "(b)")[0]:
                time.sleep(0.01)

        first_call()  # unmeasured: the program's pages into the file cache
        stop_provider()
        cold = []
        for _ in range(runs):
            cold.append(timed(first_call))
            stop_provider()
        first_call()
        keystrokes = [QUERY[:n] for n in range(1, len(QUERY) + 1)] * 20
        warm = [timed(lambda t=t: call(conn, BUS_NAME, PATH, GNOME, "GetInitialResultSet",
                                       terms(t), "(as)")) for t in keystrokes]
        ping = [timed(lambda: call(conn, *bus, "GetId", None, "(s)")) for _ in keystrokes]
        stop_provider()
    finally:
        os.kill(int(pid), signal.SIGTERM)
        shutil.rmtree(work, ignore_errors=True)

    print("zorvik-search start, %d cold starts: first call to its answer: median %.1f ms, "
          "max %.1f ms" % (runs, statistics.median(cold), max(cold)))
    print("warm, %d keystroke calls of %r: median %.2f ms, max %.2f ms"
          % (len(warm), QUERY, statistics.median(warm), max(warm)))
    print("for scale, a call the bus answers itself: median %.2f ms" % statistics.median(ping))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 10)
