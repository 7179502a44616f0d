// What the Korean calendar says of one day: its lunar date, the solar term on it, its holidays and
// 명절, and its lunar year's 간지 and 띠; and the next 명절 or holiday within a number of days. The
// board and the calendar aid ask these of the day the clock gives.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "lunar_calendar.h"
#include "public_holidays.h"

struct KoreanDay {
    std::chrono::year_month_day day;
    LunarDate lunar;
    std::optional<unsigned> solar_term;  // the term (0 소한 - 23 동지) that falls on the day
    std::vector<Holiday> holidays;
    SexagenaryYear year;  // of the lunar year the day falls in (the 띠 changes at 설날)
};
// The day described; absent outside 1900-2100.
std::optional<KoreanDay> korean_day(std::chrono::year_month_day day,
                                    const std::vector<HolidayChange>& changes = {});

struct ComingHoliday {
    Holiday holiday;
    int days_away{};  // 1 for tomorrow
};
// The first 명절 or holiday after today within the days given (tomorrow is 1 day away): a
// holiday's own day, not the eve or the morning after of 설날 and 추석 nor a substitute day, which
// the board names on their days. Absent when none comes in that time.
std::optional<ComingHoliday> next_holiday(std::chrono::year_month_day today, int within_days,
                                          const std::vector<HolidayChange>& changes = {});
