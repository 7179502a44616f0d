// The session and answer logs shared by the games of the family: each play session becomes one
// CSV row of the game's session file and each answer one row of its answer file, both in the
// records folder (session_logs/ unless the program names another). The rule book opens and closes
// sessions and reports each answer; the logger only ever appends. When it is made, sessions an
// earlier run left without their row (killed, or its power lost) get a "stopped" row from their
// answers.
//
// A disk that cannot be written never stops the game: a row that cannot be appended stays in memory
// and is appended, in order, by the next append that can write; rows still waiting when the logger
// closes go to the recovery folder, and the next logger appends them first. Each failure is named
// in one line on standard error.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "durable_file.h"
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

// The columns of the answer log: one row per answer given, joined to its session by started_at.
// "aid" is "1" for an answer given after the question's aid was seen, "0" for one without it, and
// empty where no aid was offered (a game's questions).
inline constexpr std::string_view ANSWER_COLUMNS[] = {
    "game",   "started_at", "answered_at", "level",   "question",    "kind",
    "prompt", "answer",     "chosen",      "correct", "response_ms", "aid"};
// The columns every answer log has: an earlier version's had no "aid", and its rows read as answers
// without an aid offered.
inline constexpr std::span<const std::string_view> EARLIER_ANSWER_COLUMNS{ANSWER_COLUMNS, 11};

// ISO 8601 local time to the whole second, without zone; the fraction is dropped.
std::string format_local_stamp(LocalTime moment);
// The moment a stamp in that form names (a leap second as the last second of its minute); absent
// for any other text or an impossible date or time.
std::optional<LocalTime> parse_local_stamp(std::string_view stamp);
// Whole seconds from start to end, truncated toward zero; negative when the clock went back.
long long duration_seconds(LocalTime start, LocalTime end);

// The session rows still owed to sessions cut off before their row was written (the program
// killed, the power lost, the page closed mid-level): one "stopped" row for each session of
// game_key whose answers are in answers_csv but which has no row in sessions_csv and is not the
// open one (its started_at stamp), in started_at order, made from its answers as the game writes
// them: ended at its last answer, right and wrong answers and the score counted from them, the
// other counters 0. Rows of other games, fragments and malformed rows are passed over; columns are
// read by their header names.
std::vector<std::string> rows_for_cut_off_sessions(std::string_view sessions_csv,
                                                   std::string_view answers_csv,
                                                   std::string_view game_key,
                                                   std::string_view open_session = {});

// session_logs beside this module in the family's root directory, absolute with links resolved;
// absent in a build made for another system, which knows no root.
std::optional<std::filesystem::path> family_log_dir();
// family_log_dir(), else session_logs of the working directory.
std::filesystem::path default_log_dir();

// One answer as the game saw it. response_ms runs from the moment the buttons could be pressed.
struct AnswerRecord {
    int level{1};     // 1-based
    int question{1};  // 1-based within the level
    std::string kind;
    std::string prompt;
    std::string answer;
    std::string chosen;
    bool correct{false};
    long long response_ms{0};
    // Whether the answer came after the question's aid was seen; absent where none was offered.
    std::optional<bool> aid{};
};

// A closed session's rows exactly as the logger appended them, each a CSV line ended by CR LF: the
// session's one row and its answers' rows in the order they were given. The centre's parcel is
// made from it, so the logs are never read back for rows just written.
struct FinishedSession {
    std::string session_row;
    std::vector<std::string> answer_rows;
};

// The texts of a game's two logs as they stand, rows still waiting included.
struct RecordTexts {
    std::string sessions;
    std::string answers;
};

class SessionLogger {
public:
    // key becomes game_key; an absent directory means default_log_dir(). recovery_dir is where rows
    // that no log could take are kept aside when the logger closes; rows kept there by an earlier
    // run are appended to the logs, in order, as soon as they can be written. appended becomes
    // after_append.
    explicit SessionLogger(std::string key, std::optional<std::filesystem::path> directory = {},
                           LocalClock clock = read_local_clock,
                           std::optional<std::filesystem::path> recovery_dir = {},
                           std::function<void()> appended = {});
    // At the program's start, before anyone is picked: gives the sessions a kill or a power cut
    // left without their row in the log in directory their "stopped" rows, as a logger made there
    // would, reading only the answers after the last one of a session with a row (where a cut
    // leaves them; a logger made for the log checks all of it). The rows kept in recovery_dir are
    // taken in first.
    static void close_cut_off_sessions_at_start(std::string key, std::filesystem::path directory,
                                                LocalClock clock,
                                                std::optional<std::filesystem::path> recovery_dir,
                                                std::function<void()> appended);
    ~SessionLogger();
    SessionLogger(SessionLogger&&) = default;
    SessionLogger& operator=(SessionLogger&&) = delete;
    SessionLogger(const SessionLogger&) = delete;
    SessionLogger& operator=(const SessionLogger&) = delete;

