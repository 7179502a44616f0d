#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "durable_file.h"
#include "holiday_file.h"
#include "korean_day.h"
#include "lunar_calendar.h"
#include "public_holidays.h"
#include "solar_terms.h"
#include "test_support.h"

namespace {

using namespace std::chrono;

constexpr year_month_day on(int y, unsigned m, unsigned d) {
    return year{y} / month{m} / day{d};
}

// A day as 2027-02-07, for the messages of failed checks.
std::string iso(year_month_day date) {
    return std::to_string(int{date.year()}) + "-" + std::to_string(unsigned{date.month()}) + "-" +
           std::to_string(unsigned{date.day()});
}
std::string iso(sys_days date) {
    return iso(year_month_day{date});
}

// Days and their lunar dates: the ends of the range, the 2012 and 2017 leap months (Korea's 3rd
// and 5th, where China's are the 4th and the 6th), the 2033 leap 11th month, and 설날 of 2027.
TEST(LunarCalendar, GivesEachDayItsLunarDateAndLeapMonth) {
    const struct {
        year_month_day day;
        LunarDate lunar;
    } cases[] = {
        {on(1900, 1, 1), {1899, 12, 1, false}},  {on(1900, 1, 31), {1900, 1, 1, false}},
        {on(2012, 4, 20), {2012, 3, 30, false}}, {on(2012, 4, 21), {2012, 3, 1, true}},
        {on(2012, 5, 20), {2012, 3, 30, true}},  {on(2012, 5, 21), {2012, 4, 1, false}},
        {on(2017, 6, 24), {2017, 5, 1, true}},   {on(2017, 7, 23), {2017, 6, 1, false}},
        {on(2027, 2, 6), {2026, 12, 30, false}}, {on(2027, 2, 7), {2027, 1, 1, false}},
        {on(2033, 12, 22), {2033, 11, 1, true}}, {on(2050, 12, 31), {2050, 11, 18, false}},
        {on(2100, 2, 9), {2100, 1, 1, false}},   {on(2100, 12, 31), {2100, 12, 1, false}},
    };
    for (const auto& [day, lunar] : cases) {
        EXPECT_EQ(lunar_date(day), lunar) << iso(day);
        EXPECT_EQ(solar_day(lunar), day) << iso(day);
    }
    EXPECT_EQ(leap_month_of(2012), 3U);
    EXPECT_EQ(leap_month_of(2017), 5U);
    EXPECT_EQ(leap_month_of(2027), 0U);
    EXPECT_FALSE(solar_day({2027, 5, 1, true}).has_value()) << "2027 has no leap month";
    EXPECT_FALSE(lunar_date(on(1898, 6, 1)).has_value());
}

// Every day of the table and back: consecutive days have consecutive lunar dates.
TEST(LunarCalendar, RunsDayByDayThroughTheWholeTable) {
    std::optional<LunarDate> before;
    for (sys_days day{first_lunar_table_day()}; day <= sys_days{last_lunar_table_day()};
         day += days{1}) {
        const auto lunar = lunar_date(year_month_day{day});
        ASSERT_TRUE(lunar.has_value()) << iso(day);
        ASSERT_EQ(solar_day(*lunar), year_month_day{day}) << iso(day);
        if (before && lunar->day != 1) {
            ASSERT_EQ(lunar->day, before->day + 1) << iso(day);
        } else if (before) {
            ASSERT_TRUE(before->day == 29 || before->day == 30) << iso(day);
        }
        before = lunar;
    }
}

// A lunar birthday's solar day: a leap-month birthday on the ordinary month in a year without that
// leap month, in its leap month where the year has it, and a 30th on the 29th of a short month.
TEST(LunarCalendar, FindsALunarBirthdaysSolarDayInAnyYear) {
    const struct {
        int year;
        unsigned month;
        unsigned day;
        bool leap;
        year_month_day expected;
    } cases[] = {
        {2012, 3, 10, true, on(2012, 4, 30)},  // born in 윤3월 of 2012
        {2013, 3, 10, true, on(2013, 4, 19)},  // 2013 has no leap month: the 3rd month's 10th
        {2013, 3, 10, false, on(2013, 4, 19)},
        {2017, 5, 1, true, on(2017, 6, 24)},  // 2017's leap 5th month
        {2018, 5, 1, true, on(2018, 6, 14)},  // 2018 has none
        {2027, 1, 1, false, on(2027, 2, 7)},
        {2012, 3, 30, true, on(2012, 5, 20)},
    };
    for (const auto& [in_year, month, day, leap, expected] : cases) {
        EXPECT_EQ(lunar_birthday(in_year, month, day, leap), expected)
            << in_year << " " << month << "/" << day << (leap ? " leap" : "");
    }
    // A 30th falls on the last day of a 29-day month.
    for (int in_year = 2020; in_year <= 2030; ++in_year) {
        const auto length = lunar_month_length(in_year, 1, false);
        ASSERT_TRUE(length.has_value());
        EXPECT_EQ(lunar_birthday(in_year, 1, 30, false), solar_day({in_year, 1, *length, false}));
    }
    EXPECT_FALSE(lunar_birthday(2027, 13, 1, false).has_value());
    EXPECT_FALSE(lunar_birthday(2027, 1, 31, false).has_value());
}

// The year's 간지 and 띠 change at 설날, not on the first of January.
TEST(LunarCalendar, NamesTheYearAndItsAnimalFromTheLunarNewYear) {
    const struct {
        year_month_day day;
        const char* name;
        const char* animal;
    } cases[] = {
        {on(1900, 1, 30), "기해년", "돼지"},    {on(1900, 1, 31), "경자년", "쥐"},
        {on(1984, 2, 2), "갑자년", "쥐"},       {on(2027, 2, 6), "병오년", "말"},
        {on(2027, 2, 7), "정미년", "양"},       {on(2050, 6, 1), "경오년", "말"},
        {on(2100, 12, 31), "경신년", "원숭이"},
    };
    for (const auto& [day, name, animal] : cases) {
        const auto year = sexagenary_year(lunar_date(day)->year);
        EXPECT_EQ(sexagenary_name(year), name) << iso(day);
        EXPECT_EQ(zodiac_animal(year), animal) << iso(day);
    }
}

// Terms on their days in Korea, against the moments the Korea Astronomy and Space Science
// Institute publishes (its 24절기 tables, Korean standard time): 2023's 소한 five minutes after
// midnight and 하지 two minutes before it among them. tests/calendar/solar_terms_test.py holds
// every term from 1900 to 2100 against an ephemeris.
TEST(SolarTerms, FallOnTheirDaysInKorea) {
    const struct {
        int year;
        unsigned term;
        year_month_day day;
    } cases[] = {
        {2023, 0, on(2023, 1, 6)},     // 소한 00:05
        {2023, 11, on(2023, 6, 21)},   // 하지 23:58
        {2024, 2, on(2024, 2, 4)},     // 입춘 17:27
        {2024, 23, on(2024, 12, 21)},  // 동지 18:21
        {2025, 2, on(2025, 2, 3)},     // 입춘 23:10
        {2027, 0, on(2027, 1, 5)},
    };
    for (const auto& [year, term, day] : cases) {
        EXPECT_EQ(solar_term_day(year, term), day) << year << " " << solar_term_name(term);
        EXPECT_EQ(solar_term_on(day), term) << year << " " << solar_term_name(term);
    }
    EXPECT_EQ(solar_term_name(0), "소한");
    EXPECT_EQ(solar_term_name(23), "동지");
    EXPECT_FALSE(solar_term_on(on(2027, 1, 4)).has_value());
    // Each year has each term once, two in each month.
    for (int year = 1900; year <= 2100; ++year) {
        for (unsigned term = 0; term < SOLAR_TERM_COUNT; ++term) {
            ASSERT_EQ(unsigned{solar_term_day(year, term).month()}, term / 2 + 1) << year;
        }
    }
}

TEST(SolarTerms, ReckonKoreasStandardTimeOfEachEra) {
    const struct {
        sys_days day;
        seconds offset;
    } cases[] = {
        {sys_days{on(1905, 1, 1)}, hours{8} + minutes{27} + seconds{52}},
        {sys_days{on(1910, 1, 1)}, hours{8} + minutes{30}},
        {sys_days{on(1940, 1, 1)}, hours{9}},
        {sys_days{on(1958, 1, 1)}, hours{8} + minutes{30}},
        {sys_days{on(1961, 8, 10)}, hours{9}},
        {sys_days{on(2027, 1, 1)}, hours{9}},
    };
    for (const auto& [day, offset] : cases) {
        EXPECT_EQ(korea_standard_offset(sys_seconds{day.time_since_epoch()}), offset) << iso(day);
    }
}

std::vector<year_month_day> days_named(int year, std::string_view name,
                                       const std::vector<HolidayChange>& changes = {}) {
    std::vector<year_month_day> found;
    for (const Holiday& holiday : holidays_of_year(year, changes)) {
        if (holiday.name == name) {
            found.push_back(holiday.day);
        }
    }
    return found;
}

// 설날 and 추석 as published for 2023-2030, each with its eve and its morning after.
TEST(PublicHolidays, KeepSeollalAndChuseokOnTheirPublishedDays) {
    const struct {
        int year;
        year_month_day seollal;
        year_month_day chuseok;
    } cases[] = {
        {2023, on(2023, 1, 22), on(2023, 9, 29)}, {2024, on(2024, 2, 10), on(2024, 9, 17)},
        {2025, on(2025, 1, 29), on(2025, 10, 6)}, {2026, on(2026, 2, 17), on(2026, 9, 25)},
        {2027, on(2027, 2, 7), on(2027, 9, 15)},  {2028, on(2028, 1, 27), on(2028, 10, 3)},
        {2029, on(2029, 2, 13), on(2029, 9, 22)}, {2030, on(2030, 2, 3), on(2030, 9, 12)},
    };
    for (const auto& [year, seollal, chuseok] : cases) {
        EXPECT_EQ(days_named(year, "설날"), std::vector{seollal}) << year;
        EXPECT_EQ(days_named(year, "설날 전날"),
                  std::vector{year_month_day{sys_days{seollal} - days{1}}})
            << year;
        EXPECT_EQ(days_named(year, "추석"), std::vector{chuseok}) << year;
        EXPECT_EQ(days_named(year, "추석 다음 날"),
                  std::vector{year_month_day{sys_days{chuseok} + days{1}}})
            << year;
    }
}

// The substitute days year by year, each by its holiday's rule: 설날 and 추석 lose only a Sunday
// or another holiday, 어린이날 and the 국경일 a Saturday too, and 부처님오신날 and 성탄절 since
// 2023.
TEST(PublicHolidays, MakeUpForEachLostHolidayByItsOwnRule) {
    const struct {
        int year;
        std::vector<year_month_day> substitutes;
    } cases[] = {
        // 설날 on a Sunday; 부처님오신날 on a Saturday, the first made up for.
        {2023, {on(2023, 1, 24), on(2023, 5, 29)}},
        // 설날's morning after on a Sunday; 어린이날 on a Sunday.
        {2024, {on(2024, 2, 12), on(2024, 5, 6)}},
        // 삼일절 on a Saturday; 어린이날 and 부처님오신날 on one day; 추석's eve on a Sunday.
        {2025, {on(2025, 3, 3), on(2025, 5, 6), on(2025, 10, 8)}},
        // 삼일절, 부처님오신날 on Sundays; 광복절 and 개천절 on Saturdays (추석's Saturday is not).
        {2026, {on(2026, 3, 2), on(2026, 5, 25), on(2026, 8, 17), on(2026, 10, 5)}},
        // 설날 on a Sunday (its Saturday eve is not made up for); 광복절, 개천절 on Sundays,
        // 한글날 and 성탄절 on Saturdays.
        {2027,
         {on(2027, 2, 9), on(2027, 8, 16), on(2027, 10, 4), on(2027, 10, 11), on(2027, 12, 27)}},
        // 추석 on 개천절.
        {2028, {on(2028, 10, 5)}},
        // 어린이날 on a Saturday, 부처님오신날 on a Sunday, 추석's morning after on a Sunday.
        {2029, {on(2029, 5, 7), on(2029, 5, 21), on(2029, 9, 24)}},
        // 설날 on a Sunday; 어린이날 on a Sunday.
        {2030, {on(2030, 2, 5), on(2030, 5, 6)}},
    };
    for (const auto& [year, substitutes] : cases) {
        EXPECT_EQ(days_named(year, "대체공휴일"), substitutes) << year;
    }
}

// The rules' years: no substitute day before 2014, none for a 국경일 before August 2021 nor for
// 성탄절 before 2023, and holidays that came and went.
TEST(PublicHolidays, FollowTheYearsEachRuleStood) {
    EXPECT_EQ(days_named(2014, "대체공휴일"), std::vector{on(2014, 9, 10)});  // the first
    EXPECT_TRUE(days_named(2013, "대체공휴일").empty());  // 2013's 추석 had a Saturday only
    EXPECT_EQ(days_named(2021, "대체공휴일"),
              (std::vector{on(2021, 8, 16), on(2021, 10, 4), on(2021, 10, 11)}));
    // 추석's morning after on a Sunday, 한글날 on a Sunday.
    EXPECT_EQ(days_named(2022, "대체공휴일"), (std::vector{on(2022, 9, 12), on(2022, 10, 10)}));
    EXPECT_EQ(days_named(2005, "식목일"), std::vector{on(2005, 4, 5)});
    EXPECT_TRUE(days_named(2006, "식목일").empty());
    EXPECT_TRUE(days_named(2000, "한글날").empty());
    EXPECT_EQ(days_named(2013, "한글날"), std::vector{on(2013, 10, 9)});
    EXPECT_TRUE(days_named(1930, "성탄절").empty());
    // 설날 is named in every year as the 명절, a public holiday only since 1985.
    const auto seollal_1930 = holidays_on(on(1930, 1, 30));
    ASSERT_EQ(seollal_1930.size(), 1U);
    EXPECT_EQ(seollal_1930[0].name, "설날");
    EXPECT_FALSE(seollal_1930[0].public_holiday);
    EXPECT_FALSE(is_red_day(on(1930, 1, 30)));
    EXPECT_TRUE(is_red_day(on(2027, 2, 9)));
    EXPECT_TRUE(is_red_day(on(2027, 1, 3)));  // a Sunday
    EXPECT_FALSE(is_red_day(on(2027, 2, 10)));
}

// A centre's added days count among the holidays for the substitute rules; a removed day loses
// its holiday.
TEST(PublicHolidays, TakeACentresAddedAndRemovedDays) {
    const std::vector<HolidayChange> changes = {
        {on(2026, 6, 3), "전국동시지방선거", false},
        {on(2027, 5, 5), "선거일", false},  // on 어린이날: 어린이날 is made up for
        {on(2027, 10, 4), "", true},        // the substitute for 개천절 taken away
        {on(2027, 3, 1), "", true},
    };
    EXPECT_EQ(days_named(2026, "전국동시지방선거", changes), std::vector{on(2026, 6, 3)});
    EXPECT_TRUE(is_red_day(on(2026, 6, 3), changes));
    EXPECT_FALSE(is_red_day(on(2026, 6, 3)));
    EXPECT_EQ(days_named(2027, "대체공휴일", changes),
              (std::vector{on(2027, 2, 9), on(2027, 5, 6), on(2027, 8, 16), on(2027, 10, 11),
                           on(2027, 12, 27)}));
    EXPECT_TRUE(days_named(2027, "삼일절", changes).empty());
}

TEST(KoreanDay, DescribesADayAndTheNextHoliday) {
    const auto seollal = korean_day(on(2027, 2, 7));
    ASSERT_TRUE(seollal.has_value());
    EXPECT_EQ(seollal->lunar, (LunarDate{2027, 1, 1, false}));
    ASSERT_EQ(seollal->holidays.size(), 1U);
    EXPECT_EQ(seollal->holidays[0].name, "설날");
    EXPECT_EQ(zodiac_animal(seollal->year), "양");
    const auto sohan = korean_day(on(2027, 1, 5));
    EXPECT_EQ(sohan->solar_term, 0U);
    EXPECT_FALSE(korean_day(on(1899, 12, 31)).has_value());
    EXPECT_FALSE(korean_day(on(2101, 1, 1)).has_value());
    // Counted to 설날 itself, past its eve.
    const auto coming = next_holiday(on(2027, 2, 2), 14);
    ASSERT_TRUE(coming.has_value());
    EXPECT_EQ(coming->holiday.name, "설날");
    EXPECT_EQ(coming->days_away, 5);
    EXPECT_FALSE(next_holiday(on(2027, 2, 2), 4).has_value());
    // Across the new year: 신정 from the last days of December.
    const auto new_year = next_holiday(on(2027, 12, 28), 14);
    ASSERT_TRUE(new_year.has_value());
    EXPECT_EQ(new_year->holiday.day, on(2028, 1, 1));
    EXPECT_EQ(new_year->days_away, 4);
}

// holidays.csv through a real file: a byte-order mark, CR-only line ends, added and removed days,
// and rows that do not read kept apart with their lines.
TEST(HolidayFile, ReadsAddedAndRemovedDaysAndKeepsBadRowsApart) {
    TempDir folder;
    const auto path = folder.path() / std::string(HOLIDAY_FILE);
    {
        std::ofstream out(path, std::ios::binary);
        out << "\xEF\xBB\xBF"
               "date,name,change\r"
               "2026-06-03,전국동시지방선거,add\r"
               "2027-10-04,개천절 대체공휴일,remove\r"
               "2027-02-30,없는 날,add\r"
               "2027-05-01,근로자의 날,maybe\r"
               "\"2027-05-02,열린 따옴표\r"
               "2028-04-12,국회의원 선거,\r";
    }
    const HolidayFileText read = parse_holiday_file(read_file_text(path).text);
    EXPECT_TRUE(read.fault.empty());
    EXPECT_EQ(read.changes,
              (std::vector<HolidayChange>{{on(2026, 6, 3), "전국동시지방선거", false},
                                          {on(2027, 10, 4), "개천절 대체공휴일", true},
                                          {on(2028, 4, 12), "국회의원 선거", false}}));
    ASSERT_EQ(read.unread.size(), 3U);
    EXPECT_EQ(read.unread[0].line, 4U);
    EXPECT_EQ(read.unread[0].record, "2027-02-30,없는 날,add\r");
    EXPECT_EQ(read.unread[1].line, 5U);
    EXPECT_EQ(read.unread[2].line, 6U);
    // Written back without them, the file reads the same.
    EXPECT_EQ(parse_holiday_file(holiday_file_text(read.changes)).changes, read.changes);
    EXPECT_FALSE(parse_holiday_file("day,what\r\n2027-01-01,x\r\n").fault.empty());
}

}  // namespace
