// The game's hold on SDL: the media subsystems, the window and the logical frame the engine paints,
// acquired in that order when it is built and released in the reverse order when it is destroyed.
// Nothing else in the program starts or stops SDL's subsystems for the game, so no object outlives
// its media half-open. The choice engine owns one for its whole life.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"
#include "screen_ops.h"

// Whether SDL's video driver of this name draws to no screen a person sees: the off-screen and
// dummy drivers.
bool driver_shows_nothing(std::string_view driver);
// Why the video driver SDL chose cannot show the game to a person, or absent when it can. SDL falls
// back to its off-screen driver when no display can be reached; that driver, and the dummy one,
// are fine only when asked for by name (requested: SDL_VIDEODRIVER, as tests do).
std::optional<std::string> invisible_driver_problem(std::string_view driver,
                                                    std::optional<std::string_view> requested);

// The window's place on a display whose usable area (without task bars) is usable: the logical size
// when it fits inside the area less the window's borders, else the largest size with the logical
// proportions that does, never larger; centred in the area. The frame is shown scaled into it.
Rect window_placement(Size logical, Rect usable, int border_top = 0, int border_left = 0,
                      int border_bottom = 0, int border_right = 0);

// The desktop's size in pixels, measured on the first display: takes its own reference on SDL's
// video subsystem for the query and gives it back, so the window stays the one owner of SDL.
// Absent when the video subsystem cannot start or the display has no size.
std::optional<Size> query_desktop_size();

class GameWindow {
public:
    // Sets the platform up, starts SDL's video, events and timer subsystems and opens a window with
    // the caption, placed by window_placement on the first display (full screen when asked); on
    // the desktop it can be resized, while the page's canvas keeps the size the page gives it.
    // Throws std::runtime_error naming SDL's reason when any step fails, or when no person could
    // see the window; what was acquired is released again.
    GameWindow(std::string_view caption, Size logical, bool fullscreen = false);
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* window() const { return window_.get(); }
    // The logical frame, exactly the logical size; the engine paints here.
    SDL_Surface* frame() const { return frame_.get(); }
    Size logical_size() const { return {frame_->w, frame_->h}; }
    // The window's size in the coordinates its mouse events use.
    Size window_size() const;
    // Switches between a window and the desktop's full screen; the frame is shown scaled and
    // letterboxed either way.
    void set_fullscreen(bool fullscreen);
    bool fullscreen() const;
    // F11: switches between the two where the program has a window of its own; false in the
    // browser, whose page owns the screen.
    bool toggle_fullscreen();
    // Fits the window again once the window manager has told the size of its frame (title bar and
    // borders), which it does only after the window is shown; once, and only for a window that
    // still has the place it was given.
    void fit_with_borders();

private:
    // One reference on SDL's subsystems; SDL counts them, so other users keep theirs.
    class Subsystems {
    public:
        Subsystems();
        ~Subsystems();
        Subsystems(const Subsystems&) = delete;
        Subsystems& operator=(const Subsystems&) = delete;
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };

    // Declared in the order of acquisition: members are destroyed in reverse.
    Subsystems subsystems_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    SurfacePtr frame_;
    // The display's usable area the window was placed in, and the place it was given; absent once
    // the borders were taken into account, or when the display is not known.
    std::optional<Rect> usable_;
    Rect placed_;
};
