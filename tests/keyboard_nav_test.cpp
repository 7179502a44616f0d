#include <gtest/gtest.h>

#include "keyboard_nav.h"

namespace {

// The engine's layout on 1440 x 900: two columns, rows of 126 with a gap of 24.
const std::vector<Rect> FOUR{
    {160, 436, 548, 126}, {732, 436, 548, 126}, {160, 586, 548, 126}, {732, 586, 548, 126}};
const std::vector<Rect> THREE{FOUR[0], FOUR[1], FOUR[2]};

constexpr FocusDirection L = FocusDirection::left;
constexpr FocusDirection R = FocusDirection::right;
constexpr FocusDirection U = FocusDirection::up;
constexpr FocusDirection D = FocusDirection::down;

struct Move {
    int from;
    FocusDirection direction;
    int to;
};

TEST(MoveRectFocus, MovesAroundFourButtonsInTwoColumns) {
    const Move moves[] = {
        {0, L, 0}, {0, R, 1}, {0, U, 0}, {0, D, 2}, {1, L, 0}, {1, R, 1}, {1, U, 1}, {1, D, 3},
        {2, L, 2}, {2, R, 3}, {2, U, 0}, {2, D, 2}, {3, L, 2}, {3, R, 3}, {3, U, 1}, {3, D, 3},
    };
    for (const Move& move : moves) {
        EXPECT_EQ(move_rect_focus(FOUR, move.from, move.direction), move.to)
            << "from " << move.from << " direction " << static_cast<int>(move.direction);
    }
}

TEST(MoveRectFocus, ReachesTheLoneButtonOfAThreeButtonLayout) {
    const Move moves[] = {
        {1, D, 2}, {2, R, 1}, {2, U, 0}, {0, D, 2}, {2, D, 2}, {2, L, 2}, {0, R, 1},
    };
    for (const Move& move : moves) {
        EXPECT_EQ(move_rect_focus(THREE, move.from, move.direction), move.to)
            << "from " << move.from << " direction " << static_cast<int>(move.direction);
    }
}

TEST(MoveRectFocus, TreatsAnEmptyListAndBadIndicesSafely) {
    for (const FocusDirection key : {L, R, U, D}) {
        EXPECT_EQ(move_rect_focus({}, 3, key), 0);
        EXPECT_EQ(move_rect_focus({}, std::nullopt, key), 0);
    }
    EXPECT_EQ(move_rect_focus(FOUR, 7, R), 1) << "an index past the end counts as 0";
    EXPECT_EQ(move_rect_focus(FOUR, -1, D), 2);
    EXPECT_EQ(move_rect_focus(FOUR, std::nullopt, R), 1);
}

TEST(MoveRectFocus, BreaksTiesByOffsetAcrossThenByIndex) {
    // From the middle, 1 and 2 lie equally far to the right; 2 is closer across.
    const std::vector<Rect> offset{{0, 100, 10, 10}, {100, 40, 10, 10}, {100, 110, 10, 10}};
    EXPECT_EQ(move_rect_focus(offset, 0, R), 2);
    // One above and one below by the same amount: the lower index wins.
    const std::vector<Rect> mirrored{{0, 100, 10, 10}, {100, 150, 10, 10}, {100, 50, 10, 10}};
    EXPECT_EQ(move_rect_focus(mirrored, 0, R), 1);
    // The nearer rectangle along the direction wins over a closer one across.
    const std::vector<Rect> nearer{{0, 0, 10, 10}, {300, 0, 10, 10}, {100, 60, 10, 10}};
    EXPECT_EQ(move_rect_focus(nearer, 0, R), 2);
}

TEST(MoveRectFocus, KeepsFocusAtTheEdgeUnlessAnEarlierTwinSharesTheCentre) {
    const std::vector<Rect> twins{{0, 0, 10, 10}, {0, 0, 10, 10}};
    EXPECT_EQ(move_rect_focus(twins, 1, L), 0);
    EXPECT_EQ(move_rect_focus(twins, 0, L), 0);
}

}  // namespace
