// The rules of the game on their own: no window, no SDL, only intents, page actions and frames,
// with this game's generator on a pinned clock and rows written into a temporary directory.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "centre_outbox.h"
#include "csv.h"
#include "device_settings.h"
#include "levels.h"
#include "rule_book.h"
#include "rules_support.h"
#include "sealed_session.h"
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
    EXPECT_EQ(rules.play().state().total_score, 98);
    EXPECT_EQ(rules.play().state().total_trials, 98);
    EXPECT_FALSE(rules.play().state().session_active);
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
    EXPECT_EQ(rules.play().state().total_score, 1);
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
    EXPECT_EQ(rules.play().state().total_score, 1);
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
    EXPECT_TRUE(rules.play().state().summary_lines.empty());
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
        action::Period{StaffPeriod::last_week},
        action::Period{StaffPeriod::last_30},
        action::ConfirmLeave{},
        action::EditCentre{CentreField::password},
        action::BackUpKeys{},
        action::OpenHelp{},
    };
    for (const Action& action : actions) {
        const std::optional<Action> read = action_from_text(action_text(action));
        ASSERT_TRUE(read.has_value()) << action_text(action);
        EXPECT_EQ(*read, action) << action_text(action);
    }
    for (const std::string_view other :
         {"", "Start", "restart", "true", "1", "sort:colour", "from:-7", "digit:12", "digit:x",
          "list-page:", "list-page:-1", "picker-page:123456", "pace:"}) {
        EXPECT_EQ(action_from_text(other), std::nullopt) << other;
    }
}

// Calls check with a default-made action of every alternative of every group, so that an action
// added to a group is checked without being listed here.
template <typename Group, typename Check, std::size_t... Index>
void for_every_action_of(const Check& check, std::index_sequence<Index...>) {
    (check(Action{std::variant_alternative_t<Index, Group>{}}), ...);
}
template <typename Check, std::size_t... Group>
void for_every_group(const Check& check, std::index_sequence<Group...>) {
    (for_every_action_of<std::variant_alternative_t<Group, Action>>(
         check, std::make_index_sequence<
                    std::variant_size_v<std::variant_alternative_t<Group, Action>>>{}),
     ...);
}
template <typename Check>
void for_every_action(const Check& check) {
    for_every_group(check, std::make_index_sequence<std::variant_size_v<Action>>{});
}

