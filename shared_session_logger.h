// The session log shared by the games of the family: each play session becomes one CSV row in the
// game's own file under the family's session_logs directory. The game object opens and closes
// sessions and reports each answer; the logger only ever appends.
//
// A disk that cannot be written never stops the game: a row that cannot be appended stays in memory
// and is appended, in order, at the next finish that can write. Each failure is named in one line
// on standard error.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "local_clock.h"

// The counters of a session, one column each.
namespace METRICS {
inline constexpr std::string_view LEVELS_CLEARED = "levels_cleared";
inline constexpr std::string_view CORRECT_ACTIONS = "correct_actions";
inline constexpr std::string_view WRONG_ACTIONS = "wrong_actions";
inline constexpr std::string_view HINTS_USED = "hints_used";
inline constexpr std::string_view RESTARTS = "restarts";
inline constexpr std::string_view SCORE = "score";
}  // namespace METRICS
inline constexpr std::string_view COUNTER_NAMES[] = {
    METRICS::LEVELS_CLEARED, METRICS::CORRECT_ACTIONS, METRICS::WRONG_ACTIONS,
    METRICS::HINTS_USED,     METRICS::RESTARTS,        METRICS::SCORE};

// The twelve columns of every row, in order.
inline constexpr std::string_view SESSION_COLUMNS[] = {"game",
                                                       "status",
                                                       "started_at",
                                                       "ended_at",
                                                       "duration_seconds",
                                                       "language",
                                                       METRICS::LEVELS_CLEARED,
                                                       METRICS::CORRECT_ACTIONS,
                                                       METRICS::WRONG_ACTIONS,
                                                       METRICS::HINTS_USED,
                                                       METRICS::RESTARTS,
                                                       METRICS::SCORE};

// One CSV value, quoted only when it holds a comma, a double quote, CR or LF.
std::string csv_field(std::string_view value);
// Values joined by commas and ended with CR LF.
std::string csv_row(const std::vector<std::string>& values);
// ISO 8601 local time to the whole second, without zone; the fraction is dropped.
std::string format_local_stamp(LocalTime moment);
// Whole seconds from start to end, truncated toward zero; negative when the clock went back.
long long duration_seconds(LocalTime start, LocalTime end);

// session_logs beside this module in the family's root directory, absolute with links resolved.
std::filesystem::path default_log_dir();

class SessionLogger {
public:
    // key becomes game_key; an absent directory means default_log_dir().
    explicit SessionLogger(std::string key, std::optional<std::filesystem::path> directory = {},
                           LocalClock clock = read_local_clock);

    // Opens a session, or opens it afresh when one is open; the directory is made here.
    void start(std::string_view language = "ko");
    // Adds to a counter while a session is open; a counter not yet present starts from 0.
    void increment(std::string_view key, long long amount = 1);
    // Sets a counter while a session is open.
    void set_metric(std::string_view key, long long value);
    // Closes the open session and appends its row, flushed to disk; nothing when idle.
    void finish(std::string_view status);

    // The game's file: game_key followed by "_sessions.csv" in log_dir.
    std::filesystem::path log_path() const;

    std::string game_key;
    std::filesystem::path log_dir;
    bool active{false};
    std::optional<LocalTime> started_at;
    std::map<std::string, long long, std::less<>> metrics;
    std::map<std::string, std::string, std::less<>> metadata;
    // Closed sessions' rows still waiting for a writable disk, oldest first.
    std::vector<std::string> pending_rows;

private:
    std::string build_row(std::string_view status, LocalTime ended_at) const;
    // Appends every pending row in one write; keeps them when the disk refuses.
    void append_pending_rows();

    LocalClock clock_;
};
