#!/usr/bin/env python3
"""How many of the names people type for the catalogue's units zorvik-convert
reads, and whether each reads as the unit GNU units (a widely used units
database) gives it. A measurement, not a test: GNU units is a scientist's
vocabulary (its `h` is Planck's constant, its `ton` the short ton), so a
disagreement is a place to look, listed with both values.

Usage: coverage.py ZORVIK_CONVERT [--quiet]

Prints the names read, the names that agree with GNU units, the names whose
value differs, and the share of everyday queries answered.
"""
import subprocess
import sys

# The class's first unit in Zorvik's names, and the same in GNU units'.
BASE = {
    "len": ("meter", "m"), "are": ("meter ^ 2", "m^2"), "vol": ("meter ^ 3", "m^3"),
    "acc": ("meter / second ^ 2", "m/s^2"), "bmt": ("N * meter", "N m"),
    "eng": ("joule", "J"), "frc": ("newton", "N"), "fcl": ("newton / meter", "N/m"),
    "lgt": ("lux (lumen / meter ^ 2)", "lux"), "mas": ("kilogram", "kg"),
    "msa": ("kilogram / meter ^ 2", "kg/m^2"), "msv": ("kilogram / meter ^ 3", "kg/m^3"),
    "pwr": ("watt", "W"), "prs": ("pascal", "Pa"), "tim": ("second", "s"),
    "vel": ("meter / second", "m/s"), "vot": ("meter ^ 3 / second", "m^3/s"),
}

# Common names and symbols, by class; "name=units" where GNU units spells it
# otherwise, "name=" where it has no such unit.
NAMES = {
    "len": "m meter meters metre metres cm centimeter centimeters centimetre mm millimeter "
           "millimeters millimetre millimetres in inch inches ft foot feet yd yard yards "
           "angstrom angstroms Å=angstrom ly lightyear light-year=lightyear light_year=lightyear "
           "microinch µm=micron um=micron micron microns micrometer mil mils thou mi mile miles "
           "km kilometer kilometre nmi nm nanometer ja= gan= jeong= ri=",
    "are": "m2=m^2 m^2 m²=m^2 sq_m=m^2 cm2=cm^2 cm^2 mm2=mm^2 in2=in^2 in^2 sq_in=in^2 ft2=ft^2 "
           "ft^2 sq_ft=ft^2 square_feet=ft^2 square_foot=ft^2 yd2=yd^2 sq_yd=yd^2 mi2=mi^2 "
           "sq_mi=mi^2 square_mile=mi^2 acre acres ac=acre barn barns cmil=circularmil "
           "circular_mil=circularmil section sections township ha hectare pyeong= danbo= jeongbo=",
    "vol": "m3=m^3 m^3 m³=m^3 cubic_meter=m^3 cm3=cm^3 cc ml mL L l liter liters litre litres "
           "mm3=mm^3 in3=in^3 cu_in=in^3 cubic_inch=in^3 ft3=ft^3 cu_ft=ft^3 cubic_feet=ft^3 "
           "cubic_foot=ft^3 yd3=yd^3 cubic_yard=yd^3 acre-ft=acrefoot acre_foot=acrefoot "
           "bbl=oilbarrel barrel=oilbarrel board_foot=boardfoot fbm=boardfoot bu=bushel bushel "
           "cup cups fl_oz=floz floz fluid_ounce=floz gal=gallon gallon gallons "
           "gill=ukgill uk_gill=ukgill us_gill=usgill stere tbsp tablespoon tsp teaspoon "
           "register_ton=registerton qt=quart pint=pint hop= doe= mal=",
    "acc": "m/s2=m/s^2 m/s^2 m/s²=m/s^2 ft/s2=ft/s^2 ft/s^2 in/s2=in/s^2",
    "bmt": "N·m=N*m N-m=N*m Nm=N*m newton_meter=N*m dyn_cm=dyne*cm kgf_m=kgf*m "
           "lbf_ft=lbf*ft lbf·ft=lbf*ft ft_lb=lbf*ft lb_ft=lbf*ft lbf_in=lbf*in in_lb=lbf*in "
           "ozf_in=ozf*in",
    "eng": "J joule joules Btu BTU=Btu btu=Btu cal calorie calories kcal kilocalorie Cal=kcal "
           "eV electronvolt erg ergs ft_lbf=ft*lbf ft·lbf=ft*lbf foot-pound=ft*lbf kWh kW·h=kWh "
           "kilowatt_hour=kWh kilowatt-hour=kWh Wh=W*hr watt_hour=W*hr W·s=W*s ton_of_TNT=tonTNT",
    "frc": "N newton newtons dyn dyne dynes kgf kp=kgf kilogram-force=kgf kip kips lbf "
           "pound-force=lbf pdl=poundal poundal kN",
    "fcl": "N/m lbf/in lbf/ft",
    "lgt": "lx=lux lux fc=footcandle footcandle foot-candle=footcandle lm/m2=lm/m^2 "
           "fL=footlambert footlambert",
    "mas": "kg kilogram kilograms kilo kilos g gram grams gramme oz ounce ounces dwt=pennyweight "
           "pennyweight lb lbs=lb pound pounds lbm slug slugs ct=carat carat carats gr=grain grain "
           "grains t=tonne tonne tonnes metric_ton=tonne ton mg milligram don= geun= gwan=",
    "msa": "kg/m2=kg/m^2 kg/m^2 oz/yd2=oz/yd^2 lb/ft2=lb/ft^2",
    "msv": "kg/m3=kg/m^3 kg/m^3 g/cm3=g/cm^3 g/cc=g/cc g/ml=g/ml oz/gal lb/ft3=lb/ft^3 "
           "lb/in3=lb/in^3 lb/gal slug/ft3=slug/ft^3",
    "pwr": "W watt watts Btu/h=Btu/hr Btu/hr BTU/hr=Btu/hr Btu/s Btu/min cal/s erg/s "
           "ft_lbf/s=ft*lbf/s hp horsepower PS=metrichorsepower metric_horsepower=metrichorsepower "
           "kW kcal/s kcal/min",
    "prs": "Pa pascal pascals kPa MPa atm atmosphere atmospheres bar bars mbar millibar "
           "cmHg cmH2O=cmH2O dbar=decibar decibar dyn/cm2=dyne/cm^2 ftH2O=ftH2O gf/cm2=gf/cm^2 "
           "kgf/cm2=kgf/cm^2 kgf/cm^2 ksi mmHg psf psi PSI=psi lbf/in2=lbf/in^2 torr Torr=torr "
           "inHg",
    "tim": "s sec secs second seconds min mins minute minutes h=hr hr hrs hour hours d=day "
           "day days month=month months=month yr=365day year=365day years=365day week ms",
    "vel": "m/s mps=m/s ft/s fps=ft/s ft/min fpm=ft/min ft/h=ft/hr in/s ips=in/s km/h=km/hr "
           "kph=km/hr kmh=km/hr km/hr mph mi/h=mph mi/hr=mph kn=knot kt=knot knot knots "
           "mi/min mi/s",
    "vot": "m3/s=m^3/s m^3/s cfm=ft^3/min ft3/min=ft^3/min cfs=ft^3/s ft3/s=ft^3/s "
           "gpm=gal/min gal/min gpd=gal/day gal/d=gal/day in3/min=in^3/min yd3/min=yd^3/min",
}

