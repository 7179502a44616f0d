// The rule book's part about group play: "오늘 오신 분" as a screen of controls, and the round,
// moved by the leader's keys and taps alone.
#include "overloaded.h"
#include "rule_book.h"

// Group play has two halves with different input. The setup screen is made of controls and takes
// actions, redrawing after each one that changed something. StartRound drops the controls, and
// from there the leader's intents go straight to group_, with taps matched against its layout. The
// level manager is lent to the calls that need it. A round is left when a move reports its end, or
// by a second way out at the closing step, and both go through _leave_round.
void RuleBook::_open_group() {
    _finish_session("stopped");
    play_.stop_reading();
    _clear_screens();
    group_.open();
    // Set before the refresh, which chooses what to build by the current screen; group_ is opened
    // earlier because that screen is described by it.
    state_.screen = GameState::group_setup;
    state_.keyboard_focus_index = 0;
    _refresh_controls();
}

// Returns whether the action was taken. A refusal by group_ changes nothing here, so nothing is
// drawn again.
bool RuleBook::_take_on_group_setup(const Action& action) {
    return take_action(action, Overloaded{
                                   [this](const action::Present& present) {
                                       if (!group_.toggle(present.code)) {
                                           return false;
                                       }
                                       _refresh_controls();
                                       return true;
                                   },
                                   [this](const action::RoundLength& length) {
                                       if (!group_.choose_length(length.questions)) {
                                           return false;
                                       }
                                       _refresh_controls();
                                       return true;
                                   },
                                   [this](const action::ListPage& page) {
                                       group_.show_page(page.page);
                                       // Another page has other controls, so the old index would
                                       // point at an unrelated one.
                                       state_.keyboard_focus_index = 0;
                                       _refresh_controls();
                                       return true;
                                   },
                                   [this](const action::StartRound&) {
                                       // A round has no controls of its own: _refresh_controls has
                                       // no case for it, and taps are looked up in the group's
                                       // layout instead.
                                       state_.controls.reset();
                                       state_.screen = GameState::group;
                                       group_.start(*level_manager_);
                                       return true;
                                   },
                                   [this](const action::Back&) {
                                       _go_home();
                                       return true;
                                   },
                                   Refuse<action::Save>{},
                               });
}

void RuleBook::_leave_round() {
    // The group is stopped before _go_home changes the screen.
    group_.stop();
    _go_home();
}

void RuleBook::_apply_in_round(const Intent& leader_intent) {
    const auto step = [this](LeaderMove move) {
        // True from move means the round is over, so a step in either direction may end in leaving
        // it.
        if (group_.move(move, *level_manager_)) {
            _leave_round();
        }
    };
    std::visit(
        Overloaded{
            [this](const intent::PressOption& press) {
                group_.enter(press.index, *level_manager_);
            },
            [&step](const intent::MoveFocus& move) {
                // Only left and right step; up and down do nothing in a round.
                if (move.direction == FocusDirection::right) {
                    step(LeaderMove::forward);
                } else if (move.direction == FocusDirection::left) {
                    step(LeaderMove::back);
                }
            },
            [this, &step](const intent::Confirm&) {
                // Enter on a name presses it; without one, or on a name that takes nothing, it
                // steps on.
                const std::optional<int> focus = group_.state().name_focus;
                // The order of the test matters: give_turn has an effect and needs an index, so it
                // runs only when a name has the focus. With focus 2, name 2 is offered the turn,
                // and the round steps forward only if that is refused.
                if (!focus || group_.give_turn(*focus) == TurnGiven::refused) {
                    step(LeaderMove::forward);
                }
            },
            [&step](const intent::StepOn&) { step(LeaderMove::forward); },
            [&step](const intent::StepBack&) { step(LeaderMove::back); },
            [this](const intent::Back&) {
                // At the closing step this leaves the round. At any other step it only asks group_
                // to end, and the screen stays on the round.
                if (group_.state().place.step == RoundStep::closing) {
                    _leave_round();
                } else {
                    group_.end(*level_manager_);
                }
            },
            [this](const intent::PressAt& press) { _round_pressed(press.point); },
            [this](const intent::TypeText& typed) {
                // The leader's 1-4 enter the choice said aloud.
                if (typed.text.size() == 1 && typed.text[0] >= '1' && typed.text[0] <= '9') {
                    // Choices count from 0, so "1" enters 0 and "4" enters 3. "0" and texts longer
                    // than one character are ignored, while "5" to "9" are passed on as 4 to 8.
                    group_.enter(typed.text[0] - '1', *level_manager_);
                }
            },
            [this](const intent::NextName&) { group_.focus_next_name(); },
            [this](const intent::ReadAgain&) { group_.read_again(); },
            // A round has no guide, records, corner, text field, board, practice or aid.
            Ignoring<void, intent::OpenGuide, intent::OpenRecords, intent::ScrollGuide,
                     intent::HoldCorner, intent::Release, intent::Compose, intent::EraseBack,
                     intent::OpenToday, intent::OpenPractice, intent::ShowAid, intent::OpenGroup>{},
        },
        leader_intent);
}

// Finds what a tap hit, in a fixed order: the end button at every step, names only at the
// question, options only at the choices, and otherwise a step forward. Each branch returns right
// after its call to group_, so the layout, held by reference, is not read again once the group may
// have changed it.
void RuleBook::_round_pressed(Point pos) {
    const GroupLayout& layout = group_.layout();
    const RoundStep shown = group_.state().place.step;
    if (layout.end.contains(pos.x, pos.y)) {
        if (shown == RoundStep::closing) {
            _leave_round();
        } else {
            group_.end(*level_manager_);
        }
        return;
    }
    if (shown == RoundStep::question) {
        for (std::size_t index = 0; index < layout.names.size(); ++index) {
            if (layout.names[index].contains(pos.x, pos.y)) {
                // The answer is not looked at: a tap on a name that takes no turn does nothing
                // more, whereas Enter on such a name steps on.
                group_.give_turn(static_cast<int>(index));
                return;
            }
        }
    }
    if (shown == RoundStep::choices) {
        for (std::size_t index = 0; index < layout.options.size(); ++index) {
            if (layout.options[index].contains(pos.x, pos.y)) {
                group_.enter(static_cast<int>(index), *level_manager_);
                return;
            }
        }
    }
    // A tap anywhere else is a step on.
    if (group_.move(LeaderMove::forward, *level_manager_)) {
        _leave_round();
    }
}

void RuleBook::turns_finished(const Player& player, const FinishedSession& rows) {
    // The player comes with the rows and is not taken from people_, since the turns of a round
    // need not belong to the person chosen on the picker.
    centre_.seal(player, rows);
}

void RuleBook::turn_taken(const Player& player, LocalTime at) {
    // Notes the time under this player's code without making them the chosen player.
    people_.note_played(player.code, at);
}
