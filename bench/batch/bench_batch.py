#!/usr/bin/env python3
"""Whole-program timing of zorvik-convert's batch mode beside GNU units.

Usage: bench_batch.py ZORVIK_CONVERT [LINES] [WORK_DIR]

Writes LINES random conversions (default 1,000,000) between units that both
programs know, as zorvik-convert's tab-separated lines and as GNU units'
"You have" / "You want" line pairs, runs each program once over its input
(`units -t`, terse), and prints the wall-clock time of each, conversions per
second, and the ratio. Both outputs must hold one number per conversion.
"""
import os
import random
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


def write_inputs(lines, zorvik_path, units_path):
    rng = random.Random(12)
    classes = [list(units.items()) for units in UNITS.values()]
    with open(zorvik_path, "w", encoding="utf-8") as zorvik, \
            open(units_path, "w", encoding="utf-8") as units:
        for _ in range(lines):
            pairs = rng.choice(classes)
            (source, source_units), (target, target_units) = rng.choice(pairs), rng.choice(pairs)
            value = f"{rng.uniform(0.001, 1000):.6g}"
            zorvik.write(f"{value}\t{source}\t{target}\n")
            units.write(f"{value} {source_units}\n{target_units}\n")


def timed(command, input_path, output_path):
    with open(input_path, "rb") as stdin, open(output_path, "wb") as stdout:
        start = time.perf_counter()
        subprocess.run(command, stdin=stdin, stdout=stdout, check=True,
                       env=dict(os.environ, LC_ALL="C"))
        return time.perf_counter() - start


def count_numbers(path):
    with open(path, encoding="utf-8") as results:
        count = 0
        for line in results:
            float(line.replace("E", "e"))  # every line a number, else this raises
            count += 1
        return count


def main():
    program = sys.argv[1]
    lines = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    work = sys.argv[3] if len(sys.argv) > 3 else "."
    paths = {name: os.path.join(work, name) for name in
             ("zorvik.in", "units.in", "zorvik.out", "units.out")}
    write_inputs(lines, paths["zorvik.in"], paths["units.in"])
    ours = timed([program], paths["zorvik.in"], paths["zorvik.out"])
    theirs = timed(["units", "-t"], paths["units.in"], paths["units.out"])
    for name in ("zorvik.out", "units.out"):
        got = count_numbers(paths[name])
        if got != lines:
            sys.exit(f"{name}: {got} results for {lines} conversions")
    print(f"batch conversions: {lines} lines, one run each, wall clock")
    print(f"  zorvik-convert  {ours:8.2f} s  {lines / ours:12,.0f} conversions/s")
    print(f"  units -t        {theirs:8.2f} s  {lines / theirs:12,.0f} conversions/s")
    print(f"  ratio (units / zorvik-convert): {theirs / ours:.1f}x")


if __name__ == "__main__":
    main()
