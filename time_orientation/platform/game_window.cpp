#include "game_window.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"

namespace {

constexpr Uint32 MEDIA_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

std::runtime_error sdl_failure(std::string_view what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

bool driver_shows_nothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

std::optional<Size> query_desktop_size() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::nullopt;
    }
    SDL_DisplayMode mode{};
    const bool measured = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return measured ? std::optional<Size>(Size{mode.w, mode.h}) : std::nullopt;
}

std::optional<std::string> invisible_driver_problem(std::string_view driver,
                                                    std::optional<std::string_view> requested) {
    if (!driver_shows_nothing(driver)) {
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

Rect window_placement(Size logical, Rect usable, int border_top, int border_left, int border_bottom,
                      int border_right) {
    const int room_width = std::max(1, usable.w - border_left - border_right);
    const int room_height = std::max(1, usable.h - border_top - border_bottom);
    Size size = logical;
    if (logical.width > room_width || logical.height > room_height) {
        // Scaled down by the tighter side, rounded down so the window stays inside.
        if (static_cast<long long>(room_width) * logical.height <=
            static_cast<long long>(room_height) * logical.width) {
            size = {room_width, std::max(1, static_cast<int>(static_cast<long long>(room_width) *
                                                             logical.height / logical.width))};
        } else {
            size = {std::max(1, static_cast<int>(static_cast<long long>(room_height) *
                                                 logical.width / logical.height)),
                    room_height};
        }
    }
    return {usable.x + border_left + (room_width - size.width) / 2,
            usable.y + border_top + (room_height - size.height) / 2, size.width, size.height};
}

GameWindow::GameWindow(std::string_view caption, Size logical, bool fullscreen) {
    // First, since the frame's size is the logical size the placement below reads: Windows knows
    // the window's borders as soon as it exists, and fits it to them at once.
    frame_.reset(SDL_CreateRGBSurfaceWithFormat(0, logical.width, logical.height, 32,
                                                SDL_PIXELFORMAT_XRGB8888));
    if (!frame_) {
        throw sdl_failure("cannot create the frame");
    }
    // The page's canvas keeps the size the page gives it.
    const Uint32 flags = IS_WEB_PLATFORM ? 0U : static_cast<Uint32>(SDL_WINDOW_RESIZABLE);
    // The off-screen and dummy drivers have no screen a person sees, only a made-up size: their
    // window keeps the logical size, one window pixel to one frame pixel.
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_Rect bounds{};
    const bool knows_display = !IS_WEB_PLATFORM && !driver_shows_nothing(driver ? driver : "") &&
                               SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 &&
                               bounds.h > 0;
    const Rect usable{bounds.x, bounds.y, bounds.w, bounds.h};
    constexpr int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const Rect place = knows_display ? window_placement(logical, usable)
                                     : Rect{centred, centred, logical.width, logical.height};
    window_.reset(
        SDL_CreateWindow(std::string(caption).c_str(), place.x, place.y, place.w, place.h, flags));
    if (!window_) {
        throw sdl_failure("cannot open the window");
    }
    if (knows_display) {
        usable_ = usable;
        placed_ = place;
        fit_with_borders();
    }
    if (fullscreen) {
        set_fullscreen(true);
    }
}

void GameWindow::fit_with_borders() {
    if (!usable_ || fullscreen()) {
        return;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) != 0 ||
        top + left + bottom + right == 0) {
        return;  // not known yet
    }
    const Rect usable = *std::exchange(usable_, std::nullopt);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_.get(), &x, &y);
    const Size size = window_size();
    if (size.width != placed_.w || size.height != placed_.h) {
        return;  // the player has resized it already
    }
    // The window manager's frame takes room too: fit the window and its frame together.
    const Rect framed = window_placement(logical_size(), usable, top, left, bottom, right);
    if (framed != Rect{x, y, size.width, size.height}) {
        SDL_SetWindowSize(window_.get(), framed.w, framed.h);
        SDL_SetWindowPosition(window_.get(), framed.x, framed.y);
    }
}

void GameWindow::set_fullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(window_.get(),
                            fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0U);
}

bool GameWindow::toggle_fullscreen() {
    if constexpr (IS_WEB_PLATFORM) {
        return false;
    }
    set_fullscreen(!fullscreen());
    return true;
}

bool GameWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

Size GameWindow::window_size() const {
    int width = frame_->w;
    int height = frame_->h;
    SDL_GetWindowSize(window_.get(), &width, &height);
    return {width, height};
}