# Everyday queries, as typed into a launcher.
QUERIES = [
    "2.5 inch mm", "2.5 inch millimeter", "5 feet in meters", "100 km/h mph", "60 mph to km/h",
    "1 atm psi", "10 lbs kg", "1 acre m2", "100 sq ft m²", "1 gal l", "1 day hours",
    "1 kWh J", "1 N·m lbf·ft", "6 ft cm", "180 cm in feet", "1 mile km", "10 km miles",
    "1 m ft", "12 in cm", "1 yd m", "100 m yards", "5 mi ft", "1 ly km", "1 mm mil",
    "1 kg lb", "1 lb g", "1 oz g", "16 oz lb", "1 t kg", "1 ct mg", "100 g oz",
    "1 gallon liters", "1 l ml", "1 cup ml", "1 tbsp tsp", "1 fl oz ml", "1 m3 l", "1 cu ft l",
    "1 bbl gal", "2 liters cups", "1 m² ft²", "1 ha acres", "1 acre sq ft", "1 sq mi acres",
    "1 bar psi", "100 kPa psi", "1 psi Pa", "760 mmHg atm", "1 torr Pa", "1 ksi MPa",
    "1 J cal", "1 kcal kJ", "1 Btu J", "1 eV J", "1 Wh J", "1 ft lbf J", "1 hp W", "1 W hp",
    "1 PS W", "1 Btu/h W", "100 W Btu/hr", "1 N lbf", "1 kgf N", "1 kip N", "1 dyn N",
    "1 m/s km/h", "1 knot mph", "10 m/s mph", "1 ft/s m/s", "1 fps mph", "1 cfm m3/s",
    "1 gpm l/min", "1 g/cm3 kg/m3", "1 lb/ft3 kg/m3", "1 h min", "1 day s", "1 yr days",
    "1 week days", "1 min s", "9.81 m/s² ft/s²",
]


def zorvik(program, *args):
    run = subprocess.run([program, *args], capture_output=True, text=True)
    return run.stdout.strip() if run.returncode == 0 else None


def gnu_units(name, base):
    run = subprocess.run(["units", "-t", "-d", "12", name, base], capture_output=True, text=True)
    try:
        return float(run.stdout.split()[0])
    except (ValueError, IndexError):
        return None


def main():
    program = sys.argv[1]
    quiet = "--quiet" in sys.argv
    total = read = agree = 0
    differ, unread = [], []
    for tag, names in NAMES.items():
        zorvik_base, units_base = BASE[tag]
        for entry in names.split():
            typed, _, units_name = entry.partition("=")
            typed = typed.replace("_", " ")
            if not _:
                units_name = typed
            total += 1
            factor = zorvik(program, "--factor", typed, zorvik_base)
            if factor is None:
                unread.append(typed)
                continue
            read += 1
            reference = gnu_units(units_name.replace("_", " "), units_base) if units_name else None
            value = float(factor)
            if reference is not None and abs(value / reference - 1) <= 1e-4:
                agree += 1
            elif reference is not None:
                differ.append("%s: Zorvik %s, GNU units %s %.10g" % (typed, factor, units_name,
                                                                  reference))
    answered = sum(1 for query in QUERIES if zorvik(program, *query.split()) is not None)
    print("names read: %d of %d; agreeing with GNU units: %d" % (read, total, agree))
    print("queries answered: %d of %d" % (answered, len(QUERIES)))
    if not quiet:
        print("not read: " + ", ".join(unread))
        for line in differ:
            print("differs: " + line)


if __name__ == "__main__":
    main()
