// Who plays, through the rules alone: the picker, the carer's corner, each player's own logs and
// the level each one goes on from, with rows written into a temporary directory.
#include <gtest/gtest.h>

#include <set>

#include "csv.h"
#include "help_guides.h"
#include "levels.h"
#include "rule_book.h"
#include "rules_support.h"
#include "test_support.h"
#include "utf8.h"

namespace {

constexpr GameConstants TEST_GAME{"Tavlo", "players_test", 2};
constexpr int TOAST_FRAMES = 3;

class PlayersTest : public ::testing::Test {
protected:
    TempDir temp;
    ManualClock clock{at(2028, 12, 20, 10)};
    std::unique_ptr<RuleBook> rules;

    // A rule book over the records folder as it stands, as a new start of the program makes one.
    RuleBook& start() {
        rules.reset();
        rules = make_rule_book(temp.path(), clock,
                               {TEST_GAME.SESSION_NAME, {1100, 740}, 7, TOAST_FRAMES});
        return *rules;
    }
    void type_into_corner(const std::string& name) {
        rules->apply(intent::TypeText{name});
        rules->apply(intent::Confirm{});
    }
    // Adds a player through the corner, as a carer would, and leaves it.
    void add_player(const std::string& name) {
        open_corner_by_holding();
        ASSERT_TRUE(rules->take(action::AddPlayer{}));
        type_into_corner(name);
        ASSERT_EQ(rules->corner().message, name + " 님을 더했습니다.");
        rules->apply(intent::Back{});
    }
    void open_corner_by_holding() {
        hold_corner_open(*rules);
        ASSERT_EQ(rules->state().screen, GameState::corner);
    }
    // Plays the current level to its summary with right answers.
    void play_level() { play_level_right(*rules, TOAST_FRAMES); }
    // Plays the current level to its summary, the first right_answers answers right and the rest
    // wrong.
    void play_level_with(int right_answers) {
        while (rules->in_play()) {
            const Trial& trial = rules->level_manager().get_current_trial();
            const int right = trial.correct_index;
            const int wrong = (right + 1) % static_cast<int>(trial.options.size());
            rules->apply(intent::PressOption{right_answers-- > 0 ? right : wrong});
            // A named player's game waits after a wrong answer until she presses the right one.
            if (rules->play().awaits_right()) {
                rules->apply(intent::PressOption{right});
            }
            for (int frame = 0; frame < TOAST_FRAMES; ++frame) {
                rules->tick();
            }
        }
    }
    // The corner's page of the first player, as its lines read; then the corner is left, and the
    // player chosen again.
    std::vector<std::string> player_page_lines() {
        open_corner_by_holding();
        EXPECT_TRUE(rules->take(action::ShowPlayer{listed(0).code}));
        std::vector<std::string> lines = rules->state().controls->lines;
        rules->apply(intent::Back{});
        rules->apply(intent::Back{});
        EXPECT_TRUE(rules->take(action::Pick{listed(0).code}));
        EXPECT_EQ(rules->state().screen, GameState::menu);
        return lines;
    }
    const Player& listed(std::size_t index) const { return rules->roster().players().at(index); }
    std::filesystem::path sessions_of(const std::string& code) const {
        return temp.path() / "players" / code / "players_test_sessions.csv";
    }
};

TEST_F(PlayersTest, WithoutPlayersNothingChanges) {
    start();
    EXPECT_EQ(rules->state().screen, GameState::menu);
    EXPECT_FALSE(rules->menu_offers_switch());
    rules->apply(intent::Confirm{});
    EXPECT_EQ(rules->level_manager().get_level_info().level, 1);
    play_level();
    rules->take(action::Menu{}, PressedBy::pointer);
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "players_test_sessions.csv"));
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "players_test_answers.csv"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "players.csv"));
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "players"));
}

