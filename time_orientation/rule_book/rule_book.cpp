#include "rule_book.h"

#include <algorithm>

#include "file_notice.h"
#include "overloaded.h"
#include "practice_plan.h"
#include "record_summary.h"
#include "screen_rules.h"
#include "text_digest.h"
#include "utf8.h"

RuleBook::RuleBook(GameConstants game_constants, Settings game_settings,
                   std::unique_ptr<LevelManagerContract> generator, SessionLogger logger,
                   int feedback_frames, ElapsedClock elapsed, MenuPlacer menu_buttons)
    : constants_(game_constants),
      settings_(game_settings),
      menu_buttons_(std::move(menu_buttons)),
      level_manager_(std::move(generator)),
      session_logger_(std::move(logger)),
      records_dir_(session_logger_->log_dir),
      people_(records_dir_, session_logger_->after_append),
      device_settings_(records_dir_, session_logger_->after_append),
      elapsed_(std::move(elapsed)),
      recovery_dir_(session_logger_->recovery_dir()),
      voice_(device_settings_),
      play_(*this, settings_, constants_.OPTION_COLUMNS, voice_, elapsed_, feedback_frames),
      centre_(
          device_settings_, records_dir_, elapsed_, [this] { return now(); },
          session_logger_->after_append),
      group_(*this, settings_, people_.roster(), records_dir_, recovery_dir_,
             session_logger_->game_key, session_logger_->after_append, session_logger_->clock(),
             voice_, elapsed_),
      staff_(records_dir_, session_logger_->game_key) {
    // What an earlier close could not write goes to the files first.
    if (const auto kept = _kept_dir()) {
        people_.roster().take_kept_from(*kept);
        device_settings_.take_kept_from(*kept);
    }
    _close_everyones_cut_off_sessions();
    _go_home();
}

PlayLoan RuleBook::_lend() {
    return {*level_manager_, *session_logger_};
}

bool RuleBook::in_play() const {
    return ::in_play(state_.screen);
}

void RuleBook::_follow_play() {
    if (const std::optional<GameState> shown = play_.screen()) {
        const bool summary_opens = state_.screen != *shown && is_summary(*shown);
        state_.screen = *shown;
        if (summary_opens) {
            // Enter and Space take the summary's first button until the arrows move the ring.
            state_.keyboard_focus_index = 0;
            _refresh_controls();
        }
    }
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
    switch (screen) {
        case GameState::group:
            _apply_in_round(player_intent);
            return;
        case GameState::playing:
        case GameState::feedback:
            _apply_in_play(player_intent);
            return;
        case GameState::menu:
        case GameState::picker:
        case GameState::corner:
        case GameState::group_setup:
        case GameState::level_complete:
        case GameState::game_complete:
        case GameState::guide:
        case GameState::records:
        case GameState::today:
            break;
    }
    if (const std::optional<Intended> intended =
            intended_action(screen, player_intent,
                            {state_.controls.get(), state_.keyboard_focus_index, wants_text()})) {
        if (intended->held) {
            // The corner's door opens only when held: a stray tap only says so.
            state_.door_held = 0;
            state_.door_hint = 0;
            return;
        }
        // Copied: taking the action makes the page again.
        const Action action = intended->action;
        take(action);
        return;
    }
    _apply_on_screen(screen, player_intent);
}

