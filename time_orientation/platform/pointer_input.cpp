#include "pointer_input.h"

#include <algorithm>
#include <cmath>

namespace {

// value kept between minimum and maximum; a value that is not a number gives maximum.
double clamp_between(double value, double minimum, double maximum) {
    return std::max(minimum, std::min(maximum, value));
}

}  // namespace

#ifndef __EMSCRIPTEN__
// The browser build's page is found in web_host.cpp; a desktop has none.
const CanvasMetricsSource* web_canvas_metrics_source() {
    return nullptr;
}
#endif

std::optional<CanvasMetrics> get_web_canvas_metrics(const CanvasMetricsSource* page) {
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

std::optional<Point> map_web_client_to_screen(Size screen, double client_x, double client_y,
                                              const CanvasMetricsSource* page) {
    const auto metrics = get_web_canvas_metrics(page);
    if (!metrics || !metrics->left || !metrics->top || !present_and_nonzero(metrics->width) ||
        !present_and_nonzero(metrics->height)) {
        return std::nullopt;
    }
    const double relative_x = (client_x - *metrics->left) / *metrics->width;
    const double relative_y = (client_y - *metrics->top) / *metrics->height;
    // Checked before clamping, which would take a NaN to the canvas's far edge: a page that
    // reports no number presses nothing.
    if (std::isnan(relative_x) || std::isnan(relative_y)) {
        return std::nullopt;
    }
    return scale_fraction(clamp_between(relative_x, 0.0, 1.0), clamp_between(relative_y, 0.0, 1.0),
                          screen);
}

std::optional<Point> get_touch_pos(const PointerEvent& event, Size screen,
                                   const CanvasMetricsSource* page) {
    if (event.pos) {
        return event.pos;
    }
    const bool has_finger_point = event.x && event.y;
    if (const auto metrics = get_web_canvas_metrics(page)) {
        if (metrics->clientX && metrics->clientY) {
            if (auto mapped =
                    map_web_client_to_screen(screen, *metrics->clientX, *metrics->clientY, page)) {
                return mapped;
            }
        }
        if (has_finger_point && present_and_nonzero(metrics->viewportWidth) &&
            present_and_nonzero(metrics->viewportHeight)) {
            if (auto mapped = map_web_client_to_screen(screen, *event.x * *metrics->viewportWidth,
                                                       *event.y * *metrics->viewportHeight, page)) {
                return mapped;
            }
        }
    }
    if (has_finger_point && !std::isnan(*event.x) && !std::isnan(*event.y)) {
        return scale_fraction(clamp_between(*event.x, 0.0, 1.0), clamp_between(*event.y, 0.0, 1.0),
                              screen);
    }
    return std::nullopt;
}
