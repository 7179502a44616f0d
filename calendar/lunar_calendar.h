// Korea's lunar calendar (음력) from 1899 to 2101: a solar day's lunar date with its leap month
// (윤달), a lunar date's solar day, a lunar birthday's day in a given year, and the year's 간지 and
// 띠. Pure functions over std::chrono civil dates, read from a table generated from ICU's Korean
// calendar (lunar_table.inc, tools/lunar_table.cpp). The board, the calendar aid and the
// birthdays read them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

struct LunarDate {
    int year{};        // the solar year its lunar year begins in (설날 of 2027 begins lunar 2027)
    unsigned month{};  // 1-12
    unsigned day{};    // 1-30
    bool leap{};       // a leap month (윤달), which follows the ordinary month of its number
    friend bool operator==(const LunarDate&, const LunarDate&) = default;
};

// The first and last solar days the table covers (lunar 1899-01-01 and the eve of lunar 2102).
std::chrono::year_month_day first_lunar_table_day();
std::chrono::year_month_day last_lunar_table_day();

// The lunar date of a solar day; absent outside the table.
std::optional<LunarDate> lunar_date(std::chrono::year_month_day day);
// The solar day of a lunar date; absent when the lunar year has no such month (a leap month it
// lacks), the month no such day (the 30th of a 29-day month) or the table no such year.
std::optional<std::chrono::year_month_day> solar_day(const LunarDate& date);
// The leap month of a lunar year (윤달 follows the month of this number), 0 for none; absent
// outside the table.
std::optional<unsigned> leap_month_of(int lunar_year);
// The number of days (29 or 30) of a month of a lunar year; absent when it has no such month.
std::optional<unsigned> lunar_month_length(int lunar_year, unsigned month, bool leap);

// The solar day in solar year `year` of a birthday kept as a lunar month and day: its day in the
// lunar year that begins in `year`. A leap-month birthday falls in the ordinary month of its number
// when that year has no such leap month, and a 30th in a 29-day month on the 29th, as families keep
// them. Absent outside the table or for a month or day no lunar year has.
std::optional<std::chrono::year_month_day> lunar_birthday(int year, unsigned month, unsigned day,
                                                          bool leap);

// The sexagenary year (간지) of a lunar year: its heavenly stem (갑 = 0 ... 계 = 9) and earthly
// branch (자 = 0 ... 해 = 11), the branch naming the year's animal (띠, 쥐 = 0 ... 돼지 = 11).
struct SexagenaryYear {
    unsigned stem{};
    unsigned branch{};
    friend bool operator==(const SexagenaryYear&, const SexagenaryYear&) = default;
};
SexagenaryYear sexagenary_year(int lunar_year);
// "병오년", from the catalogue's stems and branches.
std::string sexagenary_name(const SexagenaryYear& year);
// "말", the year's animal (띠) in the catalogue.
std::string_view zodiac_animal(const SexagenaryYear& year);
