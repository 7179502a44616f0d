// Reading aloud: the spoken texts made from the shown ones, and the game reading its questions,
// toasts and summaries through a recording speaker, in a real window under the dummy driver.
#include <gtest/gtest.h>

#include <memory>

#include "csv.h"
#include "game_fixture.h"
#include "picture_levels.h"
#include "player_roster.h"
#include "screen_ops.h"
#include "shape_support.h"
#include "spoken_text.h"

namespace {

TEST(SpokenText, ReadsMonthsDaysAndYearsAsAKoreanReaderSays) {
    const char* months[] = {"일월", "이월", "삼월", "사월", "오월",   "유월",
                            "칠월", "팔월", "구월", "시월", "십일월", "십이월"};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(spoken_text(std::to_string(month) + "월"), months[month - 1]) << month;
    }
    const char* days[] = {"일",     "이",     "삼",     "사",     "오",     "육",     "칠",
                          "팔",     "구",     "십",     "십일",   "십이",   "십삼",   "십사",
                          "십오",   "십육",   "십칠",   "십팔",   "십구",   "이십",   "이십일",
                          "이십이", "이십삼", "이십사", "이십오", "이십육", "이십칠", "이십팔",
                          "이십구", "삼십",   "삼십일"};
    for (int day = 1; day <= 31; ++day) {
        EXPECT_EQ(spoken_text(std::to_string(day) + "일"), std::string(days[day - 1]) + " 일")
            << day;
    }
    const struct {
        const char* shown;
        const char* spoken;
    } cases[] = {
        {"2027년", "이천이십칠 년"},
        {"2000년", "이천 년"},
        {"1999년", "천구백구십구 년"},
        {"2110년", "이천백십 년"},
        {"2027년 7월 14일", "이천이십칠 년 칠월 십사 일"},
        {"2028년 6월 10일", "이천이십팔 년 유월 십 일"},
        {"여름 · 낮", "여름, 낮"},
        {"수요일", "수요일"},
        {"오늘은 며칠인가요?", "오늘은 며칠인가요?"},
        {"맞았습니다.", "맞았습니다."},
        {"괜찮습니다. 달력을 확인해 보셔도 됩니다.", "괜찮습니다. 달력을 확인해 보셔도 됩니다."},
        {"정답은 10월입니다.", "정답은 시월입니다."},
        {"이번 단계 점수 3 / 3", "이번 단계 점수 세 문제 중 세 문제"},
        {"이번 단계 점수 4 / 5", "이번 단계 점수 다섯 문제 중 네 문제"},
        {"전체 점수 20 / 21", "전체 점수 스물한 문제 중 스무 문제"},
        {"전체 점수 99 / 140", "전체 점수 백사십 문제 중 아흔아홉 문제"},
        {"3단계부터 이어서 합니다", "삼 단계부터 이어서 합니다"},
    };
    for (const auto& [shown, spoken] : cases) {
        EXPECT_EQ(spoken_text(shown), spoken) << shown;
    }
}

TEST(SpokenText, NamesNumbersInSinoKoreanAndCountsInNativeKorean) {
    const struct {
        long long number;
        const char* sino;
        const char* native;
    } cases[] = {
        {0, "영", "영"},          {1, "일", "한"},
        {2, "이", "두"},          {10, "십", "열"},
        {11, "십일", "열한"},     {20, "이십", "스무"},
        {22, "이십이", "스물두"}, {99, "구십구", "아흔아홉"},
        {100, "백", "백"},        {1000, "천", "천"},
        {10000, "만", "만"},      {15000, "만오천", "만오천"},
        {20000, "이만", "이만"},  {110000000, "일억천만", "일억천만"},
    };
    for (const auto& [number, sino, native] : cases) {
        EXPECT_EQ(sino_korean_number(number), sino) << number;
        EXPECT_EQ(native_korean_count(number), native) << number;
    }
}

// A speaker that keeps what it was asked, and talks until the test says it has finished.
class RecordingSpeaker : public Speaker {
public:
    bool voice{true};
    bool talking{false};
    std::vector<std::vector<std::string>> readings;
    std::vector<SpeechPace> paces;
    // "speak" and "stop" in the order they came.
    std::vector<std::string> calls;

    bool has_korean_voice() const override { return voice; }
    void speak(const std::vector<std::string>& sentences, SpeechPace pace) override {
        readings.push_back(sentences);
        paces.push_back(pace);
        calls.emplace_back("speak");
        talking = true;
    }
    void stop() override {
        calls.emplace_back("stop");
        talking = false;
    }
    bool speaking() const override { return talking; }
    std::string_view how_to_add_voice() const override { return "음성을 더하는 방법"; }
};

