#!/usr/bin/python3
"""Copies the result and the factor from the keyboard alone, in the real
zorvik under an Xvfb of its own: real key presses (xdotool) go round the
tab order, Ctrl+C (and once Ctrl+Insert) on each control, and the X
clipboard is read back with xclip after each. On the lists, F-E and Calc
the copy key copies the result; on the factor box, the factor; on the input
box, its own selected text. After a class command there is no result, and
the copy key leaves the clipboard as it was. Which control has the focus is
read through the accessibility bus before each key.

Usage (inside a D-Bus session):
    e2e_copy_keys.py <zorvik> <artifacts dir>
"""
import os
import subprocess
import sys

# The tests leave the source tree as they found it: no __pycache__ in it.
sys.dont_write_bytecode = True
from desktop_session import (accessible_desktop, fail, find, find_program, named,
                             program_environment, start, stop_children, visible_windows, wait_for,
                             wait_for_exit, window_state)

ZORVIK, ARTIFACTS = sys.argv[1], sys.argv[2]
SCREEN = (1024, 768)
MARK = "clipboard before the key"

# The tab order, each control with what the copy key copies there.
ROUND = [
    ("Source Item", "list", "63.5"),
    ("Destination Item", "list", "63.5"),
    ("Factor", "text", "25.4"),
    ("F-E", "check box", "63.5"),
    ("Calc", "push button", "63.5"),
    ("Input Value", "text", "2.5"),  # Tab selects the box's text
]


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(keys), check=True)


def clipboard():
    reply = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                           text=True, timeout=10)
    return reply.stdout if reply.returncode == 0 else None


def mark_clipboard():
    """Puts MARK on the clipboard, owned by an xclip that stays until another
    program takes the clipboard (then it ends by itself)."""
    owner = start(["xclip", "-quiet", "-selection", "clipboard"], stdin=subprocess.PIPE)
    owner.stdin.write(MARK.encode())
    owner.stdin.close()
    wait_for("the mark on the clipboard", lambda: clipboard() == MARK)


def focused(frame):
    """The control with the focus. A list's current item keeps its own
    focused state after the list has lost the focus: the lists are read by
    their own state."""
    import pyatspi
    node = find(frame, lambda n: n.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_LIST_ITEM)
                and n.getState().contains(pyatspi.STATE_FOCUSED))
    return (node.name, node.getRoleName()) if node else None


def on_control(frame, name, role):
    """Waits for the focus on the control; says where it is instead."""
    try:
        wait_for("the focus on %s %s" % (name, role), lambda: focused(frame) == (name, role),
                 timeout=15)
    except SystemExit:
        print("the focus is on %s" % (focused(frame),), file=sys.stderr)
        raise


def main():
    os.makedirs(ARTIFACTS, exist_ok=True)
    desktop = accessible_desktop(SCREEN)
    import pyatspi

    zorvik = start([ZORVIK, "--from=inch", "--to=milimeter", "--value=2.5"],
                   env=program_environment(), stdout=None, stderr=None)
    app = wait_for("zorvik on the accessibility bus", lambda: find_program(desktop, zorvik.pid))
    frame = wait_for("the main window's accessible", lambda: find(app, named("Conversion", "frame")))
    wait_for("the conversion shown",
             lambda: window_state(frame) == ("Length", "inch", "milimeter", "2.5", "25.4", "63.5"))
    window_id = wait_for("the main window", lambda: visible_windows("^Conversion$"))[0]
    # No window manager: the window takes the keyboard when told to.
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)
    wait_for("a control of the window focused", lambda: focused(frame))

    # From wherever the focus starts, Tab to the source list, then once round.
    for _ in range(len(ROUND)):
        if focused(frame) == ROUND[0][:2]:
            break
        shown = focused(frame)
        key("Tab")
        wait_for("the focus to move on from %s" % (shown,), lambda: focused(frame) != shown)
    for name, role, copied in ROUND:
        on_control(frame, name, role)
        mark_clipboard()
        key("ctrl+Insert" if name == "Calc" else "ctrl+c")
        got = wait_for("a copy from %s" % name, lambda: clipboard() != MARK and clipboard())
        if got != copied:
            fail("the copy key on %s %s copied %r, not %r" % (name, role, got, copied))
        print("%s %s: copied %r" % (name, role, got))
        key("Tab")
    on_control(frame, *ROUND[0][:2])

    # Convert > Mass (Alt+C opens the menu at its first item): a new pair, no
    # result on screen, so nothing to copy. The Tab after the copy key is
    # the marker that the key has been handled (the window takes its keys
    # in order).
    key("alt+c")
    wait_for("the Convert menu", lambda: find(app, lambda n: n.name == "Mass"
                                             and n.getRoleName() == "menu item"
                                             and n.getState().contains(pyatspi.STATE_SHOWING)))
    key("Return")
    wait_for("the new class's empty pair",
             lambda: window_state(frame) == ("Mass", None, None, "2.5", "", "Result"))
    on_control(frame, *ROUND[0][:2])
    mark_clipboard()
    key("ctrl+c")
    key("Tab")
    on_control(frame, *ROUND[1][:2])
    if clipboard() != MARK:
        fail("the copy key with no result replaced the clipboard with %r" % clipboard())
    print("no result: the clipboard kept its text")

    shot = os.path.join(ARTIFACTS, "after-copies.png")
    subprocess.run(["import", "-window", window_id, shot], check=True)
    print("screenshot: " + shot)
    key("alt+f", "x")
    wait_for_exit(zorvik, "File > Exit")
    print("PASS")


try:
    main()
finally:
    stop_children()
