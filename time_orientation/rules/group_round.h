// The shape of a group round on one screen, led by a care worker: the steps each question goes
// through at the leader's pace, the keys of a presentation clicker or a TV remote that move them,
// and where everything stands on the screen. Plain values and arithmetic; group_part.h runs a
// round with them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "constants.h"
#include "geometry.h"

// Where a round stands: today's board opens it; each question shows alone, then with its choices,
// then with its answer; today's board and a line of thanks close it.
enum class RoundStep { opening, question, choices, answer, closing };

// What the leader's keys and taps ask: one step on, or one step back.
enum class LeaderMove { forward, back };

struct RoundPlace {
    int question{0};  // 0-based, while a question shows
    RoundStep step{RoundStep::opening};
    friend bool operator==(const RoundPlace&, const RoundPlace&) = default;
};

// The place one move leads to in a round of `questions` questions. Back from a question alone goes
// to the answer of the one before (or the opening board); the closing board goes nowhere, as
// leaving it is the round's end, not a step.
RoundPlace move_round(RoundPlace at, LeaderMove move, int questions);

// The lengths a leader chooses from, and the one chosen until then.
inline constexpr int ROUND_LENGTHS[] = {5, 10, 15};
inline constexpr int DEFAULT_ROUND_LENGTH = 10;

// The round's type on a screen: the prompt twice the one-player screen's (its medium font), the
// choices in the large font, so a television is read across a room.
struct GroupType {
    int prompt{0};
    int choice{0};
    int name{0};
    int small{0};
};
GroupType group_type(const Settings& settings);

// Where the round's parts stand on the logical screen.
struct GroupLayout {
    Rect top;                   // the round's line ("함께 하기 · 문제 3 / 10")
    Rect end;                   // "마치기", in the upper right corner
    Rect turn;                  // "김영희 님 차례", over the prompt
    Rect prompt;                // the question, alone or over its choices
    Rect alone;                 // the question while it shows alone: the middle of the screen
    Rect board;                 // today's board at the opening and the closing
    Rect names_line;            // "차례를 드릴 분을 누르세요"
    std::vector<Rect> options;  // one per choice, two by two
    std::vector<Rect> names;    // one per person present, in rows at the foot
    Rect keys;                  // the leader's keys, small at the foot
};
GroupLayout group_layout(const Settings& settings, int option_count, int present);
