// The answer log and the records screen through the real engine: answers written as they are given,
// the screen opened and left by every way a player has, and rows kept aside when the log folder
// refuses them until the game closes.
#include <gtest/gtest.h>

#include <fstream>

#include <set>

#include "csv.h"
#include "game_fixture.h"
#include "levels.h"
#include "picture_levels.h"
#include "screen_ops.h"

namespace {

using std::chrono::milliseconds;

struct LoggedRows {
    std::vector<std::vector<std::string>> rows;  // without the header
};

LoggedRows rows_of(const std::filesystem::path& path) {
    LoggedRows logged;
    const std::string text = read_bytes(path);
    bool header = true;
    for (const std::string_view record : split_csv_records(text)) {
        auto values = parse_csv_record(record);
        EXPECT_TRUE(values.has_value()) << record;
        if (!std::exchange(header, false) && values) {
            logged.rows.push_back(*values);
        }
    }
    return logged;
}

class RecordsTest : public GameFixture {
protected:
    void SetUp() override { game = make_game(); }

    std::filesystem::path answers_path() const {
        return game->rules().session_logger().answer_log_path();
    }
    std::filesystem::path sessions_path() const {
        return game->rules().session_logger().log_path();
    }
    void wait_out_toast() { frames(FEEDBACK_DURATION); }
    void answer(bool right) {
        const int option =
            right ? right_option()
                  : (right_option() + 1) % static_cast<int>(game->layout().options.size());
        click(centre_of_option(option));
        wait_out_toast();
    }
};

// Every seventh answer wrong: 98 rows whose "correct" values add up to the session's right answers.
TEST_F(RecordsTest, AWholeGameWritesOneAnswerRowPerQuestion) {
    press_key(SDLK_SPACE);
    int given = 0;
    while (game->state().screen != GameState::game_complete) {
        if (game->state().screen == GameState::level_complete) {
            press_key(SDLK_SPACE);
            continue;
        }
        elapsed += milliseconds(1200 + given);
        answer(given % 7 != 6);
        ++given;
    }
    const LoggedRows answers = rows_of(answers_path());
    const LoggedRows sessions = rows_of(sessions_path());
    ASSERT_EQ(answers.rows.size(), 98U);
    ASSERT_EQ(sessions.rows.size(), 1U);
    const std::vector<std::string>& session = sessions.rows[0];
    int right = 0;
    const std::set<std::string> kinds{"weekday", "season", "day_part", "month",
                                      "year",    "day",    "tomorrow"};
    for (std::size_t index = 0; index < answers.rows.size(); ++index) {
        const auto& row = answers.rows[index];
        ASSERT_EQ(row.size(), 12U);
        EXPECT_EQ(row[0], "kelmi_34_time_orientation");
        EXPECT_EQ(row[1], session[2]) << "joined to its session by started_at";
        EXPECT_TRUE(kinds.contains(row[5])) << row[5];
        EXPECT_EQ(row[9], row[7] == row[8] ? "1" : "0")
            << "right exactly when the answer was chosen";
        EXPECT_EQ(row[10], std::to_string(1200 + index)) << "the time since the buttons showed";
        EXPECT_EQ(row[11], "") << "a game's questions offer no aid";
        right += row[9] == "1" ? 1 : 0;
    }
    EXPECT_EQ(answers.rows.front()[3], "1");
    EXPECT_EQ(answers.rows.back()[3], "20");
    EXPECT_EQ(std::to_string(right), session[7]) << "correct_actions";
    EXPECT_EQ(right, 98 - 14);
}

TEST_F(RecordsTest, AStoppedSessionKeepsTheAnswersItHad) {
    press_key(SDLK_SPACE);
    answer(true);
    answer(false);
    press_key(SDLK_ESCAPE);
    const LoggedRows answers = rows_of(answers_path());
    ASSERT_EQ(answers.rows.size(), 2U);
    EXPECT_EQ(answers.rows[0][9], "1");
    EXPECT_EQ(answers.rows[1][9], "0");
    EXPECT_EQ(answers.rows[1][4], "2") << "the question's number in its level";
    const LoggedRows sessions = rows_of(sessions_path());
    ASSERT_EQ(sessions.rows.size(), 1U);
    EXPECT_EQ(sessions.rows[0][1], "stopped");
}

// Played by keys from 16:59:51, two seconds a question, across 17:00: each row's answer is the
// truth when its question was shown, and it is right exactly when the choice was that answer or
// the truth at the press.
TEST_F(RecordsTest, AnswersAcrossAPartOfTheDayAreJudgedByTheMomentsTheyWereShownAndGiven) {
    const LocalTime start = at(2028, 6, 14, 16, 59, 51);
    clock.set(start);
    game.reset();
    game = make_game();
    press_key(SDLK_SPACE);
    std::vector<LocalTime> shown;
    for (int question = 0; question < 12; ++question) {
        if (game->state().screen == GameState::level_complete) {
            press_key(SDLK_SPACE);
        }
        shown.push_back(clock.reader()());
        clock.advance(std::chrono::seconds(1));
        for (int move = 0; move < question % 4; ++move) {
            press_key(SDLK_RIGHT);
        }
        press_key(SDLK_RETURN);
        clock.advance(std::chrono::seconds(1));
        wait_out_toast();
    }
    press_key(SDLK_ESCAPE);
    const LoggedRows answers = rows_of(answers_path());
    ASSERT_EQ(answers.rows.size(), 12U);
    int crossed = 0;
    for (std::size_t index = 0; index < answers.rows.size(); ++index) {
        const auto& row = answers.rows[index];
        const LocalDateParts when_shown = split_local_time(shown[index]);
        const LocalDateParts when_pressed =
            split_local_time(shown[index] + std::chrono::seconds(1));
        EXPECT_EQ(row[7], answer_of_kind(row[5], when_shown)) << index;
        const bool right = row[8] == row[7] || row[8] == answer_of_kind(row[5], when_pressed);
        EXPECT_EQ(row[9], right ? "1" : "0") << index << " " << row[5] << " " << row[8];
        crossed += row[5] == "day_part" && row[7] == "저녁" ? 1 : 0;
    }
    EXPECT_GE(crossed, 1) << "a day-part question was asked after 17:00";
}

// A question with a study text: the time it was studied is not part of the answer's time.
TEST_F(RecordsTest, TimesAnAnswerFromWhenItsButtonsCouldBePressed) {
    auto generator = std::make_unique<PictureLevels>();
    Trial trial;
    trial.prompt = "무엇이 보였나요?";
    trial.study_text = "빨간 사과를 기억하세요.";
    trial.options = {"사과", "배"};
    trial.answer = "사과";
    generator->level_trials = {trial};
    generator->study_screens = {{"기억하세요", "", {"빨간 사과"}}};
    game.reset();
    game = make_game({1440, 900}, std::move(generator));
    press_key(SDLK_SPACE);  // the study screen
    elapsed += milliseconds(9000);
    press_key(SDLK_SPACE);  // the study text
    elapsed += milliseconds(4000);
    press_key(SDLK_SPACE);  // the buttons
    elapsed += milliseconds(2500);
    click(centre_of_option(1));
    const LoggedRows answers = rows_of(answers_path());
    ASSERT_EQ(answers.rows.size(), 1U);
    EXPECT_EQ(answers.rows[0][5], "") << "a generator without kinds leaves the kind empty";
    EXPECT_EQ(answers.rows[0][8], "배");
    EXPECT_EQ(answers.rows[0][9], "0");
    EXPECT_EQ(answers.rows[0][10], "2500");
}

// Every way in and out of the records screen; a press on the menu outside its button still
// starts the game.
TEST_F(RecordsTest, OpensAndLeavesTheRecordsScreenEveryWay) {
    const Rect button = game->rules().menu_buttons().of(action::Records{});
    EXPECT_GE(button.h, 88);
    const std::function<void()> ways_in[] = {
        [this] { press_key(SDLK_r); },
        [this, button] {
            click({button.centerx(), button.centery()});
        },
    };
    const std::function<void()> ways_out[] = {
        [this] { press_key(SDLK_ESCAPE); }, [this] { press_key(SDLK_SPACE); },
        [this] {
            click({5, 5});
        },
        [this] {
            click({1400, 860});
        },  // the "돌아가기" button
    };
    for (const auto& way_in : ways_in) {
        for (const auto& way_out : ways_out) {
            frame();
            way_in();
            ASSERT_EQ(game->state().screen, GameState::records);
            ASSERT_NE(game->state().records, nullptr);
            way_out();
            EXPECT_EQ(game->state().screen, GameState::menu);
            EXPECT_EQ(game->state().records, nullptr);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(sessions_path())) << "looking opens no session";
    click({button.centerx(), button.bottom() + 40});
    EXPECT_EQ(game->state().screen, GameState::playing);
}

// Answers given show on the screen at once: today is filled and its share is the level's.
TEST_F(RecordsTest, ShowsTheAnswersJustGiven) {
    press_key(SDLK_SPACE);
    answer(true);
    answer(false);
    press_key(SDLK_ESCAPE);
    press_key(SDLK_r);
    ASSERT_NE(game->state().records, nullptr);
    const RecordSummary& summary = game->state().records->summary;
    EXPECT_TRUE(summary.recent_days.back().played);
    EXPECT_FALSE(summary.recent_days[12].played);
    ASSERT_EQ(summary.daily.size(), 1U);
    EXPECT_EQ(summary.daily[0].share, (Share{1, 2}));
    EXPECT_EQ(game->state().records->kind_labels.size(), summary.kinds.size());
    EXPECT_EQ(game->state().records->sentence,
              "문제 종류마다 답이 10개 이상 쌓이면 가장 어려워하신 문제를 알려 드립니다.");
    EXPECT_EQ(game->state().records->period, "12월 18일 ~ 12월 31일");
    // Today's cell is filled, yesterday's is not.
    frame();
    const RecordsLayout layout = game->renderer().records_area(*game->state().records, false);
    EXPECT_EQ(read_pixel(game->screen(), {layout.day_cells[13].x + 8, layout.day_cells[13].y + 8}),
              COLORS.HEADER_INK);
    EXPECT_EQ(read_pixel(game->screen(), {layout.day_cells[12].x + 8, layout.day_cells[12].y + 8}),
              COLORS.WHITE);
}

// A practice's answers (their aid column filled) are the practice's: the records screen counts the
// games' alone, as the reports do.
TEST_F(RecordsTest, LeavesAPracticesAnswersOutOfTheGamesFigures) {
    press_key(SDLK_SPACE);
    answer(true);
    answer(false);
    press_key(SDLK_ESCAPE);
    const std::string key = game->rules().session_logger().game_key;
    std::string practice;
    for (int question = 1; question <= 3; ++question) {
        practice += key + ",2028-12-31T09:00:00,2028-12-31T09:00:0" + std::to_string(question) +
                    ",1," + std::to_string(question) +
                    ",weekday,오늘은 무슨 요일인가요?,일요일,일요일,1,900,0\r\n";
    }
    std::ofstream(answers_path(), std::ios::binary | std::ios::app) << practice;
    press_key(SDLK_r);
    ASSERT_NE(game->state().records, nullptr);
    const RecordSummary& summary = game->state().records->summary;
    ASSERT_EQ(summary.daily.size(), 1U);
    EXPECT_EQ(summary.daily[0].share, (Share{1, 2})) << "not 4 of 5 with the practice's";
}

// A log folder that refuses every write until the game closes: the rows wait in the recovery
// folder, and the next game that can write appends them in order.
TEST_F(RecordsTest, KeepsRowsAsideAtCloseAndAppendsThemAtTheNextStart) {
    const auto blocker = temp.path() / "blocked";
    write_bytes(blocker, "not a directory");
    game.reset();
    EngineOptions options;
    options.settings = settings_for_screen({1440, 900});
    options.level_manager = std::make_unique<LevelManager>(clock.reader(), 42);
    options.log_dir = blocker / "logs";
    options.log_clock = clock.reader();
    options.recovery_dir = temp.path() / "recovery";
    CapturedErrors captured;
    game = std::make_unique<Game>(std::move(options));
    press_key(SDLK_SPACE);
    answer(true);
    answer(false);
    game->stop();
    game.reset();
    const std::string errors = captured.text();
    EXPECT_NE(errors.find("2 rows for"), std::string::npos) << errors;
    EXPECT_NE(errors.find("1 row for"), std::string::npos) << errors;
    const std::string kept_answers =
        read_bytes(temp.path() / "recovery" / "kelmi_34_time_orientation_answers.csv");
    EXPECT_EQ(std::count(kept_answers.begin(), kept_answers.end(), '\n'), 2);

    std::filesystem::remove(blocker);
    EngineOptions again;
    again.settings = settings_for_screen({1440, 900});
    again.log_dir = blocker / "logs";
    again.log_clock = clock.reader();
    again.recovery_dir = temp.path() / "recovery";
    game = std::make_unique<Game>(std::move(again));
    const LoggedRows answers = rows_of(answers_path());
    ASSERT_EQ(answers.rows.size(), 2U);
    EXPECT_EQ(answers.rows[0][9], "1");
    EXPECT_EQ(answers.rows[1][9], "0");
    EXPECT_EQ(rows_of(sessions_path()).rows.size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "recovery" /
                                         "kelmi_34_time_orientation_answers.csv"));
}

}  // namespace