TEST_F(PlayersTest, TwoPlayersAddedInTheCornerEachKeepTheirOwnRowsAndLevel) {
    start();
    add_player("김영희");
    ASSERT_EQ(rules->state().screen, GameState::picker) << "once a player exists, the picker";
    add_player("박, \"철수\"");
    ASSERT_EQ(rules->roster().players().size(), 2u);
    const std::string first = listed(0).code;
    const std::string second = listed(1).code;

    // 김영희 plays levels 1 to 3; 박철수 plays level 1 and stops in level 2.
    ASSERT_TRUE(rules->take(action::Pick{first}));
    EXPECT_EQ(rules->state().screen, GameState::menu);
    rules->apply(intent::Confirm{});
    for (int level = 1; level <= 3; ++level) {
        play_level();
        ASSERT_EQ(rules->state().screen, GameState::level_complete);
        if (level < 3) {
            rules->apply(intent::Confirm{});
        }
    }
    ASSERT_TRUE(rules->take(action::Menu{}, PressedBy::pointer));
    ASSERT_TRUE(rules->take(action::SwitchPlayer{}));
    ASSERT_TRUE(rules->take(action::Pick{second}));
    rules->apply(intent::Confirm{});
    play_level();
    rules->apply(intent::Confirm{});
    rules->apply(intent::PressOption{0});
    rules->stop();

    const std::string first_rows = read_bytes(sessions_of(first));
    const std::string second_rows = read_bytes(sessions_of(second));
    EXPECT_NE(first_rows.find("players_test,stopped,"), std::string::npos) << first_rows;
    EXPECT_NE(second_rows.find("players_test,stopped,"), std::string::npos) << second_rows;
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "players_test_sessions.csv"))
        << "no guest played";
    const std::string answers =
        read_bytes(temp.path() / "players" / first / "players_test_answers.csv");
    EXPECT_NE(answers.find(",3,"), std::string::npos) << "level 3's answers are the first's";

    // After a restart the picker shows both, and each goes on after their highest level.
    start();
    ASSERT_EQ(rules->state().screen, GameState::picker);
    ASSERT_TRUE(rules->take(action::Pick{first}));
    EXPECT_EQ(rules->people().continue_from(), 4);
    rules->apply(intent::Confirm{});
    EXPECT_EQ(rules->level_manager().get_level_info().level, 4);
    rules->apply(intent::Back{});
    EXPECT_EQ(listed(0).last_level, 3);
    EXPECT_EQ(listed(0).last_played_at, "2028-12-20T10:00:00");
    ASSERT_TRUE(rules->take(action::SwitchPlayer{}));
    ASSERT_TRUE(rules->take(action::Pick{second}));
    EXPECT_EQ(rules->people().continue_from(), 2);
    // "1단계부터" starts at level 1 this once; the next menu offers level 2 again.
    ASSERT_TRUE(rules->take(action::FromLevelOne{}));
    EXPECT_EQ(rules->level_manager().get_level_info().level, 1);
    rules->apply(intent::Back{});
    EXPECT_EQ(rules->people().continue_from(), 2);

    // A guest starts at level 1 and writes to the device's shared files.
    ASSERT_TRUE(rules->take(action::SwitchPlayer{}));
    ASSERT_TRUE(rules->take(action::Guest{}));
    EXPECT_EQ(rules->people().continue_from(), 1);
    EXPECT_FALSE(rules->menu_offers_level_one());
    rules->apply(intent::Confirm{});
    rules->apply(intent::PressOption{0});
    rules->stop();
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "players_test_sessions.csv"));
}

