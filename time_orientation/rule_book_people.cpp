// The rule book's part about who plays: the picker, the menu's buttons for a player, the carer's
// corner and the player's list kept up to date as levels are finished.
#include <algorithm>
#include <random>

#include "rule_book.h"
#include "utf8.h"

namespace {

// The device setting that holds the corner's PIN.

// The text after a prefix such as "pick:"; absent when action does not start with it.
std::optional<std::string_view> after(std::string_view action, std::string_view prefix) {
    if (!action.starts_with(prefix)) {
        return std::nullopt;
    }
    return action.substr(prefix.size());
}

std::optional<int> page_number(std::string_view text) {
    int value = 0;
    for (const char character : text) {
        if (character < '0' || character > '9' || value > 10000) {
            return std::nullopt;
        }
        value = value * 10 + (character - '0');
    }
    return text.empty() ? std::nullopt : std::optional(value);
}

}  // namespace

MenuButtons RuleBook::menu_buttons() const {
    return menu_buttons_
               ? menu_buttons_(menu_offers_level_one(), menu_offers_switch(), offers_today())
               : MenuButtons{};
}

bool RuleBook::on_control_screen() const {
    return state_.screen == GameState::picker || state_.screen == GameState::corner;
}

bool RuleBook::wants_text() const {
    return state_.screen == GameState::corner && (state_.corner.page == CornerPage::add_name ||
                                                  state_.corner.page == CornerPage::rename ||
                                                  state_.corner.page == CornerPage::centre_field);
}

void RuleBook::go_home() {
    _finish_session("stopped");
    clear_screens();
    if (roster_.players().empty()) {
        choose_player({});
        show_menu();
    } else {
        open_picker();
    }
}

void RuleBook::open_picker() {
    state_.screen = GameState::picker;
    state_.picker_page = 0;
    state_.keyboard_focus_index = 0;
    refresh_controls();
}

void RuleBook::choose_player(const std::string& code) {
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
    state_.player = code;
}

void RuleBook::show_menu() {
    state_.screen = GameState::menu;
    const Player* playing = player();
    state_.continue_from =
        playing != nullptr ? continue_level(*playing, session_logger_->now()) : 1;
    state_.keyboard_focus_index = 0;
    refresh_controls();
}

void RuleBook::open_corner() {
    _finish_session("stopped");
    clear_screens();
    state_.screen = GameState::corner;
    state_.corner = {};
    roster_.reload();
    corner_page(device_settings_.get(CORNER_PIN_SETTING).empty() ? CornerPage::overview
                                                                 : CornerPage::pin_check);
}

void RuleBook::leave_corner() {
    state_.corner = {};
    staff_.close();
    // The person playing may have been removed or renamed meanwhile.
    if (player() == nullptr) {
        choose_player({});
    }
    go_home();
}

void RuleBook::corner_page(CornerPage page) {
    state_.corner.page = page;
    state_.corner.typed.clear();
    state_.corner.composing.clear();
    state_.keyboard_focus_index = 0;
    refresh_controls();
}

void RuleBook::refresh_controls() {
    const Size screen{settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT};
    ControlScreen built;
    switch (state_.screen) {
        case GameState::menu:
            built = menu_screen(menu_buttons());
            break;
        case GameState::picker:
            state_.picker_page =
                std::clamp(state_.picker_page, 0, picker_pages(roster_.players().size()) - 1);
            built = picker_screen(screen, roster_.players(), state_.picker_page);
            break;
        case GameState::corner: {
            CornerSettings device;
            device.pin_set = !device_settings_.get(CORNER_PIN_SETTING).empty();
            device.wait_for_right = device_settings_.is_on(WAIT_FOR_RIGHT_SETTING);
            device.auto_read = auto_read();
            device.pace = speech_pace();
            device.sound = sound_on();
            device.has_voice = speaker_->has_korean_voice();
            device.voice_help = std::string(speaker_->how_to_add_voice());
            centre_.describe(device);
            built = corner_screen(
                screen, roster_.players(), state_.corner, std::move(device), session_logger_->now(),
                {staff_range(), staff_.rows(), level_manager_->question_kinds(), staff_.delivers(),
                 centre_.offers_fetch(), centre_.holds_keys()});
            break;
        }
        default:
            state_.controls.reset();
            return;
    }
    state_.keyboard_focus_index = std::clamp(
        state_.keyboard_focus_index, 0, std::max(0, static_cast<int>(built.controls.size()) - 1));
    state_.controls = std::make_shared<const ControlScreen>(std::move(built));
}

