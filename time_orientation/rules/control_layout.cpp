#include "control_layout.h"

#include <algorithm>

#include "language.h"
#include "staff_report.h"
#include "utf8.h"

namespace control_layout {

int label_width(std::string_view label, int size) {
    int tenths = 0;
    for (const char32_t code_point : decode_utf8(label)) {
        tenths += code_point < 0x1100 ? 6 : 10;
    }
    return tenths * size / 10;
}

int button_width(std::string_view label, int size, int min_width, int padding) {
    return std::max(min_width, label_width(label, size) + padding);
}

Control button(Action action, std::string_view label, ControlLook look, Rect rect) {
    Control control;
    control.action = std::move(action);
    control.label = std::string(label);
    control.look = look;
    control.rect = rect;
    return control;
}

void centred_row(std::vector<Control>& controls, std::vector<Control> row, int screen_width,
                 int top, int height, int size, bool big) {
    std::vector<bool> sized;
    for (Control& control : row) {
        sized.push_back(control.rect.w > 0);
        control.rect.h = height;
        control.big = control.big || big;
    }
    const auto widths = [&row, &sized, size](int padding, int least) {
        int total = GAP * (static_cast<int>(row.size()) - 1);
        for (std::size_t index = 0; index < row.size(); ++index) {
            Control& control = row[index];
            if (!sized[index]) {
                control.rect.w = button_width(control.label, size, least, padding);
            }
            total += control.rect.w;
        }
        return total;
    };
    // A row too wide for the screen (a small screen, many steps) gets narrower margins in its
    // buttons before it would run off the edge.
    int total = widths(56, 160);
    if (total > screen_width - 2 * GAP) {
        total = widths(28, 0);
    }
    int x = half(screen_width - total);
    for (Control& control : row) {
        control.rect.x = x;
        control.rect.y = top;
        x += control.rect.w + GAP;
        controls.push_back(std::move(control));
    }
}

Rect grid_place(int slot, int shown, int columns, Size tile, int top, int screen_width) {
    const int row = slot / columns;
    // A row with fewer tiles is centred.
    const int in_row = std::min(columns, shown - row * columns);
    const int row_left = half(screen_width - (in_row * tile.width + (in_row - 1) * GAP));
    return {row_left + (slot % columns) * (tile.width + GAP), top + row * (tile.height + GAP),
            tile.width, tile.height};
}

Control corner_door(Rect rect) {
    Control door = button(action::Corner{}, PEOPLE_TEXT::CORNER, ControlLook::secondary, rect);
    door.hold = true;
    return door;
}

std::string played_day_text(const std::string& stamp) {
    // "2028년 12월 30일" of a stamp; anything else as it stands, so nothing kept is hidden.
    if (const auto day = ::stamp_day(stamp)) {
        return long_day(*day);
    }
    return stamp;
}

std::string next_level_text(const Player& player, LocalTime now) {
    return std::string(PEOPLE_TEXT::NEXT_GAME) + std::to_string(continue_level(player, now)) +
           std::string(PEOPLE_TEXT::LEVEL_FROM);
}

std::string start_reason_text(const LevelStart& start) {
    const auto around = [&start](const LEVEL_RULE_TEXT::Around& texts) {
        return std::string(texts.first) + std::to_string(start.level) + std::string(texts.second);
    };
    switch (start.reason) {
        case StartReason::first:
            return std::string(LEVEL_RULE_TEXT::FIRST);
        case StartReason::continuing:
            return around(LEVEL_RULE_TEXT::CONTINUING);
        case StartReason::pause:
            return around(LEVEL_RULE_TEXT::PAUSE);
        case StartReason::again:
            return around(LEVEL_RULE_TEXT::AGAIN);
        case StartReason::lower:
            return around(LEVEL_RULE_TEXT::LOWER);
        case StartReason::higher:
            return around(LEVEL_RULE_TEXT::HIGHER);
        case StartReason::fixed:
            return around(LEVEL_RULE_TEXT::FIXED_AT);
    }
    return around(LEVEL_RULE_TEXT::CONTINUING);
}

}  // namespace control_layout

using namespace control_layout;

PageSheet::PageSheet(Size screen_size, std::string message)
    : screen(screen_size), settings(settings_for_screen(screen_size)) {
    small = settings.FONT_SIZE_SMALL;
    medium = settings.FONT_SIZE_MEDIUM;
    button_height = line_of(small) + 20;
    bottom_top = screen.height - 24 - button_height;
    built.lines_top = title_bottom(settings);
    message_lines_ = label_width(message, small) > screen.width - 2 * MARGIN ? 2 : 1;
    built.message = std::move(message);
}

int PageSheet::below_lines() const {
    // Text lines take one small line each, below the title, and the message one or two.
    return built.lines_top +
           (static_cast<int>(built.lines.size()) + message_lines_) * line_of(small) + 14;
}

void PageSheet::field_with_steps(TextField field, int widest, int label_room) {
    const int field_width = std::min(widest, screen.width - 2 * MARGIN - 2 * label_room - 40);
    const int field_top = below_lines();
    field.rect = {half(screen.width - field_width) + label_room, field_top, field_width,
                  line_of(medium) + 24};
    built.field = std::move(field);
    std::vector<Control> steps;
    steps.push_back(button(action::Save{}, PEOPLE_TEXT::SAVE, ControlLook::primary, {}));
    steps.back().sends_field = true;
    steps.push_back(button(action::Back{}, PEOPLE_TEXT::CANCEL, ControlLook::secondary, {}));
    centred_row(built.controls, std::move(steps), screen.width,
                field_top + line_of(medium) + 24 + 2 * GAP, line_of(medium) + 20, medium, true);
}

void PageSheet::row(std::vector<Control> buttons, int top) {
    centred_row(built.controls, std::move(buttons), screen.width, top, button_height, small);
}