class RecordingSounds : public SoundPlayer {
public:
    std::vector<GameSound> played;
    void play(GameSound sound) override { played.push_back(sound); }
};

class ReadAloudTest : public GameFixture {
protected:
    std::shared_ptr<RecordingSpeaker> voice = std::make_shared<RecordingSpeaker>();
    std::shared_ptr<RecordingSounds> chimes = std::make_shared<RecordingSounds>();

    // A game on a device whose settings hold these values, at its first question.
    void start(std::initializer_list<std::pair<std::string_view, std::string>> device = {}) {
        DeviceSettings settings(temp.path());
        for (const auto& [name, value] : device) {
            ASSERT_TRUE(settings.set(name, value));
        }
        speaker = voice;
        sounds = chimes;
        game = make_game();
        frame();
        press_key(SDLK_SPACE);
        ASSERT_EQ(game->state().screen, GameState::playing);
    }
    // What the speaker was last asked to read, as the question shows it.
    std::vector<std::string> spoken_question() const {
        const Trial& trial = levels->get_current_trial();
        std::vector<std::string> lines{spoken_text(trial.prompt)};
        for (const std::string& option : trial.options) {
            lines.push_back(spoken_text(option));
        }
        return lines;
    }
    bool read_again_drawn() const {
        for (const DrawOp& op : game->frame_record().ops) {
            if (const auto* button = std::get_if<draw_op::Button>(&op);
                button != nullptr && button->label == SPEECH_TEXT::READ_AGAIN) {
                return true;
            }
        }
        return false;
    }
    // The response_ms of each answer row, in order.
    std::vector<long long> response_times() const {
        std::vector<long long> times;
        const std::string text = read_bytes(game->rules().session_logger().answer_log_path());
        const std::vector<std::string_view> records = split_csv_records(text);
        for (std::size_t index = 1; index < records.size(); ++index) {
            if (const auto fields = parse_csv_record(records[index]); fields && !fields->empty()) {
                times.push_back(std::stoll(fields->at(10)));  // response_ms
            }
        }
        return times;
    }
};

TEST_F(ReadAloudTest, ReadAgainReadsThePromptThenEachOptionAndAPressStopsIt) {
    start();
    EXPECT_TRUE(voice->readings.empty()) << "without 자동 읽기 nothing is read by itself";
    EXPECT_TRUE(read_again_drawn());
    press_key(SDLK_l);
    ASSERT_EQ(voice->readings.size(), 1U);
    EXPECT_EQ(voice->readings.back(), spoken_question());
    EXPECT_EQ(voice->paces.back(), SpeechPace::middle);
    // The button reads it again from the start.
    const Rect button = game->layout().read_again;
    click({button.centerx(), button.centery()});
    ASSERT_EQ(voice->readings.size(), 2U);
    EXPECT_EQ(voice->calls.back(), "speak");
    EXPECT_EQ(voice->calls.at(voice->calls.size() - 2), "stop") << "the reading before is cut off";
    EXPECT_EQ(game->state().screen, GameState::playing) << "the button answers nothing";
    click_right_option();
    EXPECT_FALSE(voice->talking) << "an answer press stops the reading at once";
    EXPECT_EQ(voice->readings.size(), 2U) << "the toast is not read without 자동 읽기";
    EXPECT_FALSE(read_again_drawn()) << "no button while the toast shows";
    // Escape on a question being read stops the reading.
    frames(FEEDBACK_DURATION);
    press_key(SDLK_l);
    EXPECT_TRUE(voice->talking);
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(game->state().screen, GameState::menu);
    EXPECT_FALSE(voice->talking);
}

