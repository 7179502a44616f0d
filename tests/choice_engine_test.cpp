// The engine driven through SDL's real event queue under the dummy video driver, with a pinned
// clock and seed, writing its session rows into a temporary directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "game_fixture.h"
#include "main_program.h"
#include "overloaded.h"

namespace {

using namespace std::string_literals;
const std::string HEADER =
    "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,"
    "wrong_actions,hints_used,restarts,score\r\n";

// A generator of the tests' own: fixed questions, optional study material, and a way to fail.
class ScriptedLevels : public LevelManagerContract {
public:
    std::vector<Trial> level_trials;
    std::vector<StudyScreen> screens_per_level;
    bool throw_on_answer{false};
    int trial_index{0};
    int score{0};

    void start_level(int level_index) override {
        current_level = level_index;
        trial_index = 0;
        score = 0;
        study_screens = screens_per_level;
    }
    const Trial& get_current_trial() const override {
        return level_trials[static_cast<std::size_t>(trial_index)];
    }
    bool check_answer(int option_index) override {
        if (throw_on_answer) {
            throw std::runtime_error("the question bank broke");
        }
        const bool correct = option_index == get_current_trial().correct_index;
        score += correct ? 1 : 0;
        return correct;
    }
    bool next_trial() override {
        if (trial_index + 1 < static_cast<int>(level_trials.size())) {
            ++trial_index;
            return true;
        }
        return false;
    }
    bool is_last_level() const override { return current_level >= 1; }
    void next_level() override { ++current_level; }
    LevelInfo get_level_info() const override {
        return {current_level + 1, trial_index + 1, static_cast<int>(level_trials.size()), score};
    }
};

Trial simple_trial(std::string prompt, std::string study_text = "") {
    Trial trial;
    trial.prompt = std::move(prompt);
    trial.options = {"a", "b", "c", "d"};
    trial.answer = "b";
    trial.correct_index = 1;
    trial.study_text = std::move(study_text);
    return trial;
}

class EngineTest : public GameFixture {
protected:
    void SetUp() override { game = make_game({1440, 900}); }

    int wrong_option() const { return (right_option() + 1) % 3; }
    // Answers with the keyboard: arrows to the option, then Return.
    void answer_by_keyboard(int option) {
        const int column = option % 2;
        const int row = option / 2;
        if (column == 1) {
            push_key(SDLK_RIGHT);
        }
        if (row == 1) {
            push_key(SDLK_DOWN);
        }
        press_key(SDLK_RETURN);
    }
    // Lets the feedback toast run out.
    void wait_out_feedback() { frames(FEEDBACK_DURATION); }

