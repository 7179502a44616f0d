#include "rule_book.h"

#include <algorithm>
#include <cassert>

#include "overloaded.h"
#include "spoken_text.h"
#include "utf8.h"

std::chrono::milliseconds steady_elapsed() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

RuleBook::RuleBook(GameConstants game_constants, Settings game_settings,
                   std::unique_ptr<LevelManagerContract> generator, SessionLogger logger,
                   int feedback_frames, ElapsedClock elapsed, MenuPlacer menu_buttons)
    : constants_(game_constants),
      settings_(game_settings),
      feedback_duration_(feedback_frames),
      menu_buttons_(std::move(menu_buttons)),
      level_manager_(std::move(generator)),
      session_logger_(std::move(logger)),
      records_dir_(session_logger_->log_dir),
      people_(records_dir_, session_logger_->after_append),
      device_settings_(records_dir_, session_logger_->after_append),
      elapsed_(std::move(elapsed)),
      recovery_dir_(session_logger_->recovery_dir()),
      centre_(device_settings_, records_dir_, elapsed_, session_logger_->after_append),
      staff_(records_dir_, session_logger_->game_key),
      corner_(*this, people_.roster(), device_settings_, staff_, centre_, records_dir_) {
    assert(level_manager_ != nullptr && "the rule book needs a question generator");
    go_home();
}

bool RuleBook::level_study_active() const {
    return state_.study_index < static_cast<int>(state_.study_screens.size());
}

bool RuleBook::in_play() const {
    return ::in_play(state_.screen);
}

void RuleBook::apply(const Intent& player_intent) {
    if (std::holds_alternative<intent::MoveFocus>(player_intent) ||
        std::holds_alternative<intent::Confirm>(player_intent)) {
        state_.keyboard_in_use = true;
    } else if (std::holds_alternative<intent::PressAt>(player_intent) ||
               std::holds_alternative<intent::PressOption>(player_intent)) {
        state_.keyboard_in_use = false;
    }
    const GameState screen = state_.screen;
    std::visit(Overloaded{
                   [this](const intent::PressOption& press) { _handle_choice(press.index); },
                   [this, screen](const intent::MoveFocus& move) {
                       if (answering()) {
                           state_.keyboard_focus_index = move_rect_focus(
                               layout_.options, state_.keyboard_focus_index, move.direction);
                       } else if (screen == GameState::menu || on_control_screen()) {
                           move_control_focus(move.direction);
                       }
                   },
                   [this](const intent::Confirm&) { confirm(); },
                   [this, screen](const intent::Back&) {
                       if (screen == GameState::guide || screen == GameState::records ||
                           screen == GameState::today || in_play()) {
                           go_menu();
                       } else if (screen == GameState::corner) {
                           take(action::Back{});
                       }
                   },
                   [this, screen](const intent::OpenGuide&) {
                       if (screen == GameState::menu) {
                           open_guide();
                       }
                   },
                   [this, screen](const intent::OpenRecords&) {
                       if (screen == GameState::menu) {
                           open_records();
                       }
                   },
                   [this, screen](const intent::ScrollGuide& scroll) {
                       if (screen == GameState::guide) {
                           state_.guide_scroll_offset =
                               std::max(0, state_.guide_scroll_offset + scroll.lines);
                       }
                   },
                   [this](const intent::PressAt& press) { _pointer_pressed(press.point); },
                   [this, screen](const intent::OpenToday&) {
                       if (screen == GameState::menu) {
                           open_today();
                       }
                   },
                   [this](const intent::ReadAgain&) { read_question_again(); },
                   [this, screen](const intent::HoldCorner&) {
                       if (screen == GameState::menu || screen == GameState::picker) {
                           state_.door_held = 0;
                       }
                   },
                   [this](const intent::Release&) { state_.door_held.reset(); },
                   [this](const intent::TypeText& typed) {
                       if (state_.screen == GameState::corner) {
                           corner_.type(typed.text);
                           show_corner();
                       }
                   },
                   [this](const intent::Compose& composing) {
                       if (wants_text()) {
                           corner_.compose(composing.text);
                           show_corner();
                       }
                   },
                   [this](const intent::EraseBack&) {
                       if (state_.screen == GameState::corner) {
                           corner_.erase_back();
                           show_corner();
                       }
                   },
               },
               player_intent);
}

