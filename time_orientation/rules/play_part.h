// One game in play: its levels' questions, the answers given and their totals, the study material
// before a question, the feedback toast, and when a question's answer time starts (after its
// automatic reading, where there is one). The rule book routes the player's presses here while a
// game is on screen and shows the screen this part names; the part tells the rule book through
// PlayHost when a level is finished and when the session ends. No window, no SDL.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "constants.h"
#include "language.h"
#include "level_contract.h"
#include "local_clock.h"
#include "reading_voice.h"
#include "shared_session_logger.h"

// The running program's elapsed clock: how long a player took to answer.
std::chrono::milliseconds steady_elapsed();

// The longest a toast waits for its reading to end: ten seconds.
inline constexpr int TOAST_READING_FRAMES = 10 * FPS;

// Where the question board, the prompt and one button per option go on a screen, for a game with
// the given number of button columns.
struct QuestionLayout {
    Rect board;
    Rect prompt;
    std::vector<Rect> options;  // one per answer button, index = option index
    // "다시 듣기", at the right of the controls' row between the board and the answers; shown
    // while the question can be read again.
    Rect read_again;
    // "도움 보기", at the left of that row; shown in a practice until the aid shows.
    Rect aid;
};
QuestionLayout question_layout(const Settings& settings, int columns, int option_count);

// What the play screens show. Anyone may read it; the play part alone changes it.
struct PlayState {
    int feedback_timer{0};  // frames left of the toast
    std::string feedback_text;
    Colour feedback_color{COLORS.SUCCESS_INK};
    // The level's or the game's summary while it shows.
    std::vector<std::string> summary_lines;
    int total_score{0};   // right answers in the current game
    int total_trials{0};  // answers given in the current game
    // The question's own study text shows before its buttons.
    bool study_phase{false};
    // The level's study screens, shown one by one before its first question.
    std::vector<StudyScreen> study_screens;
    int study_index{0};
    bool session_active{false};
    // After a wrong answer, until the next question: the right option, outlined with "정답".
    std::optional<int> right_shown;
    // "맞춤 연습" is on screen: each question offers its aid.
    bool practice{false};
    // The question's aid shows, as the clock read when it was asked for.
    std::optional<LocalDateParts> aid_at;
};

// What an aid says, read aloud as it shows: "오늘은 2028년 12월 31일 일요일입니다." beside the
// calendar, "올해는 2028년입니다.", "지금은 밤입니다." or "지금은 12월, 겨울입니다.".
std::vector<std::string> aid_lines(std::string_view kind, const LocalDateParts& at);
// The kind of aid a question of the kind named key gets: its own, or the calendar's for a kind
// this game does not have.
DateKind aid_kind(std::string_view key);

// What play tells the rule book.
class PlayHost {
public:
    // A new question shows: the keyboard's focus goes to its first option.
    virtual void question_shown() = 0;
    // A level was finished: its number (1-based), its right answers and its questions.
    virtual void level_finished(const LevelInfo& finished) = 0;
    // The session ended with these rows (absent where the logger had none open); answered says
    // whether any answer was given in the game.
    virtual void session_finished(const std::optional<FinishedSession>& rows, bool answered) = 0;

protected:
    ~PlayHost() = default;
};

// What the rule book lends play for one call: the generator of the questions and the session's
// logger, which the rule book makes again for each player. Play keeps neither after the call.
struct PlayLoan {
    LevelManagerContract& levels;
    SessionLogger& logger;
};

class PlayPart {
public:
    PlayPart(PlayHost& host, const Settings& settings, int columns, ReadingVoice& voice,
             ElapsedClock elapsed, int feedback_frames);

    const PlayState& state() const { return state_; }
    // Where the current question's board, prompt, "다시 듣기" and answer buttons are.
    const QuestionLayout& layout() const { return layout_; }
    // The play screen showing: playing, feedback, level_complete or game_complete; absent when
    // play is not on screen.
    std::optional<GameState> screen() const { return screen_; }