TEST_F(PlayersTest, TheCornerOpensOnlyWhenHeldAndRefusesBadNames) {
    start();
    // A tap on the door, or a hold let go early, opens nothing: the door says for three seconds
    // how to open it, and a new hold takes the hint away.
    rules->apply(intent::HoldCorner{});
    for (int frame = 0; frame < DOOR_HOLD_FRAMES - 1; ++frame) {
        rules->tick();
    }
    EXPECT_EQ(rules->state().door_hint, 0) << "no hint while the door is held";
    rules->apply(intent::Release{});
    rules->tick();
    EXPECT_EQ(rules->state().screen, GameState::menu);
    EXPECT_GT(rules->state().door_hint, 0);
    EXPECT_TRUE(rules->animating()) << "the hint counts down";
    for (int frame = 1; frame < DOOR_HINT_FRAMES; ++frame) {
        rules->tick();
    }
    EXPECT_EQ(rules->state().door_hint, 0);
    EXPECT_FALSE(rules->animating());
    rules->apply(intent::HoldCorner{});
    rules->apply(intent::Release{});
    EXPECT_GT(rules->state().door_hint, 0);
    rules->apply(intent::HoldCorner{});
    EXPECT_EQ(rules->state().door_hint, 0);
    rules->apply(intent::Release{});
    for (int frame = 0; frame < DOOR_HINT_FRAMES; ++frame) {
        rules->tick();
    }

    open_corner_by_holding();
    ASSERT_TRUE(rules->take(action::AddPlayer{}));
    EXPECT_TRUE(rules->wants_text());
    const struct {
        std::string name;
        std::string message;
    } refused[] = {
        {"", "이름을 적어 주세요."},
        {"   ", "이름을 적어 주세요."},
        {"가나다라마바사아자차카타파하가나다라마바사", "이름은 20자까지 적을 수 있습니다."},
    };
    for (const auto& [name, message] : refused) {
        rules->apply(intent::TypeText{name});
        rules->apply(intent::Confirm{});
        EXPECT_EQ(rules->corner().message, message) << name;
        EXPECT_TRUE(rules->roster().players().empty());
        while (!rules->corner().typed.empty()) {
            rules->apply(intent::EraseBack{});
        }
    }
    // Backspace takes one whole Hangul letter; a composition still open counts as typed.
    rules->apply(intent::TypeText{"이순잨"});
    rules->apply(intent::EraseBack{});
    rules->apply(intent::Compose{"자"});
    rules->apply(intent::Confirm{});
    ASSERT_EQ(rules->roster().players().size(), 1u);
    EXPECT_EQ(listed(0).name, "이순자");
    EXPECT_TRUE(valid_player_code(listed(0).code));
    EXPECT_EQ(listed(0).created_at, "2028-12-20T10:00:00");
    EXPECT_EQ(listed(0).last_level, 0);
}

TEST_F(PlayersTest, TheCornerChangesAndRemovesAPersonAndKeepsTheirRecords) {
    start();
    add_player("김영희");
    ASSERT_TRUE(rules->take(action::Pick{listed(0).code}));
    rules->apply(intent::Confirm{});
    rules->apply(intent::PressOption{0});
    rules->apply(intent::Back{});
    const std::string code = listed(0).code;

    open_corner_by_holding();
    ASSERT_TRUE(rules->take(action::ShowPlayer{code}));
    ASSERT_TRUE(rules->take(action::Rename{}));
    EXPECT_EQ(rules->corner().typed, "김영희");
    rules->apply(intent::EraseBack{});
    type_into_corner("순");
    EXPECT_EQ(listed(0).name, "김영순");
    ASSERT_TRUE(rules->take(action::PickColour{"b05a9e"}));
    EXPECT_EQ(listed(0).colour, "#b05a9e");
    EXPECT_FALSE(rules->take(action::PickColour{"123456"})) << "only the offered colours";
    for (int press = 0; press < 5; ++press) {
        ASSERT_TRUE(rules->take(action::StepLevel{1}));
    }
    EXPECT_EQ(continue_level(listed(0), clock.reader()()), 6);
    ASSERT_TRUE(rules->take(action::StepLevel{-1}));
    EXPECT_EQ(continue_level(listed(0), clock.reader()()), 5);

    ASSERT_TRUE(rules->take(action::Remove{}));
    ASSERT_TRUE(rules->take(action::ConfirmRemove{}));
    EXPECT_TRUE(rules->roster().players().empty());
    const ControlScreen& page = *rules->state().controls;
    EXPECT_EQ(page.lines.back(), path_to_utf8(temp.path() / "players" / code));
    EXPECT_TRUE(std::filesystem::exists(sessions_of(code))) << "the records stay";
    rules->apply(intent::Back{});
    rules->apply(intent::Back{});
    EXPECT_EQ(rules->state().screen, GameState::menu) << "no players left: no picker";
}

