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
    const bool same_layer = layer_size > 0 && layer_kept_ && layer_ops_.size() == layer_size &&
                            std::equal(layer_ops_.begin(), layer_ops_.end(), ops.begin());
    layer_kept_ = false;
    if (same_layer) {
        // The frame holds the layer with the last record's own ops over it: those come off.
        for (std::size_t index = 0; index < under_count_; ++index) {
            restore_pixels(frame_, under_[index]);
        }
    } else if (layer_size > 0) {
        paint_ops(record, 0, layer_size, frame_, renderer);
        layer_ops_.assign(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(layer_size));
    }
    under_count_ = 0;
    if (layer_size > 0) {
        // Keeps the layer's pixels under this record's own ops, to take them off the next time.
        layer_kept_ = true;
        for (std::size_t index = layer_size; index < ops.size() && layer_kept_; ++index) {
            if (const auto area = painted_area(ops[index], record.texts_on_page, renderer)) {
                if (area->w > 0 && area->h > 0) {
                    if (under_count_ == under_.size()) {
                        under_.emplace_back();
                    }
                    save_pixels(frame_, *area, under_[under_count_++]);
                }
            } else {
                layer_kept_ = false;
                under_count_ = 0;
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

void FramePainter::repaint_whole(UIRenderer& renderer) {
    paint_ops(presented_, 0, presented_.ops.size(), frame_, renderer);
    // The frame's pixels under the ops over the layer are those just painted again.
    layer_kept_ = false;
    under_count_ = 0;
}
