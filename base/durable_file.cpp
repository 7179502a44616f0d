#include "durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "csv.h"
#include "utf8.h"

void report_file_failure(const std::filesystem::path& path, std::string_view what,
                         const std::string& reason) {
    std::cerr << "Tavlo: cannot " << what << ' ' << path_to_utf8(path) << ": " << reason << '\n';
}

namespace {

// A file opened for appending, closed on every path out.
class AppendFile {
public:
    AppendFile() = default;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    ~AppendFile() { close_file(); }

    // Opens the file; created tells whether this call made it.
    bool open_file(const std::filesystem::path& path, bool& created, bool owner_only = false) {
#ifdef _WIN32
        constexpr int flags = _O_RDWR | _O_APPEND | _O_BINARY;
        // A file in the player's own profile folder is the player's alone already.
        static_cast<void>(owner_only);
        descriptor_ = ::_wopen(path.c_str(), flags | _O_CREAT | _O_EXCL, _S_IREAD | _S_IWRITE);
        created = descriptor_ >= 0;
        if (descriptor_ < 0 && errno == EEXIST) {
            descriptor_ = ::_wopen(path.c_str(), flags);
        }
#else
        constexpr int flags = O_RDWR | O_APPEND | O_CLOEXEC;
        descriptor_ = ::open(path.c_str(), flags | O_CREAT | O_EXCL, owner_only ? 0600 : 0644);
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

namespace {

// Whether text has a header (a row that starts with header's first two column names, which no row
// holds) and its last one is another than header. A byte-order mark and every kind of line end
// are taken.
bool latest_header_differs(std::string_view text, std::string_view header) {
    const auto trimmed = [](std::string_view line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        return line;
    };
    header = trimmed(header);
    const std::size_t first_comma = header.find(',');
    const std::string_view first_names =
        header.substr(0, first_comma == std::string_view::npos
                             ? header.size()
                             : std::min(header.find(',', first_comma + 1), header.size()));
    std::optional<std::string_view> latest;
    for (const std::string_view record : split_csv_records(without_bom(text))) {
        const std::string_view line = trimmed(record);
        if (line.starts_with(first_names)) {
            latest = line;
        }
    }
    return latest && *latest != header;
}

}  // namespace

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
        report_file_failure(directory, "create", error.message());
        faults.note({FileFaultKind::unwritable, path_, {}});
        return false;
    }
    AppendFile file;
    bool created = false;
    if (!file.open_file(path_, created)) {
        report_file_failure(path_, "open", std::strerror(errno));
        faults.note({FileFaultKind::unwritable, path_, {}});
        return false;
    }
    std::string bytes;
    if (created) {
        bytes = header_row_;
    } else {
        if (!file.ends_a_line()) {
            // The file stops inside a row: the new rows start on their own line.
            bytes = "\r\n";
        }
        // Only a file's own bytes are read back: a device (a disk that is full) never ends.
        if (!header_stands_ && std::filesystem::is_regular_file(path_, error) &&
            latest_header_differs(read_whole_file(path_), header_row_)) {
            bytes += header_row_;
        }
    }
    bytes += pending_text();
    if (!file.write_all(bytes)) {
        report_file_failure(path_, "append to", std::strerror(errno));
        faults.note({FileFaultKind::unwritable, path_, {}});
        file.close_file();
        if (created) {
            // A file this call made holds nothing now; remove it so the next try writes the header.
            std::filesystem::remove(path_, error);
        }
        return false;
    }
    // The rows are on the disk once flushed; closing cannot lose them any more.
    pending_rows.clear();
    header_stands_ = true;
    return true;
}

FileText read_file_text(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return {};
    }
    if (error) {
        return {{}, error.message()};
    }
    if (std::filesystem::is_directory(status)) {
        return {{}, "a folder is in its place"};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        return {{}, std::strerror(errno)};
    }
    FileText read;
    try {
        read.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure& failure) {
        // The library's stream throws from inside the iterator on an error of the system's read.
        return {{}, failure.code().message()};
    }
    if (file.bad()) {
        return {{}, "an error of the disk"};
    }
    return read;
}

std::string read_whole_file(const std::filesystem::path& path) {
    FileText read = read_file_text(path);
    return read.fault ? std::string() : std::move(read.text);
}

bool replace_file(const std::filesystem::path& path, std::string_view bytes, bool owner_only) {
    std::filesystem::path part = path;
    part += ".part";
    {
        AppendFile file;
        bool created = false;
        std::error_code error;
        std::filesystem::remove(part, error);
        const bool opened = file.open_file(part, created, owner_only);
        if (!opened || !file.write_all(bytes)) {
            const int reason = errno;
            file.close_file();
            if (opened) {
                std::filesystem::remove(part, error);
            }
            errno = reason;
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(part, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(part, ignored);
        errno = error.value();
    }
    return !error;
}
