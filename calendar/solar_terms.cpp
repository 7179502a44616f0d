/*
 * Finds the moment the sun reaches a term's longitude by correcting a first guess until it fits,
 * then turns that moment into a day in Korea. solar_term_moment searches in Terrestrial Time,
 * which apparent_solar_longitude expects, and takes Delta T off only at the end to give UTC.
 * solar_term_day adds the standard time in force at that very moment before it cuts to a day, and
 * solar_term_on tries the two terms of the day's month. Nothing is kept between calls, so each
 * answer is computed afresh.
 */
#include "solar_terms.h"

#include <cassert>
#include <cmath>
#include <numbers>

#include "language.h"

namespace {

using namespace std::chrono;

constexpr double UNIX_EPOCH_JULIAN_DAY = 2440587.5;
constexpr double J2000 = 2451545.0;
constexpr double TROPICAL_YEAR_DAYS = 365.2422;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// fmod keeps the sign of its first argument, so -30 stays -30 and needs a full turn added to give
// 330, while 630 gives 270.
double normalised(double degrees) {
    const double turned = std::fmod(degrees, 360.0);
    return turned < 0 ? turned + 360.0 : turned;
}

double julian_day(sys_seconds moment) {
    return UNIX_EPOCH_JULIAN_DAY + static_cast<double>(moment.time_since_epoch().count()) / 86400.0;
}

// Rounded, not cut: a double near 2.4 million days resolves only some 40 microseconds, and cutting
// could give the second before.
sys_seconds moment_of(double julian_day_ut) {
    const double seconds = std::round((julian_day_ut - UNIX_EPOCH_JULIAN_DAY) * 86400.0);
    return sys_seconds{std::chrono::seconds{static_cast<long long>(seconds)}};
}

// The largest perturbations of the sun's longitude, by Venus (a, b), Jupiter (c), the moon (d)
// and a long-period term (e), in degrees: Meeus, Astronomical Formulae for Calculators (4th ed.,
// 1988), ch. 18, whose centuries count from 1900.0.
double perturbations(double julian_ephemeris_day) {
    // This t counts from 1900 and is not the t of the caller, which is why the function takes the
    // Julian day itself.
    const double t = (julian_ephemeris_day - 2415020.0) / 36525.0;
    const double a = radians(153.23 + 22518.7541 * t);
    const double b = radians(216.57 + 45037.5082 * t);
    const double c = radians(312.69 + 32964.3577 * t);
    const double d = radians(350.74 + 445267.1142 * t - 0.00144 * t * t);
    const double e = radians(231.19 + 20.20 * t);
    return 0.00134 * std::cos(a) + 0.00154 * std::cos(b) + 0.00200 * std::cos(c) +
           0.00179 * std::sin(d) + 0.00178 * std::sin(e);
}

}  // namespace

double apparent_solar_longitude(double julian_ephemeris_day) {
    // Meeus, ch. 25: the geometric mean longitude, the mean anomaly, the equation of the centre,
    // then nutation and aberration by the node of the moon's orbit.
    const double t = (julian_ephemeris_day - J2000) / 36525.0;
    const double mean_longitude = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double anomaly = radians(357.52911 + 35999.05029 * t - 0.0001537 * t * t);
    const double centre = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(anomaly) +
                          (0.019993 - 0.000101 * t) * std::sin(2 * anomaly) +
                          0.000289 * std::sin(3 * anomaly);
    const double node = radians(125.04 - 1934.136 * t);
    return normalised(mean_longitude + centre + perturbations(julian_ephemeris_day) - 0.00569 -
                      0.00478 * std::sin(node));
}

double delta_t_seconds(double decimal_year) {
    const double y = decimal_year;
    // Each branch counts t from a base year of its own, so its coefficients hold only with that
    // base.
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t -
               0.000197 * t * t * t * t;
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t +
               0.000651814 * t * t * t * t + 0.00002373599 * t * t * t * t * t;
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    // The pieces meet: for 2050 u is 2.3, which gives -20 + 169.28 - 56.28 = 93.0 seconds, as the
    // branch above does at its end.
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

std::chrono::seconds korea_standard_offset(sys_seconds moment) {
    using std::chrono::hours;
    using std::chrono::minutes;
    // Each standard time from the moment (UTC) it began.
    if (moment < sys_days{1908y / April / 1} - hours{8} - minutes{28}) {
        return hours{8} + minutes{27} + std::chrono::seconds{52};
    }
    // Local midnight less the offset in force until then: the change of 1 January 1912 comes at
    // 15:30 UTC on 31 December 1911. The tests run from the earliest, so the first that holds
    // decides.
    if (moment < sys_days{1912y / January / 1} - hours{8} - minutes{30}) {
        return hours{8} + minutes{30};
    }
    if (moment < sys_days{1954y / March / 21} - hours{9}) {
        return hours{9};
    }
    if (moment < sys_days{1961y / August / 10} - hours{8} - minutes{30}) {
        return hours{8} + minutes{30};
    }
    return hours{9};
}

sys_seconds solar_term_moment(int year, unsigned term) {
    assert(term < SOLAR_TERM_COUNT &&
           "a solar term is numbered 0 (the lesser cold) to 23 (the winter solstice)");
    // Term 0 gives 285; term 5 reaches 360 and becomes 0; term 23 reaches 630 and becomes 270.
    const double target = normalised(285.0 + 15.0 * term);
    // 소한 comes about 5 January; each term some 15.2 days after the one before.
    const sys_days new_year{std::chrono::year{year} / January / 1};
    double jde = julian_day(sys_seconds{new_year.time_since_epoch()}) + 4.5 +
                 term * TROPICAL_YEAR_DAYS / SOLAR_TERM_COUNT;
    for (int step = 0; step < 50; ++step) {
        double behind = target - apparent_solar_longitude(jde);
        // Takes the short way round the circle: target 0 and longitude 359 differ by -359, which
        // becomes 1. Without it the search would run back almost a year.
        behind -= 360.0 * std::round(behind / 360.0);
        jde += behind * TROPICAL_YEAR_DAYS / 360.0;
        // 1e-7 degree is about a hundredth of a second of the sun's motion, finer than the whole
        // second returned; the 50 steps only bound the loop.
        if (std::abs(behind) < 1e-7) {
            break;
        }
    }
    const double decimal_year = year + (term + 0.5) / SOLAR_TERM_COUNT;
    return moment_of(jde - delta_t_seconds(decimal_year) / 86400.0);
}

year_month_day solar_term_day(int year, unsigned term) {
    const sys_seconds moment = solar_term_moment(year, term);
    // floor, since moments before 1970 are negative and a plain cast would round them up to the
    // next day.
    return year_month_day{floor<days>(moment + korea_standard_offset(moment))};
}

std::optional<unsigned> solar_term_on(year_month_day day) {
    // Each month holds two terms, the (2m-2)th and the (2m-1)th.
    const unsigned first = 2 * (unsigned{day.month()} - 1);
    for (const unsigned term : {first, first + 1}) {
        if (solar_term_day(int{day.year()}, term) == day) {
            return term;
        }
    }
    return std::nullopt;
}

static_assert(CALENDAR_TEXT::SOLAR_TERMS.size() == SOLAR_TERM_COUNT,
              "the catalogue names each of the 24 solar terms");

std::string_view solar_term_name(unsigned term) {
    return CALENDAR_TEXT::SOLAR_TERMS.at(term);
}
