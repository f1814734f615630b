"""The desktop search's answers as search_dbus.py checks them: through GNOME
Shell's SearchProvider2 and KRunner's krunner1, against zorvik-convert's
published digits, the window's (--catalogue) named where they differ."""
import os
import subprocess

from desktop_session import fail

GNOME = "org.gnome.Shell.SearchProvider2"
KRUNNER = "org.kde.krunner1"
CONVERT = None  # zorvik-convert, set by the test


def convert(*args):
    """zorvik-convert's digits: the published ones, or with --catalogue first
    the window's."""
    return subprocess.run([CONVERT, *args], capture_output=True, text=True, check=True,
                          env=dict(os.environ, LC_ALL="C.UTF-8")).stdout.strip()


def answer(value, source, destination, class_name, window=True):
    """The search's answer: the title at the published values, the second
    line (the class, the factor, the exponent form, and the window's digits
    where they differ) and the result's digits."""
    factor = () if value else ("--factor",)
    operands = (value, source, destination) if value else (source, destination)
    general, exponent = (convert(*form, *factor, *operands) for form in ((), ("-e",)))
    line = [class_name, "factor " + convert("--factor", source, destination), exponent]
    if not value or "°" in source:  # no factor for scales with their own zeros
        del line[1]
    shown = convert("--catalogue", *factor, *operands) if window else general
    if shown != general:
        line.append("catalogue: " + shown)
    return ("%s %s = %s %s" % (value or "1", source, general, destination), " \u00b7 ".join(line),
            general)


