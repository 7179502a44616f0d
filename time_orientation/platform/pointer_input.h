// Mouse and touch presses turned into screen pixels: a mouse position as it is, a finger through
// the canvas geometry the browser page publishes.
#pragma once

#include <optional>

#include "geometry.h"
#include "page_link.h"

// A pointer press in our own small vocabulary: a mouse press carries a pixel position, a finger
// press a position normalised to 0..1.
struct PointerEvent {
    std::optional<Point> pos;
    std::optional<double> x;
    std::optional<double> y;
};

// The metrics object of the page, or absent.
std::optional<CanvasMetrics> get_web_canvas_metrics(const CanvasMetricsSource* page);

// A point in page client coordinates mapped onto the screen's pixels; points outside the canvas go
// to its nearest edge. Absent without usable canvas geometry (no left or top, or a zero width or
// height).
std::optional<Point> map_web_client_to_screen(Size screen, double client_x, double client_y,
                                              const CanvasMetricsSource* page);

// The screen position of a press, or absent when none can be made out. screen is the current size
// of the drawing surface in pixels.
std::optional<Point> get_touch_pos(const PointerEvent& event, Size screen,
                                   const CanvasMetricsSource* page = web_canvas_metrics_source());
