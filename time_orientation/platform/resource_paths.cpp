#include "resource_paths.h"

#include <SDL.h>

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
// The shell's known folders need windows.h first.
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#elif !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

#include "durable_file.h"
#include "platform.h"
#include "utf8.h"

ResourceBase find_resource_base(const std::filesystem::path& program_dir) {
    std::error_code error;
    if (std::filesystem::is_directory(program_dir / "assets", error)) {
        return {program_dir, false};
    }
    const std::filesystem::path shared =
        (program_dir / ".." / "share" / "tavlo").lexically_normal();
    if (std::filesystem::is_directory(shared / "assets", error)) {
        return {shared, true};
    }
    return {program_dir, false};
}

namespace {

const std::filesystem::path& program_directory() {
    static const std::filesystem::path directory = [] {
        std::error_code ignored;
        if (char* found = SDL_GetBasePath()) {
            std::filesystem::path base = utf8_to_path(found);
            SDL_free(found);
            return std::filesystem::absolute(base, ignored);
        }
        return std::filesystem::current_path(ignored);
    }();
    return directory;
}

const ResourceBase& resource_base() {
    static const ResourceBase base = find_resource_base(program_directory());
    return base;
}

}  // namespace

std::filesystem::path resource_base_directory() {
    return resource_base().directory;
}

bool runs_installed() {
    return resource_base().installed;
}

std::filesystem::path guides_directory_for(const ResourceBase& base) {
    if (base.installed) {
        return (base.directory / ".." / "doc" / "tavlo" / "guides").lexically_normal();
    }
    return base.directory / "guides";
}

std::filesystem::path guides_directory() {
    return guides_directory_for(resource_base());
}

std::string file_url(const std::filesystem::path& path) {
    std::string text = path_to_utf8(path);
    for (char& character : text) {
        if (character == '\\') {
            character = '/';
        }
    }
    std::string url = "file://";
    if (text.empty() || text.front() != '/') {
        url += '/';  // a drive letter: file:///C:/...
    }
    return url + percent_encoded(text, "/:");
}

bool open_in_browser(const std::filesystem::path& file) {
#if SDL_VERSION_ATLEAST(2, 0, 14)
    return SDL_OpenURL(file_url(file).c_str()) == 0;
#else
    (void)file;
    return false;
#endif
}

bool print_with_system(const std::filesystem::path& file) {
#if defined(_WIN32)
    const auto done = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"print", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // The shell says it succeeded with a value above 32.
    return done > 32;
#elif defined(__EMSCRIPTEN__)
    (void)file;
    return false;
#else
    std::string program = "lp";
    std::string end = "--";
    std::string target = path_to_utf8(file);
    char* arguments[] = {program.data(), end.data(), target.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "lp", nullptr, nullptr, arguments, environ) != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

std::optional<std::filesystem::path> portable_records_folder(
    const std::filesystem::path& program_dir) {
    std::error_code error;
    const std::filesystem::path folder = program_dir / "session_logs";
    if (std::filesystem::is_directory(folder, error)) {
        return folder;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> portable_records_folder() {
    return portable_records_folder(program_directory());
}

std::filesystem::path records_folder_for(const RecordsPlaces& places) {
    if (places.chosen) {
        return *places.chosen;
    }
    if (places.beside_program) {
        return *places.beside_program;
    }
    if (!places.installed && places.checkout) {
        return *places.checkout;
    }
    if (places.per_user) {
        if (const auto data = places.per_user()) {
            return *data / "session_logs";
        }
    }
    std::error_code ignored;
    return std::filesystem::current_path(ignored) / "session_logs";
}

std::optional<std::filesystem::path> per_user_data_directory() {
    if (IS_WEB_PLATFORM) {
        return std::nullopt;
    }
    char* found = SDL_GetPrefPath("", "Tavlo");
    if (found == nullptr) {
        return std::nullopt;
    }
    // SDL gives UTF-8, which a Windows path holds as UTF-16.
    std::filesystem::path directory = utf8_to_path(found);
    SDL_free(found);
    return directory;
}

std::optional<std::filesystem::path> xdg_documents_in(std::string_view user_dirs,
                                                      const std::filesystem::path& home) {
    constexpr std::string_view KEY = "XDG_DOCUMENTS_DIR=\"";
    std::size_t start = 0;
    while (start < user_dirs.size()) {
        std::size_t end = user_dirs.find('\n', start);
        end = end == std::string_view::npos ? user_dirs.size() : end;
        std::string_view line = user_dirs.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with(KEY) || line.size() < KEY.size() + 1 || !line.ends_with('"')) {
            continue;
        }
        std::string_view value = line.substr(KEY.size(), line.size() - KEY.size() - 1);
        // Either "$HOME/..." or an absolute path; "$HOME/" alone means no Documents folder.
        if (value.starts_with("$HOME")) {
            value.remove_prefix(5);
            while (value.starts_with('/')) {
                value.remove_prefix(1);
            }
            if (value.empty()) {
                return std::nullopt;
            }
            return home / utf8_to_path(value);
        }
        if (value.starts_with('/')) {
            return utf8_to_path(value);
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> documents_directory() {
    if (IS_WEB_PLATFORM) {
        return std::nullopt;
    }
    std::error_code error;
#ifdef _WIN32
    PWSTR found = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &found))) {
        std::filesystem::path folder(found);
        CoTaskMemFree(found);
        return folder;
    }
    CoTaskMemFree(found);
    const auto home = environment_text("USERPROFILE");
#else
    const auto home = environment_text("HOME");
#endif
    if (!home || home->empty()) {
        return std::nullopt;
    }
    const std::filesystem::path home_folder = utf8_to_path(*home);
    const auto config = environment_text("XDG_CONFIG_HOME");
    const std::filesystem::path user_dirs =
        (config && !config->empty() ? utf8_to_path(*config) : home_folder / ".config") /
        "user-dirs.dirs";
    const std::filesystem::path documents =
        xdg_documents_in(read_whole_file(user_dirs), home_folder)
            .value_or(home_folder / "Documents");
    return std::filesystem::is_directory(documents, error) ? documents : home_folder;
}

std::string get_resource_path(std::string_view relative_path) {
    return path_to_utf8(resource_base_directory() / utf8_to_path(relative_path));
}