    std::string log() const { return read_bytes(game->rules().session_logger().log_path()); }
    std::vector<std::string> rows() const {
        std::vector<std::string> lines;
        std::istringstream stream(log());
        for (std::string line; std::getline(stream, line);) {
            lines.push_back(line);
        }
        if (!lines.empty()) {
            lines.erase(lines.begin());  // the header
        }
        return lines;
    }
};

TEST_F(EngineTest, OpensOnTheMenuInACaptionedWindow) {
    EXPECT_EQ(game->state().screen, GameState::menu);
    EXPECT_STREQ(SDL_GetWindowTitle(game->window()), "Tavlo");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(game->window(), &width, &height);
    EXPECT_EQ(width, 1440);
    EXPECT_EQ(height, 900);
    EXPECT_TRUE(SDL_GetWindowFlags(game->window()) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(game->screen()->w, 1440);
    EXPECT_EQ(game->screen()->h, 900);
    EXPECT_EQ(game->rules().session_logger().game_key, "kelmi_34_time_orientation");
    EXPECT_EQ(ChoiceGame::CONSTANTS.CAPTION, "인지 훈련");
    EXPECT_EQ(ChoiceGame::CONSTANTS.SESSION_NAME, "choice_game");
    EXPECT_FALSE(game->play().session_active);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
}

TEST_F(EngineTest, StartsAGameFromTheMenuWithSpaceReturnOrAPress) {
    const std::pair<const char*, std::function<void()>> starters[] = {
        {"space", [this] { press_key(SDLK_SPACE); }},
        {"return", [this] { press_key(SDLK_RETURN); }},
        {"press",
         [this] {
             click({5, 5});
         }},
        {"finger",
         [this] {
             push_finger_press(0.9f, 0.1f);
             frame();
         }},
    };
    for (const auto& [name, start] : starters) {
        // Back on the menu after an answer: the last game's totals are still there.
        game = make_game();
        press_key(SDLK_SPACE);
        click_right_option();
        press_key(SDLK_ESCAPE);
        ASSERT_EQ(game->state().screen, GameState::menu);
        ASSERT_EQ(game->play().total_trials, 1);
        start();
        EXPECT_EQ(game->state().screen, GameState::playing) << name;
        EXPECT_EQ(game->play().total_score, 0) << name;
        EXPECT_EQ(game->play().total_trials, 0) << name;
        EXPECT_EQ(levels->current_level, 0) << name;
        EXPECT_EQ(game->layout().options.size(),
                  3U + (levels->get_current_trial().options.size() == 4));
        EXPECT_TRUE(game->play().session_active) << name;
    }
}

TEST_F(EngineTest, TakesTheFocusedAnswerWithReturnAndRaisesTheToast) {
    press_key(SDLK_SPACE);
    answer_by_keyboard(right_option());
    EXPECT_EQ(game->state().screen, GameState::feedback);
    EXPECT_EQ(game->play().feedback_text, "맞았습니다.");
    EXPECT_EQ(game->play().feedback_color, COLORS.SUCCESS_INK);
    EXPECT_EQ(game->play().feedback_timer, FEEDBACK_DURATION - 1)
        << "the answering frame counts down once";
    EXPECT_EQ(game->play().total_score, 1);
    EXPECT_EQ(game->play().total_trials, 1);
    EXPECT_EQ(game->rules().session_logger().metrics.at("correct_actions"), 1);
    EXPECT_EQ(game->rules().session_logger().metrics.at("score"), 1);

    wait_out_feedback();
    EXPECT_EQ(game->state().screen, GameState::playing);
    EXPECT_EQ(game->state().keyboard_focus_index, 0) << "the focus returns to the first button";
    answer_by_keyboard(wrong_option());
    EXPECT_EQ(game->play().feedback_text, "괜찮습니다. 달력을 확인해 보셔도 됩니다.");
    EXPECT_EQ(game->play().feedback_color, COLORS.ERROR_INK);
    EXPECT_EQ(game->play().total_score, 1);
    EXPECT_EQ(game->play().total_trials, 2);
    EXPECT_EQ(game->rules().session_logger().metrics.at("wrong_actions"), 1);
}

TEST_F(EngineTest, MovesOnOnlyWhenTheToastHasRunOut) {
    press_key(SDLK_SPACE);
    const std::string first_prompt = levels->get_current_trial().prompt;
    answer_by_keyboard(right_option());
    frames(FEEDBACK_DURATION - 2);
    EXPECT_EQ(game->state().screen, GameState::feedback);
    EXPECT_EQ(game->play().feedback_timer, 1);
    frame();
    EXPECT_EQ(game->state().screen, GameState::playing);
    EXPECT_EQ(game->play().feedback_timer, 0);
    EXPECT_NE(levels->get_current_trial().prompt, first_prompt);
    EXPECT_EQ(levels->get_level_info().question, 2);
}

TEST_F(EngineTest, IgnoresAnswersWhileTheToastShows) {
    press_key(SDLK_SPACE);
    click(centre_of_option(right_option()));
    ASSERT_EQ(game->state().screen, GameState::feedback);
    click(centre_of_option(wrong_option()));
    press_key(SDLK_SPACE);
    press_key(SDLK_RETURN);
    press_key(SDLK_RIGHT);
    EXPECT_EQ(game->play().total_trials, 1);
    EXPECT_EQ(game->play().total_score, 1);
    EXPECT_EQ(game->state().keyboard_focus_index, 0)
        << "arrows do nothing outside a waiting question";
    EXPECT_EQ(levels->score, 1);
}

TEST_F(EngineTest, EscapeDuringTheToastLeavesTheGameAndTheCountdownChangesNothing) {
    press_key(SDLK_SPACE);
    clock.set(at(2028, 12, 31, 21, 0, 30));
    click(centre_of_option(right_option()));
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(game->state().screen, GameState::menu);
    EXPECT_FALSE(game->play().session_active);
    wait_out_feedback();
    EXPECT_EQ(game->state().screen, GameState::menu);
    EXPECT_EQ(log(), HEADER +
                         "kelmi_34_time_orientation,stopped,2028-12-31T21:00:00,"
                         "2028-12-31T21:00:30,30,ko,0,1,0,0,0,1\r\n");
}

TEST_F(EngineTest, EscapeWhileAQuestionWaitsAppendsOneStoppedRow) {
    press_key(SDLK_SPACE);
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(game->state().screen, GameState::menu);
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(rows().size(), 1U);
    EXPECT_NE(rows()[0].find(",stopped,"), std::string::npos);
}

// What an intent says, for comparing the engine's reading of an event with the expected one.
std::string describe(const std::optional<Intent>& intent) {
    if (!intent) {
        return "nothing";
    }
    return std::visit(
        Overloaded{
            [](const intent::PressOption& press) {
                return "PressOption " + std::to_string(press.index);
            },
            [](const intent::MoveFocus& move) {
                return "MoveFocus " + std::to_string(static_cast<int>(move.direction));
            },
            [](const intent::Confirm&) { return "Confirm"s; },
            [](const intent::Back&) { return "Back"s; },
            [](const intent::OpenGuide&) { return "OpenGuide"s; },
            [](const intent::OpenRecords&) { return "OpenRecords"s; },
            [](const intent::ScrollGuide& scroll) {
                return "ScrollGuide " + std::to_string(scroll.lines);
            },
            [](const intent::PressAt& press) {
                return "PressAt " + std::to_string(press.point.x) + "," +
                       std::to_string(press.point.y);
            },
            [](const intent::HoldCorner&) { return "HoldCorner"s; },
            [](const intent::Release&) { return "Release"s; },
            [](const intent::TypeText& typed) { return "TypeText " + typed.text; },
            [](const intent::Compose& composing) { return "Compose " + composing.text; },
            [](const intent::EraseBack&) { return "EraseBack"s; },
            [](const intent::OpenToday&) { return "OpenToday"s; },
            [](const intent::ReadAgain&) { return "ReadAgain"s; },
            [](const intent::OpenPractice&) { return "OpenPractice"s; },
            [](const intent::ShowAid&) { return "ShowAid"s; },
            [](const intent::OpenGroup&) { return "OpenGroup"s; },
            [](const intent::StepOn&) { return "StepOn"s; },
            [](const intent::StepBack&) { return "StepBack"s; },
            [](const intent::NextName&) { return "NextName"s; },
        },
        *intent);
}

// Every input the engine reads, and what it makes of it; the rules that follow from each intent
// are the rule book's own tests. The window is the logical frame's size, so a pixel is a point.
TEST_F(EngineTest, TurnsEachInputEventIntoTheIntentItStandsFor) {
    const auto focus = [](FocusDirection direction) {
        return describe(intent::MoveFocus{direction});
    };
    const struct {
        const char* what;
        SDL_Event event;
        std::string intent;
    } cases[] = {
        {"Space", key_event(SDLK_SPACE), "Confirm"},
        {"Return", key_event(SDLK_RETURN), "Confirm"},
        {"a held Return's repeats", key_event(SDLK_RETURN, 1), "nothing"},
        {"Escape", key_event(SDLK_ESCAPE), "Back"},
        {"I", key_event(SDLK_i), "OpenGuide"},
        {"R", key_event(SDLK_r), "OpenRecords"},
        {"Left", key_event(SDLK_LEFT), focus(FocusDirection::left)},
        {"Right", key_event(SDLK_RIGHT), focus(FocusDirection::right)},
        {"Up", key_event(SDLK_UP), focus(FocusDirection::up)},
        {"Down", key_event(SDLK_DOWN), focus(FocusDirection::down)},
        {"a key without a use", key_event(SDLK_a), "nothing"},
        {"F2, the corner's key", key_event(SDLK_F2), "HoldCorner"},
        {"T", key_event(SDLK_t), "OpenToday"},
        {"G, group play", key_event(SDLK_g), "OpenGroup"},
        {"Page Down, a clicker's forward", key_event(SDLK_PAGEDOWN), "StepOn"},
        {"Page Up, a clicker's back", key_event(SDLK_PAGEUP), "StepBack"},
        {"Tab, the next name", key_event(SDLK_TAB), "NextName"},
        {"L", key_event(SDLK_l), "ReadAgain"},
        {"a key let go",
         [] {
             SDL_Event event = key_event(SDLK_F2);
             event.type = SDL_KEYUP;
             return event;
         }(),
         "Release"},
        {"a digit", key_event(SDLK_7), "TypeText 7"},
        {"a digit of the number pad", key_event(SDLK_KP_0), "TypeText 0"},
        {"Backspace, held", key_event(SDLK_BACKSPACE, 1), "EraseBack"},
        {"text with no field to take it",
         [] {
             SDL_Event event{};
             event.type = SDL_TEXTINPUT;
             std::snprintf(event.text.text, sizeof event.text.text, "%s", "김");
             return event;
         }(),
         "nothing"},
        {"the left button", mouse_event(300, 450, SDL_BUTTON_LEFT), "PressAt 300,450"},
        {"the right button", mouse_event(300, 450, SDL_BUTTON_RIGHT), "nothing"},
        {"the middle button", mouse_event(300, 450, SDL_BUTTON_MIDDLE), "nothing"},
        {"the mouse press SDL adds for a touch",
         mouse_event(300, 450, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), "nothing"},
        {"a finger", finger_event(0.5f, 0.25f), "PressAt 720,225"},
        {"the wheel toward the player", wheel_event(-3, SDL_MOUSEWHEEL_NORMAL), "ScrollGuide 3"},
        {"the wheel away from the player", wheel_event(2, SDL_MOUSEWHEEL_NORMAL), "ScrollGuide -2"},
        // A flipped wheel already carries the platform's natural direction: taken as it comes.
        {"a flipped wheel", wheel_event(-3, SDL_MOUSEWHEEL_FLIPPED), "ScrollGuide 3"},
    };
    for (const auto& input : cases) {
        EXPECT_EQ(describe(game->intent_of(input.event)), input.intent) << input.what;
    }
}

TEST_F(EngineTest, IgnoresKeysThatDoNothingInTheirState) {
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(game->state().screen, GameState::menu);
    press_key(SDLK_LEFT);
    press_key(SDLK_KP_ENTER);
    press_key(SDLK_a);
    EXPECT_EQ(game->state().screen, GameState::menu);

    press_key(SDLK_i);
    EXPECT_EQ(game->state().screen, GameState::guide);
    press_key(SDLK_SPACE);
    press_key(SDLK_RETURN);
    press_key(SDLK_i);
    EXPECT_EQ(game->state().screen, GameState::guide);
    press_key(SDLK_ESCAPE);
    EXPECT_EQ(game->state().screen, GameState::menu);

    push_key(SDLK_SPACE, 1);  // a held key's repeat is not a press
    frame();
    EXPECT_EQ(game->state().screen, GameState::menu);
    EXPECT_FALSE(std::filesystem::exists(game->rules().session_logger().log_path()));
}

TEST_F(EngineTest, CopiesOnlyWhatChangedToTheWindow) {
    const std::size_t frame_pixels = 1440 * 900;
    frame();
    press_key(SDLK_SPACE);
    EXPECT_GT(game->copied_pixels(), frame_pixels / 2) << "a new screen is copied almost whole";
    frame();
    EXPECT_EQ(game->copied_pixels(), 0U) << "a still frame copies nothing";
    press_key(SDLK_RIGHT);
    EXPECT_GT(game->copied_pixels(), 0U);
    EXPECT_LT(game->copied_pixels(), frame_pixels / 10) << "a focus move copies the two rings";
    SDL_Surface* shown = SDL_GetWindowSurface(game->window());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(changed_areas(shown, game->screen()).empty()) << "the window shows the frame";
    press_key(SDLK_RETURN);
    EXPECT_LT(game->copied_pixels(), frame_pixels / 4) << "the toast and the score";
    EXPECT_TRUE(changed_areas(shown, game->screen()).empty());

    // Through the rest of the level, its summary, the next level and the guide, every key: the
    // window always shows exactly the frame.
    const SDL_Keycode keys[] = {SDLK_DOWN, SDLK_RETURN, SDLK_LEFT, SDLK_UP, SDLK_SPACE};
    for (int step = 0; step < 400; ++step) {
        if (step % 20 == 0) {
            push_key(keys[(step / 20) % 5]);
        }
        frame();
        ASSERT_TRUE(changed_areas(shown, game->screen()).empty()) << "step " << step;
    }
    press_key(SDLK_ESCAPE);
    press_key(SDLK_i);
    push_wheel(-2);
    frame();
    EXPECT_TRUE(changed_areas(shown, game->screen()).empty()) << "the guide";
}

TEST_F(EngineTest, IsStillExceptWhileTheToastCountsDown) {
    frame();
    EXPECT_TRUE(game->still()) << "the menu";
    press_key(SDLK_SPACE);
    EXPECT_TRUE(game->still()) << "a question waiting for its answer";
    press_key(SDLK_RETURN);
    EXPECT_FALSE(game->still()) << "the toast counts down";
    frames(FEEDBACK_DURATION - 1);
    EXPECT_TRUE(game->still()) << "the next question";
}

TEST_F(EngineTest, ShowsTheLevelSummaryAndContinuesTheSameSession) {
    press_key(SDLK_SPACE);
    for (int question = 0; question < 3; ++question) {
        click(centre_of_option(question == 1 ? wrong_option() : right_option()));
        wait_out_feedback();
    }
    EXPECT_EQ(game->state().screen, GameState::level_complete);
    EXPECT_EQ(game->play().summary_lines, std::vector<std::string>{"이번 단계 점수 2 / 3"});
    click({1, 1});
    EXPECT_EQ(game->state().screen, GameState::playing);
    EXPECT_EQ(levels->current_level, 1);
    EXPECT_TRUE(game->play().session_active);
    EXPECT_FALSE(std::filesystem::exists(game->rules().session_logger().log_path()));
    EXPECT_EQ(game->play().total_score, 2);
    EXPECT_EQ(game->play().total_trials, 3);
}

// The level's summary offers its two buttons on the desktop as the rules placed them: each one is
// painted where it lies and takes a mouse's click and a finger; the arrows move the ring to the
// second and Enter takes it; Escape goes home. Going home ends the open session with one
// "stopped" row, as leaving a level anywhere does; going on writes none.
TEST_F(EngineTest, LeavesALevelSummaryByEitherButtonOrEscape) {
    const auto button = [this](const Action& action) {
        const std::shared_ptr<const ControlScreen>& controls = game->state().controls;
        EXPECT_TRUE(controls);
        for (const Control& control : controls->controls) {
            if (control.action == action) {
                return control.rect;
            }
        }
        ADD_FAILURE() << "no button for " << action_text(action);
        return Rect{};
    };
    const auto finger_on = [this](const Rect& rect) {
        push_finger_press(static_cast<float>(rect.centerx()) / 1440.0f,
                          static_cast<float>(rect.centery()) / 900.0f);
        frame();
    };
    const Action home = action::Menu{};
    const Action on = action::NextLevel{};
    struct Case {
        const char* how;
        std::function<void()> press;
        GameState leads_to;
    };
    const std::vector<Case> cases{
        {"Escape", [this] { press_key(SDLK_ESCAPE); }, GameState::menu},
        {"a click on 처음 화면으로",
         [&] {
             const Rect rect = button(home);
             click({rect.right() - 10, rect.bottom() - 10});
         },
         GameState::menu},
        {"a finger on 처음 화면으로", [&] { finger_on(button(home)); }, GameState::menu},
        {"the arrow to 처음 화면으로 and Enter",
         [this] {
             press_key(SDLK_RIGHT);
             press_key(SDLK_RETURN);
         },
         GameState::menu},
        {"a click on 다음 단계로",
         [&] {
             const Rect rect = button(on);
             click({rect.x + 10, rect.y + 10});
         },
         GameState::playing},
        {"a finger on 다음 단계로", [&] { finger_on(button(on)); }, GameState::playing},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.how);
        ASSERT_EQ(game->state().screen, GameState::menu);
        press_key(SDLK_SPACE);
        for (int question = 0; question < 3; ++question) {
            click_right_option();
            wait_out_feedback();
        }
        ASSERT_EQ(game->state().screen, GameState::level_complete);
        // The primary button is painted in the header's ink where it lies, the other outlined.
        const auto inside_edge = [](const Rect& rect) {
            return Point{rect.x + 12, rect.centery()};
        };
        EXPECT_EQ(read_pixel(game->screen(), inside_edge(button(on))), COLORS.HEADER_INK);
        EXPECT_EQ(read_pixel(game->screen(), inside_edge(button(home))), COLORS.WHITE);
        const std::size_t rows_before = rows().size();
        tried.press();
        EXPECT_EQ(game->state().screen, tried.leads_to);
        if (tried.leads_to == GameState::menu) {
            ASSERT_EQ(rows().size(), rows_before + 1);
            EXPECT_NE(rows().back().find(",stopped,"), std::string::npos) << rows().back();
            EXPECT_FALSE(game->play().session_active);
        } else {
            EXPECT_EQ(rows().size(), rows_before) << "going on writes nothing yet";
            EXPECT_EQ(levels->current_level, 1);
            press_key(SDLK_ESCAPE);
        }
    }
}

TEST_F(EngineTest, PlaysAllTwentyLevelsIntoOneCompletedRow) {
    press_key(SDLK_SPACE);
    int answers = 0;
    int wrong = 0;
    while (game->state().screen != GameState::game_complete) {
        ASSERT_LT(answers, 200) << "the game never ended";
        if (game->state().screen == GameState::level_complete) {
            press_key(SDLK_RETURN);
            continue;
        }
        ASSERT_EQ(game->state().screen, GameState::playing);
        const bool answer_wrong = answers % 10 == 3;
        click(centre_of_option(answer_wrong ? wrong_option() : right_option()));
        wrong += answer_wrong ? 1 : 0;
        ++answers;
        clock.advance(std::chrono::seconds(2));
        wait_out_feedback();
    }
    EXPECT_EQ(answers, 98);
    EXPECT_EQ(game->play().total_trials, 98);
    EXPECT_EQ(game->play().total_score, 98 - wrong);
    EXPECT_EQ(game->play().summary_lines.size(), 1U);
    EXPECT_FALSE(game->play().session_active);
    EXPECT_EQ(log(), HEADER +
                         "kelmi_34_time_orientation,completed,2028-12-31T21:00:00,"
                         "2028-12-31T21:03:16,196,ko,0," +
                         std::to_string(98 - wrong) + "," + std::to_string(wrong) + ",0,0," +
                         std::to_string(98 - wrong) + "\r\n");

    press_key(SDLK_SPACE);
    EXPECT_EQ(game->state().screen, GameState::today) << "today's board before the menu";
    press_key(SDLK_SPACE);
    EXPECT_EQ(game->state().screen, GameState::menu);
    press_key(SDLK_SPACE);
    EXPECT_TRUE(game->play().session_active) << "the next game opens a new session";
    EXPECT_EQ(game->play().total_trials, 0);
    press_key(SDLK_ESCAPE);
    ASSERT_EQ(rows().size(), 2U);
    EXPECT_NE(rows()[1].find(",stopped,"), std::string::npos);
}

TEST_F(EngineTest, ClosingTheWindowAppendsOneStoppedRowAndNothingMore) {
    const auto close_requests = std::to_array<std::pair<const char*, std::function<void()>>>({
        {"quit", [] { push_quit(); }},
        {"window close",
         [this] {
             SDL_Event event{};
             event.type = SDL_WINDOWEVENT;
             event.window.event = SDL_WINDOWEVENT_CLOSE;
             event.window.windowID = SDL_GetWindowID(game->window());
             SDL_PushEvent(&event);
         }},
    });
    game.reset();
    for (const auto& [name, request_close] : close_requests) {
        game = make_game({1440, 900});
        press_key(SDLK_SPACE);
        click(centre_of_option(right_option()));
        request_close();
        push_key(SDLK_ESCAPE);  // dropped: it came after the close request
        frame();
        EXPECT_FALSE(running) << name;
        EXPECT_EQ(game->state().screen, GameState::feedback) << name;
        const std::string closed = log();
        game->stop();
        game.reset();
        EXPECT_EQ(read_bytes(temp.path() / "kelmi_34_time_orientation_sessions.csv"), closed);
    }
    std::vector<std::string> lines;
    std::istringstream stream(read_bytes(temp.path() / "kelmi_34_time_orientation_sessions.csv"));
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 3U) << "a header and one row per closed game";
    EXPECT_NE(lines[1].find(",stopped,"), std::string::npos);
    EXPECT_NE(lines[2].find(",stopped,"), std::string::npos);
}

