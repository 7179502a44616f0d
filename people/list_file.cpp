#include "list_file.h"

#include <cerrno>
#include <iostream>
#include <system_error>

#include "durable_file.h"
#include "utf8.h"

namespace {

// The first "stem-damaged-N.csv" beside path that is not there yet.
std::filesystem::path free_aside_name(const std::filesystem::path& path, std::string_view stem) {
    for (int number = 1;; ++number) {
        std::filesystem::path aside =
            path.parent_path() /
            utf8_to_path(std::string(stem) + "-damaged-" + std::to_string(number) + ".csv");
        std::error_code error;
        if (!std::filesystem::exists(aside, error) && !error) {
            return aside;
        }
    }
}

}  // namespace

void DamagedRows::add(std::size_t line, const std::string& why, std::string_view record) {
    faults.push_back("line " + std::to_string(line) + ": " + why);
    text += record;
    if (record.empty() || (record.back() != '\n' && record.back() != '\r')) {
        text += "\r\n";
    }
}

std::optional<std::filesystem::path> set_aside(const std::filesystem::path& path,
                                               std::string_view stem, const std::string& fault) {
    const std::filesystem::path aside = free_aside_name(path, stem);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    std::cerr << stem << ": " << path_to_utf8(path) << " cannot be read (" << fault << "); "
              << (error ? "it stays as it is, and the game goes on without it"
                        : "kept as " + path_to_utf8(aside))
              << '\n';
    return error ? std::nullopt : std::optional(aside);
}

std::optional<std::filesystem::path> set_aside_rows(const std::filesystem::path& path,
                                                    std::string_view stem,
                                                    const DamagedRows& rows) {
    const std::filesystem::path aside = free_aside_name(path, stem);
    const bool kept = replace_file(aside, rows.header + rows.text, true);
    const std::string count =
        std::to_string(rows.faults.size()) + (rows.faults.size() == 1 ? " row" : " rows");
    std::cerr << stem << ": " << count << " of " << path_to_utf8(path) << " cannot be read ("
              << rows.faults.front() << "); "
              << (kept ? "kept as " + path_to_utf8(aside) + ", the others read"
                       : "they stay, and the file is not written until they can be kept")
              << '\n';
    return kept ? std::optional(aside) : std::nullopt;
}

bool save_list(const std::filesystem::path& path, std::string_view text, bool owner_only,
               const std::function<void()>& saved) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (!replace_file(path, text, owner_only)) {
        report_file_failure(path, "write",
                            std::error_code(errno, std::generic_category()).message());
        return false;
    }
    if (saved) {
        saved();
    }
    return true;
}