// What is not an action of the screen: the focus, the guide's scroll, the door, typed text.
void RuleBook::_apply_on_screen(GameState screen, const Intent& player_intent) {
    std::visit(Overloaded{
                   [this, screen](const intent::MoveFocus& move) {
                       if (_moves_control_focus(screen)) {
                           _move_control_focus(move.direction);
                       }
                   },
                   [this, screen](const intent::ScrollGuide& scroll) {
                       if (screen == GameState::guide) {
                           state_.guide_scroll_offset =
                               std::max(0, state_.guide_scroll_offset + scroll.lines);
                       }
                   },
                   [this, screen](const intent::NextName&) {
                       // On "오늘 오신 분" Tab goes through the controls in their order.
                       if (screen == GameState::group_setup && state_.controls &&
                           !state_.controls->controls.empty()) {
                           const int count = static_cast<int>(state_.controls->controls.size());
                           state_.keyboard_focus_index =
                               state_.keyboard_in_use ? (state_.keyboard_focus_index + 1) % count
                                                      : 0;
                           state_.keyboard_in_use = true;
                       }
                   },
                   [this, screen](const intent::HoldCorner&) {
                       if (screen == GameState::menu || screen == GameState::picker) {
                           state_.door_held = 0;
                           state_.door_hint = 0;
                       }
                   },
                   [this](const intent::Release&) { _release_door(); },
                   [this, screen](const intent::TypeText& typed) {
                       if (screen == GameState::corner) {
                           corner_.type(typed.text, _corner_reads());
                           _show_corner();
                       }
                   },
                   [this](const intent::Compose& composing) {
                       if (wants_text()) {
                           corner_.compose(composing.text);
                           _show_corner();
                       }
                   },
                   [this, screen](const intent::EraseBack&) {
                       if (screen == GameState::corner) {
                           _take_in_corner(corner_.erase_back(_corner_reads()));
                           _show_corner();
                       }
                   },
                   // Play's intents are taken while play shows, the menu's keys above as its
                   // buttons' actions where the screen offers them, a round's steps in a round;
                   // the rest are the screens' actions, taken above.
                   Ignoring<void, intent::PressOption, intent::Confirm, intent::Back,
                            intent::PressAt, intent::ReadAgain, intent::ShowAid, intent::OpenGuide,
                            intent::OpenRecords, intent::OpenToday, intent::OpenPractice,
                            intent::OpenGroup, intent::StepOn, intent::StepBack>{},
               },
               player_intent);
}

void RuleBook::_release_door() {
    // Let go before the door opened: the door says how to open it.
    if (state_.door_held) {
        state_.door_hint = DOOR_HINT_FRAMES;
    }
    state_.door_held.reset();
}

void RuleBook::_apply_in_play(const Intent& player_intent) {
    std::visit(
        Overloaded{
            [this](const intent::PressOption& press) {
                play_.choose(press.index, _lend());
                _follow_play();
            },
            [this](const intent::MoveFocus& move) {
                if (play_.answering()) {
                    state_.keyboard_focus_index = move_rect_focus(
                        play_.layout().options, state_.keyboard_focus_index, move.direction);
                }
            },
            [this](const intent::Confirm&) {
                if (state_.screen == GameState::playing &&
                    !play_.step_through_study(*level_manager_)) {
                    play_.choose(state_.keyboard_focus_index, _lend());
                    _follow_play();
                }
            },
            [this](const intent::Back&) { _go_menu(); },
            [this](const intent::PressAt& press) {
                if (state_.screen == GameState::playing) {
                    _play_pressed(press.point);
                }
            },
            [this](const intent::ReadAgain&) { play_.read_question_again(*level_manager_); },
            [this](const intent::ShowAid&) {
                play_.show_aid(session_logger_->now(), *level_manager_);
            },
            // A key held for the corner's door may come up while a game shows.
            [this](const intent::Release&) { _release_door(); },
            // A game has no guide, records, board, corner, text field or round.
            Ignoring<void, intent::OpenGuide, intent::OpenRecords, intent::ScrollGuide,
                     intent::HoldCorner, intent::TypeText, intent::Compose, intent::EraseBack,
                     intent::OpenToday, intent::OpenPractice, intent::OpenGroup, intent::StepOn,
                     intent::StepBack, intent::NextName>{},
        },
        player_intent);
}

bool RuleBook::take(const Action& action, PressedBy by) {
    if (by == PressedBy::pointer) {
        state_.keyboard_in_use = false;
    }
    const GameState screen = state_.screen;
    if (const std::optional<ScreenMove> move = screen_move(screen, action, menu_offers())) {
        return _move(*move);
    }
    switch (screen) {
        case GameState::picker:
            return _take_on_picker(action);
        case GameState::corner:
            return _take_in_corner(corner_.take(action, _corner_reads()));
        case GameState::group_setup:
            return _take_on_group_setup(action);
        case GameState::menu:
        case GameState::level_complete:
        case GameState::game_complete:
        case GameState::guide:
        case GameState::records:
        case GameState::today:
        case GameState::playing:
        case GameState::feedback:
        case GameState::group:
            return false;
    }
    return false;
}

