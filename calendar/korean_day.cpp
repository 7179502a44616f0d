#include "korean_day.h"

#include "solar_terms.h"

namespace {

using namespace std::chrono;

constexpr year_month_day FIRST_DAY{1900y / January / 1};
constexpr year_month_day LAST_DAY{2100y / December / 31};

// A day of its own that the board counts down to.
bool counted_down_to(const Holiday& holiday) {
    using enum PublicHoliday;
    return holiday.kind != seollal_eve && holiday.kind != seollal_after &&
           holiday.kind != chuseok_eve && holiday.kind != chuseok_after &&
           holiday.kind != substitute;
}

}  // namespace

std::optional<KoreanDay> korean_day(year_month_day day, const std::vector<HolidayChange>& changes) {
    if (!day.ok() || day < FIRST_DAY || day > LAST_DAY) {
        return std::nullopt;
    }
    const LunarDate lunar = *lunar_date(day);
    return KoreanDay{day, lunar, solar_term_on(day), holidays_on(day, changes),
                     sexagenary_year(lunar.year)};
}

std::optional<ComingHoliday> next_holiday(year_month_day today, int within_days,
                                          const std::vector<HolidayChange>& changes) {
    const sys_days from{today};
    std::vector<Holiday> year = holidays_of_year(int{today.year()}, changes);
    for (int ahead = 1; ahead <= within_days; ++ahead) {
        const year_month_day day{from + days{ahead}};
        if (day > LAST_DAY) {
            break;
        }
        if (day.year() != year.front().day.year()) {
            year = holidays_of_year(int{day.year()}, changes);
        }
        for (const Holiday& holiday : year) {
            if (holiday.day == day && counted_down_to(holiday)) {
                return ComingHoliday{holiday, ahead};
            }
        }
    }
    return std::nullopt;
}
