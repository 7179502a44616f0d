#include "placement.h"

Point centred_in(const Rect& box, Size size) {
    return {box.centerx() - Rect::floor_half(size.width),
            box.centery() - Rect::floor_half(size.height)};
}

std::optional<int> toast_centre_clear_of(const Rect& toast, const std::vector<Rect>& answers,
                                         const Rect& board) {
    for (const Rect& answer : answers) {
        if (toast.y < answer.bottom() && answer.y < toast.bottom()) {
            return board.bottom() - Rect::floor_half(toast.h) - 12;
        }
    }
    return std::nullopt;
}