bool RuleBook::waits_for_right() const {
    // A named player's own choice; a guest's is the device's.
    const Player* playing = player();
    return playing != nullptr ? playing->wait_for_right
                              : device_settings_.is_on(WAIT_FOR_RIGHT_SETTING);
}

MenuOffers RuleBook::menu_offers() const {
    return {menu_offers_level_one(), menu_offers_switch(), offers_today(), menu_offers_practice()};
}

bool RuleBook::_move(ScreenMove move) {
    switch (move) {
        case ScreenMove::new_game:
            _start_new_game();
            return true;
        case ScreenMove::from_level_one:
            people_.start_from_first();
            _start_new_game();
            return true;
        case ScreenMove::practice:
            return _start_practice();
        case ScreenMove::records:
            _open_records();
            return true;
        case ScreenMove::guide:
            _open_guide();
            return true;
        case ScreenMove::today:
            _open_today();
            return true;
        case ScreenMove::picker:
            _open_picker();
            return true;
        case ScreenMove::corner:
            _open_corner();
            return true;
        case ScreenMove::group:
            _open_group();
            return true;
        case ScreenMove::next_level:
            _go_next_level();
            return true;
        case ScreenMove::menu:
            _go_menu();
            return true;
    }
    return false;
}

void RuleBook::tick() {
    _pump_centre();
    if (state_.door_held && ++*state_.door_held >= DOOR_HOLD_FRAMES) {
        state_.door_held.reset();
        _open_corner();
    }
    if (state_.door_hint > 0) {
        --state_.door_hint;
    }
    play_.tick(_lend());
    if (in_play()) {
        _follow_play();
    }
}

void RuleBook::stop() {
    group_.stop();
    play_.stop_reading();
    _finish_session("stopped");
    session_logger_->close();
    // The last try for a list or settings the disk refused; what it still refuses is kept in
    // the recovery folder for the next start.
    const std::optional<std::filesystem::path> kept = _kept_dir();
    if (!people_.roster().save_waiting() && kept) {
        people_.roster().keep_waiting_in(*kept);
    }
    if (!device_settings_.save_waiting() && kept) {
        device_settings_.keep_waiting_in(*kept);
    }
}

std::optional<std::filesystem::path> RuleBook::_kept_dir() const {
    if (!recovery_dir_) {
        return std::nullopt;
    }
    std::error_code error;
    const std::filesystem::path records = std::filesystem::absolute(records_dir_, error);
    return *recovery_dir_ / "kept" / text_digest({path_to_utf8(error ? records_dir_ : records)});
}

FileFaults RuleBook::file_faults() const {
    FileFaults faults = people_.roster().faults();
    faults.add(device_settings_.faults());
    faults.add(earlier_log_faults_);
    faults.add(session_logger_->faults());
    faults.add(group_.file_faults());
    return faults;
}

std::string RuleBook::menu_file_line() const {
    return file_menu_line(unseen_file_faults());
}

void RuleBook::use_voice(std::shared_ptr<Speaker> speaker, std::shared_ptr<SoundPlayer> sounds) {
    play_.stop_reading();
    voice_.use(std::move(speaker), std::move(sounds));
}

void RuleBook::_play_pressed(Point pos) {
    const QuestionLayout& layout = play_.layout();
    if (play_.offers_read_again() && layout.read_again.contains(pos.x, pos.y)) {
        play_.read_question_again(*level_manager_);
    } else if (play_.offers_aid() && layout.aid.contains(pos.x, pos.y)) {
        play_.show_aid(session_logger_->now(), *level_manager_);
    } else if (!play_.step_through_study(*level_manager_)) {
        for (int index = 0; index < static_cast<int>(layout.options.size()); ++index) {
            if (layout.options[static_cast<std::size_t>(index)].contains(pos.x, pos.y)) {
                play_.choose(index, _lend());
                _follow_play();
                break;
            }
        }
    }
}

