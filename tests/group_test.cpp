// Group play ("함께 하기"): the round's steps as the leader's keys move them, who came today, and
// turns that land in each person's own records, through the real game's event queue with its
// records in a temporary directory.
#include <gtest/gtest.h>

#include <algorithm>

#include "attendance.h"
#include "centre_outbox.h"
#include "csv.h"
#include "durable_file.h"
#include "game_fixture.h"
#include "group_round.h"
#include "rules_support.h"
#include "sealed_session.h"
#include "spoken_text.h"

namespace {

using P = RoundPlace;
using S = RoundStep;

TEST(GroupRound, EachMoveGoesWhereTheTableSays) {
    constexpr LeaderMove on = LeaderMove::forward;
    constexpr LeaderMove back = LeaderMove::back;
    const struct {
        RoundPlace at;
        LeaderMove move;
        RoundPlace to;
    } table[] = {
        {{0, S::opening}, on, {0, S::question}},  {{0, S::opening}, back, {0, S::opening}},
        {{0, S::question}, on, {0, S::choices}},  {{0, S::question}, back, {0, S::opening}},
        {{0, S::choices}, on, {0, S::answer}},    {{0, S::choices}, back, {0, S::question}},
        {{0, S::answer}, on, {1, S::question}},   {{0, S::answer}, back, {0, S::choices}},
        {{1, S::question}, back, {0, S::answer}}, {{2, S::answer}, on, {2, S::closing}},
        {{2, S::closing}, on, {2, S::closing}},   {{2, S::closing}, back, {2, S::closing}},
    };
    for (const auto& [at, move, to] : table) {
        const RoundPlace reached = move_round(at, move, 3);
        EXPECT_EQ(reached.question, to.question) << static_cast<int>(at.step);
        EXPECT_EQ(reached.step, to.step) << at.question << " " << static_cast<int>(at.step);
    }
}

TEST(GroupRound, TheRoomReadsTheTypeTwiceTheOnePlayerPrompt) {
    for (const Size screen : {Size{1440, 900}, Size{1100, 740}}) {
        const Settings settings = settings_for_screen(screen);
        EXPECT_GE(group_type(settings).prompt, 2 * settings.FONT_SIZE_MEDIUM);
        const GroupLayout layout = group_layout(settings, 4, 8);
        ASSERT_EQ(layout.names.size(), 8U);
        for (const Rect& name : layout.names) {
            EXPECT_GE(name.x, 0);
            EXPECT_LE(name.right(), screen.width);
            EXPECT_LE(name.bottom(), screen.height);
            EXPECT_GE(name.y, layout.names_line.bottom()) << "the names stand under their line";
        }
        EXPECT_LE(layout.alone.bottom(), layout.names_line.y);
        EXPECT_LE(layout.prompt.bottom(), layout.options.front().y);
        EXPECT_LE(layout.end.bottom(), layout.turn.y) << "마치기 stands clear of the turn's line";
    }
}

TEST(Attendance, OneRowPerPersonAndDayAndAHandWrittenFileReadAsItIs) {
    TempDir temp;
    const auto day = [](int month, int date) {
        return std::chrono::local_days{std::chrono::year{2028} / month / date};
    };
    int saved = 0;
    AttendanceBook book(temp.path(), [&saved] { ++saved; });
    book.mark({"p1", "p2"}, day(12, 20));
    book.mark({"p2", "p1", "p2"}, day(12, 20));
    book.mark({"p1"}, day(12, 21));
    EXPECT_EQ(read_bytes(book.path()),
              "player,day\r\np1,2028-12-20\r\np2,2028-12-20\r\np1,2028-12-21\r\n");
    EXPECT_EQ(saved, 2) << "a mark that adds nothing writes nothing";
    EXPECT_EQ(book.days_of("p1"), (std::set{day(12, 20), day(12, 21)}));

    // Written by hand: a byte-order mark, LF, the columns the other way round, more of them, a
    // day that is no date and a row given twice.
    write_bytes(book.path(),
                "\xEF\xBB\xBF"
                "day,player,note\n2028-12-01,p3,\n2028-13-01,p3,x\n2028-12-02,p3,\n2028-12-01,p3,"
                "\n");
    EXPECT_EQ(book.days_of("p3"), (std::set{day(12, 1), day(12, 2)}));
    book.mark({"p3"}, day(12, 2));
    book.mark({"p3"}, day(12, 3));
    EXPECT_EQ(book.days_of("p3"), (std::set{day(12, 1), day(12, 2), day(12, 3)}));
    const std::string text = read_bytes(book.path());
    EXPECT_TRUE(
        text.starts_with("\xEF\xBB\xBF"
                         "day,player,note\n2028-12-01,p3,\n"))
        << "what was there stays";
    EXPECT_TRUE(text.ends_with("\n2028-12-03,p3,\r\n")) << "in the file's own columns: " << text;

    // A file that is no such list (its header lacks the names) gets the list's own header.
    write_bytes(book.path(), "who,when\r\np4,yesterday\r\n");
    book.mark({"p4"}, day(12, 4));
    EXPECT_EQ(read_bytes(book.path()),
              "who,when\r\np4,yesterday\r\nplayer,day\r\np4,2028-12-04\r\n");
    EXPECT_EQ(book.days_of("p4"), (std::set{day(12, 4)}));
}

// A speaker that keeps what it was asked to read.
class KeptSpeaker : public Speaker {
public:
    std::vector<std::vector<std::string>> readings;
    bool has_korean_voice() const override { return true; }
    void speak(const std::vector<std::string>& sentences, SpeechPace) override {
        readings.push_back(sentences);
    }
    void stop() override {}
    bool speaking() const override { return false; }
    std::string_view how_to_add_voice() const override { return {}; }
};

class GroupTest : public GameFixture {
protected:
    std::shared_ptr<KeptSpeaker> voice = std::make_shared<KeptSpeaker>();

