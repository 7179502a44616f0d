// Prints the Korean calendar as calendar/ reckons it, for the tests that hold it against other
// sources (tests/calendar/):
//   calendar_days lunar FIRST LAST   each day of those years: date,lunar year,month,day,leap (0/1)
//   calendar_days terms FIRST LAST   each solar term: year,term (0-23),UTC moment,day in Korea
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "lunar_calendar.h"
#include "solar_terms.h"

namespace {

using namespace std::chrono;

void print_lunar(int first, int last) {
    for (sys_days day{year{first} / January / 1}; day <= sys_days{year{last} / December / 31};
         day += days{1}) {
        const year_month_day date{day};
        const auto lunar = lunar_date(date);
        std::printf("%04d-%02u-%02u,%d,%u,%u,%d\n", int{date.year()}, unsigned{date.month()},
                    unsigned{date.day()}, lunar ? lunar->year : 0, lunar ? lunar->month : 0U,
                    lunar ? lunar->day : 0U, lunar && lunar->leap ? 1 : 0);
    }
}

void print_terms(int first, int last) {
    for (int year = first; year <= last; ++year) {
        for (unsigned term = 0; term < SOLAR_TERM_COUNT; ++term) {
            const sys_seconds moment = solar_term_moment(year, term);
            const year_month_day day = solar_term_day(year, term);
            std::printf("%d,%u,%lld,%04d-%02u-%02u\n", year, term,
                        static_cast<long long>(moment.time_since_epoch().count()), int{day.year()},
                        unsigned{day.month()}, unsigned{day.day()});
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: calendar_days lunar|terms FIRST_YEAR LAST_YEAR\n");
        return 2;
    }
    const std::string_view what = argv[1];
    const int first = std::stoi(argv[2]);
    const int last_year = std::stoi(argv[3]);
    if (what == "lunar") {
        print_lunar(first, last_year);
    } else if (what == "terms") {
        print_terms(first, last_year);
    } else {
        std::fprintf(stderr, "calendar_days: no such listing: %s\n", argv[1]);
        return 2;
    }
    return 0;
}