void RuleBook::confirm() {
    switch (state_.screen) {
        case GameState::menu:
        case GameState::picker:
        case GameState::corner:
            if (wants_text()) {
                take(action::Save{});
            } else if (state_.screen == GameState::menu && state_.keyboard_focus_index == 0) {
                _start_new_game();
            } else if (state_.controls && state_.keyboard_focus_index <
                                              static_cast<int>(state_.controls->controls.size())) {
                press_control(state_.controls->controls[static_cast<std::size_t>(
                    std::max(0, state_.keyboard_focus_index))]);
            }
            break;
        case GameState::playing:
            if (!step_through_study()) {
                _handle_choice(state_.keyboard_focus_index);
            }
            break;
        case GameState::level_complete:
            _go_next_level();
            break;
        case GameState::game_complete:
            // After the whole game, today's board before the menu.
            open_today();
            break;
        case GameState::records:
        case GameState::today:
            go_menu();
            break;
        case GameState::feedback:
        case GameState::guide:
            break;
    }
}

void RuleBook::tick() {
    pump_centre();
    if (state_.door_held && ++*state_.door_held >= DOOR_HOLD_FRAMES) {
        state_.door_held.reset();
        open_corner();
    }
    if (reading_question_ && !speaker_->speaking()) {
        // The automatic reading has ended: the answer time starts now.
        reading_question_ = false;
        buttons_shown_at_ = elapsed_();
    }
    if (state_.feedback_timer <= 0) {
        return;
    }
    if (state_.feedback_timer == 1 && waiting_for_reading_) {
        // The toast stays until its reading ends, so the next question does not cut it off.
        if (speaker_->speaking() && reading_waited_ < TOAST_READING_FRAMES) {
            ++reading_waited_;
            return;
        }
        waiting_for_reading_ = false;
    }
    state_.feedback_timer -= 1;
    if (state_.feedback_timer == 0 && state_.screen == GameState::feedback) {
        _advance_after_feedback();
    }
}

void RuleBook::stop() {
    stop_reading();
    _finish_session("stopped");
    session_logger_->close();
}

bool RuleBook::step_through_study() {
    if (state_.screen != GameState::playing) {
        return false;
    }
    if (level_study_active()) {
        state_.study_index += 1;
        note_buttons_shown();
        return true;
    }
    if (state_.study_phase) {
        state_.study_phase = false;
        note_buttons_shown();
        return true;
    }
    return false;
}

bool RuleBook::answering() const {
    return state_.screen == GameState::playing && !state_.study_phase && !level_study_active();
}

void RuleBook::note_buttons_shown() {
    if (!answering()) {
        return;
    }
    if (auto_read() && speaker_->has_korean_voice()) {
        read_aloud(question_lines());
        reading_question_ = true;
        buttons_shown_at_.reset();
    } else {
        buttons_shown_at_ = elapsed_();
    }
}

void RuleBook::use_voice(std::shared_ptr<Speaker> speaker, std::shared_ptr<SoundPlayer> sounds) {
    stop_reading();
    speaker_ = speaker ? std::move(speaker) : std::make_shared<SilentSpeaker>();
    sounds_ = sounds ? std::move(sounds) : std::make_shared<SilentSoundPlayer>();
}

bool RuleBook::offers_read_again() const {
    return answering() && speaker_->has_korean_voice();
}

SpeechPace RuleBook::speech_pace() const {
    return speech_pace_from(device_settings_.get(SPEECH_PACE_SETTING));
}

