#!/usr/bin/python3
"""Reads the running Zorvik through the accessibility bus, for the shell
scripts of the desktop tests (the session's bus must carry org.a11y.Bus).

  read_window.py state    prints what the main window shows, one field a
                          line: class, source, destination, input, factor,
                          result; exit 1 when no Zorvik window is there
  read_window.py count    prints how many Zorvik programs the bus knows
"""
import sys

sys.dont_write_bytecode = True
from desktop_session import find, find_program, named, window_state  # noqa: E402


def programs(desktop):
    return [desktop.getChildAtIndex(i) for i in range(desktop.childCount)
            if desktop.getChildAtIndex(i) is not None
            and desktop.getChildAtIndex(i).name.lower() == "zorvik"]


def main(command):
    import pyatspi
    pyatspi.setTimeout(2000, 10000)
    desktop = pyatspi.Registry.getDesktop(0)
    if command == "count":
        print(len(programs(desktop)))
        return 0
    app = find_program(desktop, None)
    frame = app and find(app, named("Conversion", "frame"))
    state = frame and window_state(frame)
    if not state:
        return 1
    print("\n".join(state))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1]))
    except Exception as error:  # the program or the bus not there (yet)
        print(error, file=sys.stderr)
        sys.exit(1)
