#include "play_part.h"

#include <algorithm>

std::chrono::milliseconds steady_elapsed() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

QuestionLayout question_layout(const Settings& settings, int columns, int option_count) {
    const int board_width = std::min(1120, settings.SCREEN_WIDTH - 80);
    const int board_left = Rect::floor_half(settings.SCREEN_WIDTH - board_width);
    QuestionLayout layout;
    layout.board = {board_left, 130, board_width, 280};
    layout.prompt = layout.board.inflate(-56, -56);
    // The question's own controls stand in a row of their own between the board and the answers,
    // "도움 보기" at its left and "다시 듣기" at its right, so no prompt, aid or answer reaches
    // them and they cover none. The row is there whether they show or not: the answers never move.
    constexpr int control_width = 240;
    const int control_height = std::max(56, settings.SCREEN_HEIGHT * 8 / 100);
    const int row_top = layout.board.bottom() + 12;
    layout.read_again = {layout.board.right() - control_width, row_top, control_width,
                         control_height};
    layout.aid = {layout.board.x, row_top, control_width, control_height};

    const int rows = std::max(1, (option_count + columns - 1) / columns);
    constexpr int gap = 24;
    const int button_width = (board_width - gap * (columns - 1)) / columns;
    const int first_row_top = row_top + control_height + 14;
    const int room_below = settings.SCREEN_HEIGHT - first_row_top - 38;
    const int button_height = std::clamp((room_below - gap * (rows - 1)) / rows, 88, 126);

    for (int index = 0; index < option_count; ++index) {
        const int row = index / columns;
        const int column = index % columns;
        layout.options.push_back({board_left + column * (button_width + gap),
                                  first_row_top + row * (button_height + gap), button_width,
                                  button_height});
    }
    return layout;
}

PlayPart::PlayPart(PlayHost& host, const Settings& settings, int columns, ReadingVoice& voice,
                   ElapsedClock elapsed, int feedback_frames)
    : host_(host),
      settings_(settings),
      columns_(columns),
      feedback_frames_(feedback_frames),
      voice_(voice),
      elapsed_(std::move(elapsed)) {}

bool PlayPart::level_study_active() const {
    return state_.study_index < static_cast<int>(state_.study_screens.size());
}

bool PlayPart::answering() const {
    return screen_ == GameState::playing && !state_.study_phase && !level_study_active();
}

void PlayPart::start_game(int level_index, const PlayLoan& loan, bool wait_for_right) {
    wait_for_right_ = wait_for_right;
    state_.total_score = 0;
    state_.total_trials = 0;
    state_.practice = false;
    clear();
    _start_level(level_index, loan);
}

bool PlayPart::start_practice(const std::vector<std::string>& kinds, int level_index,
                              const PlayLoan& loan, bool wait_for_right) {
    wait_for_right_ = wait_for_right;
    clear();
    if (!loan.levels.start_practice(kinds, level_index)) {
        return false;
    }
    state_.total_score = 0;
    state_.total_trials = 0;
    state_.practice = true;
    if (!state_.session_active) {
        loan.logger.start(language_.get_current_language());
        state_.session_active = true;
    }
    state_.study_screens.clear();
    state_.study_index = 0;
    _prepare_trial(loan.levels);
    return true;
}

bool PlayPart::show_aid(LocalTime now, const LevelManagerContract& levels) {
    if (!offers_aid()) {
        return false;
    }
    stop_reading();
    state_.aid_at = split_local_time(now);
    if (voice_.auto_read()) {
        read_aloud(aid_lines(levels.get_current_trial().kind, *state_.aid_at));
    }
    return true;
}

DateKind aid_kind(std::string_view key) {
    const QuestionKindText* kind = find_question_kind(key);
    return kind != nullptr ? kind->kind : DateKind::day;
}

std::vector<std::string> aid_lines(std::string_view kind, const LocalDateParts& at) {
    const std::string year = std::to_string(at.year) + std::string(UNIT::YEAR);
    const std::string month = std::to_string(at.month) + std::string(UNIT::MONTH);
    const std::string end(PEOPLE_TEXT::AID_SAY_END);
    switch (aid_kind(kind)) {
        case DateKind::year:
            return {std::string(PEOPLE_TEXT::AID_SAY_YEAR) + year + end};
        case DateKind::day_part:
            return {std::string(PEOPLE_TEXT::AID_SAY_NOW) +
                    std::string(day_part_for_hour(at.hour)) + end};
        case DateKind::season:
            return {std::string(PEOPLE_TEXT::AID_SAY_NOW) + month + ", " +
                    std::string(MONTH_SEASON(at.month)) + end};
        case DateKind::weekday:
        case DateKind::day:
        case DateKind::tomorrow:
        case DateKind::month:
            break;
    }
    const std::string_view weekday = WEEKDAYS[static_cast<std::size_t>(((at.weekday % 7) + 7) % 7)];
    return {std::string(PEOPLE_TEXT::AID_SAY_TODAY) + year + " " + month + " " +
            std::to_string(at.day) + std::string(UNIT::DAY) + " " + std::string(weekday) + end};
}

