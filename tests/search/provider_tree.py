"""The desktop's data folders as an installed Zorvik leaves them, pointing at
the built programs: the session bus's service file (so that the bus itself
starts zorvik-search, as on a real desktop), GNOME Shell's search-provider
file, KRunner's D-Bus plugin file and the application's desktop entry (the
shell shows no provider whose application it cannot find). The files are
the source tree's own; only the service file's Exec names the build.

    provider_tree.py <folder> <zorvik-search> <source data folder> [provider options...]

also importable: make_tree(...) returns the folder to put first in
XDG_DATA_DIRS.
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
    with open(os.path.join(share, "dbus-1/services/%s.service" % BUS_NAME), "w") as service:
        service.write("[D-BUS Service]\nName=%s\nExec=%s\n"
                      % (BUS_NAME, " ".join(shlex.quote(a) for a in [provider, *options])))
    return share


if __name__ == "__main__":
    print(make_tree(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]))
