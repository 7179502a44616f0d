#include "public_holidays.h"

#include <algorithm>
#include <set>

#include "language.h"
#include "lunar_calendar.h"

namespace {

using namespace std::chrono;

// Which days a holiday loses to, so that the first working day after it makes up for it.
enum class SubstituteRule {
    none,
    sunday_or_holiday,   // 설날 and 추석 and the days around them
    weekend_or_holiday,  // 어린이날, the four 국경일, 부처님오신날 and 성탄절
};

struct HolidayRule {
    PublicHoliday kind;
    bool lunar;  // month and day of the lunar calendar
    unsigned month;
    unsigned day;
    int shift;             // days from that date: the eve and the morning after
    year_month_day from;   // the first day it may fall on
    year_month_day until;  // the last
    SubstituteRule substitute;
    year_month_day substitutes_from;  // the first day a lost one was made up for
};

// The regulation came into force on 4 June 1949; a holiday with no end stands beyond the table.
constexpr year_month_day FIRST{1949y / June / 4};
constexpr year_month_day NEVER_ENDS{2200y / January / 1};
constexpr year_month_day NEVER{NEVER_ENDS};
// 설날, 추석 and 어린이날 were made up for from 2014, the four 국경일 from 16 August 2021 (광복절
// of 2021 the first) and 부처님오신날 and 성탄절 from 4 May 2023.
constexpr year_month_day FROM_2014{2014y / January / 1};
constexpr year_month_day FROM_2021{2021y / August / 4};
constexpr year_month_day FROM_2023{2023y / May / 4};

using enum PublicHoliday;
using enum SubstituteRule;

constexpr HolidayRule RULES[] = {
    {new_year, false, 1, 1, 0, FIRST, NEVER_ENDS, none, NEVER},
    {new_year_days, false, 1, 2, 0, FIRST, 1998y / December / 31, none, NEVER},
    {new_year_days, false, 1, 3, 0, FIRST, 1990y / December / 31, none, NEVER},
    // 설날 was a day of its own (민속의 날) from 1985 and three days from 1989.
    {seollal_eve, true, 1, 1, -1, 1989y / January / 1, NEVER_ENDS, sunday_or_holiday, FROM_2014},
    {seollal, true, 1, 1, 0, 1985y / January / 1, NEVER_ENDS, sunday_or_holiday, FROM_2014},
    {seollal_after, true, 1, 1, 1, 1989y / January / 1, NEVER_ENDS, sunday_or_holiday, FROM_2014},
    {independence_day, false, 3, 1, 0, FIRST, NEVER_ENDS, weekend_or_holiday, FROM_2021},
    {arbor_day, false, 4, 5, 0, FIRST, 2005y / December / 31, none, NEVER},
    {childrens_day, false, 5, 5, 0, 1975y / January / 1, NEVER_ENDS, weekend_or_holiday, FROM_2014},
    {buddhas_birthday, true, 4, 8, 0, 1975y / January / 1, NEVER_ENDS, weekend_or_holiday,
     FROM_2023},
    {memorial_day, false, 6, 6, 0, 1956y / January / 1, NEVER_ENDS, none, NEVER},
    {constitution_day, false, 7, 17, 0, FIRST, 2007y / December / 31, none, NEVER},
    {liberation_day, false, 8, 15, 0, FIRST, NEVER_ENDS, weekend_or_holiday, FROM_2021},
    // 추석 was one day until 1985, two with its eve from 1986 and three from 1989.
    {chuseok_eve, true, 8, 15, -1, 1986y / January / 1, NEVER_ENDS, sunday_or_holiday, FROM_2014},
    {chuseok, true, 8, 15, 0, FIRST, NEVER_ENDS, sunday_or_holiday, FROM_2014},
    {chuseok_after, true, 8, 15, 1, 1989y / January / 1, NEVER_ENDS, sunday_or_holiday, FROM_2014},
    {armed_forces_day, false, 10, 1, 0, 1976y / January / 1, 1990y / December / 31, none, NEVER},
    {foundation_day, false, 10, 3, 0, FIRST, NEVER_ENDS, weekend_or_holiday, FROM_2021},
    {hangul_day, false, 10, 9, 0, FIRST, 1990y / December / 31, none, NEVER},
    {hangul_day, false, 10, 9, 0, 2013y / January / 1, NEVER_ENDS, weekend_or_holiday, FROM_2021},
    {united_nations_day, false, 10, 24, 0, 1950y / January / 1, 1975y / December / 31, none, NEVER},
    {christmas, false, 12, 25, 0, FIRST, NEVER_ENDS, weekend_or_holiday, FROM_2023},
};

// The day of a rule's holiday in a solar year; absent where the lunar table has none.
std::optional<year_month_day> day_of(const HolidayRule& rule, int year) {
    if (!rule.lunar) {
        return std::chrono::year{year} / std::chrono::month{rule.month} /
               std::chrono::day{rule.day};
    }
    const auto day = solar_day({year, rule.month, rule.day, false});
    return day ? std::optional{year_month_day{sys_days{*day} + days{rule.shift}}} : std::nullopt;
}

// A public holiday of a year with the rule it came by.
struct Kept {
    Holiday holiday;
    const HolidayRule* rule;  // null for a day a centre added or a substitute day
};

bool removed_by(const std::vector<HolidayChange>& changes, year_month_day day) {
    return std::ranges::any_of(changes, [day](const HolidayChange& change) {
        return change.removed && change.day == day;
    });
}

// 설날 and 추석 themselves are 명절 in every year: named, if not always public holidays.
bool is_festival(PublicHoliday kind) {
    return kind == seollal || kind == chuseok;
}

std::vector<Kept> rule_holidays(int year, const std::vector<HolidayChange>& changes) {
    std::vector<Kept> kept;
    for (const HolidayRule& rule : RULES) {
        const auto day = day_of(rule, year);
        if (!day) {
            continue;
        }
        const bool in_force = *day >= rule.from && *day <= rule.until && !removed_by(changes, *day);
        const bool named_already = std::ranges::any_of(
            kept, [&rule](const Kept& other) { return other.holiday.kind == rule.kind; });
        if (in_force || (is_festival(rule.kind) && !named_already)) {
            kept.push_back({{*day, std::string(holiday_name(rule.kind)), rule.kind, in_force},
                            in_force ? &rule : nullptr});
        }
    }
    for (const HolidayChange& change : changes) {
        if (!change.removed && change.day.year() == std::chrono::year{year}) {
            kept.push_back({{change.day, change.name, std::nullopt, true}, nullptr});
        }
    }
    return kept;
}

// Whether a rule's holiday is lost to the weekend day it falls on.
bool lost_to_weekend(const HolidayRule& rule, year_month_day day) {
    const weekday on{sys_days{day}};
    return (on == Sunday && rule.substitute != none) ||
           (on == Saturday && rule.substitute == weekend_or_holiday);
}

// The day after which a lost holiday is made up for: the last of the three days of 설날 or 추석.
year_month_day made_up_after(const HolidayRule& rule, const std::vector<Kept>& kept) {
    const PublicHoliday last = rule.kind == seollal_eve || rule.kind == seollal   ? seollal_after
                               : rule.kind == chuseok_eve || rule.kind == chuseok ? chuseok_after
                                                                                  : rule.kind;
    for (const Kept& other : kept) {
        if (other.rule != nullptr && other.holiday.kind == last) {
            return other.holiday.day;
        }
    }
    return {};
}

// Whether a holiday's day may be made up for on that day.
bool has_substitute(const Kept& entry) {
    return entry.rule != nullptr && entry.rule->substitute != none &&
           entry.holiday.day >= entry.rule->substitutes_from;
}

// The holidays of one day that their substitute rules count as lost. The day goes first to a
// holiday that is never made up for; a holiday that has the day is lost only to the weekend, and
// every other one with a rule shares the day with it and is lost.
std::vector<const HolidayRule*> lost_on(year_month_day day, const std::vector<Kept>& kept) {
    std::vector<const Kept*> on_day;
    for (const Kept& entry : kept) {
        if (entry.holiday.day == day && entry.holiday.public_holiday) {
            on_day.push_back(&entry);
        }
    }
    std::stable_partition(on_day.begin(), on_day.end(),
                          [](const Kept* entry) { return !has_substitute(*entry); });
    std::vector<const HolidayRule*> lost;
    for (std::size_t index = 0; index < on_day.size(); ++index) {
        const Kept& entry = *on_day[index];
        if (has_substitute(entry) && (index > 0 || lost_to_weekend(*entry.rule, day))) {
            lost.push_back(entry.rule);
        }
    }
    return lost;
}

void add_substitutes(std::vector<Kept>& kept, const std::vector<HolidayChange>& changes) {
    std::set<sys_days> closed;
    for (const Kept& entry : kept) {
        if (entry.holiday.public_holiday) {
            closed.insert(sys_days{entry.holiday.day});
        }
    }
    const std::vector<sys_days> days_in_order(closed.begin(), closed.end());
    for (const sys_days day : days_in_order) {
        for (const HolidayRule* rule : lost_on(year_month_day{day}, kept)) {
            const year_month_day last = made_up_after(*rule, kept);
            sys_days free = std::max(day, last.ok() ? sys_days{last} : day) + days{1};
            while (closed.contains(free) || weekday{free} == Saturday || weekday{free} == Sunday) {
                free += days{1};
            }
            closed.insert(free);
            if (!removed_by(changes, year_month_day{free})) {
                kept.push_back({{year_month_day{free}, std::string(holiday_name(substitute)),
                                 substitute, true},
                                nullptr});
            }
        }
    }
}

}  // namespace

