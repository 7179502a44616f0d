#include "shared_session_logger.h"

#include "utf8.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#ifndef TAVLO_FAMILY_ROOT
#error "TAVLO_FAMILY_ROOT names the family's root directory; the build sets it."
#endif

namespace {

void report_failure(const std::filesystem::path& path, std::string_view what,
                    const std::string& reason) {
    std::cerr << "session log: cannot " << what << ' ' << path_to_utf8(path) << ": " << reason
              << '\n';
}

// A file opened for appending, closed on every path out.
class AppendFile {
public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile() { close_file(); }

    // Opens the file; created tells whether this call made it.
    bool open_file(const std::filesystem::path& path, bool& created) {
#ifdef _WIN32
        constexpr int flags = _O_RDWR | _O_APPEND | _O_BINARY;
        descriptor_ = ::_wopen(path.c_str(), flags | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
        created = descriptor_ >= 0;
        if (descriptor_ < 0 && errno == EEXIST) {
            descriptor_ = ::_wopen(path.c_str(), flags);
        }
#else
        constexpr int flags = O_RDWR | O_APPEND | O_CLOEXEC;
        descriptor_ = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
        created = descriptor_ >= 0;
        if (descriptor_ < 0 && errno == EEXIST) {
            descriptor_ = ::open(path.c_str(), flags);
        }
#endif
        return descriptor_ >= 0;
    }

    // Writes all bytes and flushes them to the disk. On failure the file is cut back to its old
    // length, so it never ends in half a row.
    bool write_all(std::string_view bytes) {
        const long long old_length = length();
        std::size_t written = 0;
        while (written < bytes.size()) {
#ifdef _WIN32
            const auto count = ::_write(descriptor_, bytes.data() + written,
                                        static_cast<unsigned>(bytes.size() - written));
#else
            const auto count = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
#endif
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                const int error = count == 0 ? EIO : errno;
                cut_to(old_length);
                errno = error;
                return false;
            }
            written += static_cast<std::size_t>(count);
        }
#ifdef _WIN32
        const bool flushed = ::_commit(descriptor_) == 0;
#else
        const bool flushed = ::fsync(descriptor_) == 0;
#endif
        if (!flushed) {
            const int error = errno;
            cut_to(old_length);
            errno = error;
        }
        return flushed;
    }

    // Whether the file is empty or its last byte ends a line. A file that cannot be read is taken
    // as ended: the write that follows reports the real trouble.
    bool ends_a_line() const {
        const long long size = length();
        if (size <= 0) {
            return true;
        }
        char last = '\n';
#ifdef _WIN32
        if (::_lseeki64(descriptor_, size - 1, SEEK_SET) < 0 ||
            ::_read(descriptor_, &last, 1) != 1) {
            return true;
        }
#else
        if (::pread(descriptor_, &last, 1, static_cast<off_t>(size - 1)) != 1) {
            return true;
        }
#endif
        return last == '\n';
    }

    void close_file() {
        if (descriptor_ < 0) {
            return;
        }
#ifdef _WIN32
        ::_close(descriptor_);
#else
        ::close(descriptor_);
#endif
        descriptor_ = -1;
    }

private:
    long long length() const {
#ifdef _WIN32
        return ::_lseeki64(descriptor_, 0, SEEK_END);
#else
        struct stat status {};
        return ::fstat(descriptor_, &status) == 0 ? static_cast<long long>(status.st_size) : -1;
#endif
    }

    void cut_to(long long old_length) {
        if (old_length < 0) {
            return;
        }
#ifdef _WIN32
        ::_chsize_s(descriptor_, old_length);
#else
        [[maybe_unused]] const int ignored =
            ::ftruncate(descriptor_, static_cast<off_t>(old_length));
#endif
    }

    int descriptor_{-1};
};

}  // namespace

std::string csv_field(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(value);
    }
    std::string quoted = "\"";
    for (const char character : value) {
        if (character == '"') {
            quoted += '"';
        }
        quoted += character;
    }
    quoted += '"';
    return quoted;
}

std::string csv_row(const std::vector<std::string>& values) {
    std::string row;
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (index > 0) {
            row += ',';
        }
        row += csv_field(values[index]);
    }
    row += "\r\n";
    return row;
}

std::string format_local_stamp(LocalTime moment) {
    const LocalDateParts parts = split_local_time(moment);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", parts.year, parts.month,
                  parts.day, parts.hour, parts.minute, parts.second);
    return text;
}

long long duration_seconds(LocalTime start, LocalTime end) {
    return std::chrono::duration_cast<std::chrono::seconds>(end - start).count();
}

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

CsvLog::CsvLog(std::filesystem::path path, std::string header_row)
    : path_(std::move(path)), header_row_(std::move(header_row)) {}

std::string CsvLog::pending_text() const {
    std::string text;
    for (const std::string& row : pending_rows) {
        text += row;
    }
    return text;
}

void CsvLog::append(std::string row) {
    pending_rows.push_back(std::move(row));
    write_waiting();
}

bool CsvLog::write_waiting() {
    if (pending_rows.empty()) {
        return true;
    }
    std::error_code error;
    const std::filesystem::path directory = path_.parent_path();
    std::filesystem::create_directories(directory, error);
    if (error) {
        report_failure(directory, "create", error.message());
        return false;
    }
    AppendFile file;
    bool created = false;
    if (!file.open_file(path_, created)) {
        report_failure(path_, "open", std::strerror(errno));
        return false;
    }
    std::string bytes;
    if (created) {
        bytes = header_row_;
    } else if (!file.ends_a_line()) {
        // The file stops inside a row: the new rows start on their own line.
        bytes = "\r\n";
    }
    bytes += pending_text();
    if (!file.write_all(bytes)) {
        report_failure(path_, "append to", std::strerror(errno));
        file.close_file();
        if (created) {
            // A file this call made holds nothing now; remove it so the next try writes the header.
            std::filesystem::remove(path_, error);
        }
        return false;
    }
    // The rows are on the disk once flushed; closing cannot lose them any more.
    pending_rows.clear();
    return true;
}

