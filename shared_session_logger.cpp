#include "shared_session_logger.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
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
    std::cerr << "session log: cannot " << what << ' ' << path.string() << ": " << reason << '\n';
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
        constexpr int flags = _O_WRONLY | _O_APPEND | _O_BINARY;
        descriptor_ = ::_wopen(path.c_str(), flags | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
        created = descriptor_ >= 0;
        if (descriptor_ < 0 && errno == EEXIST) {
            descriptor_ = ::_wopen(path.c_str(), flags);
        }
#else
        constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC;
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

std::filesystem::path default_log_dir() {
    std::error_code error;
    const std::filesystem::path directory =
        std::filesystem::path(TAVLO_FAMILY_ROOT) / "session_logs";
    const auto resolved = std::filesystem::weakly_canonical(directory, error);
    return error ? std::filesystem::absolute(directory, error) : resolved;
}

SessionLogger::SessionLogger(std::string key, std::optional<std::filesystem::path> directory,
                             LocalClock clock)
    : game_key(std::move(key)),
      log_dir(directory ? *directory : default_log_dir()),
      clock_(std::move(clock)) {
    assert(clock_ && "the session logger needs a clock to stamp its rows");
}

std::filesystem::path SessionLogger::log_path() const {
    return log_dir / (game_key + "_sessions.csv");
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

void SessionLogger::finish(std::string_view status) {
    if (!active || !started_at) {
        return;
    }
    pending_rows.push_back(build_row(status, clock_()));
    active = false;
    started_at.reset();
    metrics.clear();
    metadata.clear();
    append_pending_rows();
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

void SessionLogger::append_pending_rows() {
    std::error_code error;
    std::filesystem::create_directories(log_dir, error);
    if (error) {
        report_failure(log_dir, "create", error.message());
        return;
    }
    const std::filesystem::path path = log_path();
    AppendFile file;
    bool created = false;
    if (!file.open_file(path, created)) {
        report_failure(path, "open", std::strerror(errno));
        return;
    }
    std::string bytes;
    if (created) {
        bytes = csv_row({std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS)});
    }
    for (const std::string& row : pending_rows) {
        bytes += row;
    }
    if (!file.write_all(bytes)) {
        report_failure(path, "append to", std::strerror(errno));
        file.close_file();
        if (created) {
            // A file this call made holds nothing now; remove it so the next try writes the header.
            std::filesystem::remove(path, error);
        }
        return;
    }
    // The rows are on the disk once flushed; closing cannot lose them any more.
    pending_rows.clear();
}