void RuleBook::read_aloud(const std::vector<std::string>& shown_lines) {
    stop_reading();
    if (!speaker_->has_korean_voice()) {
        return;
    }
    std::vector<std::string> sentences;
    for (const std::string& line : shown_lines) {
        if (!line.empty()) {
            sentences.push_back(spoken_text(line));
        }
    }
    speaker_->speak(sentences, speech_pace());
}

void RuleBook::stop_reading() {
    if (reading_question_) {
        // Cut off before its end, the reading leaves the answer time starting now.
        buttons_shown_at_ = elapsed_();
    }
    reading_question_ = false;
    waiting_for_reading_ = false;
    speaker_->stop();
}

void RuleBook::read_question_again() {
    if (offers_read_again()) {
        read_aloud(question_lines());
    }
}

std::vector<std::string> RuleBook::question_lines() const {
    const Trial& trial = level_manager_->get_current_trial();
    std::vector<std::string> lines{trial.prompt};
    lines.insert(lines.end(), trial.options.begin(), trial.options.end());
    return lines;
}

void RuleBook::_pointer_pressed(Point pos) {
    switch (state_.screen) {
        case GameState::menu:
        case GameState::picker:
        case GameState::corner:
            // On the menu a press beside its buttons starts, as its line says.
            if (const Control* pressed =
                    state_.controls ? control_at(*state_.controls, pos) : nullptr) {
                press_control(*pressed);
            } else if (state_.screen == GameState::menu) {
                _start_new_game();
            }
            break;
        case GameState::playing:
            if (offers_read_again() && layout_.read_again.contains(pos.x, pos.y)) {
                read_question_again();
            } else if (!step_through_study()) {
                for (int index = 0; index < static_cast<int>(layout_.options.size()); ++index) {
                    if (layout_.options[static_cast<std::size_t>(index)].contains(pos.x, pos.y)) {
                        _handle_choice(index);
                        break;
                    }
                }
            }
            break;
        case GameState::level_complete:
            _go_next_level();
            break;
        case GameState::game_complete:
            open_today();
            break;
        case GameState::guide:
        case GameState::records:
        case GameState::today:
            go_menu();
            break;
        case GameState::feedback:
            break;
    }
}

void RuleBook::clear_screens() {
    state_.summary_lines.clear();
    state_.records.reset();
    state_.feedback_text.clear();
    state_.feedback_timer = 0;
}

void RuleBook::_start_new_game() {
    // The corner may have changed the setting since the last game.
    wait_for_right_ = device_settings_.is_on(WAIT_FOR_RIGHT_SETTING);
    state_.total_score = 0;
    state_.total_trials = 0;
    clear_screens();
    start_level(std::clamp(people_.continue_from(), 1, TOTAL_LEVELS) - 1);
}

void RuleBook::_go_next_level() {
    level_manager_->next_level();
    start_level(level_manager_->current_level);
}

void RuleBook::go_menu() {
    if (state_.screen == GameState::records && records_from_staff_) {
        records_from_staff_ = false;
        clear_screens();
        state_.screen = GameState::corner;
        corner_.go(CornerPage::staff);
        show_corner();
        return;
    }
    stop_reading();
    _finish_session("stopped");
    clear_screens();
    show_menu();
}

void RuleBook::start_level(int level_index) {
    _ensure_session_started();
    level_manager_->start_level(level_index);
    state_.study_screens = level_manager_->study_screens;
    state_.study_index = 0;
    _prepare_trial();
}

void RuleBook::_prepare_trial() {
    stop_reading();
    const Trial& trial = level_manager_->get_current_trial();
    layout_ = question_layout(settings_, constants_.OPTION_COLUMNS,
                              static_cast<int>(trial.options.size()));
    state_.keyboard_focus_index = 0;
    state_.pending_advance = false;
    state_.right_shown.reset();
    state_.awaiting_right = false;
    state_.study_phase = !trial.study_text.empty();
    state_.screen = GameState::playing;
    buttons_shown_at_.reset();
    note_buttons_shown();
}

