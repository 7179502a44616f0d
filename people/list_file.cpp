#include "list_file.h"

#include <cerrno>
#include <iostream>
#include <system_error>

#include "durable_file.h"
#include "utf8.h"

void set_aside(const std::filesystem::path& path, std::string_view stem, const std::string& fault) {
    std::filesystem::path aside;
    for (int number = 1;; ++number) {
        aside = path.parent_path() /
                utf8_to_path(std::string(stem) + "-damaged-" + std::to_string(number) + ".csv");
        std::error_code error;
        if (!std::filesystem::exists(aside, error)) {
            break;
        }
    }
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    std::cerr << stem << ": " << path_to_utf8(path) << " cannot be read (" << fault << "); "
              << (error ? "it stays as it is, and the game goes on without it"
                        : "kept as " + path_to_utf8(aside))
              << '\n';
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
