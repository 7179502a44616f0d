#include "platform.h"

#include <SDL.h>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <filesystem>

#include "utf8.h"
#else
#include <cstdlib>
#endif

std::string platform_name(std::string_view identifier) {
    if (identifier.starts_with("win")) {
        return "Windows";
    }
    if (identifier.starts_with("darwin")) {
        return "macOS";
    }
    if (identifier.starts_with("linux")) {
        return "Linux";
    }
    return std::string(identifier);
}

std::string get_platform() {
    return platform_name(PLATFORM_ID);
}
bool is_windows() {
    return PLATFORM_ID.starts_with("win");
}
bool is_macos() {
    return PLATFORM_ID.starts_with("darwin");
}
bool is_linux() {
    return PLATFORM_ID.starts_with("linux");
}

void setup_platform_environment() {
    if (is_windows()) {
        // Looked up at run time so that a system without the call simply goes without it.
        void* user32 = SDL_LoadObject("user32.dll");
        if (user32 == nullptr) {
            return;
        }
#ifdef _WIN32
        using DpiAwareFunction = int(__stdcall*)();
#else
        using DpiAwareFunction = int (*)();
#endif
        if (auto* declare_aware = reinterpret_cast<DpiAwareFunction>(
                SDL_LoadFunction(user32, "SetProcessDPIAware"))) {
            declare_aware();
        }
        SDL_UnloadObject(user32);
        return;
    }
    if (is_linux() && !IS_WEB_PLATFORM && SDL_getenv("SDL_AUDIODRIVER") == nullptr) {
        SDL_setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
    }
}

void connect_console_output() {
#ifdef _WIN32
    // A windowed program starts without a console, so Explorer opens none for it. Started from a
    // command prompt, it writes to that prompt's console; output sent to a file or a pipe stays
    // there.
    const auto usable = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE;
    };
    const bool output_usable = usable(STD_OUTPUT_HANDLE);
    const bool errors_usable = usable(STD_ERROR_HANDLE);
    if ((!output_usable || !errors_usable) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!output_usable) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (!errors_usable) {
            std::freopen("CONOUT$", "w", stderr);
        }
    }
    // The texts are UTF-8, which a console shows as Hangul only in that code page; files and pipes
    // take the bytes as they are, and without a console the call does nothing.
    ::SetConsoleOutputCP(CP_UTF8);
#endif
}

std::optional<std::string> environment_text(const char* name) {
#ifdef _WIN32
    // The narrow environment is in the system's code page; the wide one holds every character.
    const std::filesystem::path wide_name(utf8_to_path(name));
    const wchar_t* value = ::_wgetenv(wide_name.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return path_to_utf8(std::filesystem::path(value));
#else
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
#endif
}