    // A new game from the 0-based level: totals start afresh, the session opens. wait_for_right:
    // after a wrong answer the game waits until the right one is pressed (as who plays is set).
    void start_game(int level_index, const PlayLoan& loan, bool wait_for_right);
    // "맞춤 연습" of these kinds, its answers counted at the 0-based level; false (nothing starts)
    // when the generator has no practice.
    bool start_practice(const std::vector<std::string>& kinds, int level_index,
                        const PlayLoan& loan, bool wait_for_right);
    // "도움 보기": the question's aid shows, read at now; nothing unless a practice's question can
    // be answered and its aid is not yet shown.
    bool show_aid(LocalTime now, const LevelManagerContract& levels);
    bool offers_aid() const { return state_.practice && answering() && !state_.aid_at; }
    // After a wrong answer, the game waits for the right one's press before it goes on.
    bool awaits_right() const { return awaiting_right_; }
    // On from a level's summary to the next level.
    void next_level(const PlayLoan& loan);
    // A press of an answer button; nothing unless a question's buttons can be pressed.
    void choose(int option_index, const PlayLoan& loan);
    // A press or confirm while study material shows moves through it; true when it did.
    bool step_through_study(const LevelManagerContract& levels);
    // One frame: the toast counts down, and the game moves on when it runs out.
    void tick(const PlayLoan& loan);
    // Ends an open session with this status.
    void finish_session(std::string_view status, SessionLogger& logger);
    // Play leaves the screen: the summary and the toast go. The session stays as it is.
    void clear();

    // Study screens of the level are still being shown.
    bool level_study_active() const;
    // A question's answer buttons can be pressed: it is on screen, its study material seen.
    bool answering() const;
    // "다시 듣기" shows: a question's buttons can be pressed and a Korean voice can read it.
    bool offers_read_again() const { return answering() && voice_.has_korean_voice(); }
    // Cuts off any reading (as stop_reading does) and reads the shown lines aloud.
    void read_aloud(const std::vector<std::string>& shown_lines);
    // "다시 듣기": the question and its options read from the start, where it is offered.
    void read_question_again(const LevelManagerContract& levels);
    // Cuts off the reading, as a new screen, a press or leaving does; a question's answer time
    // starts now if its automatic reading was cut off.
    void stop_reading();
    // Something changes with time alone: the toast counts down, or a reading the game waits for
    // goes on.
    bool animating() const {
        return state_.feedback_timer > 0 || reading_question_ || waiting_for_reading_;
    }

    // For scenes set up straight away (RuleScenario): the toast for a text key at full length,
    // the toast's countdown again, a level summary with these lines.
    void show_toast(std::string_view message_key, Colour colour);
    void hold_toast() { state_.feedback_timer = feedback_frames_; }
    void show_level_summary(std::vector<std::string> lines, const PlayLoan& loan);

private:
    void _start_level(int level_index, const PlayLoan& loan);
    void _prepare_trial(const LevelManagerContract& levels);
    void _advance_after_feedback(const PlayLoan& loan);
    // Notes the moment the answer buttons can be pressed, once they can; with "자동 읽기" the
    // question is read first and the moment is the end of that reading.
    void _note_buttons_shown(const LevelManagerContract& levels);
    // The question's prompt and then its options, in order.
    std::vector<std::string> _question_lines(const LevelManagerContract& levels) const;
    // The chime for a right answer, and the toast read aloud with "자동 읽기", after a wrong
    // answer with the right one named.
    void _tell_feedback(bool correct, const std::string& right_answer);

    PlayHost& host_;
    const Settings& settings_;
    const int columns_;
    const int feedback_frames_;
    ReadingVoice& voice_;
    ElapsedClock elapsed_;
    LanguageManager language_;
    PlayState state_;
    QuestionLayout layout_;
    std::optional<GameState> screen_;
    std::optional<std::chrono::milliseconds> buttons_shown_at_;
    // The toast's end moves on to the next question; not while the game waits for the right one.
    bool pending_advance_{false};
    // After a wrong answer the game waits for a press on the right one (a setting of the corner).
    bool wait_for_right_{false};
    bool awaiting_right_{false};
    // The question is being read automatically: its answer time starts when the reading ends.
    bool reading_question_{false};
    // The toast waits for its reading to end, for at most TOAST_READING_FRAMES.
    bool waiting_for_reading_{false};
    int reading_waited_{0};
};
