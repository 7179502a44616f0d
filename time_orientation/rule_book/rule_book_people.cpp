// The rule book's part about who plays: the picker, the menu's buttons for a player, the carer's
// corner and the player's list kept up to date as levels are finished.
#include <algorithm>

#include "overloaded.h"
#include "rule_book.h"

MenuButtons RuleBook::menu_buttons() const {
    return menu_buttons_ ? menu_buttons_(menu_offers_level_one(), menu_offers_switch(),
                                         offers_today(), menu_offers_practice())
                         : MenuButtons{};
}

bool RuleBook::_on_control_screen() const {
    return state_.screen == GameState::picker || state_.screen == GameState::corner ||
           state_.screen == GameState::group_setup;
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
        std::optional<std::filesystem::path> recovery = recovery_dir_;
        if (recovery && !code.empty()) {
            *recovery = player_folder(*recovery, code);
        }
        session_logger_.reset();
        session_logger_.emplace(std::move(key), folder, std::move(clock), std::move(recovery),
                                std::move(appended));
    }
    people_.choose(code);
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
            built = corner_.describe(screen, voice_.speaker(), program_version(), _corner_reads());
            break;
        case GameState::group_setup:
            built = group_.setup_screen(screen);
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

void RuleBook::_press_control(const Control& control) {
    if (control.hold) {
        // The corner's door opens only when held: a stray tap only says so.
        state_.door_held = 0;
        state_.door_hint = 0;
        return;
    }
    // Copied: taking the action makes the page again.
    const Action action = control.action;
    take(action);
}

bool RuleBook::take(const Action& action, PressedBy by) {
    if (by == PressedBy::pointer) {
        state_.keyboard_in_use = false;
    }
    const GameState screen = state_.screen;
    // The corner's door, held long enough, and "함께 하기": both on the menu and the picker.
    if (screen == GameState::menu || screen == GameState::picker) {
        if (holds_action<action::Corner>(action)) {
            _open_corner();
            return true;
        }
        if (holds_action<action::Group>(action)) {
            _open_group();
            return true;
        }
    }
    const auto to_menu = [this](const action::Menu&) {
        _go_menu();
        return true;
    };
    switch (screen) {
        case GameState::menu:
            return _take_on_menu(action);
        case GameState::picker:
            return _take_on_picker(action);
        case GameState::corner:
            return _take_in_corner(corner_.take(action, _corner_reads()));
        case GameState::group_setup:
            return _take_on_group_setup(action);
        case GameState::group:
            return false;
        case GameState::level_complete:
            return take_action(action, Overloaded{
                                           [this](const action::NextLevel&) {
                                               _go_next_level();
                                               return true;
                                           },
                                           to_menu,
                                       });
        case GameState::game_complete:
            // After the whole game, today's board before the menu.
            return take_action(action, Overloaded{
                                           [this](const action::Menu&) {
                                               _open_today();
                                               return true;
                                           },
                                           Refuse<action::NextLevel>{},
                                       });
        case GameState::guide:
        case GameState::records:
        case GameState::today:
            return take_action(action, Overloaded{to_menu, Refuse<action::NextLevel>{}});
        case GameState::playing:
        case GameState::feedback:
            return false;
    }
    return false;
}

bool RuleBook::_take_on_menu(const Action& action) {
    return take_action(
        action,
        Overloaded{
            [this](const action::Start&) {
                _start_new_game();
                return true;
            },
            [this](const action::FromLevelOne&) {
                if (!menu_offers_level_one()) {
                    return false;
                }
                people_.start_from_first();
                _start_new_game();
                return true;
            },
            [this](const action::Records&) {
                _open_records();
                return true;
            },
            [this](const action::Practice&) { return _start_practice(); },
            [this](const action::Guide&) {
                _open_guide();
                return true;
            },
            [this](const action::Today&) {
                if (!offers_today()) {
                    return false;
                }
                _open_today();
                return true;
            },
            [this](const action::SwitchPlayer&) {
                if (!menu_offers_switch()) {
                    return false;
                }
                _open_picker();
                return true;
            },
            // The corner's door and "함께 하기" are taken above, on the menu and the picker alike.
            Refuse<action::Corner, action::Group>{},
        });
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