    // A device with three players: 김영희 has finished level 9 (her next game asks five kinds),
    // 박철수 and 이순자 are new (three kinds). The game shows the picker.
    void SetUp() override {
        write_bytes(temp.path() / "players.csv", players_csv({{"p1",
                                                               "김영희",
                                                               "#4e89b0",
                                                               "2028-12-01T10:00:00",
                                                               9,
                                                               "2028-12-30T10:00:00",
                                                               LevelRule::continuing,
                                                               0,
                                                               {}},
                                                              {"p2",
                                                               "박철수",
                                                               "#49ab70",
                                                               "2028-12-01T10:00:00",
                                                               0,
                                                               "",
                                                               LevelRule::continuing,
                                                               0,
                                                               {}},
                                                              {"p3",
                                                               "이순자",
                                                               "#d9822b",
                                                               "2028-12-01T10:00:00",
                                                               0,
                                                               "",
                                                               LevelRule::continuing,
                                                               0,
                                                               {}}}));
        speaker = voice;
        game = make_game();
        frame();
        ASSERT_EQ(game->state().screen, GameState::picker);
    }
    // From the picker by the G key: these people present, a round of five.
    void start_round(const std::vector<std::string>& present, int questions = 5) {
        press_key(SDLK_g);
        ASSERT_EQ(game->state().screen, GameState::group_setup);
        for (const std::string& code : present) {
            ASSERT_TRUE(game->take(action::Present{code}));
        }
        ASSERT_TRUE(game->take(action::RoundLength{questions}));
        ASSERT_TRUE(game->take(action::StartRound{}));
        frame();
        ASSERT_EQ(game->state().screen, GameState::group);
    }
    const GroupState& round() const { return game->rules().group().state(); }
    RoundPlace place() const { return round().place; }
    const Trial& shown() const { return game->rules().group().current()->trial; }
    void tap(const Rect& rect) { click({rect.centerx(), rect.centery()}); }
    // A player's log, "sessions" or "answers".
    std::string log_of(const std::string& code, std::string_view log) const {
        std::string name(Game::CONSTANTS.SESSION_NAME);
        name += '_';
        name += log;
        name += ".csv";
        return read_bytes(temp.path() / "players" / code / name);
    }
    std::string sessions_of(const std::string& code) const { return log_of(code, "sessions"); }
    std::string answers_of(const std::string& code) const { return log_of(code, "answers"); }
    // The rows of a log text, read by their names.
    static std::vector<std::map<std::string, std::string>> rows_of(
        const std::string& text, std::span<const std::string_view> columns) {
        std::vector<std::map<std::string, std::string>> rows;
        for_each_csv_row(text, columns, columns, [&rows, columns](const CsvRow& row) {
            std::map<std::string, std::string> values;
            for (const std::string_view name : columns) {
                values[std::string(name)] = row[name];
            }
            rows.push_back(std::move(values));
            return true;
        });
        return rows;
    }
    // How many outlines the frame draws, and whether it marks any but the right choice.
    bool marks_only_the_right_choice() const {
        const GroupLayout& layout = game->rules().group().layout();
        const Rect right = layout.options.at(static_cast<std::size_t>(shown().correct_index));
        int outlines = 0;
        for (const DrawOp& op : game->frame_record().ops) {
            if (const auto* outline = std::get_if<draw_op::Outline>(&op)) {
                ++outlines;
                if (outline->rect != right) {
                    return false;
                }
            }
            if (const auto* button = std::get_if<draw_op::Button>(&op);
                button != nullptr && button->rect != right &&
                button->label.find(RIGHT_ANSWER_MARK) != std::string::npos) {
                return false;
            }
        }
        return outlines == 1;
    }
};

TEST_F(GroupTest, ClickerKeysAndTapsMoveTheRoundAndNothingMovesOnItsOwn) {
    start_round({"p1", "p2"});
    EXPECT_EQ(place(), (P{0, S::opening}));
    ASSERT_FALSE(voice->readings.empty());
    EXPECT_EQ(voice->readings.back().front(), "오늘은") << "today's board opens the round, read";
    const struct {
        SDL_Keycode key;  // 0 for a tap beside every button
        RoundPlace to;
    } steps[] = {
        {SDLK_PAGEDOWN, {0, S::question}},
        {SDLK_RIGHT, {0, S::choices}},
        {SDLK_LEFT, {0, S::question}},
        {SDLK_SPACE, {0, S::choices}},
        {SDLK_RETURN, {0, S::answer}},
        {SDLK_PAGEUP, {0, S::choices}},
        {0, {0, S::answer}},
        {SDLK_RIGHT, {1, S::question}},
        {SDLK_PAGEUP, {0, S::answer}},
        {SDLK_PAGEDOWN, {1, S::question}},
        {SDLK_UP, {1, S::question}},
        {SDLK_DOWN, {1, S::question}},
    };
    for (const auto& [key, to] : steps) {
        if (key == 0) {
            click({game->screen()->w / 2, 20});
        } else {
            press_key(key);
        }
        EXPECT_EQ(place(), to) << SDL_GetKeyName(key);
        // No countdown: ten seconds of frames leave the step as it is.
        frames(10 * FPS);
        EXPECT_EQ(place(), to);
    }
    EXPECT_EQ(voice->readings.back(), std::vector<std::string>{spoken_text(shown().prompt)})
        << "the question alone is read";
    press_key(SDLK_RIGHT);
    press_key(SDLK_RIGHT);
    EXPECT_EQ(voice->readings.back(),
              std::vector<std::string>{"정답은 " + spoken_text(shown().answer) + "입니다."});
    // The same question again after a step back: the round keeps what it showed.
    const std::string asked = shown().prompt;
    press_key(SDLK_LEFT);
    press_key(SDLK_RIGHT);
    EXPECT_EQ(shown().prompt, asked);
}

TEST_F(GroupTest, TurnsLandInEachPersonsOwnRecordsAndTheRoomsQuestionsInNone) {
    // The device has joined a centre: each person's turns go to it as a session of her own.
    const CentreKeys keys = make_centre_keys();
    {
        DeviceSettings device(temp.path());
        ASSERT_TRUE(device.set(CENTRE_ADDRESS_SETTING, "http://192.168.0.10/centre/"));
        ASSERT_TRUE(device.set(CENTRE_USER_SETTING, "tv1"));
        ASSERT_TRUE(device.set(CENTRE_KEY_SETTING, public_key_file(keys.public_key)));
    }
    game = make_game();
    frame();
    start_round({"p1", "p2", "p3"});
    const GroupLayout& layout = game->rules().group().layout();
    ASSERT_EQ(layout.names.size(), 3U);
    const auto first_level = get_level_config(0).kinds;
    const auto tenth_level = get_level_config(9).kinds;
    const auto kind_in = [](const std::vector<std::string>& kinds, const std::string& kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    // 1: 김영희's, by a tap on her name, answered right with the number key.
    press_key(SDLK_PAGEDOWN);
    EXPECT_TRUE(kind_in(first_level, shown().kind)) << "the room's kinds are the lowest level's";
    const Trial heard = shown();
    tap(layout.names[0]);
    EXPECT_EQ(game->rules().group().turn_line(), "김영희 님 차례");
    EXPECT_EQ(shown().prompt, heard.prompt) << "her turn keeps the question the room heard";
    EXPECT_EQ(shown().options, heard.options);
    EXPECT_TRUE(kind_in(tenth_level, shown().kind));
    EXPECT_EQ(place(), (P{0, S::question})) << "her name comes before the choices";
    press_key(SDLK_PAGEDOWN);
    press_key(static_cast<SDL_Keycode>(SDLK_1 + shown().correct_index));
    EXPECT_EQ(place(), (P{0, S::answer}));
    EXPECT_TRUE(marks_only_the_right_choice());
    // 2: the room's; a number entered shows the answer and records nothing.
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_3);
    EXPECT_EQ(place(), (P{1, S::answer}));
    // 3: 박철수's by Tab and Enter, answered wrong by a tap on a wrong choice.
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_TAB);
    press_key(SDLK_TAB);
    EXPECT_EQ(round().name_focus, 1);
    press_key(SDLK_RETURN);
    EXPECT_EQ(game->rules().group().turn_line(), "박철수 님 차례");
    press_key(SDLK_PAGEDOWN);
    const int wrong = (shown().correct_index + 1) % static_cast<int>(shown().options.size());
    tap(layout.options[static_cast<std::size_t>(wrong)]);
    EXPECT_TRUE(marks_only_the_right_choice()) << "her wrong choice is never marked";
    // A second entry for the same question changes nothing.
    press_key(SDLK_LEFT);
    press_key(static_cast<SDL_Keycode>(SDLK_1 + shown().correct_index));
    // 4: 김영희's again, given deliberately by a second press on her name, wrong; 5: the room's.
    press_key(SDLK_PAGEDOWN);
    const std::string fourth = shown().prompt;
    tap(layout.names[0]);
    EXPECT_EQ(game->rules().group().turn_line(), "") << "she has had her turn in this round";
    tap(layout.names[0]);
    EXPECT_EQ(game->rules().group().turn_line(), "김영희 님 차례");
    EXPECT_EQ(shown().prompt, fourth);
    press_key(SDLK_PAGEDOWN);
    press_key(static_cast<SDL_Keycode>(SDLK_1 + (shown().correct_index + 1) % 4));
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_PAGEDOWN);
    EXPECT_EQ(place().step, S::closing);
    EXPECT_EQ(voice->readings.back().back(), "함께해 주셔서 고맙습니다.");

    // One session each, "completed", with her own answers at her own level.
    const auto her_sessions = rows_of(sessions_of("p1"), SESSION_COLUMNS);
    ASSERT_EQ(her_sessions.size(), 1U);
    EXPECT_EQ(her_sessions[0].at("status"), "completed");
    EXPECT_EQ(her_sessions[0].at("correct_actions"), "1");
    EXPECT_EQ(her_sessions[0].at("wrong_actions"), "1");
    EXPECT_EQ(her_sessions[0].at("score"), "1");
    const auto her_answers = rows_of(answers_of("p1"), ANSWER_COLUMNS);
    ASSERT_EQ(her_answers.size(), 2U);
    for (const auto& answer : her_answers) {
        EXPECT_EQ(answer.at("level"), "10");
        EXPECT_EQ(answer.at("started_at"), her_sessions[0].at("started_at"));
        EXPECT_TRUE(kind_in(tenth_level, answer.at("kind")));
        EXPECT_EQ(answer.at("aid"), "");
    }
    EXPECT_EQ(her_answers[0].at("question"), "1");
    EXPECT_EQ(her_answers[0].at("correct"), "1");
    EXPECT_EQ(her_answers[1].at("question"), "2");
    EXPECT_EQ(her_answers[1].at("correct"), "0");
    const auto his_answers = rows_of(answers_of("p2"), ANSWER_COLUMNS);
    ASSERT_EQ(his_answers.size(), 1U);
    EXPECT_EQ(his_answers[0].at("correct"), "0");
    EXPECT_EQ(his_answers[0].at("level"), "1");
    EXPECT_EQ(rows_of(sessions_of("p2"), SESSION_COLUMNS).size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "players" / "p3"))
        << "present without a turn: nothing of hers is written";
    std::string guest_answers(Game::CONSTANTS.SESSION_NAME);
    guest_answers += "_answers.csv";
    EXPECT_FALSE(std::filesystem::exists(temp.path() / guest_answers))
        << "the room's questions are nobody's";
    EXPECT_EQ(read_bytes(temp.path() / "attendance.csv"),
              "player,day\r\np1,2028-12-31\r\np2,2028-12-31\r\np3,2028-12-31\r\n");
    // Sealed for the centre: one parcel per person, her own rows in it.
    std::vector<std::string> sealed_for;
    for (const auto& entry : std::filesystem::directory_iterator(game->rules().outbox().folder())) {
        const OpenedText opened = open_sealed(keys, read_whole_file(entry.path()));
        ASSERT_EQ(opened.fault, OpenFault::none);
        const std::optional<SessionParcel> parcel = unpack_parcel(opened.text);
        ASSERT_TRUE(parcel.has_value());
        sealed_for.push_back(parcel->code);
        EXPECT_EQ(parcel->answers_csv, answers_of(parcel->code)) << parcel->code;
    }
    std::sort(sealed_for.begin(), sealed_for.end());
    EXPECT_EQ(sealed_for, (std::vector<std::string>{"p1", "p2"}));
    // A round never counts as her game: her level stays.
    EXPECT_EQ(game->rules().roster().find("p1")->last_level, 9);

    // The closing board leaves for the picker.
    press_key(SDLK_PAGEDOWN);
    EXPECT_EQ(game->state().screen, GameState::picker);

    // A turn is a day played: the corner's rows say so for those who answered, as the list keeps.
    const std::map<std::string, std::string> last_day{
        {"김영희", "마지막으로 한 날: 2028년 12월 31일  ·  "},
        {"박철수", "마지막으로 한 날: 2028년 12월 31일  ·  "},
        {"이순자", "마지막으로 한 날: 아직 하지 않았습니다  ·  "}};
    hold_corner_open(game->rules());
    int corner_rows = 0;
    for (const Control& row : game->state().controls->controls) {
        if (row.look == ControlLook::row) {
            ++corner_rows;
            EXPECT_TRUE(row.detail.starts_with(last_day.at(row.label))) << row.detail;
        }
    }
    EXPECT_EQ(corner_rows, 3);
    const auto listed = rows_of(read_bytes(temp.path() / "players.csv"), PLAYER_COLUMNS);
    ASSERT_EQ(listed.size(), 3U);
    EXPECT_EQ(listed[0].at("last_played_at").substr(0, 10), "2028-12-31");
    EXPECT_EQ(listed[1].at("last_played_at").substr(0, 10), "2028-12-31");
    EXPECT_EQ(listed[2].at("last_played_at"), "");

    // The staff view: the days each came beside the rest, her last day, and her turns among her
    // figures.
    ASSERT_TRUE(game->take(action::OpenStaff{}));
    const ControlScreen& staff = *game->state().controls;
    ASSERT_FALSE(staff.heads.empty());
    EXPECT_EQ(staff.heads.back().text, "오신 날");
    for (const Control& row : staff.controls) {
        if (row.look == ControlLook::table_row) {
            EXPECT_EQ(row.cells.back().text, "1일") << row.cells.front().text;
            EXPECT_EQ(row.cells.at(1).text,
                      row.cells.front().text == "이순자" ? "없음" : "12월 31일")
                << row.cells.front().text;
        }
    }
    ASSERT_TRUE(game->take(action::StaffPlayer{"p1"}));
    const std::vector<std::string>& lines = game->state().controls->lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "게임을 한 날: 30일 중 1일  ·  함께 하기에 오신 날: 1일"),
              lines.end())
        << testing::PrintToString(lines);
}

