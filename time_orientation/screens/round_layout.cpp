#include "round_layout.h"

#include <algorithm>

#include "language.h"

RoundView round_view(const GroupPart& group) {
    const GroupState& round = group.state();
    RoundView view;
    view.step = round.place.step;
    view.top_line = group.top_line();
    view.board = round.board;
    if (const RoundQuestion* shown = group.current()) {
        view.question = shown->trial;
        view.turn_line = group.turn_line();
        const auto turn = std::find(round.present.begin(), round.present.end(), shown->turn);
        if (!shown->turn.empty() && turn != round.present.end()) {
            view.turn = static_cast<std::size_t>(turn - round.present.begin());
        }
    }
    view.names_line = group.names_line();
    view.asks_again = round.asked_again.has_value();
    for (const std::string& code : round.present) {
        view.names.push_back(group.name_of(code));
    }
    view.name_focus = round.name_focus;
    return view;
}

namespace {

// Today's board, large: "오늘은", the date, the weekday, the season and part of the day, and at
// the end the thanks.
void add_board(Shapes& shapes, const GroupType& type, const GroupLayout& layout,
               const RoundView& view) {
    const Rect& board = layout.board;
    shapes.emplace_back(shape::Box{board, COLORS.WHITE, COLORS.PANEL_BORDER, 24});
    const int opening_line = type.name * 3 / 2;
    const int thanks = view.step == RoundStep::closing ? opening_line : 0;
    const int rows = std::max<int>(1, static_cast<int>(view.board.size()));
    const int row_height = (board.h - 40 - opening_line - thanks) / rows;
    shapes.emplace_back(shape::Text{{board.x, board.y + 20, board.w, opening_line},
                                    std::string(GROUP_TEXT::OPENING),
                                    TypeSize::medium,
                                    COLORS.BLACK,
                                    700});
    for (std::size_t index = 0; index < view.board.size(); ++index) {
        shapes.emplace_back(shape::Text{
            {board.x + 20, board.y + 20 + opening_line + static_cast<int>(index) * row_height,
             board.w - 40, row_height},
            view.board[index],
            TypeSize::round_prompt,
            COLORS.BLACK,
            800});
    }
    if (thanks > 0) {
        shapes.emplace_back(shape::Text{{board.x, board.bottom() - 20 - thanks, board.w, thanks},
                                        std::string(GROUP_TEXT::THANKS),
                                        TypeSize::medium,
                                        COLORS.SUCCESS_INK,
                                        800});
    } else {
        shapes.emplace_back(shape::Text{layout.keys, std::string(GROUP_TEXT::KEYS), TypeSize::small,
                                        COLORS.MUTED_INK, 700});
    }
}

// The question alone, and the names of those present to give it to.
void add_names(Shapes& shapes, const GroupLayout& layout, const RoundView& view,
               const Trial& question) {
    shapes.emplace_back(
        shape::Text{layout.alone, question.prompt, TypeSize::round_prompt, COLORS.BLACK, 800});
    if (view.names.empty()) {
        return;
    }
    // Asking the leader to press again, the line stands out in the heading's ink.
    shapes.emplace_back(shape::Text{layout.names_line, view.names_line, TypeSize::small,
                                    view.asks_again ? COLORS.HEADER_INK : COLORS.MUTED_INK,
                                    view.asks_again ? 800 : 700});
    for (std::size_t index = 0; index < layout.names.size() && index < view.names.size(); ++index) {
        shapes.emplace_back(shape::Button{layout.names[index], view.names[index], TypeSize::medium,
                                          view.turn == index ? COLORS.SOFT_BLUE : COLORS.WHITE,
                                          COLORS.CONTROL_BORDER, COLORS.BLACK});
    }
    if (view.name_focus && *view.name_focus >= 0 &&
        *view.name_focus < static_cast<int>(layout.names.size())) {
        shapes.emplace_back(shape::Ring{layout.names[static_cast<std::size_t>(*view.name_focus)],
                                        COLORS.FOCUS_RING});
    }
}

// The question over its numbered choices, which the room says and the leader enters. Only the
// right one is ever marked, at the answer: nobody's wrong answer shows.
void add_choices(Shapes& shapes, const GroupLayout& layout, const RoundView& view,
                 const Trial& question) {
    shapes.emplace_back(
        shape::Text{layout.prompt, question.prompt, TypeSize::round_prompt, COLORS.BLACK, 800});
    for (std::size_t index = 0; index < layout.options.size() && index < question.options.size();
         ++index) {
        const bool right =
            view.step == RoundStep::answer && static_cast<int>(index) == question.correct_index;
        std::string label = std::to_string(index + 1) + ". " + question.options[index];
        if (right) {
            label += " · ";
            label += RIGHT_ANSWER_MARK;
        }
        shapes.emplace_back(shape::Button{layout.options[index], std::move(label),
                                          TypeSize::round_choice, COLORS.WHITE,
                                          COLORS.CONTROL_BORDER, COLORS.BLACK});
        if (right) {
            shapes.emplace_back(shape::Outline{layout.options[index], COLORS.SUCCESS_INK, 10});
        }
    }
}

}  // namespace

Shapes round_shapes(const Settings& settings, const GroupLayout& layout, const RoundView& view) {
    Shapes shapes;
    shapes.emplace_back(
        shape::Text{layout.top, view.top_line, TypeSize::small, COLORS.MUTED_INK, 700});
    // "마치기" ends the round; once it has ended the same button leaves.
    shapes.emplace_back(shape::Button{
        layout.end,
        std::string(view.step == RoundStep::closing ? MODAL_TEXT::BACK : GROUP_TEXT::END),
        TypeSize::small, COLORS.SOFT_BLUE, COLORS.CONTROL_BORDER, COLORS.BLACK});
    switch (view.step) {
        case RoundStep::opening:
        case RoundStep::closing:
            add_board(shapes, group_type(settings), layout, view);
            return shapes;
        case RoundStep::question:
        case RoundStep::choices:
        case RoundStep::answer:
            break;
    }
    if (!view.question) {
        return shapes;
    }
    if (!view.turn_line.empty()) {
        shapes.emplace_back(
            shape::Text{layout.turn, view.turn_line, TypeSize::medium, COLORS.HEADER_INK, 800});
    }
    if (view.step == RoundStep::question) {
        add_names(shapes, layout, view, *view.question);
    } else {
        add_choices(shapes, layout, view, *view.question);
    }
    return shapes;
}
