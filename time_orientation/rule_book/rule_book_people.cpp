// The rule book's part about who plays: the picker, the menu's buttons for a player, the carer's
// corner and the player's list kept up to date as levels are finished.
#include <algorithm>

#include "overloaded.h"
#include "rule_book.h"
#include "summary_screen.h"

MenuButtons RuleBook::menu_buttons() const {
    return menu_buttons_ ? menu_buttons_(menu_offers()) : MenuButtons{};
}

bool RuleBook::_on_control_screen() const {
    return state_.screen == GameState::picker || state_.screen == GameState::corner ||
           state_.screen == GameState::group_setup;
}

bool RuleBook::_moves_control_focus(GameState screen) const {
    return screen == GameState::menu || _on_control_screen() || is_summary(screen);
}

bool RuleBook::wants_text() const {
    return state_.screen == GameState::corner && corner_.wants_text();
}

void RuleBook::_go_home() {
    _finish_session("stopped");
    _clear_screens();
    if (people_.roster().players().empty()) {
        _choose_player({});
        _show_menu();
    } else {
        _open_picker();
    }
}

void RuleBook::_open_picker() {
    state_.screen = GameState::picker;
    people_.show_picker_page(0);
    state_.keyboard_focus_index = 0;
    _refresh_controls();
}

void RuleBook::_choose_player(const std::string& code) {
    const std::filesystem::path folder =
        code.empty() ? records_dir_ : player_folder(records_dir_, code);
    if (session_logger_->log_dir != folder) {
        _finish_session("stopped");
        // Copied first: making the new logger ends the old one.
        std::string key = session_logger_->game_key;
        LocalClock clock = session_logger_->clock();
        std::function<void()> appended = session_logger_->after_append;
        earlier_log_faults_.add(session_logger_->faults());
        session_logger_.reset();
        session_logger_.emplace(std::move(key), folder, std::move(clock), _recovery_dir_of(code),
                                std::move(appended));
    }
    people_.choose(code);
}

std::optional<std::filesystem::path> RuleBook::_recovery_dir_of(const std::string& code) const {
    std::optional<std::filesystem::path> recovery = recovery_dir_;
    if (recovery && !code.empty()) {
        *recovery = player_folder(*recovery, code);
    }
    return recovery;
}

void RuleBook::_close_everyones_cut_off_sessions() {
    // Sessions a kill cut off get their rows now, whoever is picked next (the centre's part seals
    // them at its first step); the guest's got theirs when the first logger was made.
    // A player with neither a records folder nor rows kept aside has nothing to close: one look
    // each keeps a start with a long list of people quick.
    std::error_code error;
    for (const Player& player : people_.roster().players()) {
        const std::filesystem::path folder = player_folder(records_dir_, player.code);
        const std::optional<std::filesystem::path> recovery = _recovery_dir_of(player.code);
        if (!std::filesystem::exists(folder, error) &&
            !(recovery && std::filesystem::exists(*recovery, error))) {
            continue;
        }
        SessionLogger::close_cut_off_sessions_at_start(session_logger_->game_key, folder,
                                                       session_logger_->clock(), recovery,
                                                       session_logger_->after_append);
    }
}

void RuleBook::_show_menu() {
    state_.screen = GameState::menu;
    people_.note_menu(session_logger_->now());
    state_.keyboard_focus_index = 0;
    _refresh_controls();
}

void RuleBook::_refresh_controls() {
    const Size screen{settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT};
    ControlScreen built;
    switch (state_.screen) {
        case GameState::menu:
            built = menu_screen(menu_buttons());
            break;
        case GameState::picker:
            built = people_.picker(screen);
            break;
        case GameState::corner:
            if (corner_.state().page == CornerPage::overview) {
                // The first page shows the carer what went wrong: seen from now on.
                const FileFaults unseen = unseen_file_faults();
                faults_shown_.add(unseen);
                faults_seen_.add(unseen);
            }
            built = corner_.describe(screen, voice_.speaker(), program_version(), _corner_reads());
            break;
        case GameState::group_setup:
            built = group_.setup_screen(screen);
            break;
        case GameState::level_complete:
            built = summary_screen(screen, SummaryEnd::level);
            break;
        case GameState::game_complete:
            built = summary_screen(screen, SummaryEnd::game);
            break;
        default:
            state_.controls.reset();
            return;
    }
    state_.keyboard_focus_index = std::clamp(
        state_.keyboard_focus_index, 0, std::max(0, static_cast<int>(built.controls.size()) - 1));
    state_.controls = std::make_shared<const ControlScreen>(std::move(built));
}

void RuleBook::_move_control_focus(FocusDirection direction) {
    if (!state_.controls) {
        return;
    }
    std::vector<Rect> rects;
    for (const Control& control : state_.controls->controls) {
        rects.push_back(control.rect);
    }
    state_.keyboard_focus_index = move_rect_focus(rects, state_.keyboard_focus_index, direction);
}

bool RuleBook::_take_on_picker(const Action& action) {
    return take_action(action, Overloaded{
                                   [this](const action::Pick& pick) {
                                       if (people_.roster().find(pick.code) == nullptr) {
                                           return false;
                                       }
                                       _choose_player(pick.code);
                                       _show_menu();
                                       return true;
                                   },
                                   [this](const action::Guest&) {
                                       _choose_player({});
                                       _show_menu();
                                       return true;
                                   },
                                   [this](const action::PickerPage& page) {
                                       people_.show_picker_page(page.page);
                                       state_.keyboard_focus_index = 0;
                                       _refresh_controls();
                                       return true;
                                   },
                               });
}

void RuleBook::_show_corner() {
    if (state_.screen != GameState::corner) {
        return;
    }
    if (corner_.take_focus_reset()) {
        state_.keyboard_focus_index = 0;
    }
    _refresh_controls();
}

void RuleBook::use_staff_delivery(std::shared_ptr<StaffDelivery> delivery) {
    staff_.use(std::move(delivery));
    _refresh_corner();
}

void RuleBook::_refresh_corner() {
    if (state_.screen == GameState::corner) {
        _refresh_controls();
    }
}

LocalTime RuleBook::now() const {
    return session_logger_->now();
}

std::vector<QuestionKind> RuleBook::question_kinds() const {
    return level_manager_->question_kinds();
}

std::string RuleBook::game_key() const {
    return session_logger_->game_key;
}

void RuleBook::use_version(std::function<ProgramVersion()> source) {
    version_ = std::move(source);
    version_changed();
}

void RuleBook::version_changed() {
    _refresh_corner();
}

void RuleBook::use_help(std::shared_ptr<HelpOpener> help) {
    help_ = std::move(help);
    _refresh_corner();
}

ProgramVersion RuleBook::program_version() const {
    return version_ ? version_() : ProgramVersion{};
}

void RuleBook::merge_stored_players(std::string_view text) {
    people_.roster().merge_stored(text);
    if (_on_control_screen()) {
        _refresh_controls();
    }
}