TEST_F(PlayersTest, TheLevelFollowsHowThePersonDidAndTheCornerSaysWhy) {
    start();
    add_player("김영희");
    ASSERT_TRUE(rules->take(action::Pick{listed(0).code}));
    EXPECT_EQ(listed(0).level_rule, LevelRule::adjusting) << "on for a new player";

    // Level 1 with one of three right: the next game asks level 1 again.
    rules->apply(intent::Confirm{});
    play_level_with(1);
    ASSERT_EQ(rules->state().screen, GameState::level_complete);
    ASSERT_TRUE(rules->take(action::Menu{}, PressedBy::pointer));
    EXPECT_EQ(rules->people().continue_from(), 1);
    EXPECT_EQ(player_page_lines().back(), "지난번 정답이 절반이 안 되어 1단계를 다시 합니다");

    // Two games with every answer right: levels 1, then 2 and 3 in one game (its last level is
    // its result); the next starts past level 4.
    rules->apply(intent::Confirm{});
    play_level_with(3);
    ASSERT_TRUE(rules->take(action::Menu{}, PressedBy::pointer));
    EXPECT_EQ(rules->people().continue_from(), 2);
    rules->apply(intent::Confirm{});
    play_level_with(3);
    rules->apply(intent::Confirm{});
    play_level_with(3);
    ASSERT_TRUE(rules->take(action::Menu{}, PressedBy::pointer));
    EXPECT_EQ(listed(0).recent_results, (std::vector<LevelResult>{{1, 3, 3}, {3, 3, 3}}));
    EXPECT_EQ(rules->people().continue_from(), 5);
    EXPECT_EQ(player_page_lines().back(), "두 번 연속 모두 맞혀서 5단계로 올라갑니다");

    // The carer fixes the level, steps it, and the corner says so; a restart keeps it.
    open_corner_by_holding();
    ASSERT_TRUE(rules->take(action::ShowPlayer{listed(0).code}));
    ASSERT_TRUE(rules->take(action::ChooseLevelRule{LevelRule::fixed}));
    ASSERT_TRUE(rules->take(action::StepLevel{-1}));
    const ControlScreen& page = *rules->state().controls;
    EXPECT_EQ(page.lines.back(), "단계를 고정해서 늘 4단계부터 합니다");
    // The rule that holds is the one filled of the three.
    std::vector<std::string> filled;
    for (const Control& control : page.controls) {
        if (control.chosen && control.look != ControlLook::swatch) {
            filled.push_back(control.label);
        }
    }
    EXPECT_EQ(filled, std::vector<std::string>{"단계 고정"});
    start();
    ASSERT_TRUE(rules->take(action::Pick{listed(0).code}));
    rules->apply(intent::Confirm{});
    play_level_with(0);
    ASSERT_TRUE(rules->take(action::Menu{}, PressedBy::pointer));
    EXPECT_EQ(rules->people().continue_from(), 4) << "a fixed level stays, however it went";

    // Continuing after the highest level, as before the rules.
    open_corner_by_holding();
    ASSERT_TRUE(rules->take(action::ShowPlayer{listed(0).code}));
    ASSERT_TRUE(rules->take(action::ChooseLevelRule{LevelRule::continuing}));
    EXPECT_EQ(rules->state().controls->lines.back(), "마친 단계에 이어 4단계부터 합니다");
}

