// Paints each frame's record onto the logical frame and has the presenter show it, doing only the
// work that changed: a record equal to the last one is not painted again, a question's still layer
// is painted once and copied back while it stays the same, and only the areas whose operations
// changed are compared and copied.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "frame_record.h"
#include "presenter.h"
#include "screen_ops.h"

class UIRenderer;

class FramePainter {
public:
    FramePainter(SDL_Surface* frame, Presenter& presenter) : frame_(frame), presenter_(presenter) {}

    // Paints and presents record unless it equals the last one presented; record then holds the
    // one presented before it (its storage is reused for the next frame).
    void paint(FrameRecord& record, UIRenderer& renderer, Colour bar_colour);
    // The window lost its pixels (uncovered, resized, another mode): the next paint shows the whole
    // frame again, even an unchanged one.
    void invalidate() { redraw_needed_ = true; }

    // The record of the last frame presented.
    const FrameRecord& presented() const { return presented_; }
    // How many pixels the last paint copied to the window or the page's canvas.
    std::size_t copied_pixels() const { return copied_pixels_; }

private:
    SDL_Surface* frame_;
    Presenter& presenter_;
    FrameRecord presented_;
    // The still layer's pixels and the ops they were painted from.
    SurfacePtr layer_;
    std::vector<DrawOp> layer_ops_;
    bool redraw_needed_{true};
    std::size_t copied_pixels_{0};
};
