#include "summary_screen.h"

#include <algorithm>
#include <vector>

#include "control_layout.h"
#include "language.h"

using namespace control_layout;

std::span<const SummaryButton> summary_button_table() {
    static const std::vector<SummaryButton> table{
        {SummaryEnd::level, action::NextLevel{}, MODAL_TEXT::NEXT_LEVEL, ScreenMove::next_level,
         true},
        {SummaryEnd::level, action::Menu{}, MODAL_TEXT::TO_MENU, ScreenMove::menu},
        // After the whole game, today's board comes before the menu, as the summary says.
        {SummaryEnd::game, action::Menu{}, MODAL_TEXT::TO_MENU, ScreenMove::today, true},
    };
    return table;
}

std::optional<ScreenMove> summary_move(SummaryEnd end, const Action& action) {
    // Escape leaves for home at once, as leaving a level anywhere does.
    if (holds_action<action::Back>(action)) {
        return ScreenMove::menu;
    }
    for (const SummaryButton& entry : summary_button_table()) {
        if (entry.end == end && entry.action == action) {
            return entry.move;
        }
    }
    return std::nullopt;
}

ControlScreen summary_screen(Size screen, SummaryEnd end) {
    const Settings settings = settings_for_screen(screen);
    // As tall as the menu's start button, and a good way above the foot of the screen, where an
    // old hand reaches without sliding off the edge.
    const int height = line_of(settings.FONT_SIZE_LARGE) + 28;
    const int top = screen.height - std::max(48, screen.height / 12) - height;
    std::vector<Control> row;
    for (const SummaryButton& entry : summary_button_table()) {
        if (entry.end != end) {
            continue;
        }
        const int size = entry.primary ? settings.FONT_SIZE_LARGE : settings.FONT_SIZE_MEDIUM;
        Control control =
            button(entry.action, entry.label,
                   entry.primary ? ControlLook::primary : ControlLook::secondary,
                   {0, 0, button_width(entry.label, size, entry.primary ? 420 : 320), 0});
        control.large = entry.primary;
        control.big = !entry.primary;
        row.push_back(std::move(control));
    }
    ControlScreen built;
    centred_row(built.controls, std::move(row), screen.width, top, height,
                settings.FONT_SIZE_MEDIUM);
    return built;
}

int summary_buttons_top(const ControlScreen& buttons, int screen_height) {
    int top = screen_height;
    for (const Control& control : buttons.controls) {
        top = std::min(top, control.rect.y);
    }
    return top;
}
