// The public holidays of the regulation on government offices' holidays (관공서의 공휴일에 관한
// 규정), each in the years it stood, with the substitute days (대체공휴일) of each holiday's own
// rule, and the changes a centre makes in holidays.csv: election days and temporary holidays
// (임시공휴일) added, days taken away. 설날 and 추석 are named in every year as the 명절 they are,
// and are public holidays only since they became ones. Pure functions over civil dates; the board,
// the calendar aid and the reader of holidays.csv call them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// In the catalogue's order (CALENDAR_TEXT::HOLIDAYS).
enum class PublicHoliday : unsigned {
    new_year,            // 신정, 1 January
    new_year_days,       // 2 and 3 January, until 1998 and 1990
    seollal_eve,         // 설날 전날
    seollal,             // 설날, lunar 1/1
    seollal_after,       // 설날 다음 날
    independence_day,    // 삼일절, 1 March
    arbor_day,           // 식목일, 5 April, until 2005
    childrens_day,       // 어린이날, 5 May, since 1975
    buddhas_birthday,    // 부처님오신날, lunar 4/8, since 1975
    memorial_day,        // 현충일, 6 June, since 1956
    constitution_day,    // 제헌절, 17 July, until 2007
    liberation_day,      // 광복절, 15 August
    chuseok_eve,         // 추석 전날
    chuseok,             // 추석, lunar 8/15
    chuseok_after,       // 추석 다음 날
    armed_forces_day,    // 국군의 날, 1 October, 1976-1990
    foundation_day,      // 개천절, 3 October
    hangul_day,          // 한글날, 9 October, until 1990 and again since 2013
    united_nations_day,  // 국제연합일, 24 October, 1950-1975
    christmas,           // 성탄절 (기독탄신일), 25 December
    substitute,          // 대체공휴일
};
// The holiday's name in the catalogue.
std::string_view holiday_name(PublicHoliday holiday);

// A day a centre adds (an election day, a temporary holiday) or takes away in holidays.csv.
struct HolidayChange {
    std::chrono::year_month_day day;
    std::string name;
    bool removed{};
    friend bool operator==(const HolidayChange&, const HolidayChange&) = default;
};

// A holiday or 명절 on its day. kind is absent for a day a centre added; public_holiday is false
// for 설날 and 추석 in the years before they were public holidays.
struct Holiday {
    std::chrono::year_month_day day;
    std::string name;
    std::optional<PublicHoliday> kind;
    bool public_holiday{true};
    friend bool operator==(const Holiday&, const Holiday&) = default;
};

// Every holiday and 명절 of a solar year (1900-2100) in order of days, substitute days and a
// centre's changes included. A day a centre added counts as a holiday for the substitute days'
// rules; a day it took away loses every public holiday of the day, a substitute day among them.
std::vector<Holiday> holidays_of_year(int year, const std::vector<HolidayChange>& changes = {});
// The holidays and 명절 on one day.
std::vector<Holiday> holidays_on(std::chrono::year_month_day day,
                                 const std::vector<HolidayChange>& changes = {});
// Whether offices close: a Sunday or a public holiday (a Korean calendar's red days; Saturdays
// are not among them).
bool is_red_day(std::chrono::year_month_day day, const std::vector<HolidayChange>& changes = {});
