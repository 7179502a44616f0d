#include "keyboard_nav.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "screen_ops.h"

std::pair<int, int> _rect_center(const Rect& rect) {
    return {rect.centerx(), rect.centery()};
}

bool _direction_matches(int dx, int dy, SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return dx < 0;
        case SDLK_RIGHT:
            return dx > 0;
        case SDLK_UP:
            return dy < 0;
        case SDLK_DOWN:
            return dy > 0;
        default:
            return false;
    }
}

int _primary_delta(int dx, int dy, SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT:
            return -dx;
        case SDLK_RIGHT:
            return dx;
        case SDLK_UP:
            return -dy;
        default:
            return dy;
    }
}

int _secondary_delta(int dx, int dy, SDL_Keycode key) {
    return key == SDLK_LEFT || key == SDLK_RIGHT ? std::abs(dy) : std::abs(dx);
}

namespace {

// When nothing lies in the direction: among the rectangles whose centre is extreme in that
// direction, the one nearest the current centre on the other axis, the first among equals.
int fallback_index(const std::vector<Rect>& rects, int current_x, int current_y, SDL_Keycode key) {
    const bool horizontal = key == SDLK_LEFT || key == SDLK_RIGHT;
    const auto extremity = [key](int x, int y) {
        switch (key) {
            case SDLK_LEFT:
                return -x;
            case SDLK_RIGHT:
                return x;
            case SDLK_UP:
                return -y;
            default:
                return y;
        }
    };
    int best_index = 0;
    std::optional<std::pair<int, int>> best_score;
    for (int index = 0; index < static_cast<int>(rects.size()); ++index) {
        const auto [x, y] = _rect_center(rects[static_cast<std::size_t>(index)]);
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
                    SDL_Keycode key) {
    if (rects.empty()) {
        return 0;
    }
    int current = current_index.value_or(0);
    if (current < 0 || current >= static_cast<int>(rects.size())) {
        current = 0;
    }
    const auto [current_x, current_y] = _rect_center(rects[static_cast<std::size_t>(current)]);
    std::optional<std::tuple<int, int, double, int>> best;
    for (int index = 0; index < static_cast<int>(rects.size()); ++index) {
        if (index == current) {
            continue;
        }
        const auto [x, y] = _rect_center(rects[static_cast<std::size_t>(index)]);
        const int dx = x - current_x;
        const int dy = y - current_y;
        if (!_direction_matches(dx, dy, key)) {
            continue;
        }
        const std::tuple<int, int, double, int> score{
            _primary_delta(dx, dy, key), _secondary_delta(dx, dy, key),
            std::hypot(static_cast<double>(dx), static_cast<double>(dy)), index};
        if (!best || score < *best) {
            best = score;
        }
    }
    if (best) {
        return std::get<3>(*best);
    }
    return fallback_index(rects, current_x, current_y, key);
}

int focus_ring_radius(const Rect& ring, int radius) {
    return std::max(8, std::min({radius, ring.w / 2, ring.h / 2}));
}

void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Colour color, int padding, int width,
                     int radius) {
    const Rect ring{rect.x - padding, rect.y - padding, rect.w + 2 * padding, rect.h + 2 * padding};
    outline_rounded_rect(screen, ring, color, width, focus_ring_radius(ring, radius));
}