TEST_F(EngineTest, MapsPressesInAResizedWindowBackToTheLayout) {
    SDL_SetWindowSize(game->window(), 2880, 1800);
    frame();
    press_key(SDLK_SPACE);
    const Point target = centre_of_option(right_option());
    click({target.x * 2 + 1, target.y * 2 + 1});
    EXPECT_EQ(game->state().screen, GameState::feedback);
    EXPECT_EQ(game->play().total_score, 1);
    EXPECT_EQ(game->layout().options[0], (Rect{160, 508, 548, 126})) << "the layout never moves";

    // A wider window adds bars at the sides; the frame is drawn in the middle.
    SDL_SetWindowSize(game->window(), 1920, 900);
    frame();
    SDL_Surface* window_surface = SDL_GetWindowSurface(game->window());
    ASSERT_NE(window_surface, nullptr);
    ASSERT_EQ(window_surface->w, 1920);
    Uint8 red = 0;
    Uint8 green = 0;
    Uint8 blue = 0;
    const auto* pixels = static_cast<const Uint32*>(window_surface->pixels);
    SDL_GetRGB(pixels[450 * window_surface->pitch / 4 + 960], window_surface->format, &red, &green,
               &blue);
    EXPECT_EQ((Colour{red, green, blue}), COLORS.BACKGROUND);
}

