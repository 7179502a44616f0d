// Shows a finished logical frame to the person: in a desktop window, scaled and letterboxed when
// the window has another size, or on the browser page's canvas, which cannot be read back cheaply.
// Either way only the areas that really changed are copied, and the copied pixels are counted.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "geometry.h"
#include "screen_ops.h"

// Where the logical frame lies in a window of another size: scaled to fit with its aspect kept and
// centred, the rest of the window left as bars.
Rect letterbox_area(Size window, Size logical);
// A window pixel mapped back to the logical frame shown in area.
Point window_to_logical(Point window_point, Rect area, Size logical);
// A rectangle of the logical frame shown in area, in the window's pixels (rounded down).
Rect logical_to_window(Rect logical_rect, Rect area, Size logical);

class Presenter {
public:
    virtual ~Presenter() = default;
    // Shows frame. regions are where it may differ from what is shown: inside them only the areas
    // that really differ are copied; absent means anywhere (a new screen, or a window that lost its
    // contents), and the whole frame is copied without looking. Returns how many of the frame's
    // pixels were copied.
    virtual std::size_t present(SDL_Surface* frame, Colour bar_colour,
                                const std::optional<std::vector<Rect>>& regions) = 0;
};

// A desktop window's surface. A window of another size shows the whole frame scaled as large as
// fits with its proportions kept, with bars in bar_colour around it.
class WindowPresenter final : public Presenter {
public:
    explicit WindowPresenter(SDL_Window* window) : window_(window) {}
    std::size_t present(SDL_Surface* frame, Colour bar_colour,
                        const std::optional<std::vector<Rect>>& regions) override;

private:
    SDL_Window* window_;
};

// Puts areas of a frame onto a surface outside SDL (the browser page's canvas).
using PutAreas = std::function<void(SDL_Surface* frame, const std::vector<Rect>& areas)>;

// A surface that cannot be read back: what it shows is kept in a copy, against which the next
// frame's areas are found.
class CanvasPresenter final : public Presenter {
public:
    explicit CanvasPresenter(PutAreas put) : put_(std::move(put)) {}
    std::size_t present(SDL_Surface* frame, Colour bar_colour,
                        const std::optional<std::vector<Rect>>& regions) override;

private:
    PutAreas put_;
    SurfacePtr shown_;
};
