#include "study_layout.h"

#include <algorithm>

namespace {

int floor_divide(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

StudyScreenLayout study_screen_layout(const Settings& settings, const Rect& board_rect,
                                      bool has_title, std::optional<Size> picture, int line_count) {
    const int title_height = static_cast<int>(settings.FONT_SIZE_MEDIUM * 1.6);
    const int hint_height = static_cast<int>(settings.FONT_SIZE_SMALL * 1.8);
    StudyScreenLayout layout;
    layout.board = {board_rect.x, board_rect.y, board_rect.w,
                    settings.SCREEN_HEIGHT - board_rect.y - 110};
    const int used = 52 + (has_title ? title_height : 0) + (picture ? picture->height + 14 : 0);
    const int room = layout.board.h - used;
    layout.line_size = settings.FONT_SIZE_MEDIUM;
    int step = title_height + 4;
    if (line_count > 0 && step * line_count > room) {
        step = std::max(static_cast<int>(settings.FONT_SIZE_SMALL * 1.25),
                        floor_divide(room, line_count));
        layout.line_size = std::max(settings.FONT_SIZE_SMALL, static_cast<int>(step / 1.5));
    }
    int y = layout.board.y + 26;
    if (has_title) {
        layout.title = {layout.board.x + 24, y, layout.board.w - 48, title_height};
        y = layout.title.bottom() + 10;
    }
    if (picture) {
        layout.picture = {layout.board.centerx() - Rect::floor_half(picture->width), y};
        y += picture->height + 14;
    }
    for (int index = 0; index < line_count; ++index) {
        layout.lines.push_back({layout.board.x + 30, y, layout.board.w - 60, step});
        y += step;
    }
    layout.hint = {layout.board.x, layout.board.bottom() + 16, layout.board.w, hint_height};
    return layout;
}

StudyPanelLayout study_panel_layout(const Settings& settings, const Rect& board_rect) {
    StudyPanelLayout layout;
    layout.panel = {board_rect.x, board_rect.bottom() + 26, board_rect.w,
                    static_cast<int>(settings.FONT_SIZE_MEDIUM * 2.2)};
    layout.hint = {board_rect.x, layout.panel.bottom() + 18, board_rect.w,
                   static_cast<int>(settings.FONT_SIZE_SMALL * 1.8)};
    return layout;
}
