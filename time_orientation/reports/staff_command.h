// What --report and --export-csv ask of the staff view's files: the kind, where they go, whose
// records and which days.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "record_summary.h"

// --report or --export-csv, and what they cover.
struct StaffCommand {
    enum class Kind { report, export_csv };
    Kind kind{Kind::report};
    std::filesystem::path target;       // the PDF file, or the tables' folder
    std::optional<std::string> player;  // a player's name; all players when absent
    std::optional<CalendarDay> from;
    std::optional<CalendarDay> to;
};
// The days a staff command covers on the day today: from and to as given; without from, the 30
// days up to to; without to, up to today (or to the 29th day after from, if today is before it).
DayRange staff_command_range(const StaffCommand& command, CalendarDay today);
