// The group round's screen as plain shapes, at its step: the round's line and "마치기", today's
// board at the opening and the closing, the question alone with the names of those present, or
// with its numbered choices and, at the answer, the right one outlined. The places are the round's
// (group_layout in group_round.h); the engine records the shapes (choice_engine.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "constants.h"
#include "group_part.h"
#include "group_round.h"
#include "level_contract.h"
#include "shapes.h"

// What the round's screen shows, as plain values.
struct RoundView {
    RoundStep step{RoundStep::opening};
    std::string top_line;            // "함께 하기 · 문제 3 / 10"
    std::vector<std::string> board;  // today's board, shown at the opening and the closing
    std::optional<Trial> question;   // the question on screen; absent at the opening and closing
    std::string turn_line;   // "김영희 님 차례"; empty while the question is the room's
    std::string names_line;  // over the names: whom to press, or how to give another
    bool asks_again{false};  // names_line asks for a second press on a name
    std::vector<std::string> names;   // of those present, in their order
    std::optional<std::size_t> turn;  // which of names has the question
    std::optional<int> name_focus;    // the name the keyboard's Tab is on
};
// What group shows now.
RoundView round_view(const GroupPart& group);

// The round's screen; the sizes of type are settings' (group_type), the places layout's.
Shapes round_shapes(const Settings& settings, const GroupLayout& layout, const RoundView& view);
