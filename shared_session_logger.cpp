#include "shared_session_logger.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <span>
#include <system_error>

#include "csv.h"
#include "utf8.h"

#ifndef TAVLO_FAMILY_ROOT
#error "TAVLO_FAMILY_ROOT names the family's root directory; the build sets it."
#endif

std::string format_local_stamp(LocalTime moment) {
    const LocalDateParts parts = split_local_time(moment);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts.year, parts.month,
                  parts.day, parts.hour, parts.minute, parts.second);
    return text;
}

std::optional<LocalTime> parse_local_stamp(std::string_view stamp) {
    if (stamp.size() != 19 || stamp[4] != '-' || stamp[7] != '-' || stamp[10] != 'T' ||
        stamp[13] != ':' || stamp[16] != ':') {
        return std::nullopt;
    }
    bool digits = true;
    const auto number = [stamp, &digits](std::size_t from, std::size_t length) {
        int value = 0;
        for (const char character : stamp.substr(from, length)) {
            digits = digits && character >= '0' && character <= '9';
            value = value * 10 + (character - '0');
        }
        return value;
    };
    const int year = number(0, 4);
    const auto month = static_cast<unsigned>(number(5, 2));
    const auto day = static_cast<unsigned>(number(8, 2));
    const int hour = number(11, 2);
    const int minute = number(14, 2);
    const int second = number(17, 2);
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                           std::chrono::day{day}};
    if (!digits || !date.ok() || hour > 23 || minute > 59 || second > 60) {
        return std::nullopt;
    }
    // A leap second counts as the last second of its minute.
    return LocalTime{std::chrono::local_days{date}.time_since_epoch() + std::chrono::hours{hour} +
                     std::chrono::minutes{minute} + std::chrono::seconds{std::min(second, 59)}};
}

long long duration_seconds(LocalTime start, LocalTime end) {
    return std::chrono::duration_cast<std::chrono::seconds>(end - start).count();
}

std::vector<std::string> rows_for_cut_off_sessions(std::string_view sessions_csv,
                                                   std::string_view answers_csv,
                                                   std::string_view game_key,
                                                   std::string_view open_session) {
    std::set<std::string, std::less<>> closed;
    if (!open_session.empty()) {
        closed.emplace(open_session);
    }
    constexpr std::string_view SESSION_READ[] = {"game", "started_at"};
    for_each_csv_row(sessions_csv, SESSION_COLUMNS, SESSION_READ, [&](const CsvRow& row) {
        if (row["game"] == game_key) {
            closed.insert(row["started_at"]);
        }
        return true;
    });
    // The sessions without a row, by their start; the stamps' fixed form sorts them in time.
    struct CutOff {
        LocalTime started_at;
        LocalTime last_answer;
        long long right{0};
        long long wrong{0};
    };
    std::map<std::string, CutOff, std::less<>> cut_off;
    constexpr std::string_view ANSWER_READ[] = {"game", "started_at", "answered_at", "correct"};
    for_each_csv_row(answers_csv, ANSWER_COLUMNS, ANSWER_READ, [&](const CsvRow& row) {
        const std::string& started = row["started_at"];
        const auto start = parse_local_stamp(started);
        const auto answered = parse_local_stamp(row["answered_at"]);
        const std::string& correct = row["correct"];
        if (row["game"] != game_key || closed.contains(started) || !start || !answered ||
            (correct != "0" && correct != "1")) {
            return true;
        }
        auto found = cut_off.find(started);
        if (found == cut_off.end()) {
            found = cut_off.emplace(started, CutOff{*start, *answered}).first;
        }
        CutOff& session = found->second;
        session.last_answer = std::max(session.last_answer, *answered);
        (correct == "1" ? session.right : session.wrong) += 1;
        return true;
    });
    std::vector<std::string> rows;
    for (const auto& [started, session] : cut_off) {
        std::vector<std::string> values{
            std::string(game_key),
            "stopped",
            started,
            format_local_stamp(session.last_answer),
            std::to_string(duration_seconds(session.started_at, session.last_answer)),
            "ko"};
        for (const std::string_view name : COUNTER_NAMES) {
            const long long value = name == METRICS::CORRECT_ACTIONS ? session.right
                                    : name == METRICS::WRONG_ACTIONS ? session.wrong
                                    : name == METRICS::SCORE         ? session.right
                                                                     : 0;
            values.push_back(std::to_string(value));
        }
        rows.push_back(csv_row(values));
    }
    return rows;
}

