#include "staff_overview.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "attendance.h"
#include "csv.h"
#include "durable_file.h"
#include "shared_session_logger.h"

namespace {

OverviewRow overview_of(const PlayerLogs& player, std::string_view game_key, DayRange range) {
    OverviewRow row{player.code, player.name, std::nullopt, 0, 0, {}, {}, std::nullopt};
    const DayRange before = range.before();
    if (!player.attended.empty()) {
        row.days_attended = static_cast<int>(
            std::count_if(player.attended.begin(), player.attended.end(),
                          [range](CalendarDay day) { return range.contains(day); }));
    }
    const auto seen = [&row, range](CalendarDay day) {
        if (day <= range.to && (!row.last_played || *row.last_played < day)) {
            row.last_played = day;
        }
    };
    // The games are counted: a practice is counted apart, and a session left before its first
    // answer is no game played.
    const auto answered = answered_sessions(player.answers_csv, game_key);
    constexpr std::string_view SESSION_READ[] = {"game", "started_at", METRICS::CORRECT_ACTIONS,
                                                 METRICS::WRONG_ACTIONS};
    for_each_csv_row(player.sessions_csv, SESSION_COLUMNS, SESSION_READ, [&](const CsvRow& csv) {
        if (csv["game"] != game_key) {
            return true;
        }
        const auto day = stamp_day(csv["started_at"]);
        if (!day) {
            return false;
        }
        seen(*day);
        const auto found = answered.find(csv["started_at"]);
        const bool game = found != answered.end()
                              ? !found->second
                              : csv_count(csv[METRICS::CORRECT_ACTIONS]).value_or(0) +
                                        csv_count(csv[METRICS::WRONG_ACTIONS]).value_or(0) >
                                    0;
        row.sessions += game && range.contains(*day) ? 1 : 0;
        return true;
    });
    std::map<std::string, Share, std::less<>> kinds;
    constexpr std::string_view ANSWER_READ[] = {"game", "answered_at", "correct", "kind"};
    for_each_csv_row(player.answers_csv, ANSWER_COLUMNS, ANSWER_READ, [&](const CsvRow& csv) {
        if (csv["game"] != game_key) {
            return true;
        }
        const auto day = stamp_day(csv["answered_at"]);
        const std::string& correct = csv["correct"];
        if (!day || (correct != "0" && correct != "1")) {
            return false;
        }
        seen(*day);
        if (!csv["aid"].empty()) {
            return true;  // a practice's answer
        }
        const int right = correct == "1" ? 1 : 0;
        if (range.contains(*day)) {
            row.answers += 1;
            row.share.right += right;
            row.share.answered += 1;
            if (!csv["kind"].empty()) {
                Share& kind = kinds[csv["kind"]];
                kind.right += right;
                kind.answered += 1;
            }
        } else if (before.contains(*day)) {
            row.share_before.right += right;
            row.share_before.answered += 1;
        }
        return true;
    });
    const Share* weakest = nullptr;
    for (const auto& [kind, share] : kinds) {
        if (share.answered >= RecordSummary::WEAKEST_MIN_ANSWERS &&
            (weakest == nullptr || share.below(*weakest))) {
            weakest = &share;
            row.weakest_kind = kind;
        }
    }
    return row;
}

}  // namespace

std::vector<PlayerLogs> read_players_logs(const std::filesystem::path& records,
                                          const std::vector<Player>& players,
                                          std::string_view game_key) {
    std::vector<PlayerLogs> logs;
    logs.reserve(players.size());
    const std::string key(game_key);
    const std::vector<Attendance> came =
        read_attendance(read_whole_file(records / ATTENDANCE_FILE));
    for (const Player& player : players) {
        const std::filesystem::path folder = player_folder(records, player.code);
        logs.push_back({player.code, player.name, read_whole_file(folder / (key + "_sessions.csv")),
                        read_whole_file(folder / (key + "_answers.csv"))});
        for (const Attendance& row : came) {
            if (row.player == player.code) {
                logs.back().attended.push_back(row.day);
            }
        }
        std::sort(logs.back().attended.begin(), logs.back().attended.end());
    }
    return logs;
}

DayRange period_range(StaffPeriod period, CalendarDay today) {
    using std::chrono::days;
    const std::chrono::year_month_day date{today};
    const CalendarDay first_of_month{date.year() / date.month() / 1};
    // Monday = 0, as the game counts its weekdays.
    const auto since_monday = days{(std::chrono::weekday{today}.c_encoding() + 6) % 7};
    const CalendarDay monday = today - since_monday;
    switch (period) {
        case StaffPeriod::this_week:
            return {monday, today};
        case StaffPeriod::last_week:
            return {monday - days{7}, monday - days{1}};
        case StaffPeriod::this_month:
            return {first_of_month, today};
        case StaffPeriod::last_month: {
            const std::chrono::year_month_day before{first_of_month - days{1}};
            return {CalendarDay{before.year() / before.month() / 1}, first_of_month - days{1}};
        }
        case StaffPeriod::last_30:
            break;
    }
    return last_days(today, 30);
}

