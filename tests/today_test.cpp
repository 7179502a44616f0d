// Today's board in a real window under the dummy driver: opened from the menu by T and by its
// button, shown after the whole game before the menu, following the injected clock while it is
// open, and left by Escape, Space or a press.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace {

class TodayTest : public GameFixture {
protected:
    void SetUp() override {
        clock.set(at(2027, 7, 14, 16, 59, 58));
        game = make_game();
        frame();
    }
    std::vector<std::string> board() const {
        for (const DrawOp& op : game->frame_record().ops) {
            if (const auto* today = std::get_if<draw_op::Today>(&op)) {
                return today->lines;
            }
        }
        return {};
    }
};

TEST_F(TodayTest, FollowsTheClockWhileItIsOpen) {
    press_key(SDLK_t);
    ASSERT_EQ(game->state().screen, GameState::today);
    EXPECT_EQ(board(), (std::vector<std::string>{"2027년 7월 14일", "수요일", "여름 · 낮"}));
    EXPECT_TRUE(game->rules().follows_clock());
    EXPECT_EQ(game->rules().ms_until_look(), 2'005) << "the window sleeps until 17:00";
    clock.set(at(2027, 7, 14, 17));
    frame();
    EXPECT_EQ(board().at(2), "여름 · 저녁") << "17:00 while the board is open";
    clock.set(at(2027, 7, 15, 0, 0, 1));
    frame();
    EXPECT_EQ(board(), (std::vector<std::string>{"2027년 7월 15일", "목요일", "여름 · 밤"}));
}

TEST_F(TodayTest, OpensAndClosesEveryWay) {
    const Rect button = game->rules().menu_buttons().of(action::Today{});
    ASSERT_GT(button.w, 0) << "the menu offers the board";
    const std::function<void()> ways_in[] = {
        [this] { press_key(SDLK_t); },
        [this, button] {
            click({button.centerx(), button.centery()});
        },
        [this] { game->take(action::Today{}); },
    };
    const std::function<void()> ways_out[] = {
        [this] { press_key(SDLK_ESCAPE); },
        [this] { press_key(SDLK_SPACE); },
        [this] {
            click({40, 40});
        },
        [this] { game->take(action::Menu{}, PressedBy::pointer); },
    };
    for (const auto& way_in : ways_in) {
        for (const auto& way_out : ways_out) {
            way_in();
            frame();
            ASSERT_EQ(game->state().screen, GameState::today);
            way_out();
            frame();
            ASSERT_EQ(game->state().screen, GameState::menu);
            ASSERT_EQ(game->rules().ms_until_look(), std::nullopt) << "the menu sleeps";
        }
    }
    press_key(SDLK_t);
    press_key(SDLK_t);
    EXPECT_EQ(game->state().screen, GameState::today) << "T opens it from the menu alone";
}

TEST_F(TodayTest, ComesAfterTheWholeGameBeforeTheMenu) {
    press_key(SDLK_SPACE);
    while (game->state().screen != GameState::game_complete) {
        if (game->state().screen == GameState::level_complete) {
            press_key(SDLK_SPACE);
            continue;
        }
        click_right_option();
        frames(FEEDBACK_DURATION);
    }
    press_key(SDLK_SPACE);
    EXPECT_EQ(game->state().screen, GameState::today);
    EXPECT_EQ(board().size(), 3u);
    press_key(SDLK_SPACE);
    EXPECT_EQ(game->state().screen, GameState::menu);
    const std::string sessions = read_bytes(game->rules().session_logger().log_path());
    EXPECT_NE(sessions.find(",completed,"), std::string::npos) << "the game ended completed";
    EXPECT_EQ(sessions.find(",stopped,"), std::string::npos);
}

}  // namespace
