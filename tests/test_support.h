// Helpers the tests share: pinned local times, a clock a test can move, temporary directories and
// real SDL events pushed onto SDL's queue.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "local_clock.h"

// A local moment, e.g. at(2028, 12, 31, 21) for Sunday 31 December 2028, 21:00.
inline LocalTime at(int year, unsigned month, unsigned day, int hour, int minute = 0,
                    int second = 0, int microsecond = 0) {
    using namespace std::chrono;
    const local_days date{std::chrono::year{year} / std::chrono::month{month} /
                          std::chrono::day{day}};
    return LocalTime{date.time_since_epoch()} + hours{hour} + minutes{minute} + seconds{second} +
           microseconds{microsecond};
}

// A clock that shows whatever the test last set.
class ManualClock {
public:
    explicit ManualClock(LocalTime start) : now_(std::make_shared<LocalTime>(start)) {}
    void set(LocalTime moment) { *now_ = moment; }
    void advance(std::chrono::microseconds step) { *now_ += step; }
    LocalClock reader() const {
        return [now = now_] { return *now; };
    }

private:
    std::shared_ptr<LocalTime> now_;
};

// Collects what the code under test writes to std::cerr while it lives. It swaps the stream's
// buffer instead of redirecting the file descriptor through a temporary file, which GoogleTest
// names in the system code page and so cannot make in a Hangul profile folder on Windows.
class CapturedErrors {
public:
    CapturedErrors() : previous_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CapturedErrors() { std::cerr.rdbuf(previous_); }
    CapturedErrors(const CapturedErrors&) = delete;
    CapturedErrors& operator=(const CapturedErrors&) = delete;
    std::string text() const { return text_.str(); }

private:
    std::ostringstream text_;
    std::streambuf* previous_;
};

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::random_device device;
        path_ = std::filesystem::temp_directory_path() /
                ("tavlo-test-" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A calendar day, and the log's stamp of a time on it ("2027-03-10T10:00:00").
inline std::chrono::local_days calendar_day(int year, unsigned month, unsigned day) {
    return std::chrono::local_days{std::chrono::year{year} / std::chrono::month{month} /
                                   std::chrono::day{day}};
}
inline std::string stamp_at(std::chrono::local_days day, const char* time = "10:00:00") {
    const std::chrono::year_month_day date{day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%s", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time);
    return text;
}

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

// Input events as SDL makes them, to push on its real queue or to read directly.
// Whether two 32-bit surfaces hold the same pixels, row by row (their pitches may differ).
inline bool same_pixels(SDL_Surface* first, SDL_Surface* second) {
    if (first->w != second->w || first->h != second->h) {
        return false;
    }
    for (int y = 0; y < first->h; ++y) {
        const auto* a = static_cast<const Uint8*>(first->pixels) + y * first->pitch;
        const auto* b = static_cast<const Uint8*>(second->pixels) + y * second->pitch;
        if (!std::equal(a, a + first->w * 4, b)) {
            return false;
        }
    }
    return true;
}

inline SDL_Event key_event(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

inline SDL_Event mouse_event(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.which = which;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event finger_event(float x, float y) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = 1;
    event.tfinger.x = x;
    event.tfinger.y = y;
    event.tfinger.pressure = 1.0f;
    return event;
}

inline SDL_Event wheel_event(int amount, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = amount;
    event.wheel.direction = direction;
    return event;
}

// Real events on SDL's queue.
inline void push_event(SDL_Event event) {
    SDL_PushEvent(&event);
}

inline void push_key(SDL_Keycode key, Uint8 repeat = 0) {
    push_event(key_event(key, repeat));
}

inline void push_mouse_press(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    push_event(mouse_event(x, y, button, which));
}

inline void push_finger_press(float x, float y) {
    push_event(finger_event(x, y));
}

inline void push_wheel(int amount) {
    push_event(wheel_event(amount));
}

inline void push_quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}
