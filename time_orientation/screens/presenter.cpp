#include "presenter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The areas that differ between shown and frame inside regions; overlapping regions are looked at
// once, through the box around them.
std::vector<Rect> differing_areas(SDL_Surface* shown, SDL_Surface* frame,
                                  std::vector<Rect> regions) {
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t first = 0; first < regions.size() && !merged; ++first) {
            for (std::size_t second = first + 1; second < regions.size() && !merged; ++second) {
                if (regions[first].overlaps(regions[second])) {
                    regions[first] = regions[first].united(regions[second]);
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(second));
                    merged = true;
                }
            }
        }
    }
    std::vector<Rect> areas;
    for (const Rect& region : regions) {
        const std::vector<Rect> found = changed_areas(shown, frame, region);
        areas.insert(areas.end(), found.begin(), found.end());
    }
    return areas;
}

std::size_t pixels_in(const std::vector<Rect>& areas) {
    std::size_t pixels = 0;
    for (const Rect& area : areas) {
        pixels += static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
    }
    return pixels;
}

}  // namespace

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

Rect logical_to_window(Rect logical_rect, Rect area, Size logical) {
    return {area.x + logical_rect.x * area.w / logical.width,
            area.y + logical_rect.y * area.h / logical.height,
            logical_rect.w * area.w / logical.width, logical_rect.h * area.h / logical.height};
}

std::size_t CanvasPresenter::present(SDL_Surface* frame, Colour /*bar_colour*/,
                                     const std::optional<std::vector<Rect>>& regions) {
    const std::vector<Rect> everything{{0, 0, frame->w, frame->h}};
    const bool first = !shown_;
    if (first) {
        shown_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, frame->format->format));
    }
    const std::vector<Rect> areas =
        first || !shown_ || !regions ? everything : differing_areas(shown_.get(), frame, *regions);
    if (shown_) {
        copy_areas(frame, shown_.get(), areas);
    }
    put_(frame, areas);
    return pixels_in(areas);
}

std::size_t WindowPresenter::present(SDL_Surface* frame, Colour bar_colour,
                                     const std::optional<std::vector<Rect>>& regions) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) {
        return 0;
    }
    const Size logical{frame->w, frame->h};
    if (target->w == logical.width && target->h == logical.height &&
        target->format->format == frame->format->format) {
        // The window's surface still holds the frame shown last.
        const std::vector<Rect> areas = regions ? differing_areas(target, frame, *regions)
                                                : std::vector<Rect>{{0, 0, frame->w, frame->h}};
        if (areas.empty()) {
            return 0;
        }
        copy_areas(frame, target, areas);
        std::vector<SDL_Rect> rects;
        rects.reserve(areas.size());
        for (const Rect& area : areas) {
            rects.push_back({area.x, area.y, area.w, area.h});
        }
        SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        return pixels_in(areas);
    }
    SDL_FillRect(target, nullptr,
                 SDL_MapRGB(target->format, bar_colour.r, bar_colour.g, bar_colour.b));
    const Rect area = letterbox_area({target->w, target->h}, logical);
    SDL_Rect area_rect{area.x, area.y, area.w, area.h};
    if (target->format->format != frame->format->format ||
        SDL_SoftStretchLinear(frame, nullptr, target, &area_rect) != 0) {
        SDL_BlitScaled(frame, nullptr, target, &area_rect);
    }
    SDL_UpdateWindowSurface(window_);
    return static_cast<std::size_t>(logical.width) * static_cast<std::size_t>(logical.height);
}