TEST_F(GroupTest, EachPersonAnswersOnceARoundUnlessTheLeaderPressesHerNameAgain) {
    start_round({"p1", "p2"});
    const GroupPart& group = game->rules().group();
    const GroupLayout& layout = group.layout();
    // Whether the frame draws this text on the desktop.
    const auto drawn = [this](const std::string& text) {
        const auto& ops = game->frame_record().ops;
        return std::any_of(ops.begin(), ops.end(), [&text](const DrawOp& op) {
            const auto* drawn_text = std::get_if<draw_op::WrappedText>(&op);
            return drawn_text != nullptr && drawn_text->text == text;
        });
    };
    const std::string asks_for_him =
        "박철수 님은 차례를 하셨습니다. 한 번 더 드리려면 다시 누르세요";
    // 1: 박철수 answers.
    press_key(SDLK_PAGEDOWN);
    tap(layout.names[1]);
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_1);
    // 2: a tap on his name gives him nothing but the line over the names asking for another.
    press_key(SDLK_PAGEDOWN);
    const std::string heard = shown().prompt;
    tap(layout.names[1]);
    EXPECT_EQ(group.turn_line(), "");
    EXPECT_EQ(group.names_line(), asks_for_him);
    EXPECT_TRUE(drawn(asks_for_him));
    // 김영희 takes it instead, and the question stays the room's.
    tap(layout.names[0]);
    EXPECT_EQ(group.turn_line(), "김영희 님 차례");
    EXPECT_EQ(group.names_line(), "차례를 드릴 분을 누르세요");
    EXPECT_EQ(shown().prompt, heard);
    // Pressed by Tab and Enter, twice: the first asks (and does not step on), the second gives.
    press_key(SDLK_TAB);
    press_key(SDLK_TAB);
    press_key(SDLK_RETURN);
    EXPECT_EQ(place(), (P{1, S::question})) << "Enter on his name asks; it is no step on";
    EXPECT_EQ(group.names_line(), asks_for_him);
    press_key(SDLK_TAB);
    press_key(SDLK_TAB);
    press_key(SDLK_RETURN);
    EXPECT_EQ(group.turn_line(), "박철수 님 차례");
    EXPECT_EQ(shown().prompt, heard);
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_2);
    // 3: a step between the two presses leaves the second a first one again.
    press_key(SDLK_PAGEDOWN);
    tap(layout.names[1]);
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_PAGEUP);
    EXPECT_EQ(group.names_line(), "차례를 드릴 분을 누르세요");
    tap(layout.names[1]);
    EXPECT_EQ(group.turn_line(), "");
    game->stop();

    EXPECT_EQ(rows_of(answers_of("p2"), ANSWER_COLUMNS).size(), 2U)
        << "his turn and the one given him deliberately";
    EXPECT_EQ(rows_of(sessions_of("p2"), SESSION_COLUMNS).size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "players" / "p1"))
        << "her turn passed to him before anything was entered";
}

