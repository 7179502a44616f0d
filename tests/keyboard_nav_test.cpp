#include <gtest/gtest.h>

#include "keyboard_nav.h"

namespace {

// The engine's layout on 1440 x 900: two columns, rows of 126 with a gap of 24.
const std::vector<Rect> FOUR{
    {160, 436, 548, 126}, {732, 436, 548, 126}, {160, 586, 548, 126}, {732, 586, 548, 126}};
const std::vector<Rect> THREE{FOUR[0], FOUR[1], FOUR[2]};

struct Move {
    int from;
    SDL_Keycode key;
    int to;
};

TEST(MoveRectFocus, MovesAroundFourButtonsInTwoColumns) {
    const Move moves[] = {
        {0, SDLK_LEFT, 0}, {0, SDLK_RIGHT, 1}, {0, SDLK_UP, 0}, {0, SDLK_DOWN, 2},
        {1, SDLK_LEFT, 0}, {1, SDLK_RIGHT, 1}, {1, SDLK_UP, 1}, {1, SDLK_DOWN, 3},
        {2, SDLK_LEFT, 2}, {2, SDLK_RIGHT, 3}, {2, SDLK_UP, 0}, {2, SDLK_DOWN, 2},
        {3, SDLK_LEFT, 2}, {3, SDLK_RIGHT, 3}, {3, SDLK_UP, 1}, {3, SDLK_DOWN, 3},
    };
    for (const Move& move : moves) {
        EXPECT_EQ(move_rect_focus(FOUR, move.from, move.key), move.to)
            << "from " << move.from << " key " << move.key;
    }
}

TEST(MoveRectFocus, ReachesTheLoneButtonOfAThreeButtonLayout) {
    const Move moves[] = {
        {1, SDLK_DOWN, 2}, {2, SDLK_RIGHT, 1}, {2, SDLK_UP, 0},    {0, SDLK_DOWN, 2},
        {2, SDLK_DOWN, 2}, {2, SDLK_LEFT, 2},  {0, SDLK_RIGHT, 1},
    };
    for (const Move& move : moves) {
        EXPECT_EQ(move_rect_focus(THREE, move.from, move.key), move.to)
            << "from " << move.from << " key " << move.key;
    }
}

TEST(MoveRectFocus, TreatsAnEmptyListAndBadIndicesSafely) {
    for (const SDL_Keycode key : {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN}) {
        EXPECT_EQ(move_rect_focus({}, 3, key), 0);
        EXPECT_EQ(move_rect_focus({}, std::nullopt, key), 0);
    }
    EXPECT_EQ(move_rect_focus(FOUR, 7, SDLK_RIGHT), 1) << "an index past the end counts as 0";
    EXPECT_EQ(move_rect_focus(FOUR, -1, SDLK_DOWN), 2);
    EXPECT_EQ(move_rect_focus(FOUR, std::nullopt, SDLK_RIGHT), 1);
}

TEST(MoveRectFocus, BreaksTiesByOffsetAcrossThenByIndex) {
    // From the middle, 1 and 2 lie equally far to the right; 2 is closer across.
    const std::vector<Rect> offset{{0, 100, 10, 10}, {100, 40, 10, 10}, {100, 110, 10, 10}};
    EXPECT_EQ(move_rect_focus(offset, 0, SDLK_RIGHT), 2);
    // One above and one below by the same amount: the lower index wins.
    const std::vector<Rect> mirrored{{0, 100, 10, 10}, {100, 150, 10, 10}, {100, 50, 10, 10}};
    EXPECT_EQ(move_rect_focus(mirrored, 0, SDLK_RIGHT), 1);
    // The nearer rectangle along the direction wins over a closer one across.
    const std::vector<Rect> nearer{{0, 0, 10, 10}, {300, 0, 10, 10}, {100, 60, 10, 10}};
    EXPECT_EQ(move_rect_focus(nearer, 0, SDLK_RIGHT), 2);
}

TEST(MoveRectFocus, SendsAnyOtherKeyToTheNearestBottomButton) {
    EXPECT_EQ(move_rect_focus(FOUR, 1, SDLK_a), 3);
    EXPECT_EQ(move_rect_focus(FOUR, 0, SDLK_TAB), 2);
}

TEST(MoveRectFocus, KeepsFocusAtTheEdgeUnlessAnEarlierTwinSharesTheCentre) {
    const std::vector<Rect> twins{{0, 0, 10, 10}, {0, 0, 10, 10}};
    EXPECT_EQ(move_rect_focus(twins, 1, SDLK_LEFT), 0);
    EXPECT_EQ(move_rect_focus(twins, 0, SDLK_LEFT), 0);
}

}  // namespace