TEST(ActionText, EveryActionOfEveryGroupHasItsOwnTextThatReadsBackToIt) {
    std::map<std::string, std::size_t> named;
    for_every_action([&named](const Action& action) {
        const std::string text = action_text(action);
        const std::size_t group = action.index();
        EXPECT_FALSE(text.empty()) << "an action of group " << group << " has no text";
        EXPECT_TRUE(named.emplace(text, group).second) << text << " names two actions";
        const std::optional<Action> read = action_from_text(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(*read, action) << text;
        EXPECT_EQ(action_text(*read), text);
    });
}

// A way to a centre that never answers: the corner offers "기관 연결" with one.
class SilentTransport final : public DavTransport {
public:
    void begin(const CentreLink&, DavRequest) override {}
    std::optional<DavResponse> poll() override { return std::nullopt; }
};

// A part that borrows one action of a group refuses the rest of that group without naming them,
// and the refusal reaches no other group: a group it takes is still named action by action.
TEST(TakeAction, ABorrowedActionsGroupRefusesTheRestAndNoOtherGroup) {
    const auto visitor = Overloaded{
        [](const action::Records&) { return true; },
        RefuseOthersOf<action::MenuAction>{},
        [](const action::NextLevel&) { return true; },
        [](const action::Menu&) { return false; },
    };
    using Visitor = decltype(visitor);
    static_assert(action_detail::NamedBy<const Visitor, action::MenuAction>::all);
    static_assert(action_detail::NamedBy<const Visitor, action::PickerAction>::count == 0,
                  "the group's refusal is no catch-all");
    using Partial = decltype(Overloaded{RefuseOthersOf<action::MenuAction>{},
                                        [](const action::NextLevel&) { return true; }});
    static_assert(!action_detail::NamedBy<const Partial, action::SummaryAction>::all,
                  "a group taken with one action forgotten stays unnamed, so it does not compile");
    std::vector<std::string> taken;
    for_every_action([&](const Action& action) {
        if (take_action(action, visitor)) {
            taken.push_back(action_text(action));
        }
    });
    EXPECT_EQ(taken, (std::vector<std::string>{"records", "next"}));
}

TEST(CentreFields, ThePagesFieldTextIsTheValueOfTheFieldBeingTyped) {
    TempDir records;
    ManualClock clock{at(2028, 12, 20, 10)};
    const auto rules = make_rule_book(records.path(), clock);
    rules->use_centre(std::make_shared<SilentTransport>());
    hold_corner_open(*rules);
    ASSERT_TRUE(rules->take(action::OpenCentre{}));
    struct FieldCase {
        CentreField field;
        std::string sent;
        std::string_view setting;
        std::string kept;
    };
    const FieldCase cases[] = {
        {CentreField::address, "http://192.168.0.10/centre", CENTRE_ADDRESS_SETTING,
         "http://192.168.0.10/centre/"},
        {CentreField::user, "tablet-1", CENTRE_USER_SETTING, "tablet-1"},
        {CentreField::password, "비밀 1", CENTRE_PASSWORD_SETTING, "비밀 1"},
    };
    for (const FieldCase& sent : cases) {
        ASSERT_TRUE(rules->take(action::EditCentre{sent.field}));
        // The browser page sends every field's text as a name.
        ASSERT_TRUE(rules->take(*action_from_text("name:" + sent.sent))) << sent.sent;
        EXPECT_EQ(rules->corner().page, CornerPage::centre) << rules->corner().message;
        EXPECT_EQ(DeviceSettings(records.path()).get(sent.setting), sent.kept);
    }
    // A field's own action is taken only while that field is typed, and not on the centre's page.
    EXPECT_FALSE(rules->take(action::SaveCentrePassword{"다른 것"}));
    ASSERT_TRUE(rules->take(action::EditCentre{CentreField::user}));
    EXPECT_FALSE(rules->take(action::SaveCentrePassword{"다른 것"}));
    EXPECT_TRUE(rules->take(action::SaveCentreUser{"tablet-2"}));
    EXPECT_EQ(DeviceSettings(records.path()).get(CENTRE_PASSWORD_SETTING), "비밀 1");
    EXPECT_EQ(DeviceSettings(records.path()).get(CENTRE_USER_SETTING), "tablet-2");
}

// Killed mid-level, then started again and closed on the picker without anyone picked: the cut
// session has its "stopped" row all the same, and the centre its parcel.
TEST(StartAfterAKill, EveryonesCutSessionGetsItsRowAndGoesToTheCentre) {
    TempDir records;
    ManualClock clock{at(2028, 12, 20, 10)};
    const Player player{"p0123456789", "김영희", "#4e89b0", "2028-12-01T09:00:00", 0, {}};
    write_bytes(records.path() / "players.csv", players_csv({player}));
    {
        DeviceSettings settings(records.path());
        settings.set(CENTRE_ADDRESS_SETTING, "http://192.168.0.10/centre/");
        settings.set(CENTRE_USER_SETTING, "tab1");
        settings.set(CENTRE_KEY_SETTING, public_key_file(make_centre_keys().public_key));
        settings.set(CENTRE_JOINED_SETTING, "2028-12-01T00:00:00");
    }
    const std::filesystem::path folder = player_folder(records.path(), player.code);
    {
        // Her game, killed after two answers: the logger never closes its session.
        SessionLogger killed("rules_test", folder, clock.reader());
        killed.start();
        clock.advance(std::chrono::seconds(4));
        killed.record_answer({1, 1, "weekday", "오늘은?", "수요일", "수요일", true, 900});
        clock.advance(std::chrono::seconds(3));
        killed.record_answer({1, 2, "month", "몇 월?", "12월", "11월", false, 1200});
    }
    clock.advance(std::chrono::minutes(5));
    const std::string owed =
        "rules_test,stopped,2028-12-20T10:00:00,2028-12-20T10:00:07,7,ko,0,1,1,0,0,1\r\n";
    for (int start = 0; start < 2; ++start) {
        const auto rules = make_rule_book(records.path(), clock);
        ASSERT_EQ(rules->state().screen, GameState::picker);
        rules->use_centre(std::make_shared<SilentTransport>());
        EXPECT_EQ(read_bytes(folder / "rules_test_sessions.csv"),
                  csv_header(SESSION_COLUMNS) + owed)
            << "start " << start << ": the row once";
        EXPECT_EQ(rules->outbox().waiting(), 1U) << "start " << start << ": sealed once";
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
         {{160, 508, 548, 126}, {732, 508, 548, 126}, {160, 658, 548, 126}, {732, 658, 548, 126}}},
        {{1440, 900},
         3,
         {160, 130, 1120, 280},
         {188, 158, 1064, 224},
         {{160, 508, 548, 126}, {732, 508, 548, 126}, {160, 658, 548, 126}}},
        {{1100, 740},
         4,
         {40, 130, 1020, 280},
         {68, 158, 964, 224},
         {{40, 495, 498, 91}, {562, 495, 498, 91}, {40, 610, 498, 91}, {562, 610, 498, 91}}},
        {{1100, 740},
         2,
         {40, 130, 1020, 280},
         {68, 158, 964, 224},
         {{40, 495, 498, 126}, {562, 495, 498, 126}}},
        {{1100, 740},
         5,
         {40, 130, 1020, 280},
         {68, 158, 964, 224},
         {{40, 495, 498, 88},
          {562, 495, 498, 88},
          {40, 607, 498, 88},
          {562, 607, 498, 88},
          {40, 719, 498, 88}}},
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

// The play part through its own interface: what it tells the rule book, and what it logs.
class PlayPartTest : public ::testing::Test, private PlayHost {
protected:
    TempDir temp;
    ManualClock clock{at(2028, 12, 31, 21)};
    Settings screen = settings_for_screen({1440, 900});
    LevelManager levels{clock.reader(), 42};
    SessionLogger logger{"play_test", temp.path(), clock.reader()};
    DeviceSettings device{temp.path()};
    ReadingVoice voice{device};
    std::chrono::milliseconds elapsed{0};
    PlayPart play{*this, screen, 2, voice, [this] { return elapsed; }, 3};
    PlayLoan loan{levels, logger};

    int shown = 0;
    std::vector<int> finished_levels;
    std::vector<std::optional<FinishedSession>> sessions;
    std::vector<bool> answered;

    void question_shown() override { ++shown; }
    void level_finished(const LevelInfo& finished) override {
        finished_levels.push_back(finished.level);
    }
    void session_finished(const std::optional<FinishedSession>& rows, bool any) override {
        sessions.push_back(rows);
        answered.push_back(any);
    }

    int right_option() const { return levels.get_current_trial().correct_index; }
    void wait_out_toast() {
        for (int frame = 0; frame < 3; ++frame) {
            play.tick(loan);
        }
    }
};

TEST_F(PlayPartTest, TellsEachQuestionTheLevelAndTheSessionRowsWithTheirAnswerTimes) {
    play.start_game(0, loan, false);
    EXPECT_EQ(play.screen(), GameState::playing);
    EXPECT_TRUE(play.state().session_active);
    for (int question = 0; question < 3; ++question) {
        elapsed += std::chrono::milliseconds(1500);
        play.choose(question == 1 ? (right_option() + 1) % 4 : right_option(), loan);
        EXPECT_EQ(play.screen(), GameState::feedback);
        wait_out_toast();
    }
    EXPECT_EQ(play.screen(), GameState::level_complete);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(finished_levels, std::vector<int>{1});
    EXPECT_EQ(play.state().summary_lines, std::vector<std::string>{"이번 단계 점수 2 / 3"});
    EXPECT_TRUE(sessions.empty()) << "the session stays open on the level's summary";

    play.finish_session("stopped", logger);
    play.finish_session("stopped", logger);
    ASSERT_EQ(sessions.size(), 1U) << "a closed session ends once";
    ASSERT_TRUE(sessions[0].has_value());
    EXPECT_EQ(answered, std::vector<bool>{true});
    EXPECT_NE(sessions[0]->session_row.find(",stopped,"), std::string::npos);
    ASSERT_EQ(sessions[0]->answer_rows.size(), 3U);
    for (const std::string& row : sessions[0]->answer_rows) {
        EXPECT_TRUE(row.ends_with(",1500,\r\n")) << row;
    }
    // The rows handed over are those the logs hold.
    EXPECT_TRUE(read_bytes(logger.log_path()).ends_with(sessions[0]->session_row));
    const std::string answer_log = read_bytes(logger.answer_log_path());
    for (const std::string& row : sessions[0]->answer_rows) {
        EXPECT_NE(answer_log.find(row), std::string::npos) << row;
    }
}

TEST_F(PlayPartTest, WaitsForTheRightOptionAndCountsTheFirstChoice) {
    play.start_game(0, loan, true);
    const int right = right_option();
    const int wrong = (right + 1) % 4;
    play.choose(wrong, loan);
    wait_out_toast();
    EXPECT_EQ(play.screen(), GameState::playing) << "the question stays";
    EXPECT_EQ(play.state().right_shown, right);
    play.choose(wrong, loan);
    EXPECT_EQ(play.screen(), GameState::playing) << "only the right option goes on";
    play.choose(right, loan);
    EXPECT_EQ(play.screen(), GameState::feedback);
    EXPECT_EQ(play.state().feedback_text, "맞았습니다.");
    wait_out_toast();
    EXPECT_EQ(shown, 2) << "on to the next question";
    EXPECT_FALSE(play.state().right_shown.has_value());
    EXPECT_EQ(play.state().total_trials, 1);
    EXPECT_EQ(play.state().total_score, 0);
    EXPECT_TRUE(finished_levels.empty());
}

}  // namespace
