#include "screen_rules.h"

#include <algorithm>

#include "overloaded.h"
#include "people_screens.h"
#include "summary_screen.h"

namespace {

// The menu's buttons, as far as it offers them now.
std::optional<ScreenMove> menu_move(const Action& action, const MenuOffers& offers) {
    for (const MenuButton& entry : menu_button_table()) {
        if (entry.action == action) {
            return entry.any_time || menu_shows(offers, entry.offer)
                       ? std::optional<ScreenMove>(entry.move)
                       : std::nullopt;
        }
    }
    return std::nullopt;
}

// The picker offers the corner's door and "함께 하기" as the menu does; its tiles are the people
// part's, and the menu's other buttons are not on it.
std::optional<ScreenMove> picker_move(const Action& action) {
    if (holds_action<action::Corner>(action)) {
        return ScreenMove::corner;
    }
    if (holds_action<action::Group>(action)) {
        return ScreenMove::group;
    }
    return std::nullopt;
}

// A reading screen's way back to the menu.
std::optional<ScreenMove> reading_move(const Action& action) {
    return holds_action<action::Menu>(action) ? std::optional<ScreenMove>(ScreenMove::menu)
                                              : std::nullopt;
}

std::optional<Intended> as_intended(Action action) {
    return Intended{std::move(action)};
}

// A screen of controls: a confirm takes the focused control (on the menu, its first place starts
// a game; in a field, "저장"), a press the control under it (on the menu, a press beside its
// buttons starts, as its line says), Escape the page's way back; the menu's keys are its buttons.
std::optional<Intended> on_controls(GameState screen, const Intent& player_intent,
                                    const ControlsShown& shown) {
    const bool menu = screen == GameState::menu;
    const auto pressed = [](const Control& control) {
        return std::optional<Intended>{Intended{control.action, control.hold}};
    };
    if (std::holds_alternative<intent::Confirm>(player_intent)) {
        if (shown.wants_text) {
            return as_intended(action::Save{});
        }
        if (menu && shown.focus == 0) {
            return as_intended(action::Start{});
        }
        if (shown.controls && shown.focus < static_cast<int>(shown.controls->controls.size())) {
            return pressed(
                shown.controls->controls[static_cast<std::size_t>(std::max(0, shown.focus))]);
        }
        return std::nullopt;
    }
    if (const auto* press = std::get_if<intent::PressAt>(&player_intent)) {
        if (const Control* control =
                shown.controls ? control_at(*shown.controls, press->point) : nullptr) {
            return pressed(*control);
        }
        return menu ? as_intended(action::Start{}) : std::nullopt;
    }
    if (std::holds_alternative<intent::Back>(player_intent)) {
        return screen == GameState::corner || screen == GameState::group_setup
                   ? as_intended(action::Back{})
                   : std::nullopt;
    }
    if (std::holds_alternative<intent::OpenGroup>(player_intent)) {
        return screen == GameState::menu || screen == GameState::picker
                   ? as_intended(action::Group{})
                   : std::nullopt;
    }
    if (!menu) {
        return std::nullopt;
    }
    if (std::holds_alternative<intent::OpenGuide>(player_intent)) {
        return as_intended(action::Guide{});
    }
    if (std::holds_alternative<intent::OpenRecords>(player_intent)) {
        return as_intended(action::Records{});
    }
    if (std::holds_alternative<intent::OpenToday>(player_intent)) {
        return as_intended(action::Today{});
    }
    if (std::holds_alternative<intent::OpenPractice>(player_intent)) {
        return as_intended(action::Practice{});
    }
    return std::nullopt;
}

// A summary: its buttons as any screen's controls (a confirm takes the focused one, a press the
// one under it), a confirm or a press beside them its way on, and Escape its way back, home.
std::optional<Intended> on_summary(Action on, const Intent& player_intent,
                                   const ControlsShown& shown) {
    const auto control_count =
        shown.controls ? static_cast<int>(shown.controls->controls.size()) : 0;
    if (std::holds_alternative<intent::Confirm>(player_intent)) {
        if (shown.focus >= 0 && shown.focus < control_count) {
            return as_intended(
                shown.controls->controls[static_cast<std::size_t>(shown.focus)].action);
        }
        return as_intended(std::move(on));
    }
    if (const auto* press = std::get_if<intent::PressAt>(&player_intent)) {
        if (const Control* control =
                shown.controls ? control_at(*shown.controls, press->point) : nullptr) {
            return as_intended(control->action);
        }
        return as_intended(std::move(on));
    }
    if (std::holds_alternative<intent::Back>(player_intent)) {
        return as_intended(action::Back{});
    }
    return std::nullopt;
}

}  // namespace

std::optional<ScreenMove> screen_move(GameState screen, const Action& action,
                                      const MenuOffers& offers) {
    switch (screen) {
        case GameState::menu:
            return menu_move(action, offers);
        case GameState::picker:
            return picker_move(action);
        case GameState::level_complete:
            return summary_move(SummaryEnd::level, action);
        case GameState::game_complete:
            return summary_move(SummaryEnd::game, action);
        case GameState::guide:
        case GameState::records:
        case GameState::today:
            return reading_move(action);
        case GameState::corner:
        case GameState::group_setup:
        case GameState::group:
        case GameState::playing:
        case GameState::feedback:
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Intended> intended_action(GameState screen, const Intent& player_intent,
                                        const ControlsShown& shown) {
    const bool confirm = std::holds_alternative<intent::Confirm>(player_intent);
    const bool press = std::holds_alternative<intent::PressAt>(player_intent);
    const bool back = std::holds_alternative<intent::Back>(player_intent);
    switch (screen) {
        case GameState::menu:
        case GameState::picker:
        case GameState::corner:
        case GameState::group_setup:
            return on_controls(screen, player_intent, shown);
        case GameState::level_complete:
            return on_summary(action::NextLevel{}, player_intent, shown);
        case GameState::game_complete:
            return on_summary(action::Menu{}, player_intent, shown);
        case GameState::guide:
            return press || back ? as_intended(action::Menu{}) : std::nullopt;
        case GameState::records:
        case GameState::today:
            return confirm || press || back ? as_intended(action::Menu{}) : std::nullopt;
        case GameState::playing:
        case GameState::feedback:
        case GameState::group:
            return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// The action an intent takes on a screen shown without controls, absent for none or for a hold.
std::optional<Action> plain_action(GameState screen, const Intent& player_intent) {
    std::optional<Intended> intended = intended_action(screen, player_intent, ControlsShown{});
    if (!intended || intended->held) {
        return std::nullopt;
    }
    return std::move(intended->action);
}

}  // namespace

std::optional<Action> ground_action(GameState screen) {
    return plain_action(screen, intent::PressAt{});
}

std::optional<Action> back_action(GameState screen) {
    return plain_action(screen, intent::Back{});
}
