#include "staff_command.h"

#include <algorithm>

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