TEST_F(PlayersTest, APracticeAsksThePersonsMissedKindsAndItsAnswersSayWhichCameAfterTheAid) {
    start();
    add_player("김영희");
    const std::string code = listed(0).code;
    ASSERT_TRUE(rules->take(action::Guest{}));
    EXPECT_FALSE(rules->menu_offers_practice()) << "a guest has no answers of their own";
    EXPECT_FALSE(rules->take(action::Practice{}));
    ASSERT_TRUE(rules->take(action::SwitchPlayer{}));
    ASSERT_TRUE(rules->take(action::Pick{code}));
    ASSERT_TRUE(rules->menu_offers_practice());
    // Her history: the year missed most, then the day.
    std::string history =
        "game,started_at,answered_at,level,question,kind,prompt,answer,chosen,correct,"
        "response_ms\r\n";
    for (const auto& [kind, wrong] : {std::pair{"year", 5}, std::pair{"day", 4},
                                      std::pair{"weekday", 1}, std::pair{"season", 0}}) {
        for (int index = 0; index < 3 + wrong; ++index) {
            history += std::string("players_test,2028-12-19T10:00:00,2028-12-19T10:00:0") +
                       std::to_string(index) + ",2,1," + kind + ",p,a," +
                       (index < wrong ? "b,0" : "a,1") + ",900\r\n";
        }
    }
    const auto answers_file = temp.path() / "players" / code / "players_test_answers.csv";
    std::filesystem::create_directories(answers_file.parent_path());
    write_bytes(answers_file, history);
    const Player before = listed(0);

    ASSERT_TRUE(rules->take(action::Practice{}));
    ASSERT_TRUE(rules->in_play());
    EXPECT_TRUE(rules->play().state().practice);
    EXPECT_EQ(rules->level_manager().get_current_trial().kind, "year");
    // The aid once, at the first question, then every answer right.
    EXPECT_TRUE(rules->offers_aid());
    rules->apply(intent::ShowAid{});
    EXPECT_FALSE(rules->offers_aid()) << "shown once per question";
    ASSERT_TRUE(rules->play().state().aid_at.has_value());
    std::vector<std::string> kinds;
    while (rules->in_play()) {
        kinds.push_back(rules->level_manager().get_current_trial().kind);
        rules->apply(intent::PressOption{rules->level_manager().get_current_trial().correct_index});
        for (int frame = 0; frame < TOAST_FRAMES; ++frame) {
            rules->tick();
        }
    }
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"year", "day", "year", "weekday", "day", "weekday"}));
    EXPECT_EQ(rules->state().screen, GameState::game_complete);

    // One session like a game's, its answers marked with the aid; her level is as it was.
    const std::string sessions = read_bytes(sessions_of(code));
    EXPECT_NE(sessions.find(",completed,2028-12-20T10:00:00,"), std::string::npos) << sessions;
    const std::string answers = read_bytes(answers_file);
    EXPECT_NE(answers.find("response_ms\r\n"), std::string::npos);
    EXPECT_NE(answers.find(",response_ms,aid\r\n"), std::string::npos) << answers;
    int after_aid = 0;
    int without = 0;
    for_each_csv_row(answers, ANSWER_COLUMNS, EARLIER_ANSWER_COLUMNS, [&](const CsvRow& row) {
        after_aid += row["aid"] == "1";
        without += row["aid"] == "0";
        return true;
    });
    EXPECT_EQ(after_aid, 1);
    EXPECT_EQ(without, 5);
    EXPECT_EQ(listed(0).recent_results, before.recent_results);
    EXPECT_EQ(listed(0).last_level, before.last_level);
}

TEST_F(PlayersTest, APinGuardsTheCorner) {
    start();
    open_corner_by_holding();
    ASSERT_TRUE(rules->take(action::SetPin{}));
    for (const char* digit : {"2", "0", "2"}) {
        rules->apply(intent::TypeText{digit});
    }
    ASSERT_TRUE(rules->take(action::Save{}));
    EXPECT_EQ(rules->corner().message, "네 자리를 모두 눌러 주세요.");
    ASSERT_TRUE(rules->take(action::Digit{'7'}));
    ASSERT_TRUE(rules->take(action::Save{}));
    EXPECT_EQ(rules->corner().page, CornerPage::overview);
#ifndef _WIN32
    const auto permissions = std::filesystem::status(temp.path() / "settings.csv").permissions();
    EXPECT_EQ(
        permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
        std::filesystem::perms::none)
        << "only its owner reads the PIN";
#endif
    rules->apply(intent::Back{});

    start();
    open_corner_by_holding();
    EXPECT_EQ(rules->corner().page, CornerPage::pin_check);
    for (const char* digit : {"1", "1", "1", "1"}) {
        rules->apply(intent::TypeText{digit});
    }
    EXPECT_EQ(rules->corner().page, CornerPage::pin_check);
    EXPECT_EQ(rules->corner().message, "비밀번호가 맞지 않습니다. 다시 눌러 주세요.");
    for (const char* digit : {"2", "0", "2", "7"}) {
        rules->apply(intent::TypeText{digit});
    }
    EXPECT_EQ(rules->corner().page, CornerPage::overview);
}

