#include "placement.h"

Point centred_in(const Rect& box, Size size) {
    return {box.centerx() - Rect::floor_half(size.width),
            box.centery() - Rect::floor_half(size.height)};
}

std::optional<int> toast_centre_clear_of(const Rect& toast, const Rect& right_answer,
                                         const Rect& board) {
    if (toast.y < right_answer.bottom() && right_answer.y < toast.bottom()) {
        return board.bottom() - Rect::floor_half(toast.h) - 12;
    }
    return std::nullopt;
}
