#include "frame_painter.h"

#include <algorithm>
#include <optional>
#include <utility>

void FramePainter::paint(FrameRecord& record, UIRenderer& renderer, Colour bar_colour) {
    copied_pixels_ = 0;
    if (record == presented_) {
        // The frame still holds these pixels; a window that lost them only needs them again.
        if (redraw_needed_) {
            redraw_needed_ = false;
            copied_pixels_ = presenter_.present(frame_, bar_colour, std::nullopt);
        }
        return;
    }
    const std::vector<DrawOp>& ops = record.ops;
    const std::size_t layer_size = record.layer_size;
    if (layer_size > 0) {
        const bool same_layer = layer_ && layer_ops_.size() == layer_size &&
                                std::equal(layer_ops_.begin(), layer_ops_.end(), ops.begin());
        if (same_layer) {
            copy_surface(layer_.get(), frame_);
        } else {
            paint_ops(record, 0, layer_size, frame_, renderer);
            if (!layer_) {
                layer_.reset(SDL_CreateRGBSurfaceWithFormat(0, frame_->w, frame_->h, 32,
                                                            frame_->format->format));
            }
            if (layer_) {
                copy_surface(frame_, layer_.get());
                layer_ops_.assign(ops.begin(),
                                  ops.begin() + static_cast<std::ptrdiff_t>(layer_size));
            }
        }
    }
    paint_ops(record, layer_size, ops.size(), frame_, renderer);
    copied_pixels_ = presenter_.present(
        frame_, bar_colour,
        redraw_needed_ ? std::nullopt : areas_that_differ(presented_, record, renderer));
    redraw_needed_ = false;
    std::swap(presented_, record);
}