namespace {

// A log's text with the rows that still wait for its disk after it.
void add_waiting(std::string& text, const CsvLog& log) {
    if (log.pending_rows.empty()) {
        return;
    }
    if (!text.empty() && text.back() != '\n') {
        text += "\r\n";
    }
    text += log.pending_text();
}

// The last bytes of a plain file (all of it when it is shorter), from the start of a line; whole
// says whether that is the whole file. Anything but a plain file reads as empty and whole.
std::string file_tail(const std::filesystem::path& path, std::uintmax_t bytes, bool& whole) {
    whole = true;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return {};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size <= bytes) {
        return read_whole_file(path);
    }
    whole = false;
    std::ifstream file(path, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(size - bytes));
    std::string tail(static_cast<std::size_t>(bytes), '\0');
    file.read(tail.data(), static_cast<std::streamsize>(bytes));
    tail.resize(static_cast<std::size_t>(file.gcount()));
    // The line the cut fell in is left out.
    const std::size_t line_end = tail.find('\n');
    return line_end == std::string::npos ? std::string() : tail.substr(line_end + 1);
}

// The answer rows of game_key in the text (rows, or a log from its header), in the log's columns,
// each with its session's start.
std::vector<std::pair<std::string, std::string>> answer_rows_of(std::string_view text,
                                                                std::string_view game_key) {
    std::vector<std::pair<std::string, std::string>> rows;
    // Rows without a header are read in the columns of the first one's width.
    std::string header;
    const std::vector<std::string_view> records = split_csv_records(text);
    if (!records.empty() && !records.front().starts_with("game,started_at,")) {
        const auto first = parse_csv_record(records.front());
        header = csv_header(first && first->size() == EARLIER_ANSWER_COLUMNS.size()
                                ? EARLIER_ANSWER_COLUMNS
                                : std::span<const std::string_view>(ANSWER_COLUMNS));
    }
    for_each_csv_row(
        header + std::string(text), ANSWER_COLUMNS, EARLIER_ANSWER_COLUMNS, [&](const CsvRow& row) {
            if (row["game"] == game_key) {
                rows.emplace_back(row["started_at"], csv_row_in_order(row, ANSWER_COLUMNS));
            }
            return true;
        });
    return rows;
}

// A log's text with the rows still waiting after it. Only a plain file is read: a device or a
// folder in the log's place holds no rows.
std::string plain_log_text(const CsvLog& log) {
    std::error_code error;
    std::string text =
        std::filesystem::is_regular_file(log.path(), error) ? read_whole_file(log.path()) : "";
    add_waiting(text, log);
    return text;
}

}  // namespace

