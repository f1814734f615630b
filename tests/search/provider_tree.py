"""The desktop's data folders as an installed Zorvik leaves them, pointing at
the built programs: the session bus's service files (so that the bus itself
starts zorvik-search, and the window when a request finds none running, as on
a real desktop), GNOME Shell's search-provider file, KRunner's D-Bus plugin
file, the application's desktop entry (the shell shows no provider whose
application it cannot find) and its icon. The files are the source tree's
own; only the service files' Exec names the build.

The window's service file starts <folder>/bin/zorvik (also the `zorvik` on
PATH, with <folder>/bin first): it records the arguments of each start in a
file of <folder>/launches (NUL after each argument; a file appears whole),
then, while a file <folder>/window names the real program, runs it with them.

    provider_tree.py <folder> <zorvik-search> <source data folder> [provider options...]

prints the share folder to put first in XDG_DATA_DIRS; make_tree(...) returns it.
"""
import os
import shlex
import shutil
import sys

APP_ID = "io.github.zorvik.Zorvik"
BUS_NAME = APP_ID + ".SearchProvider"
OBJECT_PATH = "/io/github/zorvik/Zorvik/SearchProvider"


def make_tree(folder, provider, data, options=()):
    share = os.path.join(folder, "share")
    targets = {
        "dbus-1/services/%s.service" % BUS_NAME: None,
        "dbus-1/services/%s.service" % APP_ID: None,
        "gnome-shell/search-providers/%s.search-provider.ini" % APP_ID:
            "%s.search-provider.ini" % APP_ID,
        "krunner/dbusplugins/%s.desktop" % APP_ID: "%s.krunner.desktop" % APP_ID,
        "applications/%s.desktop" % APP_ID: "%s.desktop" % APP_ID,
    }
    for target, source in targets.items():
        path = os.path.join(share, target)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if source:
            shutil.copyfile(os.path.join(data, source), path)
    # The icon the results show, as the hicolor theme holds it.
    icons = os.path.join(share, "icons/hicolor/scalable/apps")
    os.makedirs(icons, exist_ok=True)
    shutil.copyfile(os.path.join(data, "../src/ui/resources/zorvik.svg"),
                    os.path.join(icons, "zorvik.svg"))
    programs, launches = os.path.join(folder, "bin"), os.path.join(folder, "launches")
    recorder = os.path.join(programs, "zorvik")
    for name, command in ((BUS_NAME, [provider, *options]), (APP_ID, [recorder])):
        with open(os.path.join(share, "dbus-1/services/%s.service" % name), "w") as service:
            service.write("[D-BUS Service]\nName=%s\nExec=%s\n"
                          % (name, " ".join(shlex.quote(a) for a in command)))
    os.makedirs(programs, exist_ok=True)
    os.makedirs(launches, exist_ok=True)
    with open(recorder, "w") as script:
        script.write('#!/bin/sh\nf=%s/$(date +%%s%%N)\n'
                     'for a in "$@"; do printf "%%s\\0" "$a"; done >"$f.tmp"\n'
                     'mv "$f.tmp" "$f"\n'
                     'w=%s\n[ -f "$w" ] && exec "$(cat "$w")" "$@"\n'
                     % (shlex.quote(launches), shlex.quote(os.path.join(folder, "window"))))
    os.chmod(recorder, 0o755)
    return share


def launched(folder):
    """The argument lists `zorvik` was started with, oldest first."""
    launches = os.path.join(folder, "launches")
    names = sorted((n for n in os.listdir(launches) if not n.endswith(".tmp")), key=int)
    result = []
    for name in names:
        with open(os.path.join(launches, name)) as record:
            result.append(record.read().split("\0")[:-1])
    return result


if __name__ == "__main__":
    print(make_tree(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]))
