// The rules of the game on their own: no window, no SDL, only intents, page actions and frames,
// with this game's generator on a pinned clock and rows written into a temporary directory.
#include <gtest/gtest.h>

#include "levels.h"
#include "rule_book.h"
#include "rules_support.h"
#include "test_support.h"

namespace {

constexpr GameConstants TEST_GAME{"Tavlo", "rules_test", 2};
constexpr int TOAST_FRAMES = 72;

class RuleBookTest : public ::testing::Test {
protected:
    TempDir temp;
    ManualClock clock{at(2028, 12, 31, 21)};
    std::unique_ptr<RuleBook> made =
        make_rule_book(temp.path(), clock, {TEST_GAME.SESSION_NAME, {1440, 900}, 42, TOAST_FRAMES});
    RuleBook& rules = *made;

    void wait_out_toast() {
        for (int frame = 0; frame < TOAST_FRAMES; ++frame) {
            rules.tick();
        }
    }
    int right_option() const { return rules.level_manager().get_current_trial().correct_index; }
    std::string log() const { return read_bytes(rules.session_logger().log_path()); }
};

TEST_F(RuleBookTest, PlaysAWholeGameOfNinetyEightQuestions) {
    rules.apply(intent::Confirm{});
    int questions = 0;
    while (rules.state().screen != GameState::game_complete) {
        if (rules.state().screen == GameState::level_complete) {
            rules.apply(intent::Confirm{});
            continue;
        }
        ASSERT_EQ(rules.state().screen, GameState::playing);
        rules.apply(intent::PressOption{right_option()});
        ASSERT_EQ(rules.state().screen, GameState::feedback);
        wait_out_toast();
        ++questions;
    }
    EXPECT_EQ(questions, 98);
    EXPECT_EQ(rules.state().total_score, 98);
    EXPECT_EQ(rules.state().total_trials, 98);
    EXPECT_FALSE(rules.state().session_active);
    EXPECT_NE(log().find("rules_test,completed,2028-12-31T21:00:00,2028-12-31T21:00:00,0,ko,0,"
                         "98,0,0,0,98\r\n"),
              std::string::npos)
        << log();
}

TEST_F(RuleBookTest, MovesTheFocusByGeometryAndAnswersWithConfirm) {
    rules.apply(intent::Confirm{});
    const struct {
        FocusDirection direction;
        int focus;
    } moves[] = {{FocusDirection::right, 1},
                 {FocusDirection::down, 3},
                 {FocusDirection::left, 2},
                 {FocusDirection::up, 0}};
    for (const auto& move : moves) {
        rules.apply(intent::MoveFocus{move.direction});
        EXPECT_EQ(rules.state().keyboard_focus_index, move.focus);
    }
    const int right = right_option();
    rules.apply(intent::MoveFocus{right % 2 == 1 ? FocusDirection::right : FocusDirection::left});
    rules.apply(intent::MoveFocus{right >= 2 ? FocusDirection::down : FocusDirection::up});
    rules.apply(intent::Confirm{});
    EXPECT_EQ(rules.state().screen, GameState::feedback);
    EXPECT_EQ(rules.state().total_score, 1);
    rules.apply(intent::MoveFocus{FocusDirection::right});
    EXPECT_EQ(rules.state().keyboard_focus_index, right) << "the focus stays while the toast shows";
}

TEST_F(RuleBookTest, PressesAnswerOnlyInsideAButton) {
    rules.apply(intent::PressAt{{5, 5}});
    ASSERT_EQ(rules.state().screen, GameState::playing) << "a press anywhere on the menu starts";
    const Rect first = rules.layout().options.at(0);
    for (const Point beside :
         {Point{5, 5}, Point{first.right(), first.y + 10}, Point{first.x + 10, first.bottom()}}) {
        rules.apply(intent::PressAt{beside});
        EXPECT_EQ(rules.state().screen, GameState::playing)
            << "a press beside the buttons (or between them) does nothing";
    }
    const Rect& button = rules.layout().options.at(static_cast<std::size_t>(right_option()));
    rules.apply(intent::PressAt{{button.right() - 1, button.bottom() - 1}});
    EXPECT_EQ(rules.state().screen, GameState::feedback) << "its last pixel belongs to it";
    EXPECT_EQ(rules.state().total_score, 1);
}

TEST_F(RuleBookTest, ScrollsTheGuideWithinItsTopAndKeepsThePlaceForTheNextVisit) {
    rules.apply(intent::ScrollGuide{2});
    EXPECT_EQ(rules.state().guide_scroll_offset, 0) << "no scrolling outside the guide";
    rules.apply(intent::OpenGuide{});
    ASSERT_EQ(rules.state().screen, GameState::guide);
    const std::pair<int, int> scrolls[] = {{3, 3}, {-1, 2}, {-5, 0}, {4, 4}};
    for (const auto& [lines, offset] : scrolls) {
        rules.apply(intent::ScrollGuide{lines});
        EXPECT_EQ(rules.state().guide_scroll_offset, offset);
    }
    rules.apply(intent::Back{});
    EXPECT_EQ(rules.state().screen, GameState::menu);
    rules.apply(intent::OpenGuide{});
    EXPECT_EQ(rules.state().guide_scroll_offset, 4);
}

TEST_F(RuleBookTest, TakesPageActionsOnlyWhereTheyBelong) {
    struct Step {
        Action action;
        bool taken;
        GameState state_after;
    };
    const Step steps[] = {
        {action::NextLevel{}, false, GameState::menu},
        {action::Menu{}, false, GameState::menu},
        {action::Records{}, true, GameState::records},
        {action::Start{}, false, GameState::records},
        {action::Records{}, false, GameState::records},
        {action::Menu{}, true, GameState::menu},
        {action::Start{}, true, GameState::playing},
        {action::Start{}, false, GameState::playing},
        {action::Menu{}, false, GameState::playing},
        {action::Records{}, false, GameState::playing},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(rules.take(step.action, PressedBy::pointer), step.taken)
            << action_text(step.action);
        EXPECT_EQ(rules.state().screen, step.state_after);
    }
    for (int question = 0; question < 3; ++question) {
        rules.apply(intent::PressOption{right_option()});
        wait_out_toast();
    }
    ASSERT_EQ(rules.state().screen, GameState::level_complete);
    EXPECT_TRUE(rules.take(action::Menu{}, PressedBy::pointer));
    EXPECT_EQ(rules.state().screen, GameState::menu);
    EXPECT_TRUE(rules.state().summary_lines.empty());
    EXPECT_NE(log().find(",stopped,"), std::string::npos) << "leaving mid-game ends the session";
}

TEST(ActionText, ReadsBackEveryActionAndNothingElse) {
    const Action actions[] = {
        action::Start{},
        action::NextLevel{},
        action::Menu{},
        action::Records{},
        action::Guide{},
        action::Pick{"p1"},
        action::PickerPage{12},
        action::ListPage{0},
        action::Digit{'7'},
        action::ShowPlayer{"p2"},
        action::SaveName{"김영희: 1"},
        action::PickColour{"b05a9e"},
        action::StaffPlayer{"p3"},
        action::Toggle{CornerSwitch::auto_read},
        action::StepLevel{-1},
        action::Pace{SpeechPace::middle},
        action::Sort{OverviewOrder::last_played},
        action::StepRange{RangeEnd::to, 7},
        action::LastDays{},
        action::EditCentre{CentreField::password},
        action::BackUpKeys{},
    };
    for (const Action& action : actions) {
        const std::optional<Action> read = action_from_text(action_text(action));
        ASSERT_TRUE(read.has_value()) << action_text(action);
        EXPECT_EQ(*read, action) << action_text(action);
    }
    for (const std::string_view other :
         {"", "Start", "restart", "true", "1", "sort:colour", "from:-8", "digit:12", "digit:x",
          "list-page:", "list-page:-1", "picker-page:123456", "pace:"}) {
        EXPECT_EQ(action_from_text(other), std::nullopt) << other;
    }
}

TEST(Layout, PlacesTheBoardAndButtonsForTheScreenAndOptionCount) {
    struct LayoutCase {
        Size screen;
        int options;
        Rect board;
        Rect prompt;
        std::vector<Rect> buttons;
    };
    const LayoutCase cases[] = {
        {{1440, 900},
         4,
         {160, 130, 1120, 280},
         {188, 158, 1064, 224},
         {{160, 436, 548, 126}, {732, 436, 548, 126}, {160, 586, 548, 126}, {732, 586, 548, 126}}},
        {{1440, 900},
         3,
         {160, 130, 1120, 280},
         {188, 158, 1064, 224},
         {{160, 436, 548, 126}, {732, 436, 548, 126}, {160, 586, 548, 126}}},
        {{1100, 740},
         4,
         {40, 130, 1020, 280},
         {68, 158, 964, 224},
         {{40, 436, 498, 121}, {562, 436, 498, 121}, {40, 581, 498, 121}, {562, 581, 498, 121}}},
        {{1100, 740},
         2,
         {40, 130, 1020, 280},
         {68, 158, 964, 224},
         {{40, 436, 498, 126}, {562, 436, 498, 126}}},
        {{1100, 740},
         5,
         {40, 130, 1020, 280},
         {68, 158, 964, 224},
         {{40, 436, 498, 88},
          {562, 436, 498, 88},
          {40, 548, 498, 88},
          {562, 548, 498, 88},
          {40, 660, 498, 88}}},
        {{1440, 900}, 0, {160, 130, 1120, 280}, {188, 158, 1064, 224}, {}},
    };
    for (const LayoutCase& expected : cases) {
        const QuestionLayout layout =
            question_layout(settings_for_screen(expected.screen), 2, expected.options);
        EXPECT_EQ(layout.board, expected.board);
        EXPECT_EQ(layout.prompt, expected.prompt);
        EXPECT_EQ(layout.options, expected.buttons)
            << expected.screen.width << "x" << expected.screen.height << ", " << expected.options;
    }
}

}  // namespace