std::vector<std::string_view> split_csv_records(std::string_view text) {
    std::vector<std::string_view> records;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '"') {
            quoted = !quoted;
        } else if (character == '\n' && !quoted) {
            records.push_back(text.substr(start, index + 1 - start));
            start = index + 1;
        }
    }
    if (start < text.size()) {
        records.push_back(text.substr(start));
    }
    return records;
}

std::optional<std::vector<std::string>> parse_csv_record(std::string_view record) {
    while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) {
        record.remove_suffix(1);
    }
    std::vector<std::string> values(1);
    std::size_t index = 0;
    while (index < record.size()) {
        std::string& value = values.back();
        if (record[index] == '"' && value.empty()) {
            // A quoted value runs to the quote that is not doubled.
            ++index;
            bool closed = false;
            while (index < record.size()) {
                if (record[index] == '"') {
                    if (index + 1 < record.size() && record[index + 1] == '"') {
                        value += '"';
                        index += 2;
                        continue;
                    }
                    closed = true;
                    ++index;
                    break;
                }
                value += record[index++];
            }
            if (!closed || (index < record.size() && record[index] != ',')) {
                return std::nullopt;
            }
        }
        if (index >= record.size()) {
            break;
        }
        if (record[index] == ',') {
            values.emplace_back();
        } else if (record[index] == '"') {
            return std::nullopt;  // a quote inside an unquoted value
        } else {
            value += record[index];
        }
        ++index;
    }
    return values;
}

namespace {

std::string header_of(std::span<const std::string_view> columns) {
    return csv_row({columns.begin(), columns.end()});
}

std::string read_whole_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces path's content with bytes through a file beside it, so a crash leaves the old content
// or the new one.
bool replace_file(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path part = path;
    part += ".part";
    {
        AppendFile file;
        bool created = false;
        std::error_code error;
        std::filesystem::remove(part, error);
        if (!file.open_file(part, created) || !file.write_all(bytes)) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, path, error);
    return !error;
}

}  // namespace

SessionLogger::SessionLogger(std::string key, std::optional<std::filesystem::path> directory,
                             LocalClock clock, std::optional<std::filesystem::path> recovery_dir,
                             std::function<void()> appended)
    : after_append(std::move(appended)),
      game_key(std::move(key)),
      log_dir(directory ? *directory : default_log_dir()),
      sessions(log_dir / (game_key + "_sessions.csv"), header_of(SESSION_COLUMNS)),
      answers(log_dir / (game_key + "_answers.csv"), header_of(ANSWER_COLUMNS)),
      clock_(std::move(clock)),
      recovery_dir_(std::move(recovery_dir)) {
    assert(clock_ && "the session logger needs a clock to stamp its rows");
    recover_kept_rows();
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
        report_failure(log_dir, "create", error.message());
    }
    active = true;
    started_at = clock_();
    metrics.clear();
    for (const std::string_view name : COUNTER_NAMES) {
        metrics.emplace(name, 0);
    }
    metadata = {{"language", std::string(language)}};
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
    append_to(answers,
              csv_row({game_key, format_local_stamp(*started_at), format_local_stamp(clock_()),
                       std::to_string(answer.level), std::to_string(answer.question), answer.kind,
                       answer.prompt, answer.answer, answer.chosen, answer.correct ? "1" : "0",
                       std::to_string(answer.response_ms)}));
}

void SessionLogger::finish(std::string_view status) {
    if (!active || !started_at) {
        return;
    }
    std::string row = build_row(status, clock_());
    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();
    append_to(sessions, std::move(row));
}

void SessionLogger::append_to(CsvLog& log, std::string row) {
    const std::size_t waiting = log.pending_rows.size();
    log.append(std::move(row));
    if (log.pending_rows.size() > waiting) {
        return;
    }
    if (waiting > 0) {
        forget_kept_rows(log);
    } else if (after_append) {
        after_append();
    }
}

void SessionLogger::forget_kept_rows(const CsvLog& log) {
    // Rows an earlier run kept aside were among those just written.
    if (recovery_dir_) {
        std::error_code error;
        std::filesystem::remove(recovery_path(log), error);
    }
    if (after_append) {
        after_append();
    }
}

std::filesystem::path SessionLogger::recovery_path(const CsvLog& log) const {
    return *recovery_dir_ / log.path().filename();
}

void SessionLogger::recover_kept_rows() {
    if (!recovery_dir_) {
        return;
    }
    for (CsvLog* log : {&sessions, &answers}) {
        const std::filesystem::path kept = recovery_path(*log);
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
            forget_kept_rows(*log);
        }
    }
}

void SessionLogger::close() {
    for (CsvLog* log : {&sessions, &answers}) {
        if (log->pending_rows.empty()) {
            continue;
        }
        if (log->write_waiting()) {
            forget_kept_rows(*log);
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
        const std::filesystem::path kept = recovery_path(*log);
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
    const auto add_waiting = [](std::string& text, const CsvLog& log) {
        if (log.pending_rows.empty()) {
            return;
        }
        if (!text.empty() && text.back() != '\n') {
            text += "\r\n";
        }
        text += log.pending_text();
    };
    add_waiting(texts.sessions, sessions);
    add_waiting(texts.answers, answers);
    return texts;
}

std::string SessionLogger::build_row(std::string_view status, LocalTime ended_at) const {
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
