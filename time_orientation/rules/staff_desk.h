// The rules' part of the staff view ("기관 현황"): every player's logs read once for a visit, the
// rows of a range of days in an order, and the report and tables handed to the build's delivery.
// It holds its own state; the corner's staff page shows what it holds. No window, no SDL.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "player_roster.h"
#include "staff_overview.h"
#include "staff_report.h"

class StaffDesk {
public:
    // records is the device's records folder, game_key the game's logs' name.
    StaffDesk(std::filesystem::path records, std::string game_key);

    // Where the report and the tables go; without one none is offered.
    void use(std::shared_ptr<StaffDelivery> delivery) { delivery_ = std::move(delivery); }
    bool delivers() const { return delivery_ != nullptr; }
    StaffDelivery& delivery() const { return *delivery_; }

    // Reads every listed player's logs for the visit: nobody plays while the corner shows, so they
    // stay as they are while the range, the order and the files change.
    void open(const PlayerRoster& roster);
    // The visit ended: the logs are let go.
    void close() { logs_.clear(); }
    // The rows for a range of days, in an order; and the same rows in another order.
    void make_rows(DayRange range, OverviewOrder order);
    void sort(OverviewOrder order) { sort_overview(rows_, order); }
    const std::vector<OverviewRow>& rows() const { return rows_; }
    // The logs of the listed player with this code; null when none is listed.
    const PlayerLogs* logs_of(std::string_view code) const;

    // Hands on the report of all listed players, or else of the one with this code (read now);
    // what to tell. Absent when there is nobody to report on.
    std::optional<std::string> deliver_report(const PlayerRoster& roster, bool all,
                                              std::string_view code, DayRange range,
                                              const std::vector<QuestionKind>& kinds,
                                              LocalTime now) const;
    // The report's part of the listed player with this code over a range, from the visit's logs;
    // absent when none is listed.
    std::optional<PlayerReport> report_of(std::string_view code, DayRange range,
                                          const std::vector<QuestionKind>& kinds,
                                          LocalTime now) const;
    // Hands on the tables of all listed players; what to tell.
    std::string deliver_tables(DayRange range) const;
    // Whether the last report handed on can be opened or printed, and doing so; what to tell.
    bool holds_report() const { return delivery_ != nullptr && delivery_->holds_report(); }
    std::string use_report(ReportUse use) const {
        return delivery_ != nullptr ? delivery_->use_report(use) : std::string();
    }

private:
    // The players' logs read from their folders: all of them, or the one with this code.
    std::vector<PlayerLogs> _read_logs(const PlayerRoster& roster,
                                       std::string_view code = {}) const;

    std::filesystem::path records_;
    std::string game_key_;
    std::shared_ptr<StaffDelivery> delivery_;
    std::vector<PlayerLogs> logs_;
    std::vector<OverviewRow> rows_;
};