TEST_F(PlayersTest, TheCornerTurnsTheWaitForTheRightAnswerOnAndOff) {
    start();
    open_corner_by_holding();
    const auto label = [this] {
        for (const Control& control : rules->state().controls->controls) {
            if (control.action == Action{action::Toggle{CornerSwitch::wait_for_right}}) {
                return control.label;
            }
        }
        return std::string();
    };
    EXPECT_EQ(label(), "손님은 정답을 눌러 보고 넘어가기 — 꺼져 있음 · 켜기");
    ASSERT_TRUE(rules->take(action::Toggle{CornerSwitch::wait_for_right}));
    EXPECT_EQ(label(), "손님은 정답을 눌러 보고 넘어가기 — 켜져 있음 · 끄기");
    EXPECT_EQ(DeviceSettings(temp.path()).get(WAIT_FOR_RIGHT_SETTING.key), "1");
    ASSERT_TRUE(rules->take(action::Toggle{CornerSwitch::wait_for_right}));
    EXPECT_EQ(DeviceSettings(temp.path()).get(WAIT_FOR_RIGHT_SETTING.key), "");
}

// Time to read: after a wrong answer a named player's game waits, the right answer outlined, until
// she presses it, unless the carer turned that off on her page; a guest's follows the device.
TEST_F(PlayersTest, ANamedPlayerHasTimeToReadAfterAWrongAnswerUnlessHerPageSaysOtherwise) {
    start();
    add_player("김영희");
    const auto answer_wrong_and_wait = [this] {
        rules->apply(intent::Confirm{});  // a game from the menu
        const Trial& trial = rules->level_manager().get_current_trial();
        const int right = trial.correct_index;
        rules->apply(intent::PressOption{(right + 1) % static_cast<int>(trial.options.size())});
        for (int frame = 0; frame < 50 * TOAST_FRAMES; ++frame) {
            rules->tick();
        }
        const bool waited = rules->play().awaits_right() &&
                            rules->play().state().right_shown == right && rules->in_play();
        rules->apply(intent::Back{});  // home again, the game left
        return waited;
    };
    ASSERT_TRUE(rules->take(action::Pick{listed(0).code}));
    EXPECT_TRUE(answer_wrong_and_wait()) << "on for a new player";

    open_corner_by_holding();
    ASSERT_TRUE(rules->take(action::ShowPlayer{listed(0).code}));
    ASSERT_TRUE(rules->take(action::PlayerWaits{}));
    EXPECT_FALSE(listed(0).wait_for_right);
    EXPECT_NE(read_bytes(temp.path() / "players.csv").find(",0\r\n"), std::string::npos);
    rules->apply(intent::Back{});
    rules->apply(intent::Back{});
    ASSERT_TRUE(rules->take(action::Pick{listed(0).code}));
    EXPECT_FALSE(answer_wrong_and_wait()) << "turned off on her page";

    ASSERT_TRUE(rules->take(action::SwitchPlayer{}));
    ASSERT_TRUE(rules->take(action::Guest{}));
    EXPECT_FALSE(answer_wrong_and_wait()) << "a guest keeps the device's setting, off";
}

// The corner's first page names the program in use, and a newer build of the site when one waits,
// in the message's place: a message hides it until the page changes.
TEST_F(PlayersTest, TheCornerNamesTheVersionInUseAndANewerOneWaiting) {
    const struct {
        ProgramVersion program;
        std::string line;
    } cases[] = {
        {{}, ""},
        {{"1.0.0", "", false}, "버전 1.0.0"},
        {{"1.0.0", "3f2a9c1d77ab", false}, "버전 1.0.0 (3f2a9c1d)"},
        {{"1.0.0", "3f2a9c1d77ab", true},
         "버전 1.0.0 (3f2a9c1d)  ·  새 버전이 준비되었습니다. 다시 열면 바뀝니다."},
    };
    for (const auto& [program, line] : cases) {
        EXPECT_EQ(version_line(program), line) << program.version << program.build;
    }

    start();
    ProgramVersion program{"1.0.0", "3f2a9c1d77ab", false};
    rules->use_version([&program] { return program; });
    open_corner_by_holding();
    EXPECT_EQ(rules->state().controls->note, "버전 1.0.0 (3f2a9c1d)");
    program.newer_waiting = true;
    rules->version_changed();
    EXPECT_EQ(rules->state().controls->note, version_line(program));
    ASSERT_TRUE(rules->take(action::AddPlayer{}));
    EXPECT_EQ(rules->state().controls->note, "") << "only the first page names it";
    type_into_corner("김영희");
    EXPECT_EQ(rules->state().controls->message, "김영희 님을 더했습니다.");
}