def check_gnome(bus):
    # terms as the shell splits its entry -> (value, source, destination), or
    # None for no result
    cases = [
        (["2.5", "inch", "milimeter"], ("2.5", "inch", "milimeter", "Length")),
        (["2.5", "inch", "to", "milimeter"], ("2.5", "inch", "milimeter", "Length")),
        (["foot", "inch"], ("", "foot", "inch", "Length")),  # the factor alone
        # Korean and blanks in a name
        (["1", "평", "meter", "^", "2"], ("1", "평", "meter ^ 2", "Area")),
        # names people type, and the other decimal mark, answered in the
        # catalogue's names and the user's mark
        (["100", "km/h", "mph"],
         ("100", "kilometer / hour", "mile / hour (U.S. statute)", "Velocity")),
        (["2,5", "ft", "in"], ("2.5", "foot", "inch", "Length")),
        (["1", "acre", "ft2"], ("1", "acer", "foot ^ 2", "Area")),  # the window's digits named
        # units the catalogue does not have: the names as typed
        (["100", "kPa", "psi"], ("100", "kPa", "psi", "Pressure", False)),
        (["70", "°F", "to", "°C"], ("70", "°F", "°C", "Temperature", False)),
        (["hello"], None),
        (["2.5"], None),
        (["2.5", "inch"], None),
        (["2.5", "inch", "xyz"], None),  # a name unknown
        (["firefox", "web", "browser"], None),
    ]
    for terms, expected in cases:
        ids = bus.call(GNOME, "GetInitialResultSet", "(as)", (terms,), "(as)")[0]
        if expected is None:
            if ids:
                fail("%s: results %s for a non-query" % (terms, ids))
            continue
        if len(ids) != 1:
            fail("%s: %d results" % (terms, len(ids)))
        metas = bus.call(GNOME, "GetResultMetas", "(as)", (ids,), "(aa{sv})")[0]
        title, exponent, digits = answer(*expected)
        want = {"id": ids[0], "name": title, "description": exponent, "clipboardText": digits,
                "gicon": "zorvik"}
        if metas != [want]:
            fail("%s: metas %s, expected %s" % (terms, metas, [want]))
        print("GNOME %s -> %s | %s" % (" ".join(terms), title, exponent))
    # A conversion refused for a reason the user should hear is a note: a
    # row that says why, with nothing to copy.
    for terms, why in [
            (["1", "kWh", "kW"], "'kWh' is an energy and 'kW' a power: they do not convert"),
            (["2.5", "inch", "kilogram"],
             "'inch' is a length and 'kilogram' a mass: they do not convert"),
            (["1,000", "inch", "mm"], "'1,000' may be one number with its digits grouped by ',' "
                                      "or a decimal with ',' for its mark; write it without "
                                      "grouping, and with '.' for the decimal mark")]:
        ids = bus.call(GNOME, "GetInitialResultSet", "(as)", (terms,), "(as)")[0]
        metas = bus.call(GNOME, "GetResultMetas", "(as)", (ids,), "(aa{sv})")[0]
        want = [{"id": ids[0] if ids else "", "name": why,
                 "description": "Zorvik cannot convert this", "gicon": "zorvik"}]
        if len(ids) != 1 or metas != want:
            fail("%s: %s %s, expected the note %s" % (terms, ids, metas, want))
        print("GNOME %s -> %s" % (" ".join(terms), why))
    # The shell asks for a subsearch as the user types on: the answer is to
    # the new terms, whatever the previous results were.
    previous = bus.call(GNOME, "GetInitialResultSet", "(as)", (["2.5", "inch", "m"],), "(as)")[0]
    ids = bus.call(GNOME, "GetSubsearchResultSet", "(asas)",
                   (previous, ["2.5", "inch", "milimeter"]), "(as)")[0]
    metas = bus.call(GNOME, "GetResultMetas", "(as)", (ids,), "(aa{sv})")[0]
    if [m["name"] for m in metas] != [answer("2.5", "inch", "milimeter", "Length")[0]]:
        fail("subsearch gave %s" % metas)
    if bus.call(GNOME, "GetSubsearchResultSet", "(asas)", (ids, ["2.5", "inch", "milimeterz"]),
                "(as)")[0]:
        fail("a subsearch that is no longer a conversion gave results")
    if bus.call(GNOME, "GetResultMetas", "(as)", (["no such id"],), "(aa{sv})")[0]:
        fail("metas for an id that is not ours")
    # Any peer may ask for metas: a flood of ids gets a bounded answer at
    # once, and the provider goes on answering.
    flood = ["zq_1_%d_%d_%d" % (1 + k % 16, 1 + k // 16 % 16, k) for k in range(100000)]
    metas = bus.call(GNOME, "GetResultMetas", "(as)", (flood,), "(aa{sv})")[0]
    if not 0 < len(metas) <= 16:
        fail("%d metas for a flood of ids" % len(metas))
    if len(bus.call(GNOME, "GetResultMetas", "(as)", ([ids[0]] * 1000,), "(aa{sv})")[0]) != 1:
        fail("one id asked for many times is not answered once")


def check_krunner(bus):
    title, exponent, _ = answer("2.5", "inch", "milimeter", "Length")
    matches = bus.call(KRUNNER, "Match", "(s)", ("2.5 inch milimeter",), "(a(sssida{sv}))")[0]
    if len(matches) != 1:
        fail("krunner Match: %s" % matches)
    match_id, text, icon, kind, relevance, properties = matches[0]
    got = (text, icon, kind, relevance, properties)
    want = (title, "zorvik", 100, 1.0, {"subtext": exponent, "actions": []})
    if got != want:
        fail("krunner Match gave %s, expected %s" % (got, want))
    print("KRunner 2.5 inch milimeter -> %s | %s" % (text, exponent))
    for query in ("hello", "2.5", "inch"):
        if bus.call(KRUNNER, "Match", "(s)", (query,), "(a(sssida{sv}))")[0]:
            fail("krunner Match gave a result for %r" % query)
    if bus.call(KRUNNER, "Actions", None, None, "(a(sss))")[0] != []:
        fail("krunner Actions is not empty")
    # KRunner ends each search so; an UnknownMethod error would raise here.
    bus.call(KRUNNER, "Teardown", None, None, None)
    return match_id
