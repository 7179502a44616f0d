#include "local_clock.h"

#include <cstdio>
#include <ctime>

LocalTime read_local_clock() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto whole_seconds = floor<seconds>(now);
    const std::time_t stamp = system_clock::to_time_t(whole_seconds);
    std::tm fields{};
#ifdef _WIN32
    localtime_s(&fields, &stamp);
#else
    localtime_r(&stamp, &fields);
#endif
    const local_days date{year{fields.tm_year + 1900} / (fields.tm_mon + 1) / fields.tm_mday};
    return LocalTime{date.time_since_epoch()} + hours{fields.tm_hour} + minutes{fields.tm_min} +
           seconds{fields.tm_sec} + duration_cast<microseconds>(now - whole_seconds);
}

LocalDateParts split_local_time(LocalTime moment) {
    using namespace std::chrono;
    const local_days date = floor<days>(moment);
    const year_month_day calendar{date};
    const hh_mm_ss clock_time{floor<seconds>(moment - date)};
    LocalDateParts parts;
    parts.year = static_cast<int>(calendar.year());
    parts.month = static_cast<int>(static_cast<unsigned>(calendar.month()));
    parts.day = static_cast<int>(static_cast<unsigned>(calendar.day()));
    parts.weekday = static_cast<int>(weekday{date}.iso_encoding()) - 1;
    parts.hour = static_cast<int>(clock_time.hours().count());
    parts.minute = static_cast<int>(clock_time.minutes().count());
    parts.second = static_cast<int>(clock_time.seconds().count());
    return parts;
}

std::string iso_day(std::chrono::local_days day) {
    const std::chrono::year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<std::chrono::local_days> parse_iso_day(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int fields[3] = {0, 0, 0};
    const std::pair<std::size_t, std::size_t> spans[3] = {{0, 4}, {5, 2}, {8, 2}};
    for (int index = 0; index < 3; ++index) {
        for (std::size_t at = spans[index].first; at < spans[index].first + spans[index].second;
             ++at) {
            if (text[at] < '0' || text[at] > '9') {
                return std::nullopt;
            }
            fields[index] = fields[index] * 10 + (text[at] - '0');
        }
    }
    const std::chrono::year_month_day date{std::chrono::year{fields[0]},
                                           std::chrono::month{static_cast<unsigned>(fields[1])},
                                           std::chrono::day{static_cast<unsigned>(fields[2])}};
    if (!date.ok()) {
        return std::nullopt;
    }
    return std::chrono::local_days{date};
}