void RuleBook::move_control_focus(FocusDirection direction) {
    if (!state_.controls) {
        return;
    }
    std::vector<Rect> rects;
    for (const Control& control : state_.controls->controls) {
        rects.push_back(control.rect);
    }
    state_.keyboard_focus_index = move_rect_focus(rects, state_.keyboard_focus_index, direction);
}

void RuleBook::press_control(const Control& control) {
    if (control.hold) {
        // The corner's door opens only when held: a stray tap does nothing.
        state_.door_held = 0;
        return;
    }
    // Copied: taking the action makes the page again.
    const std::string action = control.action;
    take_control(action);
}

bool RuleBook::take_control(std::string_view action) {
    const GameState screen = state_.screen;
    if (screen == GameState::menu) {
        if (action == "start") {
            _start_new_game();
        } else if (action == "level-one" && menu_offers_level_one()) {
            state_.continue_from = 1;
            _start_new_game();
        } else if (action == "records") {
            open_records();
        } else if (action == "guide") {
            open_guide();
        } else if (action == "today" && offers_today()) {
            open_today();
        } else if (action == "switch" && menu_offers_switch()) {
            open_picker();
        } else if (action == "corner") {
            open_corner();
        } else {
            return false;
        }
        return true;
    }
    if (screen == GameState::picker) {
        if (const auto code = after(action, "pick:"); code && roster_.find(*code) != nullptr) {
            choose_player(std::string(*code));
            show_menu();
        } else if (action == "guest") {
            choose_player({});
            show_menu();
        } else if (const auto page = after(action, "picker-page:"); page && page_number(*page)) {
            state_.picker_page = *page_number(*page);
            state_.keyboard_focus_index = 0;
            refresh_controls();
        } else if (action == "corner") {
            open_corner();
        } else {
            return false;
        }
        return true;
    }
    if (screen != GameState::corner) {
        return false;
    }

    CornerState& corner = state_.corner;
    const std::string code = corner.player;
    const auto change_player = [this, &code](const std::function<void(Player&)>& change) {
        state_.corner.message = roster_.update_player(code, change)
                                    ? std::string()
                                    : std::string(PEOPLE_TEXT::NOT_SAVED);
    };
    // Every page but the overview has a way back; the overview's leaves the corner.
    if (action == "back") {
        switch (corner.page) {
            case CornerPage::pin_check:
            case CornerPage::overview:
                leave_corner();
                return true;
            case CornerPage::rename:
            case CornerPage::remove_confirm:
                corner.message.clear();
                corner_page(CornerPage::player);
                return true;
            case CornerPage::add_name:
            case CornerPage::player:
            case CornerPage::removed:
            case CornerPage::pin_set:
            case CornerPage::voice:
            case CornerPage::staff:
            case CornerPage::centre:
                corner.message.clear();
                corner.list_page = 0;
                corner_page(CornerPage::overview);
                return true;
            case CornerPage::centre_field:
                corner.message.clear();
                corner.typed.clear();
                corner.composing.clear();
                corner_page(CornerPage::centre);
                return true;
        }
    }
    switch (corner.page) {
        case CornerPage::pin_check:
        case CornerPage::pin_set:
            if (const auto digit = after(action, "digit:")) {
                type_pin_digit(*digit);
            } else if (action == "erase") {
                if (!corner.typed.empty()) {
                    corner.typed.pop_back();
                }
                refresh_controls();
            } else if (action == "save" && corner.page == CornerPage::pin_set) {
                if (corner.typed.size() != 4) {
                    corner.message = std::string(PEOPLE_TEXT::PIN_SHORT);
                    refresh_controls();
                    return true;
                }
                const bool saved = device_settings_.set(CORNER_PIN_SETTING, corner.typed);
                corner.message =
                    std::string(saved ? PEOPLE_TEXT::PIN_SAVED : PEOPLE_TEXT::NOT_SAVED);
                corner_page(CornerPage::overview);
            } else if (action == "pin-clear" && corner.page == CornerPage::pin_set) {
                const bool saved = device_settings_.set(CORNER_PIN_SETTING, {});
                corner.message =
                    std::string(saved ? PEOPLE_TEXT::PIN_CLEARED : PEOPLE_TEXT::NOT_SAVED);
                corner_page(CornerPage::overview);
            } else {
                return false;
            }
            return true;
        case CornerPage::overview:
            if (action == "add") {
                corner.message.clear();
                corner_page(CornerPage::add_name);
            } else if (action == "pin") {
                corner.message.clear();
                corner_page(CornerPage::pin_set);
            } else if (action == "voice") {
                corner.message.clear();
                corner_page(CornerPage::voice);
            } else if (action == "centre" && centre_.offered()) {
                corner.message.clear();
                corner_page(CornerPage::centre);
            } else if (action == "staff") {
                open_staff();
            } else if (action == "toggle-wait") {
                toggle_setting(WAIT_FOR_RIGHT_SETTING);
            } else if (const auto listed = after(action, "player:");
                       listed && roster_.find(*listed) != nullptr) {
                corner.player = std::string(*listed);
                corner.message.clear();
                corner_page(CornerPage::player);
            } else if (const auto page = after(action, "list-page:"); page && page_number(*page)) {
                corner.list_page = *page_number(*page);
                state_.keyboard_focus_index = 0;
                refresh_controls();
            } else {
                return false;
            }
            return true;
        case CornerPage::add_name:
        case CornerPage::rename:
            if (const auto name = after(action, "name:")) {
                corner.typed = std::string(*name);
                corner.composing.clear();
                save_corner_name();
            } else if (action == "save") {
                save_corner_name();
            } else {
                return false;
            }
            return true;
        case CornerPage::player: {
            const Player* shown = roster_.find(code);
            if (shown == nullptr) {
                return false;
            }
            if (action == "rename") {
                const std::string name = shown->name;
                corner.message.clear();
                corner_page(CornerPage::rename);
                corner.typed = name;
                refresh_controls();
            } else if (const auto colour = after(action, "colour:")) {
                const auto known = std::find_if(
                    std::begin(PLAYER_COLOURS), std::end(PLAYER_COLOURS),
                    [&colour](std::string_view offered) { return offered.substr(1) == *colour; });
                if (known == std::end(PLAYER_COLOURS)) {
                    return false;
                }
                change_player([known](Player& changed) { changed.colour = std::string(*known); });
                refresh_controls();
            } else if (action == "level-down" || action == "level-up") {
                const LocalTime now = session_logger_->now();
                const int starts = continue_level(*shown, now);
                const int wanted =
                    std::clamp(starts + (action == "level-up" ? 1 : -1), 1, PLAYER_LAST_LEVEL);
                const int kept = last_level_for_start(*shown, wanted, now);
                change_player([kept](Player& changed) { changed.last_level = kept; });
                refresh_controls();
            } else if (action == "remove") {
                corner.message.clear();
                corner_page(CornerPage::remove_confirm);
            } else if (action == "report-player" && staff_.delivers()) {
                deliver_report(false);
            } else {
                return false;
            }
            return true;
        }
        case CornerPage::remove_confirm:
            if (action != "remove-yes") {
                return false;
            }
            if (roster_.update([&code](std::vector<Player>& players) {
                    std::erase_if(players,
                                  [&code](const Player& listed) { return listed.code == code; });
                })) {
                corner.removed_folder = player_folder(records_dir_, code);
                if (state_.player == code) {
                    choose_player({});
                }
                corner.message.clear();
                corner_page(CornerPage::removed);
            } else {
                corner.message = std::string(PEOPLE_TEXT::NOT_SAVED);
                refresh_controls();
            }
            return true;
        case CornerPage::removed:
            return false;
        case CornerPage::staff:
            if (const auto listed = after(action, "staff-player:")) {
                const PlayerLogs* found = staff_.logs_of(*listed);
                if (found == nullptr) {
                    return false;
                }
                open_records_of(*found);
            } else if (const auto order = after(action, "sort:")) {
                if (*order != "name" && *order != "last" && *order != "share") {
                    return false;
                }
                corner.staff_order = *order == "name"   ? OverviewOrder::name
                                     : *order == "last" ? OverviewOrder::last_played
                                                        : OverviewOrder::share;
                staff_.sort(corner.staff_order);
                refresh_controls();
            } else if (action == "from:-7" || action == "from:+7" || action == "to:-7" ||
                       action == "to:+7" || action == "range:last-30") {
                DayRange range = staff_range();
                const std::chrono::days week{action.ends_with("-7") ? -7 : 7};
                if (action.starts_with("from:")) {
                    range.from = std::min(range.from + week, range.to);
                } else if (action.starts_with("to:")) {
                    range.to = std::max(range.to + week, range.from);
                } else {
                    range =
                        last_days(std::chrono::floor<std::chrono::days>(session_logger_->now()));
                }
                corner.staff_range = range;
                corner.message.clear();
                refresh_staff_rows();
                refresh_controls();
            } else if (const auto page = after(action, "list-page:"); page && page_number(*page)) {
                corner.list_page = *page_number(*page);
                state_.keyboard_focus_index = 0;
                refresh_controls();
            } else if (action == "report" && staff_.delivers()) {
                deliver_report(true);
            } else if (action == "export" && staff_.delivers()) {
                deliver_tables();
            } else if (action == "centre-fetch" && centre_.can_fetch()) {
                fetch_centre();
            } else if (action == "centre-backup" && staff_.delivers() && centre_.holds_keys()) {
                back_up_centre_keys();
            } else {
                return false;
            }
            return true;
        case CornerPage::centre:
        case CornerPage::centre_field:
            return take_centre_control(action);
        case CornerPage::voice:
            // Each choice is kept at once.
            if (action == "toggle-auto-read") {
                toggle_setting(AUTO_READ_SETTING);
            } else if (action == "toggle-sound") {
                toggle_setting(SOUND_SETTING);
            } else if (action == "pace:slow" || action == "pace:fast") {
                keep_setting(SPEECH_PACE_SETTING, std::string(action.substr(5)));
            } else if (action == "pace:middle") {
                keep_setting(SPEECH_PACE_SETTING, "");
            } else {
                return false;
            }
            return true;
    }
    return false;
}

