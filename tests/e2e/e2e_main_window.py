#!/usr/bin/python3
"""Runs the real zorvik under an Xvfb of its own and checks, as a user would:
the splash is up for a second before the main window, the main window and
the About box show centred on the screen with their frames and carry the
program's icon at every size for the window manager, Convert > Length
with "inch" -> "milimeter" and Calc shows 25.4, Enter in the input box
computes a typed value, a new destination unit returns the result to
"Result", and Exit ends the program with code 0. Keeps screenshots in the artifacts folder.

With "openbox" as third argument the run has a real window manager, whose
frame (title bar and borders) is what must be centred.

Usage (inside a D-Bus session):
    e2e_main_window.py <zorvik> <artifacts dir> [openbox]
"""
import os
import re
import subprocess
import sys
import time

# The tests leave the source tree as they found it: no __pycache__ in it.
sys.dont_write_bytecode = True
from desktop_session import (fail, find, named, press, program_environment, start,
                             start_accessibility_bus, start_xvfb, stop_children,
                             visible_windows, wait_for, wait_for_exit, children)

ZORVIK, ARTIFACTS = sys.argv[1], sys.argv[2]
WINDOW_MANAGER = sys.argv[3] if len(sys.argv) > 3 else None
SCREEN = (1024, 768)


def start_openbox():
    # openbox runs its startup command once it manages windows: wait for that,
    # so that the program's windows do not map before it is ready.
    ready = os.path.join(ARTIFACTS, "openbox-ready")
    if os.path.exists(ready):
        os.remove(ready)
    start(["openbox", "--startup", "touch " + ready])
    wait_for("openbox", lambda: os.path.exists(ready), timeout=20)


def frame_of(window_id):
    """The window's outer rectangle on the screen, frame included: its client
    area as the X server reports it, widened by the frame extents the window
    manager announces (none without one)."""
    info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True,
                          text=True).stdout
    field = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        field[key] = value.strip()
    x, y = int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"])
    width, height = int(field["Width"]), int(field["Height"])
    extents = subprocess.run(["xprop", "-id", window_id, "_NET_FRAME_EXTENTS"],
                             capture_output=True, text=True).stdout
    left = right = top = bottom = 0
    if "=" in extents:
        left, right, top, bottom = (int(v) for v in extents.split("=")[1].split(","))
    return x - left, y - top, width + left + right, height + top + bottom