class StudyEngineTest : public EngineTest {
protected:
    ScriptedLevels* scripted{nullptr};

    void SetUp() override {
        auto generator = std::make_unique<ScriptedLevels>();
        scripted = generator.get();
        generator->level_trials = {simple_trial("first", "remember this"), simple_trial("second")};
        generator->screens_per_level = {{"title", "", {"line"}}, {"", "", {}}};
        game = make_game({1440, 900}, std::move(generator));
    }
};

TEST_F(StudyEngineTest, ShowsStudyScreensThenTheStudyTextBeforeTakingAnswers) {
    press_key(SDLK_SPACE);
    EXPECT_EQ(game->state().screen, GameState::playing);
    EXPECT_TRUE(game->rules().level_study_active());
    EXPECT_TRUE(game->play().study_phase);
    press_key(SDLK_RIGHT);
    EXPECT_EQ(game->state().keyboard_focus_index, 0) << "arrows wait for the study to end";

    press_key(SDLK_RETURN);
    EXPECT_EQ(game->play().study_index, 1);
    click(centre_of_option(1));
    EXPECT_EQ(game->play().study_index, 2);
    EXPECT_FALSE(game->rules().level_study_active());
    EXPECT_EQ(game->play().total_trials, 0) << "a press during the study screens is no answer";

    game->rules().apply(intent::PressOption{1});
    EXPECT_EQ(game->play().total_trials, 0) << "no answer while the study text shows";
    push_finger_press(0.5f, 0.5f);
    frame();
    EXPECT_FALSE(game->play().study_phase);
    EXPECT_EQ(game->state().screen, GameState::playing);

    click(centre_of_option(1));
    EXPECT_EQ(game->state().screen, GameState::feedback);
    EXPECT_EQ(game->play().total_score, 1);
    wait_out_feedback();
    EXPECT_FALSE(game->play().study_phase) << "the second question has no study text";
}