void RuleBook::use_staff_delivery(std::shared_ptr<StaffDelivery> delivery) {
    staff_.use(std::move(delivery));
    if (state_.screen == GameState::corner) {
        refresh_controls();
    }
}

DayRange RuleBook::staff_range() const {
    return state_.corner.staff_range.value_or(
        last_days(std::chrono::floor<std::chrono::days>(session_logger_->now())));
}

void RuleBook::refresh_staff_rows() {
    staff_.make_rows(staff_range(), state_.corner.staff_order);
}

void RuleBook::open_staff() {
    roster_.reload();
    state_.corner.message.clear();
    state_.corner.list_page = 0;
    staff_.open(roster_);
    refresh_staff_rows();
    corner_page(CornerPage::staff);
}

void RuleBook::deliver_report(bool all) {
    const auto told =
        staff_.deliver_report(roster_, all, state_.corner.player, staff_range(),
                              level_manager_->question_kinds(), session_logger_->now());
    if (told) {
        state_.corner.message = *told;
        refresh_controls();
    }
}

void RuleBook::deliver_tables() {
    state_.corner.message = staff_.deliver_tables(staff_range());
    refresh_controls();
}

void RuleBook::toggle_setting(const ChoiceSetting& choice) {
    keep_setting(choice.key, DeviceSettings::value_of(choice, !device_settings_.is_on(choice)));
}

