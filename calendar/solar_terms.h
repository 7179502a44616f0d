// The 24 solar terms (절기): the moments the sun's apparent longitude reaches each multiple of 15
// degrees, and the day each falls on in Korea. Computed, not tabled: Meeus's low-precision solar
// coordinates (Astronomical Algorithms, 2nd ed., ch. 25, within 0.01 degree, some 15 minutes of
// time) with Espenak and Meeus's polynomials for Delta T, and Korea's standard time as its
// clocks kept it. The board, the calendar aid and the lunar table's tests read them.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

// The terms in the order of a solar year: 소한 (0, longitude 285) to 동지 (23, longitude 270).
inline constexpr unsigned SOLAR_TERM_COUNT = 24;

// The sun's apparent longitude at a moment of Terrestrial Time, in degrees from 0 up to 360.
double apparent_solar_longitude(double julian_ephemeris_day);
// Delta T (TT - UT) in seconds at a decimal year, by Espenak and Meeus's polynomials (1900-2150).
double delta_t_seconds(double decimal_year);
// Korea's standard time then, ahead of UTC: Seoul's mean solar time until April 1908, UTC+8:30 to
// 1911, UTC+9 from 1912, UTC+8:30 again from 21 March 1954 and UTC+9 from 10 August 1961 (the
// standard times of the tz database's Asia/Seoul; its summer times are left out, as almanacs
// reckon by standard time).
std::chrono::seconds korea_standard_offset(std::chrono::sys_seconds moment);

// The moment (UTC, to the second) of a term (0-23) in a solar year (1900-2100).
std::chrono::sys_seconds solar_term_moment(int year, unsigned term);
// The day in Korea of a term of a solar year.
std::chrono::year_month_day solar_term_day(int year, unsigned term);
// The term that falls on a day in Korea; absent for most days.
std::optional<unsigned> solar_term_on(std::chrono::year_month_day day);
// The term's name in the catalogue ("소한").
std::string_view solar_term_name(unsigned term);
