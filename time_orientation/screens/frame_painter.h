// Paints each frame's record onto the logical frame and has the presenter show it, doing only the
// work that changed: a record equal to the last one is not painted again, a question's still layer
// is painted once and, while it stays the same, only what was drawn over it (the focus ring, the
// toast) is taken off again by putting back the pixels it covered, and only the areas whose
// operations changed are compared and copied.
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
    // Paints the last record presented again, every op of it, onto the frame (the same pixels): a
    // check of the screens sees each text drawn. Nothing is presented.
    void repaint_whole(UIRenderer& renderer);

    // The record of the last frame presented.
    const FrameRecord& presented() const { return presented_; }
    // How many pixels the last paint copied to the window or the page's canvas.
    std::size_t copied_pixels() const { return copied_pixels_; }

private:
    SDL_Surface* frame_;
    Presenter& presenter_;
    FrameRecord presented_;
    // The ops of the still layer the frame holds, and the frame's pixels under the ops drawn over
    // it; the layer is painted again when layer_kept_ is false.
    std::vector<DrawOp> layer_ops_;
    // under_'s first under_count_ entries hold pixels; the others keep their storage for later.
    std::vector<SavedPixels> under_;
    std::size_t under_count_{0};
    bool layer_kept_{false};
    bool redraw_needed_{true};
    std::size_t copied_pixels_{0};
};