// "도움말" in the corner opens the guide for carers where the device can, and says what came of it:
// the page opened, the system refused it, or the file is missing, with its path.
TEST_F(PlayersTest, TheCornersHelpOpensTheCarersGuideAndSaysWhyWhenItCannot) {
    start();
    open_corner_by_holding();
    const auto offers_help = [this] {
        for (const Control& control : rules->state().controls->controls) {
            if (control.action == Action{action::OpenHelp{}}) {
                return control.label == "도움말";
            }
        }
        return false;
    };
    EXPECT_FALSE(offers_help()) << "a device that cannot open the guides offers none";
    EXPECT_FALSE(rules->take(action::OpenHelp{}));

    const std::filesystem::path guides = temp.path() / "guides";
    const std::filesystem::path page = guides / utf8_to_path("사용-안내.html");
    std::vector<std::filesystem::path> opened;
    bool system_opens = false;
    rules->use_help(std::make_shared<FolderGuides>(guides, [&](const std::filesystem::path& file) {
        opened.push_back(file);
        return system_opens;
    }));
    EXPECT_TRUE(offers_help());
    ASSERT_TRUE(rules->take(action::OpenHelp{}));
    EXPECT_EQ(rules->corner().message, "안내 파일이 없습니다: " + path_to_utf8(page));
    EXPECT_TRUE(opened.empty());

    std::filesystem::create_directories(guides);
    write_bytes(page, "<!doctype html>");
    ASSERT_TRUE(rules->take(action::OpenHelp{}));
    EXPECT_EQ(rules->corner().message,
              "안내를 열지 못했습니다. 이 파일을 브라우저로 여세요: " + path_to_utf8(page));
    system_opens = true;
    ASSERT_TRUE(rules->take(action::OpenHelp{}));
    EXPECT_EQ(rules->corner().message, "사용 안내를 열었습니다.");
    EXPECT_EQ(opened, (std::vector<std::filesystem::path>{page, page}));
    EXPECT_EQ(rules->state().screen, GameState::corner) << "the corner stays open behind it";
}

TEST_F(PlayersTest, TheKeyboardReachesEveryControlOfThePicker) {
    const std::string players =
        "code,name,colour,created_at,last_level,last_played_at\r\n"
        "a1,김영희,#4e89b0,,2,2028-12-19T10:00:00\r\n"
        "b2,박철수,#49ab70,,0,\r\n";
    write_bytes(temp.path() / "players.csv", players);
    start();
    ASSERT_EQ(rules->state().screen, GameState::picker);
    ASSERT_TRUE(rules->state().controls);
    // Every control can be reached from the first by the arrow keys.
    const std::vector<Control>& controls = rules->state().controls->controls;
    std::vector<Rect> rects;
    for (const Control& control : controls) {
        rects.push_back(control.rect);
    }
    std::set<int> reached{0};
    for (std::vector<int> next{0}; !next.empty();) {
        const int from = next.back();
        next.pop_back();
        for (const FocusDirection direction : {FocusDirection::left, FocusDirection::right,
                                               FocusDirection::up, FocusDirection::down}) {
            if (const int to = move_rect_focus(rects, from, direction); reached.insert(to).second) {
                next.push_back(to);
            }
        }
    }
    EXPECT_EQ(reached.size(), controls.size());
    // The rules move the same way: right from the first tile, and Space picks.
    EXPECT_EQ(controls.front().action, Action{action::Pick{"a1"}});
    rules->apply(intent::MoveFocus{FocusDirection::right});
    const int focused = rules->state().keyboard_focus_index;
    EXPECT_EQ(focused, move_rect_focus(rects, 0, FocusDirection::right));
    const auto focused_action = [this] {
        return rules->state()
            .controls->controls.at(static_cast<std::size_t>(rules->state().keyboard_focus_index))
            .action;
    };
    for (int step = 0; step < 4 && focused_action() != Action{action::Pick{"a1"}}; ++step) {
        rules->apply(intent::MoveFocus{FocusDirection::left});
    }
    rules->apply(intent::Confirm{});
    EXPECT_EQ(rules->state().screen, GameState::menu);
    EXPECT_EQ(rules->player()->code, "a1");
    EXPECT_EQ(rules->people().continue_from(), 3);
}

}  // namespace