TEST_F(ReadAloudTest, AutoReadTimesTheAnswerFromTheEndOfTheReadingAndReadsTheToast) {
    start({{AUTO_READ_SETTING.key, "1"}, {SPEECH_PACE_SETTING, "slow"}});
    ASSERT_EQ(voice->readings.size(), 1U) << "the new question is read by itself";
    EXPECT_EQ(voice->readings.back(), spoken_question());
    EXPECT_EQ(voice->paces.back(), SpeechPace::slow);
    // Three seconds of reading, then 1.5 seconds to the press.
    elapsed += std::chrono::milliseconds(3000);
    frames(10);
    voice->talking = false;
    frame();
    elapsed += std::chrono::milliseconds(1500);
    const std::string right =
        levels->get_current_trial().options.at(static_cast<std::size_t>(right_option()));
    const int wrong = (right_option() + 1) % 4;
    click(centre_of_option(wrong));
    EXPECT_EQ(response_times(), std::vector<long long>{1500});
    // The toast is read, the right answer named, and the game waits for that reading to end.
    ASSERT_EQ(voice->readings.size(), 2U);
    EXPECT_EQ(voice->readings.back(),
              (std::vector<std::string>{"괜찮습니다. 달력을 확인해 보셔도 됩니다.",
                                        "정답은 " + spoken_text(right) + "입니다."}));
    frames(FEEDBACK_DURATION + 30);
    EXPECT_EQ(game->state().screen, GameState::feedback) << "the toast waits for its reading";
    voice->talking = false;
    frames(2);
    ASSERT_EQ(game->state().screen, GameState::playing);
    EXPECT_EQ(levels->get_level_info().question, 2);
    ASSERT_EQ(voice->readings.size(), 3U) << "the next question is read";
    EXPECT_EQ(voice->readings.back(), spoken_question());
    // A press during the reading cuts it off and counts as answered at once.
    elapsed += std::chrono::milliseconds(800);
    click_right_option();
    EXPECT_EQ(voice->calls.at(voice->calls.size() - 2), "stop") << "the question's reading is cut";
    EXPECT_EQ(response_times(), (std::vector<long long>{1500, 0}));
    EXPECT_EQ(voice->readings.back(), std::vector<std::string>{"맞았습니다."});
}

