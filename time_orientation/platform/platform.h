// What the game knows of the system it runs on: the platform's name, fixed when the program is
// built, the process set-up before the window opens, and the environment read as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The platform identifier, fixed when the program is built.
#if defined(__EMSCRIPTEN__)
inline constexpr std::string_view PLATFORM_ID = "emscripten";
#elif defined(_WIN32)
inline constexpr std::string_view PLATFORM_ID = "win32";
#elif defined(__APPLE__)
inline constexpr std::string_view PLATFORM_ID = "darwin";
#elif defined(__linux__)
inline constexpr std::string_view PLATFORM_ID = "linux";
#elif defined(__FreeBSD__)
inline constexpr std::string_view PLATFORM_ID = "freebsd";
#elif defined(__OpenBSD__)
inline constexpr std::string_view PLATFORM_ID = "openbsd";
#elif defined(__NetBSD__)
inline constexpr std::string_view PLATFORM_ID = "netbsd";
#else
inline constexpr std::string_view PLATFORM_ID = "unknown";
#endif

inline constexpr bool IS_WEB_PLATFORM = PLATFORM_ID == "emscripten";

// The display name for a platform identifier: "Windows", "macOS", "Linux", or the identifier
// itself.
std::string platform_name(std::string_view identifier);
std::string get_platform();
bool is_windows();
bool is_macos();
bool is_linux();

// Prepares the process before SDL opens the window: declares display-scaling awareness on Windows;
// on Linux chooses the pulseaudio sound driver unless SDL_AUDIODRIVER is present, even empty.
void setup_platform_environment();

// Sends standard output and errors of a windowed Windows program to the console it was started
// from, when it has no other place for them; does nothing elsewhere.
void connect_console_output();

// An environment variable's value as UTF-8, or absent when unset.
std::optional<std::string> environment_text(const char* name);
