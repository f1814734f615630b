#!/usr/bin/env python3
"""Whole-program timing of zorvik-convert's batch mode beside GNU units.

Usage: bench_batch.py ZORVIK_CONVERT [LINES] [WORK_DIR]

Three of Zorvik's runs: the catalogue's names at their published values (the
default), the same lines with --catalogue (the window's digits), and lines of
prefixed and compound units and temperatures, which only the published
values read; each beside GNU units over the same conversions where it reads
them.

Writes LINES random conversions (default 1,000,000) between units that both
programs know, as zorvik-convert's tab-separated lines and as GNU units'
"You have" / "You want" line pairs, runs each program once over its input
(`units -t`, terse), and prints the wall-clock and CPU time of each, conversions
per second, and the ratios. On a shared machine the CPU time shows the
program's own cost; the wall clock adds the waits for a core, so the load
average before and after the runs is printed beside them. Both outputs must hold one number per conversion.
"""
import os
import random
import resource
import subprocess
import sys
import time

# Zorvik's name (as the window lists it) -> GNU units' name, by class.
UNITS = {
    "len": {"meter": "m", "centimeter": "cm", "milimeter": "mm", "inch": "inch",
            "foot": "foot", "yard": "yard", "angstrom": "angstrom",
            "light year": "lightyear", "micron": "micron", "mil": "mil",
            "mile (U.S. statute)": "mile"},
    "are": {"meter ^ 2": "m^2", "foot ^ 2": "ft^2", "acer": "acre"},
    "mas": {"kilogram": "kg", "gram": "g", "carat": "carat", "grain": "grain",
            "tonne": "tonne", "slug": "slug", "pennyweight": "pennyweight"},
    "vol": {"liter": "liter", "cup": "cup", "stere": "stere", "meter ^ 3": "m^3"},
    "eng": {"joule": "joule", "erg": "erg", "electron volt": "eV",
            "kilowatt * hour": "kWh"},
    "prs": {"pascal": "pascal", "bar": "bar", "torr (mm Hg, 0 C)": "torr",
            "psi (pound force / inch ^ 2)": "psi"},
    "tim": {"second": "s", "hour (mean solar)": "hour", "minute (mean solar)": "min",
            "day ( mean solar)": "day"},
    "vel": {"meter / second": "m/s", "kilometer / hour": "km/hr", "knot ( Int'l)": "knot"},
    "frc": {"newton": "newton", "dyne": "dyne", "poundal": "poundal"},
}


# Prefixed and compound units, and temperatures: Zorvik's name -> GNU
# units' name (None: Zorvik's line only, as units writes temperatures as
# functions).
COMPOUNDS = {
    "prs": {"kPa": "kPa", "MPa": "MPa", "psi": "psi", "bar": "bar", "inH2O": "inH2O"},
    "flow": {"L/min": "L/min", "m³/h": "m^3/hr", "gpm": "gal/min", "cfm": "ft^3/min"},
    "htc": {"W/(m²·K)": "W/(m^2 K)", "Btu/(h·ft²·°F)": "btu/(hr ft^2 degF)"},
    "pwr": {"kW": "kW", "MW": "MW", "hp": "hp", "Btu/h": "btu/hr"},
    "tmp": {"°C": None, "°F": None, "K": None},
}


def write_inputs(lines, zorvik_path, units_path, table=None):
    rng = random.Random(12)
    classes = [list(units.items()) for units in (table or UNITS).values()]
    with open(zorvik_path, "w", encoding="utf-8") as zorvik, \
            open(units_path, "w", encoding="utf-8") as units:
        for _ in range(lines):
            pairs = rng.choice(classes)
            (source, source_units), (target, target_units) = rng.choice(pairs), rng.choice(pairs)
            value = f"{rng.uniform(0.001, 1000):.6g}"
            zorvik.write(f"{value}\t{source}\t{target}\n")
            if source_units and target_units:
                units.write(f"{value} {source_units}\n{target_units}\n")


def timed(command, input_path, output_path):
    """Wall-clock and CPU (user + system) seconds of one run."""
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=stdout, check=True,
                       env=dict(os.environ, LC_ALL="C"))
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def count_numbers(path):
    with open(path, encoding="utf-8") as results:
        count = 0
        for line in results:
            float(line.replace("E", "e"))  # every line a number, else this raises
            count += 1
        return count


def report(title, lines, runs):
    print(f"  {title}")
    print(f"  {'':28}{'wall s':>8}{'conversions/s':>15}{'CPU s':>8}{'conversions/CPU s':>19}")
    for name, count, (wall, cpu) in runs:
        print(f"  {name:28}{wall:8.2f}{count / wall:15,.0f}{cpu:8.2f}{count / cpu:19,.0f}")


def main():
    program = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    work = sys.argv[3] if len(sys.argv) > 3 else "."
    paths = {name: os.path.join(work, name) for name in
             ("zorvik.in", "units.in", "zorvik.out", "catalogue.out", "units.out",
              "compound.in", "compound-units.in", "compound.out", "compound-units.out")}
    write_inputs(lines, paths["zorvik.in"], paths["units.in"])
    write_inputs(lines, paths["compound.in"], paths["compound-units.in"], COMPOUNDS)
    load_before = os.getloadavg()[0]
    ours = timed([program], paths["zorvik.in"], paths["zorvik.out"])
    catalogue = timed([program, "--catalogue"], paths["zorvik.in"], paths["catalogue.out"])
    theirs = timed(["units", "-t"], paths["units.in"], paths["units.out"])
    compound = timed([program], paths["compound.in"], paths["compound.out"])
    compound_theirs = timed(["units", "-t"], paths["compound-units.in"], paths["compound-units.out"])
    for name in ("zorvik.out", "catalogue.out", "units.out", "compound.out"):
        got = count_numbers(paths[name])
        if got != lines:
            sys.exit(f"{name}: {got} results for {lines} conversions")
    compound_units_lines = count_numbers(paths["compound-units.out"])
    print(f"batch conversions: {lines:,} lines, one run each; load average "
          f"{load_before:.2f} before, {os.getloadavg()[0]:.2f} after, "
          f"on {os.cpu_count()} cores")
    report("the catalogue's names", lines,
           (("zorvik-convert", lines, ours), ("zorvik-convert --catalogue", lines, catalogue),
            ("units -t", lines, theirs)))
    print(f"  ratio (units / zorvik-convert): {theirs[0] / ours[0]:.1f}x wall clock, "
          f"{theirs[1] / ours[1]:.1f}x CPU")
    report("prefixed and compound units, temperatures (units -t: without the temperatures)",
           lines, (("zorvik-convert", lines, compound),
                   ("units -t", compound_units_lines, compound_theirs)))


if __name__ == "__main__":
    main()