    // Opens a session, or opens it afresh when one is open; the directory is made here. Its
    // started_at is the clock's moment, or the next second no session of the log started in.
    void start(std::string_view language = "ko");
    // Adds to a counter while a session is open; a counter not yet present starts from 0.
    void increment(std::string_view key, long long amount = 1);
    // Sets a counter while a session is open.
    void set_metric(std::string_view key, long long value);
    // Appends one answer's row to the answer log while a session is open.
    void record_answer(const AnswerRecord& answer);
    // Closes the open session and appends its row, flushed to disk, and hands back the session's
    // rows as written (a row the disk refused waits as ever, and is handed back all the same).
    // Absent when idle.
    std::optional<FinishedSession> finish(std::string_view status);
    // The last try for rows still waiting. Those the logs still refuse go to the recovery folder
    // (one line on standard error says how many and where); without one they are lost, and the
    // line says so. Also run on destruction.
    void close();

    // The game's files: game_key followed by "_sessions.csv" and "_answers.csv" in log_dir.
    std::filesystem::path log_path() const;
    std::filesystem::path answer_log_path() const;
    // The moment on the logger's clock.
    LocalTime now() const { return clock_(); }
    // Both logs' texts; a file that cannot be read counts as empty.
    RecordTexts read_records() const;
    // What went wrong with the two logs' files while this logger had them.
    FileFaults faults() const {
        FileFaults all = sessions.faults;
        all.add(answers.faults);
        return all;
    }
    // The clock and the recovery folder the logger was made with.
    const LocalClock& clock() const { return clock_; }
    const std::optional<std::filesystem::path>& recovery_dir() const { return recovery_dir_; }

    // Called after every append that reached the disk (the browser saves its storage then).
    std::function<void()> after_append;

    std::string game_key;
    std::filesystem::path log_dir;
    bool active{false};
    std::optional<LocalTime> started_at;
    std::map<std::string, long long, std::less<>> metrics;
    std::map<std::string, std::string, std::less<>> metadata;
    CsvLog sessions;  // one row per closed session
    CsvLog answers;   // one row per answer

private:
    // How much of the logs a new logger reads for sessions cut off.
    enum class CutOffCheck { whole_logs, since_last_row };
    SessionLogger(CutOffCheck check, std::string key,
                  std::optional<std::filesystem::path> directory, LocalClock clock,
                  std::optional<std::filesystem::path> recovery_dir,
                  std::function<void()> appended);
    // Gives the sessions whose answers follow the last answer of a session with a row theirs.
    void _close_sessions_cut_since_last_row();
    std::string _build_row(std::string_view status, LocalTime ended_at) const;
    void _append_to(CsvLog& log, std::string row);
    // Appends the rows in one write after those still waiting.
    void _append_all_to(CsvLog& log, std::vector<std::string> rows);
    // Gives every session cut off before its row was written its "stopped" row.
    void _close_cut_off_sessions();
    // moment, or the start of the first whole second after it that no session of this log
    // started in.
    LocalTime _unused_start(LocalTime moment) const;
    // The clock's moment for the open session's answers and end: never before its start.
    LocalTime _session_moment() const;
    std::filesystem::path _recovery_path(const CsvLog& log) const;
    // After rows that had waited were written: the kept-aside copy goes, and the hook runs.
    void _forget_kept_rows(const CsvLog& log);
    // Takes in the rows an earlier run kept aside and appends them when the logs can take them.
    void _recover_kept_rows();

    LocalClock clock_;
    std::optional<std::filesystem::path> recovery_dir_;
    // The open session's answer rows, handed back by finish().
    std::vector<std::string> open_answer_rows_;
    // The started_at stamps of the sessions this logger opened that have no row: the open one,
    // and those opened afresh over.
    std::set<std::string, std::less<>> rowless_starts_;
    // The open session took a second later than the clock's, as its start.
    bool start_taken_ahead_{false};
};