QuestionLayout question_layout(const Settings& settings, int columns, int option_count) {
    const int board_width = std::min(1120, settings.SCREEN_WIDTH - 80);
    const int board_left = Rect::floor_half(settings.SCREEN_WIDTH - board_width);
    QuestionLayout layout;
    layout.board = {board_left, 130, board_width, 280};
    layout.prompt = layout.board.inflate(-56, -56);
    // In the board's free lower right corner, beside the prompt's one line: the answer buttons
    // below the board do not move.
    constexpr int read_width = 240;
    constexpr int read_height = 80;
    layout.read_again = {layout.board.right() - 20 - read_width,
                         layout.board.bottom() - 20 - read_height, read_width, read_height};

    const int rows = std::max(1, (option_count + columns - 1) / columns);
    constexpr int gap = 24;
    const int button_width = (board_width - gap * (columns - 1)) / columns;
    const int room_below = settings.SCREEN_HEIGHT - 410 - 64;
    const int button_height = std::clamp((room_below - gap * (rows - 1)) / rows, 88, 126);
    constexpr int first_row_top = 410 + 26;

    for (int index = 0; index < option_count; ++index) {
        const int row = index / columns;
        const int column = index % columns;
        layout.options.push_back({board_left + column * (button_width + gap),
                                  first_row_top + row * (button_height + gap), button_width,
                                  button_height});
    }
    return layout;
}

void RuleBook::_handle_choice(int option_index) {
    if (!answering()) {
        return;
    }
    if (option_index < 0 || option_index >= static_cast<int>(layout_.options.size())) {
        return;
    }
    if (state_.awaiting_right) {
        // Only the right option goes on; the log and the counters keep the first choice.
        if (state_.right_shown == option_index) {
            state_.awaiting_right = false;
            _set_feedback("correct", COLORS.SUCCESS);
            state_.pending_advance = true;
            state_.screen = GameState::feedback;
            tell_feedback(true, {});
        }
        return;
    }
    const LevelInfo shown = level_manager_->get_level_info();
    const Trial& trial = level_manager_->get_current_trial();
    AnswerRecord answer{shown.level,  shown.question,
                        trial.kind,   trial.prompt,
                        trial.answer, trial.options.at(static_cast<std::size_t>(option_index))};
    // A press cuts off the reading; one during the automatic reading counts as answered at once.
    stop_reading();
    const std::chrono::milliseconds pressed_at = elapsed_();
    answer.response_ms =
        buttons_shown_at_ ? std::max<long long>(0, (pressed_at - *buttons_shown_at_).count()) : 0;
    const bool correct = level_manager_->check_answer(option_index);
    answer.correct = correct;
    session_logger_->record_answer(answer);
    state_.total_trials += 1;
    if (correct) {
        state_.total_score += 1;
        session_logger_->increment(METRICS::CORRECT_ACTIONS);
        _set_feedback("correct", COLORS.SUCCESS);
    } else {
        session_logger_->increment(METRICS::WRONG_ACTIONS);
        _set_feedback("wrong", COLORS.ERROR);
        state_.right_shown = trial.correct_index;
        state_.awaiting_right = wait_for_right_;
    }
    session_logger_->set_metric(METRICS::SCORE, state_.total_score);
    // Waiting for the right press, the toast goes and the question stays.
    state_.pending_advance = !state_.awaiting_right;
    state_.screen = GameState::feedback;
    tell_feedback(correct, correct
                               ? std::string()
                               : trial.options.at(static_cast<std::size_t>(trial.correct_index)));
}

void RuleBook::tell_feedback(bool correct, const std::string& right_answer) {
    if (correct && sound_on()) {
        sounds_->play(GameSound::right_answer);
    }
    if (!auto_read()) {
        return;
    }
    std::vector<std::string> lines{state_.feedback_text};
    if (!right_answer.empty()) {
        lines.push_back(std::string(SPEECH_TEXT::RIGHT_ANSWER_IS) + right_answer +
                        std::string(SPEECH_TEXT::RIGHT_ANSWER_END));
    }
    read_aloud(lines);
    waiting_for_reading_ = speaker_->has_korean_voice();
    reading_waited_ = 0;
}