TEST_F(ReadAloudTest, APracticesAidShowsByItsKeyOrButtonAndIsReadWithAutoRead) {
    write_bytes(temp.path() / "players.csv", players_csv({{"p1",
                                                           "김영희",
                                                           "#4e89b0",
                                                           "2028-12-01T10:00:00",
                                                           0,
                                                           "",
                                                           LevelRule::adjusting,
                                                           0,
                                                           {}}}));
    DeviceSettings settings(temp.path());
    ASSERT_TRUE(settings.set(AUTO_READ_SETTING.key, "1"));
    speaker = voice;
    sounds = chimes;
    game = make_game();
    frame();
    ASSERT_TRUE(game->rules().take(action::Pick{"p1"}));
    press_key(SDLK_p);
    ASSERT_TRUE(game->rules().play().state().practice);
    const auto aid_drawn = [this] {
        for (const DrawOp& op : game->frame_record().ops) {
            if (const auto* button = std::get_if<draw_op::Button>(&op);
                button != nullptr && button->label == PEOPLE_TEXT::AID) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(aid_drawn());
    press_key(SDLK_h);
    EXPECT_FALSE(aid_drawn()) << "the aid shows in its place";
    const auto at = game->rules().play().state().aid_at;
    ASSERT_TRUE(at.has_value());
    std::vector<std::string> spoken;
    for (const std::string& line : aid_lines(levels->get_current_trial().kind, *at)) {
        spoken.push_back(spoken_text(line));
    }
    EXPECT_EQ(voice->readings.back(), spoken);
    // The next question offers its own aid, and the button shows it too.
    click_right_option();
    voice->talking = false;  // the toast's reading ends
    frames(FEEDBACK_DURATION + 2);
    ASSERT_TRUE(aid_drawn());
    const Rect button = game->layout().aid;
    click({button.centerx(), button.centery()});
    EXPECT_TRUE(game->rules().play().state().aid_at.has_value());
}

TEST_F(ReadAloudTest, WithoutAKoreanVoiceThereIsNoButtonAndNothingIsRead) {
    voice->voice = false;
    start({{AUTO_READ_SETTING.key, "1"}});
    EXPECT_FALSE(read_again_drawn());
    EXPECT_FALSE(game->rules().offers_read_again());
    const Rect button = game->layout().read_again;
    click({button.centerx(), button.centery()});
    press_key(SDLK_l);
    EXPECT_EQ(game->state().screen, GameState::playing);
    click_right_option();
    EXPECT_TRUE(voice->readings.empty());
    EXPECT_EQ(response_times().size(), 1U);
    // The corner's page says so, with the way to add one.
    press_key(SDLK_ESCAPE);
    game->rules().apply(intent::HoldCorner{});
    frames(DOOR_HOLD_FRAMES + 1);
    ASSERT_EQ(game->state().screen, GameState::corner);
    ASSERT_TRUE(game->take(action::OpenVoice{}));
    frame();
    const std::vector<std::string>& lines = game->state().controls->lines;
    EXPECT_EQ(lines,
              (std::vector<std::string>{std::string(SPEECH_TEXT::NO_VOICE), "음성을 더하는 방법"}));
}

TEST_F(ReadAloudTest, SoundsChimeOnARightAnswerAndAtALevelsEndButNeverOnAWrongOne) {
    for (const bool sound_on : {true, false}) {
        SCOPED_TRACE(sound_on ? "소리 켜짐" : "소리 꺼짐");
        chimes->played.clear();
        start({{SOUND_SETTING.key, sound_on ? "" : "0"}});
        click(centre_of_option((right_option() + 1) % 4));
        EXPECT_TRUE(chimes->played.empty()) << "nothing on a wrong answer";
        frames(FEEDBACK_DURATION);
        click_right_option();
        frames(FEEDBACK_DURATION);
        click_right_option();
        frames(FEEDBACK_DURATION);
        ASSERT_EQ(game->state().screen, GameState::level_complete);
        EXPECT_EQ(chimes->played, sound_on ? (std::vector<GameSound>{GameSound::right_answer,
                                                                     GameSound::right_answer,
                                                                     GameSound::level_done})
                                           : std::vector<GameSound>{});
        game.reset();
        std::filesystem::remove(temp.path() / DEVICE_SETTINGS_FILE);
    }
}

TEST_F(ReadAloudTest, TheCornerKeepsTheReadingSettingsForTheDevice) {
    start();
    press_key(SDLK_ESCAPE);
    game->rules().apply(intent::HoldCorner{});
    frames(DOOR_HOLD_FRAMES + 1);
    ASSERT_EQ(game->state().screen, GameState::corner);
    ASSERT_TRUE(game->take(action::OpenVoice{}));
    ASSERT_TRUE(game->take(action::Toggle{CornerSwitch::auto_read}));
    ASSERT_TRUE(game->take(action::Pace{SpeechPace::fast}));
    ASSERT_TRUE(game->take(action::Toggle{CornerSwitch::sound}));
    EXPECT_TRUE(game->rules().voice().auto_read());
    EXPECT_EQ(game->rules().voice().pace(), SpeechPace::fast);
    EXPECT_FALSE(game->rules().voice().sound_on());
    // Another game on the device finds them.
    game.reset();
    DeviceSettings kept(temp.path());
    EXPECT_EQ(kept.get(AUTO_READ_SETTING.key), "1");
    EXPECT_EQ(kept.get(SPEECH_PACE_SETTING), "fast");
    EXPECT_EQ(kept.get(SOUND_SETTING.key), "0");
}

TEST_F(ReadAloudTest, TheButtonSitsInFreeSpaceBesideEveryPromptAtBothSizes) {
    for (const Size screen : {Size{1440, 900}, Size{1100, 740}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        for (const QuestionKindText& kind : QUESTION_KINDS) {
            SCOPED_TRACE(std::string(kind.prompt));
            auto levels_of_one = std::make_unique<PictureLevels>();
            Trial trial;
            trial.prompt = std::string(kind.prompt);
            trial.options = {"가", "나", "다", "라"};
            levels_of_one->level_trials = {trial};
            speaker = voice;
            game = make_game(screen, std::move(levels_of_one));
            frame();
            press_key(SDLK_SPACE);
            const QuestionLayout& layout = game->layout();
            const Rect button = layout.read_again;
            ASSERT_TRUE(read_again_drawn());
            // Its own row between the board and the answers: clear of the board and of every
            // answer, on the screen.
            EXPECT_FALSE(layout.board.overlaps(button));
            EXPECT_TRUE(lies_inside(button, {0, 0, screen.width, screen.height}));
            for (const Rect& option : layout.options) {
                EXPECT_FALSE(option.overlaps(button));
            }
            // No dark pixel of the prompt's text lies in the button or in a margin around it.
            const Rect around = button.inflate(12, 12);
            int dark_outside_button = 0;
            for (int y = layout.board.y + 4; y < layout.board.bottom() - 4; ++y) {
                for (int x = layout.board.x + 4; x < layout.board.right() - 4; ++x) {
                    const Colour pixel = read_pixel(game->screen(), {x, y});
                    const bool dark = pixel.r + pixel.g + pixel.b < 3 * 110;
                    if (dark && around.contains(x, y) && !button.inflate(-4, -4).contains(x, y)) {
                        ++dark_outside_button;
                    }
                }
            }
            EXPECT_EQ(dark_outside_button, 0) << "the prompt's text runs into the button";
        }
    }
}

}  // namespace