std::optional<int> OverviewRow::change() const {
    return share.change_since(share_before);
}

std::vector<OverviewRow> staff_overview(std::span<const PlayerLogs> players,
                                        std::string_view game_key, DayRange range) {
    std::vector<OverviewRow> rows;
    rows.reserve(players.size());
    for (const PlayerLogs& player : players) {
        rows.push_back(overview_of(player, game_key, range));
    }
    return rows;
}

void sort_overview(std::vector<OverviewRow>& rows, OverviewOrder order) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const OverviewRow& a, const OverviewRow& b) { return a.name < b.name; });
    switch (order) {
        case OverviewOrder::name:
            return;
        case OverviewOrder::last_played:
            std::stable_sort(
                rows.begin(), rows.end(), [](const OverviewRow& a, const OverviewRow& b) {
                    return a.last_played.has_value() &&
                           (!b.last_played.has_value() || *a.last_played > *b.last_played);
                });
            return;
        case OverviewOrder::share:
            std::stable_sort(rows.begin(), rows.end(),
                             [](const OverviewRow& a, const OverviewRow& b) {
                                 if (a.share.answered == 0 || b.share.answered == 0) {
                                     return a.share.answered > 0 && b.share.answered == 0;
                                 }
                                 return a.share.below(b.share);
                             });
            return;
    }
}

namespace {

// The rows of one log of this game dated in the range, each led by the player's name and code.
// wanted are the columns every file of the log has; a column a file lacks stays empty.
void add_rows(std::string& table, std::string_view text, std::span<const std::string_view> columns,
              std::span<const std::string_view> wanted, std::string_view stamp_column,
              const PlayerLogs& player, std::string_view game_key, DayRange range) {
    for_each_csv_row(text, columns, wanted, [&](const CsvRow& csv) {
        if (csv["game"] != game_key) {
            return true;
        }
        const auto day = stamp_day(csv[stamp_column]);
        if (day && range.contains(*day)) {
            // By name, in the logs' own order, whatever order the file's header gives.
            std::vector<std::string> values{player.name, player.code};
            for (const std::string_view column : columns) {
                values.push_back(csv[column]);
            }
            table += csv_row(values);
        }
        return true;
    });
}

std::string header_of(std::span<const std::string_view> columns) {
    std::vector<std::string> names{"player", "player_code"};
    names.insert(names.end(), columns.begin(), columns.end());
    return "\xEF\xBB\xBF" + csv_row(names);
}

}  // namespace

ExportTables export_tables(std::span<const PlayerLogs> players, std::string_view game_key,
                           DayRange range) {
    ExportTables tables{header_of(SESSION_COLUMNS), header_of(ANSWER_COLUMNS)};
    for (const PlayerLogs& player : players) {
        add_rows(tables.sessions, player.sessions_csv, SESSION_COLUMNS, SESSION_COLUMNS,
                 "started_at", player, game_key, range);
        add_rows(tables.answers, player.answers_csv, ANSWER_COLUMNS, EARLIER_ANSWER_COLUMNS,
                 "answered_at", player, game_key, range);
    }
    return tables;
}

std::string safe_file_name(std::string_view text) {
    constexpr std::string_view FORBIDDEN = "/\\:*?\"<>|";
    std::string name;
    for (const char letter : text) {
        const auto byte = static_cast<unsigned char>(letter);
        name += byte < 0x20 || byte == 0x7F || FORBIDDEN.find(letter) != std::string_view::npos
                    ? '_'
                    : letter;
    }
    // At most 80 bytes, never cutting a letter in two (UTF-8 continuation bytes are 10xxxxxx).
    constexpr std::size_t LONGEST = 80;
    if (name.size() > LONGEST) {
        std::size_t end = LONGEST;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
            --end;
        }
        name.resize(end);
    }
    const auto trimmed = [](char letter) { return letter == '.' || letter == ' '; };
    while (!name.empty() && trimmed(name.front())) {
        name.erase(name.begin());
    }
    while (!name.empty() && trimmed(name.back())) {
        name.pop_back();
    }
    if (name.empty()) {
        return "_";
    }
    // Windows keeps these names for devices, whatever follows a dot.
    std::string stem = name.substr(0, name.find('.'));
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::toupper(letter)); });
    const bool numbered = stem.size() == 4 &&
                          (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
                          stem[3] <= '9';
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || numbered) {
        name.insert(name.begin(), '_');
    }
    return name;
}

std::string report_file_stem(std::string_view name, DayRange range) {
    std::string stem = safe_file_name(name);
    stem += '_';
    stem += iso_day(range.from);
    stem += '_';
    stem += iso_day(range.to);
    return stem;
}
