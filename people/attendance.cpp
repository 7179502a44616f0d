#include "attendance.h"

#include <algorithm>
#include <optional>

#include "csv.h"
#include "local_clock.h"

std::vector<Attendance> read_attendance(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::vector<Attendance> rows;
    for_each_csv_row(text, ATTENDANCE_COLUMNS, ATTENDANCE_COLUMNS, [&rows](const CsvRow& row) {
        const std::string& player = row["player"];
        const std::optional<std::chrono::local_days> day = parse_iso_day(row["day"]);
        if (player.empty() || !day) {
            return false;
        }
        Attendance found{player, *day};
        if (std::find(rows.begin(), rows.end(), found) == rows.end()) {
            rows.push_back(std::move(found));
        }
        return true;
    });
    return rows;
}

AttendanceBook::AttendanceBook(const std::filesystem::path& records,
                               std::function<void()> after_write)
    : log_(records / ATTENDANCE_FILE, csv_header(ATTENDANCE_COLUMNS)),
      after_write_(std::move(after_write)) {}

void AttendanceBook::mark(const std::vector<std::string>& players, std::chrono::local_days day) {
    // What the file holds and what still waits for the disk: neither is written twice.
    const std::string text = read_whole_file(log_.path());
    const std::vector<Attendance> known = read_attendance(text + log_.pending_text());
    // New rows follow the columns of the file's latest header, as a hand-written file has them;
    // a file that has none (empty, or not this list) gets this list's own header first.
    std::vector<std::string> columns;
    for (const std::string_view record : split_csv_records(text)) {
        std::optional<std::vector<std::string>> values = parse_csv_record(record);
        if (values && !values->empty() && values->front().starts_with("\xEF\xBB\xBF")) {
            values->front().erase(0, 3);
        }
        if (values && std::find(values->begin(), values->end(), "player") != values->end() &&
            std::find(values->begin(), values->end(), "day") != values->end()) {
            columns = std::move(*values);
        }
    }
    std::error_code error;
    if (columns.empty() && log_.pending_rows.empty() &&
        std::filesystem::is_regular_file(log_.path(), error)) {
        log_.pending_rows.push_back(csv_header(ATTENDANCE_COLUMNS));
    }
    if (columns.empty()) {
        columns.assign(std::begin(ATTENDANCE_COLUMNS), std::end(ATTENDANCE_COLUMNS));
    }
    std::vector<std::string> written;
    for (const std::string& player : players) {
        const Attendance row{player, day};
        if (player.empty() || std::find(known.begin(), known.end(), row) != known.end() ||
            std::find(written.begin(), written.end(), player) != written.end()) {
            continue;
        }
        written.push_back(player);
        std::vector<std::string> values;
        for (const std::string& column : columns) {
            values.push_back(column == "player" ? player
                             : column == "day"  ? iso_day(day)
                                                : std::string());
        }
        log_.pending_rows.push_back(csv_row(values));
    }
    if (written.empty() && log_.pending_rows.size() == 1 &&
        log_.pending_rows.front() == csv_header(ATTENDANCE_COLUMNS)) {
        // Nothing new: a header alone is not written.
        log_.pending_rows.clear();
    }
    if (!log_.pending_rows.empty() && log_.write_waiting() && after_write_) {
        after_write_();
    }
}

std::set<std::chrono::local_days> AttendanceBook::days_of(std::string_view player) const {
    std::set<std::chrono::local_days> days;
    for (const Attendance& row : read_attendance(read_whole_file(log_.path()))) {
        if (row.player == player) {
            days.insert(row.day);
        }
    }
    return days;
}
