// The local wall clock, as the games of the family read it: local date and time to the microsecond,
// without a time zone. Everything that reads the clock takes a LocalClock so tests can pin the
// moment.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

using LocalTime = std::chrono::local_time<std::chrono::microseconds>;
using LocalClock = std::function<LocalTime()>;
// Milliseconds from any fixed moment, never going back: how long something took.
using ElapsedClock = std::function<std::chrono::milliseconds()>;

// The computer's current local date and time.
LocalTime read_local_clock();

// The calendar fields of a local moment. weekday counts from Monday = 0.
struct LocalDateParts {
    int year{0};
    int month{0};  // 1..12
    int day{0};    // 1..31
    int weekday{0};
    int hour{0};
    int minute{0};
    int second{0};
};

LocalDateParts split_local_time(LocalTime moment);

// A day as "2027-03-02".
std::string iso_day(std::chrono::local_days day);
// The day "YYYY-MM-DD" names; absent for any other text or a date that does not exist.
std::optional<std::chrono::local_days> parse_iso_day(std::string_view text);
