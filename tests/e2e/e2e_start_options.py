#!/usr/bin/python3
"""Runs the real zorvik with the options that start it on a conversion,
under an Xvfb of its own, and reads the window as a screen reader does: the
class caption, the unit selected in each list, the input box, the factor box
and the result. Covers a value converted, a Korean pair named with its
class, the factor alone (with a Qt option among ours), a value Calc refuses
(its error box, then the window), and a command line that cannot run (its
message, exit code 2 and no window mapped; with no display, the same message
and code). Keeps a screenshot of each
window in the artifacts folder.

Usage (inside a D-Bus session):
    e2e_start_options.py <zorvik> <artifacts dir>
"""
import os
import subprocess
import sys

# The tests leave the source tree as they found it: no __pycache__ in it.
sys.dont_write_bytecode = True
from desktop_session import (accessible_desktop, fail, find, find_program, named, press,
                             program_environment, start, stop_children, visible_windows, wait_for,
                             window_state)

ZORVIK, ARTIFACTS = sys.argv[1], sys.argv[2]
SCREEN = (1024, 768)

# The window's own digits, as zorvik-convert prints them for the same pair.
STARTS = [
    # (name, options, caption's class, source, destination, input, factor, result)
    ("value", ["--from=inch", "--to=milimeter", "--value=2.5"],
     "Length", "inch", "milimeter", "2.5", "25.4", "63.5"),
    ("korean", ["--class=mass", "--from=근", "--to=돈", "--value=2.5"],
     "Mass", "근", "돈", "2.5", "160", "400"),
    ("korean-from-kilogram", ["--from", "KILOGRAM", "--to", "근", "--value", "1"],
     "Mass", "kilogram", "근", "1", "1.66666666666667", "1.66666666666667"),
    # No value: the choices alone; the input box and the result keep what
    # the window starts with. A Qt option among ours is Qt's.
    ("factor", ["--from=light year", "-style", "Fusion", "--to=meter"],
     "Length", "light year", "meter", "1.0", "9.46055E15", "Result"),
]
REFUSED = ("refused", ["--from=foot", "--to=inch", "--value=2,5"],
           "Length", "foot", "inch", "2,5", "12", "Result")
REFUSED_TEXT = "'2,5' is not a valid floating point value."


def screenshot(name):
    window_id = wait_for("the main window", lambda: visible_windows("^Conversion$"))[0]
    shot = os.path.join(ARTIFACTS, name + ".png")
    subprocess.run(["import", "-window", window_id, shot], check=True)
    print("screenshot: " + shot)


def run_window(desktop, case, box_text=None):
    """Starts the program on a case, waits for the window to show it (after
    the error box, when one is due), then leaves through File > Exit."""
    name, options, *want = case
    zorvik = start([ZORVIK] + options, env=program_environment(), stdout=None, stderr=None)
    app = wait_for("zorvik on the accessibility bus", lambda: find_program(desktop, zorvik.pid))
    frame = wait_for("the main window's accessible",
                     lambda: find(app, named("Conversion", "frame")))
    if box_text:
        box = wait_for("the error box", lambda: find(app, lambda n: n.getRoleName() == "alert"))
        wait_for("the error box's text " + repr(box_text),
                 lambda: find(box, lambda n: n.name == box_text))
        screenshot_root(name + "-box")
        press(wait_for("OK", lambda: find(box, named("OK", "push button"))))
        wait_for("the error box to go",
                 lambda: not find(app, lambda n: n.getRoleName() == "alert"))
    try:
        wait_for(name + ": the window showing " + repr(tuple(want)),
                 lambda: window_state(frame) == tuple(want))
    except SystemExit:
        print("%s: the window shows %r" % (name, window_state(frame)), file=sys.stderr)
        raise
    print("%s: %r" % (name, tuple(want)))
    screenshot(name)
    press(find(frame, named("Exit", "menu item")))
    try:
        code = zorvik.wait(timeout=30)
    except subprocess.TimeoutExpired:
        fail(name + ": Exit did not end the program")
    if code != 0:
        fail("%s: the program ended with code %d" % (name, code))


def screenshot_root(name):
    shot = os.path.join(ARTIFACTS, name + ".png")
    subprocess.run(["import", "-window", "root", shot], check=True)
    print("screenshot: " + shot)


class WindowWatch:
    """The windows mapped on the screen between two marks, in the X server's
    own order of events: xev on the root window, a property set on the root
    as each mark."""

    def __init__(self):
        self.log = os.path.join(ARTIFACTS, "xev.log")
        self.marks = 0
        self.xev = start(["xev", "-root", "-event", "substructure", "-event", "property"],
                         stdout=open(self.log, "w"))

    def mark(self):
        self.marks += 1
        name = "_ZORVIK_TEST_MARK%d" % self.marks

        def seen():
            subprocess.run(["xprop", "-root", "-f", name, "8s", "-set", name, "1"], check=True)
            with open(self.log) as log:
                return name in log.read()
        wait_for("xev to report " + name, seen)
        with open(self.log) as log:
            text = log.read()
        return text[:text.index(name)]

    def mapped_between(self, start_mark, end_mark):
        return end_mark[len(start_mark):].count("MapNotify")


def run_refused_command_line():
    watch = WindowWatch()
    before = watch.mark()
    run = subprocess.run([ZORVIK, "--from=inch", "--to=kilogram", "--value=1"],
                         env=program_environment(), capture_output=True, text=True, timeout=60)
    after = watch.mark()
    want = ("zorvik: 'inch' is a unit of Length, 'kilogram' of Mass: units of different "
            "classes cannot be converted\n")
    if run.returncode != 2:
        fail("a command line that cannot run ended with code %d" % run.returncode)
    if want not in run.stderr:
        fail("its message: %r, not %r" % (run.stderr, want))
    if watch.mapped_between(before, after):
        fail("a window was mapped for a command line that cannot run")
    print("refused command line: code 2, %r, no window" % want)
    # With no display at all: still the command line's own fault first.
    bare = {name: value for name, value in program_environment().items()
            if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    run = subprocess.run([ZORVIK, "--from=inch", "--to=kilogram"], env=bare, capture_output=True,
                         text=True, timeout=60)
    if (run.returncode, run.stderr) != (2, want):
        fail("with no display: code %d, %r" % (run.returncode, run.stderr))
    print("refused command line with no display: code 2, the same message")
    # A unit the quantity reader knows but the window cannot show: refused,
    # pointing to zorvik-convert.
    run = subprocess.run([ZORVIK, "--from=kPa", "--to=psi"], env=bare, capture_output=True,
                         text=True, timeout=60)
    want = ("zorvik: 'kPa' is a pressure unit the window's catalogue does not have; "
            "zorvik-convert converts it at its published value\n")
    if (run.returncode, run.stderr) != (2, want):
        fail("a unit the window cannot show: code %d, %r" % (run.returncode, run.stderr))
    print("a unit the window cannot show: code 2, %r" % want)


def main():
    os.makedirs(ARTIFACTS, exist_ok=True)
    desktop = accessible_desktop(SCREEN)

    run_refused_command_line()
    for case in STARTS:
        run_window(desktop, case)
    run_window(desktop, REFUSED, box_text=REFUSED_TEXT)
    print("PASS")


try:
    main()
finally:
    stop_children()
