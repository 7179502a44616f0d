// Who came on which day: the group round's "오늘 오신 분" keeps one row per player and day in
// attendance.csv beside players.csv (UTF-8, CR LF, header "player,day"). The file is only ever
// appended to; a second mark of the same player on the same day adds nothing. A file written or
// edited by hand is read as it is: columns by their header names, a byte-order mark and LF line
// ends taken, a row whose day is not a date passed over.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "durable_file.h"

inline constexpr std::string_view ATTENDANCE_FILE = "attendance.csv";
inline constexpr std::string_view ATTENDANCE_COLUMNS[] = {"player", "day"};

// One day a player was there.
struct Attendance {
    std::string player;  // the player's code
    std::chrono::local_days day;
    friend bool operator==(const Attendance&, const Attendance&) = default;
};

// The rows of an attendance text, in file order without repeats; rows it cannot read are passed
// over.
std::vector<Attendance> read_attendance(std::string_view text);

class AttendanceBook {
public:
    // records is the device's records folder; after_write runs after every row that reached the
    // disk (the browser saves its storage then).
    AttendanceBook(const std::filesystem::path& records, std::function<void()> after_write);

    // Notes that each of these players came on day; a player already noted that day adds nothing.
    // A row the disk refuses waits, and goes with the next mark that can write.
    void mark(const std::vector<std::string>& players, std::chrono::local_days day);
    // The days this player came, oldest first, as the file holds them now.
    std::set<std::chrono::local_days> days_of(std::string_view player) const;

    const std::filesystem::path& path() const { return log_.path(); }
    // The writes the disk refused.
    const FileFaults& faults() const { return log_.faults; }

private:
    CsvLog log_;
    std::function<void()> after_write_;
};
