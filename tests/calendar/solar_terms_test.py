#!/usr/bin/env python3
"""Holds the calendar's solar terms (Meeus's low-precision sun) against PyEphem's (libastro's
VSOP87 theory of the earth, Debian's python3-ephem) for every term from 1900 to 2100: each moment
within 10 minutes, and each term on the same day in Korea, but for the terms listed below with the
reason. PyEphem's moments agree to the minute with the Korea Astronomy and Space Science
Institute's published ones (calendar_test.cpp holds some). Prints each fault and exits 1 on any.
  solar_terms_test.py build/release-gcc/calendar_days"""
import datetime
import math
import subprocess
import sys

import ephem

MINUTES_APART = 10
# (year, term): the terms the two methods put on different days in Korea. Each comes within a few
# minutes of midnight in Korea, where the low-precision sun's minutes of error cross it.
NEAR_MIDNIGHT = "within minutes of midnight in Korea, where the low-precision sun's error crosses it"
KNOWN_DAYS = {(1917, 17): NEAR_MIDNIGHT, (1927, 5): NEAR_MIDNIGHT, (1961, 11): NEAR_MIDNIGHT,
              (2013, 6): NEAR_MIDNIGHT, (2064, 20): NEAR_MIDNIGHT, (2097, 20): NEAR_MIDNIGHT}


def korea_offset(moment):
    """Korea's standard time ahead of UTC then, as the calendar reckons it (solar_terms.h)."""
    steps = [(datetime.datetime(1908, 3, 31, 15, 32), datetime.timedelta(hours=8, minutes=27, seconds=52)),
             (datetime.datetime(1911, 12, 31, 15, 30), datetime.timedelta(hours=8, minutes=30)),
             (datetime.datetime(1954, 3, 20, 15, 0), datetime.timedelta(hours=9)),
             (datetime.datetime(1961, 8, 9, 15, 30), datetime.timedelta(hours=8, minutes=30))]
    for until, offset in steps:
        if moment < until:
            return offset
    return datetime.timedelta(hours=9)


def ephemeris_moment(year, term):
    """The moment (UTC) PyEphem's sun reaches the term's apparent longitude."""
    target = math.radians((285 + 15 * term) % 360)
    start = ephem.Date(datetime.datetime(year, 1, 1) + datetime.timedelta(days=4.5 + term * 15.2184))

    def behind(date):
        sun = ephem.Sun(ephem.Date(date))
        longitude = ephem.Ecliptic(ephem.Equatorial(sun.g_ra, sun.g_dec, epoch=date), epoch=date).lon
        return (target - longitude + math.pi) % (2 * math.pi) - math.pi

    date = start
    for _ in range(20):
        step = behind(date) / (2 * math.pi) * 365.2422
        date += step
        if abs(step) < 1e-7:
            break
    return ephem.Date(date).datetime()


def main():
    listing = subprocess.run([sys.argv[1], "terms", "1900", "2100"], capture_output=True,
                             text=True, check=True).stdout.split()
    faults, differing = [], set()
    for line in listing:
        year, term, seconds, day = line.split(",")
        year, term = int(year), int(term)
        ours = datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=int(seconds))
        theirs = ephemeris_moment(year, term)
        apart = (ours - theirs).total_seconds() / 60
        if abs(apart) > MINUTES_APART:
            faults.append(f"{year} term {term}: {apart:.1f} minutes from the ephemeris")
        their_day = (theirs + korea_offset(theirs)).date().isoformat()
        if their_day != day:
            differing.add((year, term))
            if (year, term) not in KNOWN_DAYS:
                faults.append(f"{year} term {term}: {day}, the ephemeris {their_day}")
    for known in sorted(set(KNOWN_DAYS) - differing):
        faults.append(f"{known[0]} term {known[1]}: listed as differing, but the two now agree")
    for fault in faults:
        print(fault)
    print(f"{len(listing)} terms compared, {len(differing)} on another day (known), "
          f"{len(faults)} faults")
    return 1 if faults or not listing else 0


if __name__ == "__main__":
    sys.exit(main())