std::optional<std::filesystem::path> family_log_dir() {
    // A build for another system has no root: no path of the build machine means anything there.
    constexpr std::string_view root = TAVLO_FAMILY_ROOT;
    if (root.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path directory = utf8_to_path(root) / "session_logs";
    const auto resolved = std::filesystem::weakly_canonical(directory, error);
    return error ? std::filesystem::absolute(directory, error) : resolved;
}

std::filesystem::path default_log_dir() {
    if (auto directory = family_log_dir()) {
        return *directory;
    }
    std::error_code ignored;
    return std::filesystem::current_path(ignored) / "session_logs";
}

SessionLogger::SessionLogger(std::string key, std::optional<std::filesystem::path> directory,
                             LocalClock clock, std::optional<std::filesystem::path> recovery_dir,
                             std::function<void()> appended)
    : SessionLogger(CutOffCheck::whole_logs, std::move(key), std::move(directory), std::move(clock),
                    std::move(recovery_dir), std::move(appended)) {}

void SessionLogger::close_cut_off_sessions_at_start(
    std::string key, std::filesystem::path directory, LocalClock clock,
    std::optional<std::filesystem::path> recovery_dir, std::function<void()> appended) {
    SessionLogger logger(CutOffCheck::since_last_row, std::move(key), std::move(directory),
                         std::move(clock), std::move(recovery_dir), std::move(appended));
}

SessionLogger::SessionLogger(CutOffCheck check, std::string key,
                             std::optional<std::filesystem::path> directory, LocalClock clock,
                             std::optional<std::filesystem::path> recovery_dir,
                             std::function<void()> appended)
    : after_append(std::move(appended)),
      game_key(std::move(key)),
      log_dir(directory ? *directory : default_log_dir()),
      sessions(log_dir / (game_key + "_sessions.csv"), csv_header(SESSION_COLUMNS)),
      answers(log_dir / (game_key + "_answers.csv"), csv_header(ANSWER_COLUMNS)),
      clock_(std::move(clock)),
      recovery_dir_(std::move(recovery_dir)) {
    assert(clock_ && "the session logger needs a clock to stamp its rows");
    _recover_kept_rows();
    if (check == CutOffCheck::whole_logs) {
        _close_cut_off_sessions();
    } else {
        _close_sessions_cut_since_last_row();
    }
}

void SessionLogger::_close_sessions_cut_since_last_row() {
    const std::string sessions_text = plain_log_text(sessions);
    std::set<std::string, std::less<>> closed;
    constexpr std::string_view READ[] = {"game", "started_at"};
    for_each_csv_row(sessions_text, SESSION_COLUMNS, READ, [&](const CsvRow& row) {
        if (row["game"] == game_key) {
            closed.insert(row["started_at"]);
        }
        return true;
    });
    // Every logger gives the sessions before it was made their rows, and a session gets its row as
    // it ends: only the answers after the last of a session with a row can be a cut session's. The
    // log's end is read, longer until it reaches such an answer or the log's start.
    std::vector<std::pair<std::string, std::string>> rows;
    std::size_t last_closed = 0;
    bool whole = false;
    for (std::uintmax_t bytes = 16 * 1024; !whole; bytes *= 4) {
        rows = answer_rows_of(file_tail(answers.path(), bytes, whole), game_key);
        const auto found = std::find_if(rows.rbegin(), rows.rend(), [&closed](const auto& row) {
            return closed.contains(row.first);
        });
        if (found != rows.rend()) {
            last_closed = static_cast<std::size_t>(rows.rend() - found);
            break;
        }
    }
    std::string answers_text = csv_header(ANSWER_COLUMNS);
    for (std::size_t index = last_closed; index < rows.size(); ++index) {
        answers_text += rows[index].second;
    }
    std::vector<std::string> owed =
        rows_for_cut_off_sessions(sessions_text, answers_text, game_key);
    if (!owed.empty()) {
        _append_all_to(sessions, std::move(owed));
    }
}

void SessionLogger::_close_cut_off_sessions() {
    FileText texts[] = {read_file_text(sessions.path()), read_file_text(answers.path())};
    bool readable = true;
    for (const auto& [log, read] :
         {std::pair{&sessions, &texts[0]}, std::pair{&answers, &texts[1]}}) {
        if (read->fault) {
            // Without both logs no one can tell which sessions lack their row: none is given one.
            report_file_failure(log->path(), "read", *read->fault);
            log->faults.note({FileFaultKind::unreadable, log->path(), {}});
            readable = false;
        }
        add_waiting(read->text, *log);
    }
    if (!readable) {
        return;
    }
    const std::string open = active && started_at ? format_local_stamp(*started_at) : "";
    std::vector<std::string> rows =
        rows_for_cut_off_sessions(texts[0].text, texts[1].text, game_key, open);
    if (!rows.empty()) {
        _append_all_to(sessions, std::move(rows));
    }
}

LocalTime SessionLogger::_unused_start(LocalTime moment) const {
    // A session is known by its start to the second (its answers name it so, and so does the
    // centre's ledger): a start in a second an earlier session of this log took, by a quick
    // restart or a clock that came back to the same moment, takes the next free second instead.
    // The log says which are taken, another window's rows included; the sessions this logger
    // dropped unfinished have no row yet.
    std::set<std::string, std::less<>> taken = rowless_starts_;
    constexpr std::string_view READ[] = {"started_at"};
    for_each_csv_row(plain_log_text(sessions), SESSION_COLUMNS, READ, [&taken](const CsvRow& row) {
        taken.insert(row["started_at"]);
        return true;
    });
    while (taken.contains(format_local_stamp(moment))) {
        moment = std::chrono::floor<std::chrono::seconds>(moment) + std::chrono::seconds{1};
    }
    return moment;
}

LocalTime SessionLogger::_session_moment() const {
    // A session that took a later second than the clock's never answers or ends before it began.
    const LocalTime moment = clock_();
    return start_taken_ahead_ && started_at && moment < *started_at ? *started_at : moment;
}

SessionLogger::~SessionLogger() {
    close();
}

std::filesystem::path SessionLogger::log_path() const {
    return sessions.path();
}

std::filesystem::path SessionLogger::answer_log_path() const {
    return answers.path();
}

void SessionLogger::start(std::string_view language) {
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    if (error) {
        report_file_failure(log_dir, "create", error.message());
    }
    active = true;
    const LocalTime moment = clock_();
    started_at = _unused_start(moment);
    start_taken_ahead_ = *started_at != moment;
    rowless_starts_.insert(format_local_stamp(*started_at));
    metrics.clear();
    for (const std::string_view name : COUNTER_NAMES) {
        metrics.emplace(name, 0);
    }
    metadata = {{"language", std::string(language)}};
    open_answer_rows_.clear();
}

void SessionLogger::increment(std::string_view key, long long amount) {
    if (!active) {
        return;
    }
    auto found = metrics.find(key);
    if (found == metrics.end()) {
        found = metrics.emplace(std::string(key), 0).first;
    }
    found->second += amount;
}

void SessionLogger::set_metric(std::string_view key, long long value) {
    if (!active) {
        return;
    }
    metrics.insert_or_assign(std::string(key), value);
}

void SessionLogger::record_answer(const AnswerRecord& answer) {
    if (!active || !started_at) {
        return;
    }
    std::string row =
        csv_row({game_key, format_local_stamp(*started_at), format_local_stamp(_session_moment()),
                 std::to_string(answer.level), std::to_string(answer.question), answer.kind,
                 answer.prompt, answer.answer, answer.chosen, answer.correct ? "1" : "0",
                 std::to_string(answer.response_ms), answer.aid ? (*answer.aid ? "1" : "0") : ""});
    open_answer_rows_.push_back(row);
    _append_to(answers, std::move(row));
}

std::optional<FinishedSession> SessionLogger::finish(std::string_view status) {
    if (!active || !started_at) {
        return std::nullopt;
    }
    FinishedSession finished{_build_row(status, _session_moment()), std::move(open_answer_rows_)};
    rowless_starts_.erase(format_local_stamp(*started_at));
    open_answer_rows_.clear();
    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();
    _append_to(sessions, finished.session_row);
    return finished;
}

void SessionLogger::_append_to(CsvLog& log, std::string row) {
    _append_all_to(log, {std::move(row)});
}

void SessionLogger::_append_all_to(CsvLog& log, std::vector<std::string> rows) {
    const std::size_t waiting = log.pending_rows.size();
    log.pending_rows.insert(log.pending_rows.end(), std::make_move_iterator(rows.begin()),
                            std::make_move_iterator(rows.end()));
    if (!log.write_waiting()) {
        return;
    }
    if (waiting > 0) {
        _forget_kept_rows(log);
    } else if (after_append) {
        after_append();
    }
}

void SessionLogger::_forget_kept_rows(const CsvLog& log) {
    // Rows an earlier run kept aside were among those just written.
    if (recovery_dir_) {
        std::error_code error;
        std::filesystem::remove(_recovery_path(log), error);
    }
    if (after_append) {
        after_append();
    }
}

std::filesystem::path SessionLogger::_recovery_path(const CsvLog& log) const {
    return *recovery_dir_ / log.path().filename();
}

void SessionLogger::_recover_kept_rows() {
    if (!recovery_dir_) {
        return;
    }
    for (CsvLog* log : {&sessions, &answers}) {
        const std::filesystem::path kept = _recovery_path(*log);
        std::error_code error;
        if (!std::filesystem::exists(kept, error)) {
            continue;
        }
        const std::string text = read_whole_file(kept);
        std::vector<std::string> rows;
        for (const std::string_view record : split_csv_records(text)) {
            if (record.ends_with("\r\n")) {
                rows.emplace_back(record);
            }
        }
        log->pending_rows.insert(log->pending_rows.begin(), rows.begin(), rows.end());
        if (log->write_waiting()) {
            _forget_kept_rows(*log);
        }
    }
}

void SessionLogger::close() {
    for (CsvLog* log : {&sessions, &answers}) {
        if (log->pending_rows.empty()) {
            continue;
        }
        if (log->write_waiting()) {
            _forget_kept_rows(*log);
            continue;
        }
        const std::string count = std::to_string(log->pending_rows.size()) +
                                  (log->pending_rows.size() == 1 ? " row" : " rows");
        if (!recovery_dir_) {
            std::cerr << "session log: " << count << " for " << path_to_utf8(log->path())
                      << " are lost: no folder could take them\n";
            log->pending_rows.clear();
            continue;
        }
        const std::filesystem::path kept = _recovery_path(*log);
        std::error_code error;
        std::filesystem::create_directories(kept.parent_path(), error);
        if (replace_file(kept, log->pending_text())) {
            std::cerr << "session log: " << count << " for " << path_to_utf8(log->path())
                      << " are kept in " << path_to_utf8(kept) << " until the log can take them\n";
        } else {
            std::cerr << "session log: " << count << " for " << path_to_utf8(log->path())
                      << " are lost: " << path_to_utf8(kept) << " cannot be written either\n";
        }
        log->pending_rows.clear();
    }
}

RecordTexts SessionLogger::read_records() const {
    RecordTexts texts{read_whole_file(sessions.path()), read_whole_file(answers.path())};
    add_waiting(texts.sessions, sessions);
    add_waiting(texts.answers, answers);
    return texts;
}

std::string SessionLogger::_build_row(std::string_view status, LocalTime ended_at) const {
    const auto language = metadata.find("language");
    std::vector<std::string> values{
        game_key,
        std::string(status),
        format_local_stamp(*started_at),
        format_local_stamp(ended_at),
        std::to_string(duration_seconds(*started_at, ended_at)),
        language != metadata.end() ? language->second : "ko",
    };
    for (const std::string_view name : COUNTER_NAMES) {
        const auto counter = metrics.find(name);
        values.push_back(std::to_string(counter != metrics.end() ? counter->second : 0));
    }
    return csv_row(values);
}