def check_centred(title, window_id):
    """The frame sits in the middle of the screen, within a pixel or two."""
    def centred():
        x, y, width, height = frame = frame_of(window_id)
        want = (max((SCREEN[0] - width) // 2, 0), max((SCREEN[1] - height) // 2, 0))
        return frame if abs(x - want[0]) <= 2 and abs(y - want[1]) <= 2 else None
    try:
        frame = wait_for(title + " centred on the screen", centred, timeout=20)
    except SystemExit:
        print("%s frame at %s on a %dx%d screen" % (title, frame_of(window_id), *SCREEN),
              file=sys.stderr)
        raise
    print("%s: frame %d,%d %dx%d, centred" % ((title,) + frame))


ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


def check_icon(title, window_id):
    """The window's _NET_WM_ICON holds the program's picture at every size."""
    listing = subprocess.run(["xprop", "-len", str(1 << 22), "-id", window_id, "_NET_WM_ICON"], capture_output=True,
                             text=True).stdout
    sizes = [int(w) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", listing) if w == h]
    if sizes != ICON_SIZES:
        fail("%s: icon sizes %s, not %s" % (title, sizes, ICON_SIZES))
    print("%s: icon at %s pixels" % (title, ", ".join(map(str, sizes))))


def click_centre(node):
    import pyatspi
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)


def main():
    os.makedirs(ARTIFACTS, exist_ok=True)
    start_xvfb(SCREEN)
    if WINDOW_MANAGER == "openbox":
        start_openbox()
    start_accessibility_bus()
    import pyatspi
    pyatspi.setTimeout(2000, 15000)

    env = program_environment()
    started = time.monotonic()
    zorvik = subprocess.Popen([ZORVIK], env=env)
    children.append(zorvik)

    # The splash first, then the main window no sooner than a second later.
    # Each look at the screen takes a while, longer on a busy machine, so
    # the times are bounds: the splash appeared after the start of the last
    # look that missed it, and the main window before the end of the first
    # look that found it. Only a gap too short even by those bounds is the
    # program's fault.
    splash_after = started
    deadline = time.monotonic() + 30
    while True:
        looked = time.monotonic()
        if visible_windows("^Please Wait\\.\\.\\.\\.$"):
            break
        splash_after = looked
        if looked > deadline:
            fail("timed out waiting for the splash window")
        time.sleep(0.01)
    if visible_windows("^Conversion$"):
        fail("the main window showed together with the splash's first appearance")
    main_before = wait_for("the main window",
                           lambda: visible_windows("^Conversion$") and time.monotonic(),
                           interval=0.01)
    shown_for = main_before - splash_after
    print("splash on screen at most %.3f s before the main window (%.3f s after start)"
          % (shown_for, splash_after - started))
    if shown_for < 1.0:
        fail("the splash was up only %.3f s before the main window" % shown_for)
    wait_for("the splash to go", lambda: not visible_windows("^Please Wait\\.\\.\\.\\.$"))

    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("zorvik on the accessibility bus",
                   lambda: find(desktop, lambda n: n.getRoleName() == "application"
                                and n.name.lower() == "zorvik", depth=13))
    frame = wait_for("the main window's accessible", lambda: find(app, named("Conversion", "frame")))

    press(wait_for("Convert > Length", lambda: find(frame, named("Length", "menu item"))))
    source = wait_for("the source list", lambda: find(frame, named("Source Item", "list")))
    destination = find(frame, named("Destination Item", "list"))
    inch = wait_for("inch in the source list", lambda: find(source, named("inch")))
    click_centre(inch)
    click_centre(wait_for("milimeter", lambda: find(destination, named("milimeter"))))

    factor = find(frame, named("Factor", "text")).queryText()
    wait_for("the factor 25.4", lambda: factor.getText(0, -1) == "25.4")
    press(find(frame, named("Calc", "push button")))
    wait_for("the result 25.4", lambda: find(frame, named("25.4", "label")))

    # A new value typed into the input box, then Enter: Calc's result.
    click_centre(find(frame, named("Input Value", "text")))
    subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "20", "14.7"], check=True)
    entered = find(frame, named("Input Value", "text")).queryText()
    wait_for("14.7 in the input box", lambda: entered.getText(0, -1) == "14.7")
    subprocess.run(["xdotool", "key", "Return"], check=True)
    wait_for("the result 373.38 after Enter", lambda: find(frame, named("373.38", "label")))
    # Another destination: the factor follows, the old result goes.
    click_centre(wait_for("inch", lambda: find(destination, named("inch"))))
    wait_for("the factor 1", lambda: factor.getText(0, -1) == "1")
    wait_for("the result back to Result", lambda: find(frame, named("Result", "label")))
    # The list has the focus now; Enter computes from the input box.
    click_centre(find(frame, named("Input Value", "text")))
    subprocess.run(["xdotool", "key", "Return"], check=True)
    wait_for("the result 14.7 after Enter", lambda: find(frame, named("14.7", "label")))

    window_id = visible_windows("^Conversion$")[0]
    check_centred("main window", window_id)
    check_icon("main window", window_id)
    shot = os.path.join(ARTIFACTS, "main-window.png")
    subprocess.run(["import", "-window", window_id, shot], check=True)
    print("screenshot: " + shot)

    press(find(frame, named("About...", "menu item")))
    about_id = wait_for("the About box", lambda: visible_windows("^About$"))[0]
    check_centred("About box", about_id)
    check_icon("About box", about_id)
    shot = os.path.join(ARTIFACTS, "screen-with-about.png")
    subprocess.run(["import", "-window", "root", shot], check=True)
    print("screenshot: " + shot)
    about = wait_for("the About box's accessible", lambda: find(app, named("About", "dialog")))
    press(wait_for("OK", lambda: find(about, named("OK", "push button"))))
    wait_for("the About box to hide", lambda: not visible_windows("^About$"))

    press(find(frame, named("Exit", "menu item")))
    wait_for_exit(zorvik, "Exit")
    print("PASS")


try:
    main()
finally:
    stop_children()
