#include "game_window.h"

#include <stdexcept>
#include <string>

#include "constants.h"
#include "platform_utils.h"

namespace {

constexpr Uint32 MEDIA_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

std::runtime_error sdl_failure(std::string_view what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

GameWindow::Subsystems::Subsystems() {
    setup_platform_environment();
    if constexpr (IS_WEB_PLATFORM) {
        // Keys reach the game while its canvas has the focus, so the page's buttons keep theirs.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    }
    if (SDL_InitSubSystem(MEDIA_SUBSYSTEMS) != 0) {
        throw sdl_failure("cannot start SDL");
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

void GameWindow::present(Colour bar_colour) {
    SDL_Surface* target = SDL_GetWindowSurface(window_.get());
    if (target == nullptr) {
        return;
    }
    const Size logical = logical_size();
    if (target->w == logical.width && target->h == logical.height) {
        copy_surface(frame_.get(), target);
    } else {
        SDL_FillRect(target, nullptr,
                     SDL_MapRGB(target->format, bar_colour.r, bar_colour.g, bar_colour.b));
        const Rect area = letterbox_area({target->w, target->h}, logical);
        SDL_Rect area_rect{area.x, area.y, area.w, area.h};
        if (target->format->format != frame_->format->format ||
            SDL_SoftStretchLinear(frame_.get(), nullptr, target, &area_rect) != 0) {
            SDL_BlitScaled(frame_.get(), nullptr, target, &area_rect);
        }
    }
    SDL_UpdateWindowSurface(window_.get());
}