void RuleBook::_set_feedback(std::string_view message_key, Colour color) {
    state_.feedback_text = language_manager_.get_text(message_key);
    state_.feedback_color = color;
    state_.feedback_timer = feedback_duration_;
}

void RuleBook::_advance_after_feedback() {
    if (!state_.pending_advance) {
        state_.screen = GameState::playing;
        return;
    }
    if (level_manager_->next_trial()) {
        _prepare_trial();
        return;
    }
    const LevelInfo info = level_manager_->get_level_info();
    people_.note_play(info.level, session_logger_->now());
    show_level_summary({std::string(SCORE_TEXT::LEVEL) + " " + std::to_string(info.score) + " / " +
                        std::to_string(info.total_questions)});
}

void RuleBook::show_level_summary(std::vector<std::string> lines) {
    state_.summary_lines = std::move(lines);
    const bool last = level_manager_->is_last_level();
    if (last) {
        state_.screen = GameState::game_complete;
        _finish_session("completed");
    } else {
        state_.screen = GameState::level_complete;
    }
    if (sound_on()) {
        sounds_->play(GameSound::level_done);
    }
    if (auto_read()) {
        std::vector<std::string> spoken{
            language_manager_.get_text(last ? "all_complete" : "complete")};
        spoken.insert(spoken.end(), state_.summary_lines.begin(), state_.summary_lines.end());
        read_aloud(spoken);
    }
}

void RuleBook::_ensure_session_started() {
    if (!state_.session_active) {
        session_logger_->start(language_manager_.get_current_language());
        state_.session_active = true;
    }
}

void RuleBook::open_records() {
    const RecordTexts texts = session_logger_->read_records();
    const Player* playing = player();
    open_records_of({people_.playing(), playing != nullptr ? playing->name : std::string(),
                     texts.sessions, texts.answers});
    records_from_staff_ = false;
}

void RuleBook::open_records_of(const PlayerLogs& logs) {
    const auto today = std::chrono::floor<std::chrono::days>(session_logger_->now());
    std::vector<std::string_view> kind_order;
    const std::vector<QuestionKind> kinds = level_manager_->question_kinds();
    for (const QuestionKind& kind : kinds) {
        kind_order.push_back(kind.name);
    }
    RecordsView view =
        make_records_view(summarize_records(logs.sessions_csv, logs.answers_csv,
                                            session_logger_->game_key, today, kind_order),
                          kinds);
    if (!logs.name.empty()) {
        view.title = logs.name;
        view.title += PEOPLE_TEXT::RECORDS_OF;
    }
    state_.records = std::make_shared<const RecordsView>(std::move(view));
    stop_reading();
    records_from_staff_ = true;
    state_.screen = GameState::records;
}

void RuleBook::open_guide() {
    stop_reading();
    state_.screen = GameState::guide;
}

void RuleBook::open_today() {
    if (!offers_today()) {
        go_menu();
        return;
    }
    clear_screens();
    state_.screen = GameState::today;
    if (auto_read()) {
        read_aloud(level_manager_->today_board());
    } else {
        stop_reading();
    }
}

void RuleBook::_finish_session(std::string_view status) {
    if (state_.session_active) {
        if (const auto finished = session_logger_->finish(status)) {
            if (const Player* playing = player()) {
                centre_.seal(*playing, *finished);
            }
        }
        state_.session_active = false;
        if (state_.total_trials > 0) {
            people_.note_play(0, session_logger_->now());
        }
    }
}

void RuleScenario::show_toast(RuleBook& rules, std::string_view message_key, Colour colour) {
    rules._set_feedback(message_key, colour);
}

void RuleScenario::hold_toast(RuleBook& rules) {
    rules.state_.feedback_timer = rules.feedback_duration_;
}

void RuleScenario::show_level_summary(RuleBook& rules, std::vector<std::string> lines) {
    rules.show_level_summary(std::move(lines));
}