TEST_F(GroupTest, LeavingMidRoundLosesNothingAndClosesEachSessionStopped) {
    start_round({"p1", "p2"}, 10);
    press_key(SDLK_PAGEDOWN);
    tap(game->rules().group().layout().names[1]);
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_1);
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(place().step, S::closing) << "Escape ends the round with today's board";
    auto sessions = rows_of(sessions_of("p2"), SESSION_COLUMNS);
    ASSERT_EQ(sessions.size(), 1U);
    EXPECT_EQ(sessions[0].at("status"), "stopped");
    EXPECT_EQ(rows_of(answers_of("p2"), ANSWER_COLUMNS).size(), 1U);
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(game->state().screen, GameState::picker);

    // A second round the same day: no second attendance row; the program closed at a turn's
    // answer closes her session too.
    start_round({"p2"});
    press_key(SDLK_PAGEDOWN);
    tap(game->rules().group().layout().names[0]);
    press_key(SDLK_PAGEDOWN);
    press_key(SDLK_2);
    game->stop();
    sessions = rows_of(sessions_of("p2"), SESSION_COLUMNS);
    ASSERT_EQ(sessions.size(), 2U);
    EXPECT_EQ(sessions[1].at("status"), "stopped");
    EXPECT_EQ(rows_of(answers_of("p2"), ANSWER_COLUMNS).size(), 2U);
    EXPECT_EQ(read_bytes(temp.path() / "attendance.csv"),
              "player,day\r\np1,2028-12-31\r\np2,2028-12-31\r\n");
}

