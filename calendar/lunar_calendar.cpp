#include "lunar_calendar.h"

#include <algorithm>

#include "language.h"

namespace {

using namespace std::chrono;

struct LunarYear {
    int year;
    unsigned month;  // of its first day
    unsigned day;
    unsigned leap_month;  // 0 for none
    unsigned lengths;     // bit i: the i-th month in order has 30 days
};

constexpr LunarYear LUNAR_YEARS[] = {
#include "lunar_table.inc"
};

sys_days first_day_of(const LunarYear& entry) {
    return sys_days{std::chrono::year{entry.year} / std::chrono::month{entry.month} /
                    std::chrono::day{entry.day}};
}

unsigned months_in(const LunarYear& entry) {
    return entry.leap_month == 0 ? 12 : 13;
}

unsigned length_of(const LunarYear& entry, unsigned index) {
    return (entry.lengths >> index) & 1U ? 30 : 29;
}

// The place of a month in its year's order (a leap month right after its ordinary one).
unsigned index_of(const LunarYear& entry, unsigned month, bool leap) {
    const bool after_leap = entry.leap_month != 0 && month > entry.leap_month;
    return month - 1 + (after_leap || leap ? 1 : 0);
}

const LunarYear* entry_of(int lunar_year) {
    const auto found = std::ranges::find(LUNAR_YEARS, lunar_year, &LunarYear::year);
    return found == std::end(LUNAR_YEARS) ? nullptr : found;
}

int length_of_year(const LunarYear& entry) {
    int total = 0;
    for (unsigned index = 0; index < months_in(entry); ++index) {
        total += static_cast<int>(length_of(entry, index));
    }
    return total;
}

}  // namespace

year_month_day first_lunar_table_day() {
    return year_month_day{first_day_of(LUNAR_YEARS[0])};
}

year_month_day last_lunar_table_day() {
    const LunarYear& final_year = std::end(LUNAR_YEARS)[-1];
    return year_month_day{first_day_of(final_year) + days{length_of_year(final_year) - 1}};
}

std::optional<LunarDate> lunar_date(year_month_day day) {
    const sys_days wanted{day};
    const auto after = std::ranges::upper_bound(LUNAR_YEARS, wanted, {}, first_day_of);
    if (!day.ok() || after == std::begin(LUNAR_YEARS) ||
        wanted > sys_days{last_lunar_table_day()}) {
        return std::nullopt;
    }
    const LunarYear& entry = after[-1];
    auto offset = static_cast<unsigned>((wanted - first_day_of(entry)).count());
    unsigned index = 0;
    while (offset >= length_of(entry, index)) {
        offset -= length_of(entry, index);
        ++index;
    }
    const bool leap = entry.leap_month != 0 && index == entry.leap_month;
    const unsigned month = entry.leap_month != 0 && index >= entry.leap_month ? index : index + 1;
    return LunarDate{entry.year, month, offset + 1, leap};
}

std::optional<year_month_day> solar_day(const LunarDate& date) {
    const LunarYear* entry = entry_of(date.year);
    if (entry == nullptr || date.month < 1 || date.month > 12 || date.day < 1 ||
        (date.leap && entry->leap_month != date.month)) {
        return std::nullopt;
    }
    const unsigned index = index_of(*entry, date.month, date.leap);
    if (date.day > length_of(*entry, index)) {
        return std::nullopt;
    }
    int offset = static_cast<int>(date.day) - 1;
    for (unsigned before = 0; before < index; ++before) {
        offset += static_cast<int>(length_of(*entry, before));
    }
    return year_month_day{first_day_of(*entry) + days{offset}};
}

std::optional<unsigned> leap_month_of(int lunar_year) {
    const LunarYear* entry = entry_of(lunar_year);
    return entry == nullptr ? std::nullopt : std::optional{entry->leap_month};
}

std::optional<unsigned> lunar_month_length(int lunar_year, unsigned month, bool leap) {
    const LunarYear* entry = entry_of(lunar_year);
    if (entry == nullptr || month < 1 || month > 12 || (leap && entry->leap_month != month)) {
        return std::nullopt;
    }
    return length_of(*entry, index_of(*entry, month, leap));
}

std::optional<year_month_day> lunar_birthday(int year, unsigned month, unsigned day, bool leap) {
    const auto leap_month = leap_month_of(year);
    if (!leap_month || month < 1 || month > 12 || day < 1 || day > 30) {
        return std::nullopt;
    }
    const bool kept_leap = leap && *leap_month == month;
    const unsigned length = *lunar_month_length(year, month, kept_leap);
    return solar_day({year, month, std::min(day, length), kept_leap});
}

SexagenaryYear sexagenary_year(int lunar_year) {
    // 1984 was 갑자년, the first of the cycle.
    const int since = lunar_year - 1984;
    return {static_cast<unsigned>(((since % 10) + 10) % 10),
            static_cast<unsigned>(((since % 12) + 12) % 12)};
}

std::string sexagenary_name(const SexagenaryYear& year) {
    return std::string(CALENDAR_TEXT::STEMS.at(year.stem)) +
           std::string(CALENDAR_TEXT::BRANCHES.at(year.branch)) + std::string(UNIT::YEAR);
}

std::string_view zodiac_animal(const SexagenaryYear& year) {
    return CALENDAR_TEXT::ANIMALS.at(year.branch);
}
