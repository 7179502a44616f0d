#include "group_round.h"

#include <algorithm>

RoundPlace move_round(RoundPlace at, LeaderMove move, int questions) {
    const bool on = move == LeaderMove::forward;
    switch (at.step) {
        case RoundStep::opening:
            return on && questions > 0 ? RoundPlace{0, RoundStep::question}
                   : on                ? RoundPlace{0, RoundStep::closing}
                                       : at;
        case RoundStep::question:
            if (on) {
                return {at.question, RoundStep::choices};
            }
            return at.question > 0 ? RoundPlace{at.question - 1, RoundStep::answer}
                                   : RoundPlace{0, RoundStep::opening};
        case RoundStep::choices:
            return {at.question, on ? RoundStep::answer : RoundStep::question};
        case RoundStep::answer:
            if (!on) {
                return {at.question, RoundStep::choices};
            }
            return at.question + 1 < questions ? RoundPlace{at.question + 1, RoundStep::question}
                                               : RoundPlace{at.question, RoundStep::closing};
        case RoundStep::closing:
            return at;
    }
    return at;
}

GroupType group_type(const Settings& settings) {
    GroupType type;
    type.prompt = 2 * settings.FONT_SIZE_MEDIUM;
    type.choice = settings.FONT_SIZE_LARGE;
    type.name = settings.FONT_SIZE_MEDIUM;
    type.small = settings.FONT_SIZE_SMALL;
    return type;
}

GroupLayout group_layout(const Settings& settings, int option_count, int present) {
    const int width = settings.SCREEN_WIDTH;
    const int height = settings.SCREEN_HEIGHT;
    const GroupType type = group_type(settings);
    constexpr int margin = 40;
    constexpr int gap = 20;
    GroupLayout layout;
    const int top_height = type.small * 3 / 2 + 24;
    layout.top = {margin, 12, width - 2 * margin, top_height};
    const int end_width = std::max(180, type.small * 4);
    layout.end = {width - margin - end_width, 12, end_width, top_height};
    layout.turn = {margin, layout.top.bottom() + 8, width - 2 * margin, type.name * 3 / 2};

    // The choices two by two in the lower half; the prompt over them takes two lines.
    const int choice_height = std::max(120, type.choice * 2);
    const int rows = (std::max(1, option_count) + 1) / 2;
    const int options_top = height - margin - rows * choice_height - (rows - 1) * gap;
    const int choice_width = (width - 2 * margin - gap) / 2;
    for (int index = 0; index < option_count; ++index) {
        layout.options.push_back({margin + (index % 2) * (choice_width + gap),
                                  options_top + (index / 2) * (choice_height + gap), choice_width,
                                  choice_height});
    }
    layout.prompt = {margin, layout.turn.bottom(), width - 2 * margin,
                     options_top - gap - layout.turn.bottom()};

    // The names in rows of up to six at the foot, each as wide as six in a row may be.
    constexpr int per_row = 6;
    const int name_height = type.name * 2;
    const int name_rows = (present + per_row - 1) / per_row;
    const int name_width = (width - 2 * margin - (per_row - 1) * 12) / per_row;
    const int names_top =
        height - margin - name_rows * name_height - std::max(0, name_rows - 1) * 12;
    for (int index = 0; index < present; ++index) {
        const int row = index / per_row;
        const int in_row = std::min(per_row, present - row * per_row);
        const int left = (width - (in_row * name_width + (in_row - 1) * 12)) / 2;
        layout.names.push_back({left + (index % per_row) * (name_width + 12),
                                names_top + row * (name_height + 12), name_width, name_height});
    }
    const int names_line_height = type.small * 3 / 2;
    layout.names_line = {margin, names_top - 8 - names_line_height, width - 2 * margin,
                         names_line_height};
    const int alone_bottom = present > 0 ? layout.names_line.y - gap : height - margin;
    layout.alone = {margin, layout.turn.bottom(), width - 2 * margin,
                    alone_bottom - layout.turn.bottom()};
    layout.keys = {margin, height - 12 - type.small * 3 / 2, width - 2 * margin,
                   type.small * 3 / 2};
    layout.board = {margin, layout.top.bottom() + gap, width - 2 * margin,
                    layout.keys.y - gap - layout.top.bottom() - gap};
    return layout;
}
