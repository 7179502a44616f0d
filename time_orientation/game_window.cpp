#include "game_window.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "constants.h"
#include "platform_utils.h"
#ifdef __EMSCRIPTEN__
#include "web_host.h"
#endif

namespace {

constexpr Uint32 MEDIA_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

std::runtime_error sdl_failure(std::string_view what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

std::optional<std::string> invisible_driver_problem(std::string_view driver,
                                                    std::optional<std::string_view> requested) {
    if (driver != "offscreen" && driver != "dummy") {
        return std::nullopt;
    }
    if (requested && requested->find(driver) != std::string_view::npos) {
        return std::nullopt;
    }
    return "no display can be reached (SDL fell back to its " + std::string(driver) +
           " video driver, which shows nothing); check DISPLAY or WAYLAND_DISPLAY";
}

GameWindow::Subsystems::Subsystems() {
    setup_platform_environment();
    if constexpr (IS_WEB_PLATFORM) {
        // Keys reach the game while its canvas has the focus, so the page's buttons keep theirs.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    }
    if (SDL_InitSubSystem(MEDIA_SUBSYSTEMS) != 0) {
        throw sdl_failure("cannot start SDL");
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (const auto problem = invisible_driver_problem(
            driver != nullptr ? driver : "",
            requested != nullptr ? std::optional<std::string_view>(requested) : std::nullopt)) {
        SDL_QuitSubSystem(MEDIA_SUBSYSTEMS);
        throw std::runtime_error(*problem);
    }
    // Without a graphics card SDL would present through a CPU OpenGL rasteriser, several times
    // slower than copying the frame straight to the window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

GameWindow::Subsystems::~Subsystems() {
    SDL_QuitSubSystem(MEDIA_SUBSYSTEMS);
}

GameWindow::GameWindow(std::string_view caption, Size logical, bool resizable) {
    const Uint32 flags = resizable ? static_cast<Uint32>(SDL_WINDOW_RESIZABLE) : 0U;
    window_.reset(SDL_CreateWindow(std::string(caption).c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, logical.width, logical.height, flags));
    if (!window_) {
        throw sdl_failure("cannot open the window");
    }
    frame_.reset(SDL_CreateRGBSurfaceWithFormat(0, logical.width, logical.height, 32,
                                                SDL_PIXELFORMAT_XRGB8888));
    if (!frame_) {
        throw sdl_failure("cannot create the frame");
    }
}

Size GameWindow::window_size() const {
    int width = frame_->w;
    int height = frame_->h;
    SDL_GetWindowSize(window_.get(), &width, &height);
    return {width, height};
}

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

void GameWindow::present(Colour bar_colour, const std::optional<std::vector<Rect>>& regions) {
    copied_pixels_ = 0;
    const Size logical = logical_size();
    const std::vector<Rect> everything{{0, 0, logical.width, logical.height}};
#ifdef __EMSCRIPTEN__
    // The canvas cannot be read back cheaply, so what it shows is kept in shown_.
    {
        const bool first = !shown_;
        if (first) {
            shown_.reset(SDL_CreateRGBSurfaceWithFormat(0, logical.width, logical.height, 32,
                                                        frame_->format->format));
        }
        const std::vector<Rect> areas = first || !shown_ || !regions
                                            ? everything
                                            : differing_areas(shown_.get(), frame_.get(), *regions);
        if (shown_) {
            copy_areas(frame_.get(), shown_.get(), areas);
        }
        put_canvas_areas(frame_.get(), areas);
        copied_pixels_ = pixels_in(areas);
        return;
    }
#endif
    SDL_Surface* target = SDL_GetWindowSurface(window_.get());
    if (target == nullptr) {
        return;
    }
    if (target->w == logical.width && target->h == logical.height &&
        target->format->format == frame_->format->format) {
        // The window's surface still holds the frame shown last.
        const std::vector<Rect> areas =
            regions ? differing_areas(target, frame_.get(), *regions) : everything;
        if (areas.empty()) {
            return;
        }
        copy_areas(frame_.get(), target, areas);
        std::vector<SDL_Rect> rects;
        rects.reserve(areas.size());
        for (const Rect& area : areas) {
            rects.push_back({area.x, area.y, area.w, area.h});
        }
        SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), static_cast<int>(rects.size()));
        copied_pixels_ = pixels_in(areas);
        return;
    }
    SDL_FillRect(target, nullptr,
                 SDL_MapRGB(target->format, bar_colour.r, bar_colour.g, bar_colour.b));
    const Rect area = letterbox_area({target->w, target->h}, logical);
    SDL_Rect area_rect{area.x, area.y, area.w, area.h};
    if (target->format->format != frame_->format->format ||
        SDL_SoftStretchLinear(frame_.get(), nullptr, target, &area_rect) != 0) {
        SDL_BlitScaled(frame_.get(), nullptr, target, &area_rect);
    }
    SDL_UpdateWindowSurface(window_.get());
    copied_pixels_ =
        static_cast<std::size_t>(logical.width) * static_cast<std::size_t>(logical.height);
}
