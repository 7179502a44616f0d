#include "rule_book.h"

#include <algorithm>
#include <cassert>

#include "../overloaded.h"

namespace {

namespace states = GAME_STATES;

constexpr std::string_view PAGE_ACTION_NAMES[] = {"start", "next", "menu", "records", "guide"};

}  // namespace

std::optional<PageAction> page_action_from_name(std::string_view name) {
    for (const PageAction action : {PageAction::start, PageAction::next, PageAction::menu,
                                    PageAction::records, PageAction::guide}) {
        if (page_action_name(action) == name) {
            return action;
        }
    }
    return std::nullopt;
}

std::string_view page_action_name(PageAction action) {
    return PAGE_ACTION_NAMES[static_cast<std::size_t>(action)];
}

std::chrono::milliseconds steady_elapsed() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

RuleBook::RuleBook(GameConstants game_constants, Settings game_settings,
                   std::unique_ptr<LevelManagerContract> generator, SessionLogger logger,
                   int feedback_frames, ElapsedClock elapsed)
    : constants(game_constants),
      settings(game_settings),
      feedback_duration(feedback_frames),
      level_manager(std::move(generator)),
      session_logger(std::move(logger)),
      elapsed_(std::move(elapsed)) {
    assert(level_manager != nullptr && "the rule book needs a question generator");
}

bool RuleBook::level_study_active() const {
    return study_index < static_cast<int>(study_screens.size());
}

bool RuleBook::in_play() const {
    return state == states::PLAYING || state == states::FEEDBACK;
}

void RuleBook::apply(const Intent& player_intent) {
    if (std::holds_alternative<intent::MoveFocus>(player_intent) ||
        std::holds_alternative<intent::Confirm>(player_intent)) {
        keyboard_in_use = true;
    } else if (std::holds_alternative<intent::PressAt>(player_intent) ||
               std::holds_alternative<intent::PressOption>(player_intent)) {
        keyboard_in_use = false;
    }
    std::visit(Overloaded{
                   [this](const intent::PressOption& press) { _handle_choice(press.index); },
                   [this](const intent::MoveFocus& move) {
                       if (state == states::PLAYING && !study_phase && !level_study_active()) {
                           keyboard_focus_index =
                               move_rect_focus(option_rects, keyboard_focus_index, move.direction);
                       }
                   },
                   [this](const intent::Confirm&) { confirm(); },
                   [this](const intent::Back&) {
                       if (state == states::LICENSE || state == states::RECORDS || in_play()) {
                           go_menu();
                       }
                   },
                   [this](const intent::OpenGuide&) {
                       if (state == states::MENU) {
                           open_guide();
                       }
                   },
                   [this](const intent::OpenRecords&) {
                       if (state == states::MENU) {
                           open_records();
                       }
                   },
                   [this](const intent::ScrollGuide& scroll) {
                       if (state == states::LICENSE) {
                           license_scroll_offset =
                               std::max(0, license_scroll_offset + scroll.lines);
                       }
                   },
                   [this](const intent::PressAt& press) { _pointer_pressed(press.point); },
               },
               player_intent);
}

void RuleBook::confirm() {
    if (state == states::MENU) {
        _start_new_game();
    } else if (state == states::PLAYING) {
        if (!step_through_study()) {
            _handle_choice(keyboard_focus_index);
        }
    } else if (state == states::LEVEL_COMPLETE) {
        _go_next_level();
    } else if (state == states::GAME_COMPLETE || state == states::RECORDS) {
        go_menu();
    }
}

bool RuleBook::take_page_action(PageAction action) {
    // The page's buttons are pressed by mouse or finger.
    keyboard_in_use = false;
    switch (action) {
        case PageAction::start:
            if (state != states::MENU) {
                return false;
            }
            _start_new_game();
            return true;
        case PageAction::next:
            if (state != states::LEVEL_COMPLETE) {
                return false;
            }
            _go_next_level();
            return true;
        case PageAction::menu:
            if (state != states::LEVEL_COMPLETE && state != states::GAME_COMPLETE &&
                state != states::LICENSE && state != states::RECORDS) {
                return false;
            }
            go_menu();
            return true;
        case PageAction::records:
            if (state != states::MENU) {
                return false;
            }
            open_records();
            return true;
        case PageAction::guide:
            if (state != states::MENU) {
                return false;
            }
            open_guide();
            return true;
    }
    return false;
}

void RuleBook::tick() {
    if (feedback_timer <= 0) {
        return;
    }
    feedback_timer -= 1;
    if (feedback_timer == 0 && state == states::FEEDBACK) {
        _advance_after_feedback();
    }
}

void RuleBook::stop() {
    _finish_session("stopped");
    session_logger.close();
}

bool RuleBook::step_through_study() {
    if (state != states::PLAYING) {
        return false;
    }
    if (level_study_active()) {
        _advance_study();
        note_buttons_shown();
        return true;
    }
    if (study_phase) {
        study_phase = false;
        note_buttons_shown();
        return true;
    }
    return false;
}

void RuleBook::note_buttons_shown() {
    if (state == states::PLAYING && !study_phase && !level_study_active()) {
        buttons_shown_at_ = elapsed_();
    }
}

void RuleBook::_pointer_pressed(Point pos) {
    if (state == states::MENU) {
        if (records_button.contains(pos.x, pos.y)) {
            open_records();
        } else {
            _start_new_game();
        }
    } else if (state == states::PLAYING) {
        if (!step_through_study()) {
            for (int index = 0; index < static_cast<int>(option_rects.size()); ++index) {
                if (option_rects[static_cast<std::size_t>(index)].contains(pos.x, pos.y)) {
                    _handle_choice(index);
                    break;
                }
            }
        }
    } else if (state == states::LEVEL_COMPLETE) {
        _go_next_level();
    } else if (state == states::GAME_COMPLETE || state == states::LICENSE ||
               state == states::RECORDS) {
        go_menu();
    }
}

