#include "staff_command.h"

#include <algorithm>

std::optional<CalendarDay> parse_iso_day(std::string_view text) {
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
    return CalendarDay{date};
}

DayRange staff_command_range(const StaffCommand& command, CalendarDay today) {
    constexpr std::chrono::days LAST_DAY_OF_30{29};
    if (command.from && command.to) {
        return {*command.from, *command.to};
    }
    if (command.to) {
        return {*command.to - LAST_DAY_OF_30, *command.to};
    }
    if (command.from) {
        return {*command.from, std::max(today, *command.from + LAST_DAY_OF_30)};
    }
    return last_days(today, 30);
}