void PlayPart::next_level(const PlayLoan& loan) {
    loan.levels.next_level();
    _start_level(loan.levels.current_level, loan);
}

void PlayPart::_start_level(int level_index, const PlayLoan& loan) {
    if (!state_.session_active) {
        loan.logger.start(language_.get_current_language());
        state_.session_active = true;
    }
    loan.levels.start_level(level_index);
    state_.study_screens = loan.levels.study_screens;
    state_.study_index = 0;
    _prepare_trial(loan.levels);
}

void PlayPart::_prepare_trial(const LevelManagerContract& levels) {
    stop_reading();
    const Trial& trial = levels.get_current_trial();
    layout_ = question_layout(settings_, columns_, static_cast<int>(trial.options.size()));
    pending_advance_ = false;
    state_.right_shown.reset();
    state_.aid_at.reset();
    awaiting_right_ = false;
    state_.study_phase = !trial.study_text.empty();
    screen_ = GameState::playing;
    host_.question_shown();
    buttons_shown_at_.reset();
    _note_buttons_shown(levels);
}

bool PlayPart::step_through_study(const LevelManagerContract& levels) {
    if (screen_ != GameState::playing) {
        return false;
    }
    if (level_study_active()) {
        state_.study_index += 1;
        _note_buttons_shown(levels);
        return true;
    }
    if (state_.study_phase) {
        state_.study_phase = false;
        _note_buttons_shown(levels);
        return true;
    }
    return false;
}

void PlayPart::_note_buttons_shown(const LevelManagerContract& levels) {
    if (!answering()) {
        return;
    }
    if (voice_.auto_read() && voice_.has_korean_voice()) {
        read_aloud(_question_lines(levels));
        reading_question_ = true;
        buttons_shown_at_.reset();
    } else {
        buttons_shown_at_ = elapsed_();
    }
}

void PlayPart::stop_reading() {
    if (reading_question_) {
        // Cut off before its end, the reading leaves the answer time starting now.
        buttons_shown_at_ = elapsed_();
    }
    reading_question_ = false;
    waiting_for_reading_ = false;
    voice_.stop();
}

void PlayPart::read_aloud(const std::vector<std::string>& shown_lines) {
    stop_reading();
    voice_.read(shown_lines);
}

void PlayPart::read_question_again(const LevelManagerContract& levels) {
    if (offers_read_again()) {
        read_aloud(_question_lines(levels));
    }
}

std::vector<std::string> PlayPart::_question_lines(const LevelManagerContract& levels) const {
    const Trial& trial = levels.get_current_trial();
    std::vector<std::string> lines{trial.prompt};
    lines.insert(lines.end(), trial.options.begin(), trial.options.end());
    return lines;
}

void PlayPart::choose(int option_index, const PlayLoan& loan) {
    if (!answering()) {
        return;
    }
    if (option_index < 0 || option_index >= static_cast<int>(layout_.options.size())) {
        return;
    }
    if (awaiting_right_) {
        // Only the right option goes on; the log and the counters keep the first choice.
        if (state_.right_shown == option_index) {
            awaiting_right_ = false;
            show_toast("correct", COLORS.SUCCESS_INK);
            pending_advance_ = true;
            screen_ = GameState::feedback;
            _tell_feedback(true, {});
        }
        return;
    }
    const LevelInfo shown = loan.levels.get_level_info();
    const Trial& trial = loan.levels.get_current_trial();
    AnswerRecord answer{shown.level,  shown.question,
                        trial.kind,   trial.prompt,
                        trial.answer, trial.options.at(static_cast<std::size_t>(option_index))};
    // A press cuts off the reading; one during the automatic reading counts as answered at once.
    stop_reading();
    const std::chrono::milliseconds pressed_at = elapsed_();
    answer.response_ms =
        buttons_shown_at_ ? std::max<long long>(0, (pressed_at - *buttons_shown_at_).count()) : 0;
    const bool correct = loan.levels.check_answer(option_index);
    answer.correct = correct;
    if (state_.practice) {
        answer.aid = state_.aid_at.has_value();
    }
    loan.logger.record_answer(answer);
    state_.total_trials += 1;
    if (correct) {
        state_.total_score += 1;
        loan.logger.increment(METRICS::CORRECT_ACTIONS);
        show_toast("correct", COLORS.SUCCESS_INK);
    } else {
        loan.logger.increment(METRICS::WRONG_ACTIONS);
        show_toast("wrong", COLORS.ERROR_INK);
        state_.right_shown = trial.correct_index;
        awaiting_right_ = wait_for_right_;
    }
    loan.logger.set_metric(METRICS::SCORE, state_.total_score);
    // Waiting for the right press, the toast goes and the question stays.
    pending_advance_ = !awaiting_right_;
    screen_ = GameState::feedback;
    _tell_feedback(correct, correct
                                ? std::string()
                                : trial.options.at(static_cast<std::size_t>(trial.correct_index)));
}

