#include "keyboard_nav.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "screen_ops.h"

namespace {

std::pair<int, int> rect_center(const Rect& rect) {
    return {rect.centerx(), rect.centery()};
}

// Whether an offset (dx, dy) from the current centre lies in the direction.
bool direction_matches(int dx, int dy, FocusDirection direction) {
    switch (direction) {
        case FocusDirection::left:
            return dx < 0;
        case FocusDirection::right:
            return dx > 0;
        case FocusDirection::up:
            return dy < 0;
        case FocusDirection::down:
            return dy > 0;
    }
    return false;
}

// The distance along the direction.
int primary_delta(int dx, int dy, FocusDirection direction) {
    switch (direction) {
        case FocusDirection::left:
            return -dx;
        case FocusDirection::right:
            return dx;
        case FocusDirection::up:
            return -dy;
        case FocusDirection::down:
            return dy;
    }
    return dy;
}

bool is_horizontal(FocusDirection direction) {
    return direction == FocusDirection::left || direction == FocusDirection::right;
}

// The offset across the direction.
int secondary_delta(int dx, int dy, FocusDirection direction) {
    return is_horizontal(direction) ? std::abs(dy) : std::abs(dx);
}

// When nothing lies in the direction: among the rectangles whose centre is extreme in that
// direction, the one nearest the current centre on the other axis, the first among equals.
int fallback_index(const std::vector<Rect>& rects, int current_x, int current_y,
                   FocusDirection direction) {
    const bool horizontal = is_horizontal(direction);
    const auto extremity = [direction](int x, int y) { return primary_delta(x, y, direction); };
    int best_index = 0;
    std::optional<std::pair<int, int>> best_score;
    for (int index = 0; index < static_cast<int>(rects.size()); ++index) {
        const auto [x, y] = rect_center(rects[static_cast<std::size_t>(index)]);
        const int across = horizontal ? std::abs(y - current_y) : std::abs(x - current_x);
        const std::pair<int, int> score{-extremity(x, y), across};
        if (!best_score || score < *best_score) {
            best_score = score;
            best_index = index;
        }
    }
    return best_index;
}

}  // namespace

int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    FocusDirection direction) {
    if (rects.empty()) {
        return 0;
    }
    int current = current_index.value_or(0);
    if (current < 0 || current >= static_cast<int>(rects.size())) {
        current = 0;
    }
    const auto [current_x, current_y] = rect_center(rects[static_cast<std::size_t>(current)]);
    std::optional<std::tuple<int, int, double, int>> best;
    for (int index = 0; index < static_cast<int>(rects.size()); ++index) {
        if (index == current) {
            continue;
        }
        const auto [x, y] = rect_center(rects[static_cast<std::size_t>(index)]);
        const int dx = x - current_x;
        const int dy = y - current_y;
        if (!direction_matches(dx, dy, direction)) {
            continue;
        }
        const std::tuple<int, int, double, int> score{
            primary_delta(dx, dy, direction), secondary_delta(dx, dy, direction),
            std::hypot(static_cast<double>(dx), static_cast<double>(dy)), index};
        if (!best || score < *best) {
            best = score;
        }
    }
    if (best) {
        return std::get<3>(*best);
    }
    return fallback_index(rects, current_x, current_y, direction);
}

int focus_ring_radius(const Rect& ring, int radius) {
    return std::max(8, std::min({radius, ring.w / 2, ring.h / 2}));
}

Rect focus_ring_area(const Rect& rect, int padding) {
    return {rect.x - padding, rect.y - padding, rect.w + 2 * padding, rect.h + 2 * padding};
}

void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Colour color, int padding, int width,
                     int radius) {
    const Rect ring = focus_ring_area(rect, padding);
    outline_rounded_rect(screen, ring, color, width, focus_ring_radius(ring, radius));
}