void RuleBook::keep_setting(std::string_view name, std::string value) {
    // A refused write changes nothing and says so.
    state_.corner.message = device_settings_.set(name, std::move(value))
                                ? std::string()
                                : std::string(PEOPLE_TEXT::NOT_SAVED);
    refresh_controls();
}

void RuleBook::type_pin_digit(std::string_view digit) {
    CornerState& corner = state_.corner;
    if ((corner.page != CornerPage::pin_check && corner.page != CornerPage::pin_set) ||
        digit.size() != 1 || digit[0] < '0' || digit[0] > '9' || corner.typed.size() >= 4) {
        return;
    }
    corner.typed += digit;
    corner.message.clear();
    if (corner.page == CornerPage::pin_check && corner.typed.size() == 4) {
        if (corner.typed == device_settings_.get(CORNER_PIN_SETTING)) {
            corner_page(CornerPage::overview);
            return;
        }
        corner.typed.clear();
        corner.message = std::string(PEOPLE_TEXT::PIN_WRONG);
    }
    refresh_controls();
}

void RuleBook::save_corner_name() {
    if (state_.corner.page == CornerPage::centre_field) {
        save_centre_field();
        return;
    }
    CornerState& corner = state_.corner;
    // Text still being composed counts as typed.
    const std::string name = corner.typed + corner.composing;
    switch (check_player_name(name)) {
        case NameProblem::empty:
            corner.message = std::string(PEOPLE_TEXT::EMPTY_NAME);
            refresh_controls();
            return;
        case NameProblem::too_long:
            corner.message = std::string(PEOPLE_TEXT::LONG_NAME);
            refresh_controls();
            return;
        case NameProblem::none:
            break;
    }
    if (corner.page == CornerPage::rename) {
        const bool saved =
            roster_.update_player(corner.player, [&name](Player& listed) { listed.name = name; });
        corner.message = saved ? std::string() : std::string(PEOPLE_TEXT::NOT_SAVED);
        corner_page(saved ? CornerPage::player : CornerPage::rename);
        return;
    }
    std::random_device device;
    const auto random = [&device] { return static_cast<std::uint32_t>(device()); };
    const std::string stamp = format_local_stamp(session_logger_->now());
    const bool saved = roster_.update([&](std::vector<Player>& players) {
        const std::size_t colour = players.size() % std::size(PLAYER_COLOURS);
        players.push_back({new_player_code(players, random),
                           name,
                           std::string(PLAYER_COLOURS[colour]),
                           stamp,
                           0,
                           {}});
    });
    corner.message =
        saved ? name + std::string(PEOPLE_TEXT::ADDED) : std::string(PEOPLE_TEXT::NOT_SAVED);
    corner_page(saved ? CornerPage::overview : CornerPage::add_name);
    if (!saved) {
        corner.typed = name;
        refresh_controls();
    }
}

void RuleBook::note_play(int finished_level) {
    const std::string code = state_.player;
    if (code.empty() || roster_.find(code) == nullptr) {
        return;
    }
    const std::string stamp = format_local_stamp(session_logger_->now());
    roster_.update_player(code, [&stamp, finished_level](Player& listed) {
        listed.last_level =
            std::max(listed.last_level, std::min(finished_level, PLAYER_LAST_LEVEL));
        listed.last_played_at = stamp;
    });
}

void RuleBook::merge_stored_players(std::string_view text) {
    roster_.merge_stored(text);
    if (on_control_screen()) {
        refresh_controls();
    }
}
