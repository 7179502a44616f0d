#include "platform_utils.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

const CanvasMetricsSource* web_canvas_metrics_source() {
    // Known debt: the browser build's page bridge does not exist yet, so no build has a page.
    return nullptr;
}

double _clamp(double value, double minimum, double maximum) {
    return std::max(minimum, std::min(maximum, value));
}

std::optional<CanvasMetrics> _get_web_canvas_metrics(const CanvasMetricsSource* page) {
    if (page == nullptr) {
        return std::nullopt;
    }
    return page->read_canvas_metrics();
}

namespace {

bool present_and_nonzero(const std::optional<double>& value) {
    return value && *value != 0.0;
}

Point scale_fraction(double relative_x, double relative_y, Size screen) {
    return {static_cast<int>(relative_x * screen.width),
            static_cast<int>(relative_y * screen.height)};
}

}  // namespace

std::optional<Point> _map_web_client_to_screen(Size screen, double client_x, double client_y,
                                               const CanvasMetricsSource* page) {
    const auto metrics = _get_web_canvas_metrics(page);
    if (!metrics || !metrics->left || !metrics->top || !present_and_nonzero(metrics->width) ||
        !present_and_nonzero(metrics->height)) {
        return std::nullopt;
    }
    const double relative_x = _clamp((client_x - *metrics->left) / *metrics->width, 0.0, 1.0);
    const double relative_y = _clamp((client_y - *metrics->top) / *metrics->height, 0.0, 1.0);
    if (std::isnan(relative_x) || std::isnan(relative_y)) {
        return std::nullopt;
    }
    return scale_fraction(relative_x, relative_y, screen);
}

std::optional<Point> get_touch_pos(const PointerEvent& event, Size screen,
                                   const CanvasMetricsSource* page) {
    if (event.pos) {
        return event.pos;
    }
    const bool has_finger_point = event.x && event.y;
    if (const auto metrics = _get_web_canvas_metrics(page)) {
        if (metrics->clientX && metrics->clientY) {
            if (auto mapped =
                    _map_web_client_to_screen(screen, *metrics->clientX, *metrics->clientY, page)) {
                return mapped;
            }
        }
        if (has_finger_point && present_and_nonzero(metrics->viewportWidth) &&
            present_and_nonzero(metrics->viewportHeight)) {
            if (auto mapped =
                    _map_web_client_to_screen(screen, *event.x * *metrics->viewportWidth,
                                              *event.y * *metrics->viewportHeight, page)) {
                return mapped;
            }
        }
    }
    if (has_finger_point && !std::isnan(*event.x) && !std::isnan(*event.y)) {
        return scale_fraction(_clamp(*event.x, 0.0, 1.0), _clamp(*event.y, 0.0, 1.0), screen);
    }
    return std::nullopt;
}

Rect letterbox_area(Size window, Size logical) {
    if (window.width <= 0 || window.height <= 0 || logical.width <= 0 || logical.height <= 0) {
        return {0, 0, logical.width, logical.height};
    }
    const double scale = std::min(static_cast<double>(window.width) / logical.width,
                                  static_cast<double>(window.height) / logical.height);
    const int width =
        std::clamp(static_cast<int>(std::lround(logical.width * scale)), 1, window.width);
    const int height =
        std::clamp(static_cast<int>(std::lround(logical.height * scale)), 1, window.height);
    return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

Point window_to_logical(Point window_point, Rect area, Size logical) {
    if (area.w <= 0 || area.h <= 0) {
        return window_point;
    }
    const auto map_axis = [](int value, int start, int length, int logical_length) {
        return static_cast<int>(
            std::floor(static_cast<double>(value - start) * logical_length / length));
    };
    return {map_axis(window_point.x, area.x, area.w, logical.width),
            map_axis(window_point.y, area.y, area.h, logical.height)};
}