TEST_F(StudyEngineTest, DesktopMainClosesTheSessionAndFailsLoudlyWhenTheGameBreaks) {
    game.reset();
    std::ostringstream output;
    std::ostringstream errors;
    const int status = run_desktop_main(output, errors, [this] {
        auto generator = std::make_unique<ScriptedLevels>();
        generator->level_trials = {simple_trial("only")};
        generator->throw_on_answer = true;
        auto built = make_game({1440, 900}, std::move(generator));
        push_key(SDLK_SPACE);
        push_key(SDLK_RETURN);
        return built;
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors.str(), "Tavlo: the question bank broke\n");
    EXPECT_EQ(output.str(), startup_banner());
    const std::string written = read_bytes(temp.path() / "kelmi_34_time_orientation_sessions.csv");
    EXPECT_NE(written.find(",stopped,"), std::string::npos) << written;
    EXPECT_EQ(SDL_WasInit(0), 0U) << "SDL is shut down";
}

TEST(DesktopMain, ExitsWithZeroWhenTheWindowIsClosed) {
    TempDir temp;
    std::ostringstream output;
    std::ostringstream errors;
    const int status = run_desktop_main(output, errors, [&temp] {
        EngineOptions options;
        options.settings = settings_for_screen({1440, 900});
        options.log_dir = temp.path();
        auto built = std::make_unique<Game>(std::move(options));
        push_key(SDLK_SPACE);
        push_quit();
        return built;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors.str(), "");
    const std::string written = read_bytes(temp.path() / "kelmi_34_time_orientation_sessions.csv");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2) << written;
}

#ifdef SIGHUP
TEST(DesktopMain, EndsLikeAWindowCloseWhenTheTerminalHangsUp) {
    TempDir temp;
    std::ostringstream output;
    std::ostringstream errors;
    // The hang-up comes once the game runs, while it sleeps on a question waiting for the player.
    std::atomic<bool> game_built{false};
    std::thread terminal([&game_built] {
        for (int wait = 0; wait < 3000 && !game_built; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (game_built) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::raise(SIGHUP);
        }
    });
    const int status = run_desktop_main(output, errors, [&temp, &game_built] {
        EngineOptions options;
        options.settings = settings_for_screen({1440, 900});
        options.log_dir = temp.path();
        auto built = std::make_unique<Game>(std::move(options));
        push_key(SDLK_SPACE);
        game_built = true;
        return built;
    });
    terminal.join();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors.str(), "");
    const std::string written = read_bytes(temp.path() / "kelmi_34_time_orientation_sessions.csv");
    EXPECT_NE(written.find(",stopped,"), std::string::npos) << written;
}
#endif

