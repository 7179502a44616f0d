#include "staff_desk.h"

#include <algorithm>

#include "language.h"

StaffDesk::StaffDesk(std::filesystem::path records, std::string game_key)
    : records_(std::move(records)), game_key_(std::move(game_key)) {}

std::vector<PlayerLogs> StaffDesk::_read_logs(const PlayerRoster& roster,
                                              std::string_view code) const {
    std::vector<Player> players = roster.players();
    if (!code.empty()) {
        std::erase_if(players, [code](const Player& player) { return player.code != code; });
    }
    return read_players_logs(records_, players, game_key_);
}

void StaffDesk::open(const PlayerRoster& roster) {
    logs_ = _read_logs(roster);
}

void StaffDesk::make_rows(DayRange range, OverviewOrder order) {
    rows_ = staff_overview(logs_, game_key_, range);
    sort_overview(rows_, order);
}

const PlayerLogs* StaffDesk::logs_of(std::string_view code) const {
    const auto found = std::find_if(logs_.begin(), logs_.end(),
                                    [code](const PlayerLogs& logs) { return logs.code == code; });
    return found == logs_.end() ? nullptr : &*found;
}

std::optional<std::string> StaffDesk::deliver_report(const PlayerRoster& roster, bool all,
                                                     std::string_view code, DayRange range,
                                                     const std::vector<QuestionKind>& kinds,
                                                     LocalTime now) const {
    // All from the visit's logs; one player's, from their page, read now.
    const std::vector<PlayerLogs> logs = all ? logs_ : _read_logs(roster, code);
    if (logs.empty()) {
        return std::nullopt;
    }
    const StaffReport report = make_staff_report(logs, game_key_, range, kinds, now, all);
    return delivery_->deliver_report(
        report, kinds,
        report_file_stem(all ? STAFF_TEXT::ALL_FILE : std::string_view(logs.front().name), range));
}

std::string StaffDesk::deliver_tables(DayRange range) const {
    return delivery_->deliver_tables(export_tables(logs_, game_key_, range),
                                     report_file_stem(STAFF_TEXT::ALL_FILE, range));
}

std::optional<PlayerReport> StaffDesk::report_of(std::string_view code, DayRange range,
                                                 const std::vector<QuestionKind>& kinds,
                                                 LocalTime now) const {
    const PlayerLogs* logs = logs_of(code);
    if (logs == nullptr) {
        return std::nullopt;
    }
    StaffReport report = make_staff_report(std::span(logs, 1), game_key_, range, kinds, now, false);
    if (report.players.empty()) {
        return std::nullopt;
    }
    return std::move(report.players.front());
}