TEST_F(GroupTest, TheAnswerIsTheOneThatHoldsWhenItShows) {
    // A question of the part of the day asked at 16:59:58 and answered after 17:00.
    clock.set(at(2028, 12, 31, 16) + std::chrono::minutes(59) + std::chrono::seconds(58));
    start_round({"p2"}, 15);
    // Her turn at each question until hers is of that kind; the others pass without an answer.
    for (int question = 1;; ++question) {
        ASSERT_LT(question, 15) << "her level's three kinds take turns";
        press_key(SDLK_PAGEDOWN);
        tap(game->rules().group().layout().names[0]);
        if (shown().kind == "day_part") {
            break;
        }
        press_key(SDLK_PAGEDOWN);
        press_key(SDLK_PAGEDOWN);
    }
    ASSERT_EQ(shown().answer, "낮");
    press_key(SDLK_PAGEDOWN);
    clock.advance(std::chrono::seconds(5));
    const auto evening = std::find(shown().options.begin(), shown().options.end(), "저녁");
    ASSERT_NE(evening, shown().options.end());
    const auto entered = static_cast<int>(evening - shown().options.begin());
    press_key(static_cast<SDL_Keycode>(SDLK_1 + entered));
    EXPECT_EQ(shown().answer, "저녁");
    EXPECT_EQ(shown().correct_index, entered);
    EXPECT_TRUE(marks_only_the_right_choice());
    const auto answers = rows_of(answers_of("p2"), ANSWER_COLUMNS);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].at("correct"), "1") << "right at the entry";
}

TEST_F(GroupTest, TheMenuOffersItAndAnEmptyRoomPlaysTheFirstLevelsKinds) {
    ASSERT_TRUE(game->take(action::Guest{}));
    frame();
    ASSERT_EQ(game->state().screen, GameState::menu);
    const Rect button = game->rules().menu_buttons().of(action::Group{});
    ASSERT_GT(button.w, 0);
    tap(button);
    ASSERT_EQ(game->state().screen, GameState::group_setup);
    ASSERT_TRUE(game->take(action::StartRound{}));
    press_key(SDLK_SPACE);
    const auto first_level = get_level_config(0).kinds;
    EXPECT_NE(std::find(first_level.begin(), first_level.end(), shown().kind), first_level.end());
    EXPECT_TRUE(game->rules().group().layout().names.empty());
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "attendance.csv")) << "nobody was marked";
    tap(game->rules().group().layout().end);
    EXPECT_EQ(place().step, S::closing);
    tap(game->rules().group().layout().end);
    EXPECT_EQ(game->state().screen, GameState::picker);
}

}  // namespace