static_assert(CALENDAR_TEXT::HOLIDAYS.size() == static_cast<std::size_t>(substitute) + 1,
              "the catalogue names each public holiday, in the enum's order");

std::string_view holiday_name(PublicHoliday holiday) {
    return CALENDAR_TEXT::HOLIDAYS.at(static_cast<std::size_t>(holiday));
}

std::vector<Holiday> holidays_of_year(int year, const std::vector<HolidayChange>& changes) {
    std::vector<Kept> kept = rule_holidays(year, changes);
    add_substitutes(kept, changes);
    std::vector<Holiday> holidays;
    for (Kept& entry : kept) {
        holidays.push_back(std::move(entry.holiday));
    }
    std::ranges::stable_sort(holidays, {},
                             [](const Holiday& holiday) { return sys_days{holiday.day}; });
    return holidays;
}

std::vector<Holiday> holidays_on(year_month_day day, const std::vector<HolidayChange>& changes) {
    std::vector<Holiday> found;
    for (Holiday& holiday : holidays_of_year(int{day.year()}, changes)) {
        if (holiday.day == day) {
            found.push_back(std::move(holiday));
        }
    }
    return found;
}

bool is_red_day(year_month_day day, const std::vector<HolidayChange>& changes) {
    return weekday{sys_days{day}} == Sunday ||
           std::ranges::any_of(holidays_on(day, changes),
                               [](const Holiday& holiday) { return holiday.public_holiday; });
}