void PlayPart::_tell_feedback(bool correct, const std::string& right_answer) {
    if (correct) {
        voice_.sound(GameSound::right_answer);
    }
    if (!voice_.auto_read()) {
        return;
    }
    std::vector<std::string> lines{state_.feedback_text};
    if (!right_answer.empty()) {
        lines.push_back(std::string(SPEECH_TEXT::RIGHT_ANSWER_IS) + right_answer +
                        std::string(SPEECH_TEXT::RIGHT_ANSWER_END));
    }
    read_aloud(lines);
    waiting_for_reading_ = voice_.has_korean_voice();
    reading_waited_ = 0;
}

void PlayPart::show_toast(std::string_view message_key, Colour colour) {
    state_.feedback_text = language_.get_text(message_key);
    state_.feedback_color = colour;
    state_.feedback_timer = feedback_frames_;
}

void PlayPart::tick(const PlayLoan& loan) {
    if (reading_question_ && !voice_.speaking()) {
        // The automatic reading has ended: the answer time starts now.
        reading_question_ = false;
        buttons_shown_at_ = elapsed_();
    }
    if (state_.feedback_timer <= 0) {
        return;
    }
    if (state_.feedback_timer == 1 && waiting_for_reading_) {
        // The toast stays until its reading ends, so the next question does not cut it off.
        if (voice_.speaking() && reading_waited_ < TOAST_READING_FRAMES) {
            ++reading_waited_;
            return;
        }
        waiting_for_reading_ = false;
    }
    state_.feedback_timer -= 1;
    if (state_.feedback_timer == 0 && screen_ == GameState::feedback) {
        _advance_after_feedback(loan);
    }
}

void PlayPart::_advance_after_feedback(const PlayLoan& loan) {
    if (!pending_advance_) {
        screen_ = GameState::playing;
        return;
    }
    if (loan.levels.next_trial()) {
        _prepare_trial(loan.levels);
        return;
    }
    const LevelInfo info = loan.levels.get_level_info();
    host_.level_finished(info);
    show_level_summary({std::string(SCORE_TEXT::LEVEL) + " " + std::to_string(info.score) + " / " +
                        std::to_string(info.total_questions)},
                       loan);
}

void PlayPart::show_level_summary(std::vector<std::string> lines, const PlayLoan& loan) {
    state_.summary_lines = std::move(lines);
    const bool last = loan.levels.is_last_level();
    if (last) {
        screen_ = GameState::game_complete;
        finish_session("completed", loan.logger);
    } else {
        screen_ = GameState::level_complete;
    }
    voice_.sound(GameSound::level_done);
    if (voice_.auto_read()) {
        std::vector<std::string> spoken{
            state_.practice ? std::string(PEOPLE_TEXT::PRACTICE_DONE)
                            : language_.get_text(last ? "all_complete" : "complete")};
        spoken.insert(spoken.end(), state_.summary_lines.begin(), state_.summary_lines.end());
        read_aloud(spoken);
    }
}

void PlayPart::finish_session(std::string_view status, SessionLogger& logger) {
    if (!state_.session_active) {
        return;
    }
    const std::optional<FinishedSession> rows = logger.finish(status);
    state_.session_active = false;
    host_.session_finished(rows, state_.total_trials > 0);
}

void PlayPart::clear() {
    state_.summary_lines.clear();
    state_.feedback_text.clear();
    state_.feedback_timer = 0;
    screen_.reset();
}
