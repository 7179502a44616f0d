#include "local_clock.h"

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