void RuleBook::clear_screens() {
    summary_lines.clear();
    records.reset();
    feedback_text.clear();
    feedback_timer = 0;
}

void RuleBook::_start_new_game() {
    total_score = 0;
    total_trials = 0;
    clear_screens();
    start_level(0);
}

void RuleBook::_go_next_level() {
    level_manager->next_level();
    start_level(level_manager->current_level);
}

void RuleBook::go_menu() {
    _finish_session("stopped");
    clear_screens();
    state = std::string(states::MENU);
}

void RuleBook::start_level(int level_index) {
    _ensure_session_started();
    level_manager->start_level(level_index);
    study_screens = level_manager->study_screens;
    study_index = 0;
    _prepare_trial();
}

void RuleBook::_prepare_trial() {
    const Trial& trial = level_manager->get_current_trial();
    _layout(static_cast<int>(trial.options.size()));
    keyboard_focus_index = 0;
    pending_advance = false;
    study_phase = !trial.study_text.empty();
    state = std::string(states::PLAYING);
    buttons_shown_at_.reset();
    note_buttons_shown();
}

void RuleBook::_layout(int option_count) {
    const int board_width = std::min(1120, settings.SCREEN_WIDTH - 80);
    const int board_left = Rect::floor_half(settings.SCREEN_WIDTH - board_width);
    board_rect = {board_left, 130, board_width, 280};
    prompt_rect = board_rect.inflate(-56, -56);

    const int columns = constants.OPTION_COLUMNS;
    const int rows = std::max(1, (option_count + columns - 1) / columns);
    constexpr int gap = 24;
    const int button_width = (board_width - gap * (columns - 1)) / columns;
    const int room_below = settings.SCREEN_HEIGHT - 410 - 64;
    const int button_height = std::clamp((room_below - gap * (rows - 1)) / rows, 88, 126);
    constexpr int first_row_top = 410 + 26;

    option_rects.clear();
    for (int index = 0; index < option_count; ++index) {
        const int row = index / columns;
        const int column = index % columns;
        option_rects.push_back({board_left + column * (button_width + gap),
                                first_row_top + row * (button_height + gap), button_width,
                                button_height});
    }
}

void RuleBook::_handle_choice(int option_index) {
    if (state != states::PLAYING || study_phase || level_study_active()) {
        return;
    }
    if (option_index < 0 || option_index >= static_cast<int>(option_rects.size())) {
        return;
    }
    const LevelInfo shown = level_manager->get_level_info();
    const Trial& trial = level_manager->get_current_trial();
    AnswerRecord answer{shown.level,  shown.question,
                        trial.kind,   trial.prompt,
                        trial.answer, trial.options.at(static_cast<std::size_t>(option_index))};
    const std::chrono::milliseconds pressed_at = elapsed_();
    answer.response_ms = buttons_shown_at_ ? (pressed_at - *buttons_shown_at_).count() : 0;
    const bool correct = level_manager->check_answer(option_index);
    answer.correct = correct;
    session_logger.record_answer(answer);
    total_trials += 1;
    if (correct) {
        total_score += 1;
        session_logger.increment(METRICS::CORRECT_ACTIONS);
        _set_feedback("correct", COLORS.SUCCESS);
    } else {
        session_logger.increment(METRICS::WRONG_ACTIONS);
        _set_feedback("wrong", COLORS.ERROR);
    }
    session_logger.set_metric(METRICS::SCORE, total_score);
    pending_advance = true;
    state = std::string(states::FEEDBACK);
}

void RuleBook::_set_feedback(std::string_view message_key, Colour color) {
    feedback_text = language_manager.get_text(message_key);
    feedback_color = color;
    feedback_timer = feedback_duration;
}

void RuleBook::_advance_after_feedback() {
    if (!pending_advance) {
        state = std::string(states::PLAYING);
        return;
    }
    if (level_manager->next_trial()) {
        _prepare_trial();
        return;
    }
    const LevelInfo info = level_manager->get_level_info();
    summary_lines = {"이번 단계 점수 " + std::to_string(info.score) + " / " +
                     std::to_string(info.total_questions)};
    if (level_manager->is_last_level()) {
        state = std::string(states::GAME_COMPLETE);
        _finish_session("completed");
    } else {
        state = std::string(states::LEVEL_COMPLETE);
    }
}

void RuleBook::_advance_study() {
    study_index += 1;
}

void RuleBook::_ensure_session_started() {
    if (!session_active) {
        session_logger.start(language_manager.get_current_language());
        session_active = true;
    }
}

void RuleBook::open_records() {
    const RecordTexts texts = session_logger.read_records();
    const auto today = std::chrono::floor<std::chrono::days>(session_logger.now());
    std::vector<std::string_view> kind_order;
    const std::vector<QuestionKind> kinds = level_manager->question_kinds();
    for (const QuestionKind& kind : kinds) {
        kind_order.push_back(kind.name);
    }
    records = std::make_shared<const RecordsView>(
        make_records_view(summarize_records(texts.sessions, texts.answers, session_logger.game_key,
                                            today, kind_order),
                          kinds));
    state = std::string(states::RECORDS);
}

void RuleBook::open_guide() {
    state = std::string(states::LICENSE);
}

void RuleBook::_finish_session(std::string_view status) {
    if (session_active) {
        session_logger.finish(status);
        session_active = false;
    }
}