TEST(InvisibleDriverProblem, RefusesAFallbackNobodyAskedFor) {
    struct Case {
        std::string_view driver;
        std::optional<std::string_view> requested;
        bool refused;
    };
    const Case cases[] = {
        {"x11", std::nullopt, false},      {"wayland", std::nullopt, false},
        {"windows", std::nullopt, false},  {"emscripten", std::nullopt, false},
        {"offscreen", std::nullopt, true}, {"dummy", std::nullopt, true},
        {"offscreen", "x11", true},        {"dummy", "dummy", false},
        {"offscreen", "offscreen", false}, {"dummy", "x11,dummy", false},
    };
    for (const Case& example : cases) {
        const auto problem = invisible_driver_problem(example.driver, example.requested);
        EXPECT_EQ(problem.has_value(), example.refused)
            << example.driver << " asked " << example.requested.value_or("(nothing)");
        if (problem) {
            EXPECT_NE(problem->find("no display"), std::string::npos);
        }
    }
}

TEST(DesktopMain, ReportsAGameThatCannotBeBuilt) {
    std::ostringstream output;
    std::ostringstream errors;
    const int status = run_desktop_main(output, errors, []() -> std::unique_ptr<Game> {
        throw std::runtime_error("cannot open the window: no display");
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(errors.str(), "Tavlo: cannot open the window: no display\n");
}

// The browser's animation-frame callbacks at a display's rate, with a little jitter, until the
// pacer has run the toast's 72 frames; the time that took, in seconds.
double seconds_for_toast(double display_hz) {
    FramePacer pacer;
    const double interval = 1000.0 / display_hz;
    const double jitter[] = {0.0, 0.4, -0.3, 0.2, -0.5};
    int frames = 0;
    double first = -1.0;
    for (int callback = 0; callback < 100000; ++callback) {
        const double now = 500.0 + callback * interval + jitter[callback % 5];
        if (!pacer.due(now)) {
            continue;
        }
        if (first < 0.0) {
            first = now;
        }
        if (++frames == FEEDBACK_DURATION + 1) {
            return (now - first) / 1000.0;
        }
    }
    return -1.0;
}

TEST(FramePacer, KeepsTheToastNearItsSecondsAtEveryDisplayRate) {
    for (const double hz : {60.0, 75.0, 90.0, 100.0, 120.0, 144.0, 240.0}) {
        EXPECT_NEAR(seconds_for_toast(hz), 1.2, 0.1) << hz << " Hz";
    }
}

TEST(FramePacer, RunsTheFirstCallbackAfterARestartOrALongGap) {
    FramePacer pacer;
    EXPECT_TRUE(pacer.due(1000.0));
    EXPECT_FALSE(pacer.due(1005.0)) << "too soon";
    EXPECT_TRUE(pacer.due(1016.0)) << "on time within the tolerance";
    EXPECT_TRUE(pacer.due(5000.0)) << "after a long gap: at once";
    EXPECT_FALSE(pacer.due(5001.0)) << "and paced from there, without catching up";
    pacer.restart();
    EXPECT_TRUE(pacer.due(5002.0));
}

TEST(FrameClock, HoldsTheLoopToSixtyFramesASecond) {
    ASSERT_EQ(SDL_Init(SDL_INIT_TIMER), 0);
    FrameClock clock;
    clock.tick(FPS);
    const Uint64 start = SDL_GetPerformanceCounter();
    for (int frame = 0; frame < 30; ++frame) {
        clock.tick(FPS);
    }
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    SDL_Quit();
    EXPECT_GT(seconds, 0.48);
    EXPECT_LT(seconds, 0.70);
}

}  // namespace

namespace {

// The focus ring frames an answer only for a player who uses the keyboard: to anyone else a framed
// answer reads as the suggested one.
TEST_F(EngineTest, ShowsTheFocusRingOnlyToKeyboardPlayers) {
    const auto ring_shown = [this](int option) {
        const Rect ring =
            focus_ring_area(game->layout().options.at(static_cast<std::size_t>(option)));
        return read_pixel(game->screen(), {ring.centerx(), ring.y + 1}) == COLORS.FOCUS_RING;
    };
    frame();
    click({720, 880});  // the menu, below its records button
    ASSERT_EQ(game->state().screen, GameState::playing);
    EXPECT_FALSE(ring_shown(0)) << "a new question started by a press frames nothing";
    press_key(SDLK_RIGHT);
    EXPECT_TRUE(ring_shown(1));
    click({5, 5});  // a press beside the buttons
    EXPECT_FALSE(ring_shown(1));
    EXPECT_EQ(game->state().keyboard_focus_index, 1)
        << "the focus itself stays where the keys left it";
    press_key(SDLK_RETURN);
    frames(FEEDBACK_DURATION);
    ASSERT_EQ(game->state().screen, GameState::playing);
    EXPECT_TRUE(ring_shown(0)) << "a keyboard player sees the ring on the next question";
}

// The window fits the display's usable area, with the frame's proportions, never larger than the
// frame.
TEST(WindowPlacement, FitsTheUsableAreaKeepingTheProportions) {
    struct Case {
        Size logical;
        Rect usable;
        int border_top;
        Rect expected;
    };
    const Case cases[] = {
        {{1440, 900}, {0, 0, 1920, 1080}, 0, {240, 90, 1440, 900}},
        {{1100, 740}, {0, 0, 1024, 768}, 0, {0, 40, 1024, 688}},
        {{1100, 740}, {0, 0, 800, 600}, 0, {0, 31, 800, 538}},
        {{1100, 740}, {0, 0, 1366, 728}, 30, {164, 30, 1037, 698}},  // a task bar and a title bar
        {{1440, 900}, {1920, 24, 1280, 776}, 0, {1939, 24, 1241, 776}},  // a second display
    };
    for (const Case& item : cases) {
        EXPECT_EQ(window_placement(item.logical, item.usable, item.border_top), item.expected)
            << item.usable.w << "x" << item.usable.h;
    }
}

}  // namespace
