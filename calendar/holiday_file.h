// holidays.csv, the days a centre adds to the public holidays (election days, temporary holidays)
// or takes away: "date,name,change" rows, the date as 2026-06-03, change "add" (or empty) or
// "remove". Read as the device's other lists are: a byte-order mark and any line end taken, a row
// that does not read kept apart for its owner to set aside. The owner of the file reads it with
// these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "public_holidays.h"

inline constexpr std::string_view HOLIDAY_FILE = "holidays.csv";

// A row that does not read: its line, why ("not a date"), and the record as the file held it.
struct UnreadHolidayRow {
    std::size_t line{};
    std::string why;
    std::string record;
};

// The file's changes in its order, its header row as it was, and the rows that do not read; or,
// for a text whose first row is not the header, what makes it none (no changes then).
struct HolidayFileText {
    std::vector<HolidayChange> changes;
    std::string header;
    std::vector<UnreadHolidayRow> unread;
    std::string fault;
};
HolidayFileText parse_holiday_file(std::string_view text);
// The text of a holidays.csv holding changes, header first, one row each, CR LF.
std::string holiday_file_text(const std::vector<HolidayChange>& changes);