void RuleBook::_clear_screens() {
    play_.clear();
    state_.records.reset();
}

void RuleBook::_start_new_game() {
    _clear_screens();
    people_.note_game_start();
    play_.start_game(std::clamp(people_.continue_from(), 1, TOTAL_LEVELS) - 1, _lend(),
                     waits_for_right());
    _follow_play();
}

bool RuleBook::_start_practice() {
    if (player() == nullptr) {
        return false;
    }
    const RecordTexts texts = session_logger_->read_records();
    const std::optional<CalendarDay> today = stamp_day(format_local_stamp(session_logger_->now()));
    const std::vector<QuestionKind> kinds = level_manager_->question_kinds();
    std::vector<std::string_view> order;
    for (const QuestionKind& kind : kinds) {
        order.push_back(kind.name);
    }
    if (!today) {
        return false;
    }
    const RecordSummary summary =
        summarize_records(texts.sessions, texts.answers, session_logger_->game_key, *today, order);
    _clear_screens();
    const std::vector<std::string> first_level = get_level_config(0).kinds;
    if (!play_.start_practice(practice_kinds(summary, first_level),
                              std::clamp(people_.continue_from(), 1, TOTAL_LEVELS) - 1, _lend(),
                              waits_for_right())) {
        _show_menu();
        return false;
    }
    _follow_play();
    return true;
}

void RuleBook::_go_next_level() {
    play_.next_level(_lend());
    _follow_play();
}

void RuleBook::_go_menu() {
    if (state_.screen == GameState::records && records_from_staff_) {
        records_from_staff_ = false;
        _clear_screens();
        state_.screen = GameState::corner;
        // Back to the person whose records they were.
        corner_.go(CornerPage::staff_person);
        _show_corner();
        return;
    }
    play_.stop_reading();
    _finish_session("stopped");
    _clear_screens();
    _show_menu();
}

void RuleBook::question_shown() {
    state_.keyboard_focus_index = 0;
}

void RuleBook::level_finished(const LevelInfo& finished) {
    // A practice is no level of the game: the player's level goes by their games alone.
    if (play_.state().practice) {
        return;
    }
    people_.note_level(finished, session_logger_->now());
    // Settings the disk refused get another try with the level's save.
    device_settings_.save_waiting();
}

void RuleBook::session_finished(const std::optional<FinishedSession>& rows, bool answered) {
    if (rows) {
        if (const Player* playing = player()) {
            centre_.seal(*playing, *rows);
        }
    }
    if (answered) {
        people_.note_played(session_logger_->now());
    }
}

void RuleBook::_finish_session(std::string_view status) {
    play_.finish_session(status, *session_logger_);
}

void RuleBook::_open_records() {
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
    RecordsView view = make_records_view(
        summarize_records(logs.sessions_csv, logs.answers_csv, session_logger_->game_key, today,
                          kind_order, Counted::games_only),
        kinds);
    if (!logs.name.empty()) {
        view.title = logs.name;
        view.title += PEOPLE_TEXT::RECORDS_OF;
    }
    state_.records = std::make_shared<const RecordsView>(std::move(view));
    play_.stop_reading();
    records_from_staff_ = true;
    state_.screen = GameState::records;
}

void RuleBook::_open_guide() {
    play_.stop_reading();
    state_.screen = GameState::guide;
}

void RuleBook::_open_today() {
    if (!offers_today()) {
        _go_menu();
        return;
    }
    _clear_screens();
    state_.screen = GameState::today;
    if (voice_.auto_read()) {
        play_.read_aloud(level_manager_->today_board());
    } else {
        play_.stop_reading();
    }
}

void RuleScenario::show_toast(RuleBook& rules, std::string_view message_key, Colour colour) {
    rules.play_.show_toast(message_key, colour);
}

void RuleScenario::hold_toast(RuleBook& rules) {
    rules.play_.hold_toast();
}

void RuleScenario::show_level_summary(RuleBook& rules, std::vector<std::string> lines) {
    rules.play_.show_level_summary(std::move(lines), rules._lend());
    rules._follow_play();
}
