// The right answer after a wrong one: outlined in the toast's green with "정답" beside its label,
// on the real frame, and with the corner's setting on, a wait for the player's press on it.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "player_roster.h"
#include "screen_ops.h"

namespace {

class RightAnswerTest : public GameFixture {
protected:
    void SetUp() override {
        game = make_game();
        frame();
        press_key(SDLK_SPACE);  // the first question
    }
    int wrong_option() const { return (right_option() + 1) % 4; }
    // Whether the pixels just inside the top edge of an option's button are the toast's green.
    bool outlined(int option) const {
        const Rect& rect = game->layout().options.at(static_cast<std::size_t>(option));
        return read_pixel(game->screen(), {rect.centerx(), rect.y + 2}) == COLORS.SUCCESS_INK &&
               read_pixel(game->screen(), {rect.centerx(), rect.bottom() - 3}) ==
                   COLORS.SUCCESS_INK;
    }
    std::string label_of(int option) const {
        for (const DrawOp& op : game->frame_record().ops) {
            if (const auto* button = std::get_if<draw_op::Button>(&op);
                button != nullptr &&
                button->rect == game->layout().options.at(static_cast<std::size_t>(option))) {
                return button->label;
            }
        }
        return {};
    }
    std::string answers() const {
        return read_bytes(game->rules().session_logger().answer_log_path());
    }
};

TEST_F(RightAnswerTest, AWrongAnswerShowsTheRightOneOutlinedAndNamed) {
    const int right = right_option();
    const int wrong = wrong_option();
    const std::string right_label =
        levels->get_current_trial().options.at(static_cast<std::size_t>(right));
    EXPECT_FALSE(outlined(right)) << "nothing is outlined before an answer";
    click(centre_of_option(wrong));
    ASSERT_EQ(game->state().screen, GameState::feedback);
    EXPECT_TRUE(outlined(right));
    EXPECT_FALSE(outlined(wrong)) << "the wrong choice gets no mark";
    EXPECT_EQ(label_of(right), right_label + " · 정답");
    EXPECT_EQ(label_of(wrong),
              levels->get_current_trial().options.at(static_cast<std::size_t>(wrong)));
    // Without the setting the game goes on after the toast, to a question with no outline.
    frames(FEEDBACK_DURATION);
    ASSERT_EQ(game->state().screen, GameState::playing);
    EXPECT_EQ(levels->get_level_info().question, 2);
    EXPECT_FALSE(game->play().right_shown.has_value());
    for (int option = 0; option < static_cast<int>(game->layout().options.size()); ++option) {
        EXPECT_FALSE(outlined(option)) << option;
    }
    // A right answer outlines nothing.
    click(centre_of_option(right_option()));
    EXPECT_FALSE(game->play().right_shown.has_value());
}

TEST_F(RightAnswerTest, OnALowScreenTheToastLeavesTheRightAnswerInSight) {
    for (const Size screen : {Size{1440, 900}, Size{1100, 740}}) {
        game = make_game(screen);
        frame();
        press_key(SDLK_SPACE);
        // The first question whose right answer is in the bottom row.
        for (int question = 0; question < 2 && right_option() < 2; ++question) {
            click_right_option();
            frames(FEEDBACK_DURATION);
        }
        ASSERT_GE(right_option(), 2) << "the pinned questions put a right answer below";
        click(centre_of_option(wrong_option()));
        const Rect& right = game->layout().options.at(static_cast<std::size_t>(right_option()));
        for (const DrawOp& op : game->frame_record().ops) {
            if (const auto* toast = std::get_if<draw_op::Toast>(&op)) {
                const Rect area = game->renderer().feedback_area(toast->text, toast->center_y);
                EXPECT_FALSE(area.y < right.bottom() && right.y < area.bottom())
                    << screen.width << ": the toast covers the right answer";
                EXPECT_GE(area.y, game->layout().board.y) << screen.width;
            }
        }
        EXPECT_TRUE(outlined(right_option())) << screen.width;
    }
}

TEST_F(RightAnswerTest, WithTheSettingOnlyThePressOnTheRightAnswerGoesOn) {
    // The corner's setting, as a carer left it before this start.
    game.reset();
    ASSERT_TRUE(DeviceSettings(temp.path()).set(WAIT_FOR_RIGHT_SETTING.key, "1"));
    game = make_game();
    frame();
    press_key(SDLK_SPACE);
    const int right = right_option();
    const int wrong = wrong_option();
    const std::string wrong_label =
        levels->get_current_trial().options.at(static_cast<std::size_t>(wrong));
    click(centre_of_option(wrong));
    frames(FEEDBACK_DURATION * 3);
    // No countdown moves on: the question and its outline stay.
    ASSERT_EQ(game->state().screen, GameState::playing);
    EXPECT_EQ(levels->get_level_info().question, 1);
    EXPECT_TRUE(outlined(right));
    // Another wrong press does nothing and writes nothing.
    const std::string logged = answers();
    click(centre_of_option(wrong));
    EXPECT_EQ(game->state().screen, GameState::playing);
    EXPECT_EQ(answers(), logged);
    // The right one, by the keys: "맞았습니다." and on to the next question.
    if (right % 2 == 1) {
        press_key(SDLK_RIGHT);
    }
    if (right >= 2) {
        press_key(SDLK_DOWN);
    }
    ASSERT_EQ(game->state().keyboard_focus_index, right);
    press_key(SDLK_RETURN);
    EXPECT_EQ(game->play().feedback_text, "맞았습니다.");
    frames(FEEDBACK_DURATION);
    EXPECT_EQ(levels->get_level_info().question, 2);
    // The log holds the first choice, wrong; the totals count one answer, not right.
    EXPECT_EQ(answers(), logged);
    const std::string row = logged.substr(logged.find("\r\n") + 2);
    std::vector<std::string> values;
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
        end = row.find_first_of(",\r", start);
        values.push_back(row.substr(start, end == std::string::npos ? end : end - start));
        if (end != std::string::npos && row[end] == '\r') {
            break;
        }
    }
    ASSERT_GE(values.size(), 10u) << logged;
    EXPECT_EQ(values[8], wrong_label);
    EXPECT_EQ(values[9], "0") << "the first choice stays the answer, wrong";
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 2) << "one answer row";
    EXPECT_EQ(game->play().total_trials, 1);
    EXPECT_EQ(game->play().total_score, 0);
}

}  // namespace
