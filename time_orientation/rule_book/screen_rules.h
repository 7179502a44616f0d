// The screens' own rules, as plain functions over plain values: what the player's intent is on the
// screen that shows (the action of that screen, mapped here once for every screen), and where the
// actions of the screens that hold nothing of their own (the menu, the two summaries, the guide,
// the records and today's board) lead. The rule book makes each move (RuleBook::_move) and
// hands the other screens' actions to the parts that own them: the picker, the corner, who came.
#pragma once

#include <optional>

#include "actions.h"
#include "constants.h"
#include "controls.h"
#include "intents.h"
#include "people_screens.h"

// Where the action leads on the screen that shows, or absent where that screen does not offer it
// or its part takes it (the picker's tiles, the corner's pages, who came).
std::optional<ScreenMove> screen_move(GameState screen, const Action& action,
                                      const MenuOffers& offers);

// What a screen of controls shows an intent against: its controls (null where it has none), the
// keyboard's focus among them, and whether a field takes typed text.
struct ControlsShown {
    const ControlScreen* controls{nullptr};
    int focus{0};
    bool wants_text{false};
};

// An intent as the action of the screen. held: the control is one that opens only when held down
// (the corner's door), so a press starts the hold instead of taking the action.
struct Intended {
    Action action;
    bool held{false};
};

// The intent as an action of the screen that shows: a press or the confirm of one of its
// controls, a key of the menu, a screen's way on or back. Absent where the screen's part takes
// the intent as it comes (play, a round, the focus, the guide's scroll, text) or nothing takes it.
std::optional<Intended> intended_action(GameState screen, const Intent& player_intent,
                                        const ControlsShown& shown);

// What a press on the screen's ground takes, beside any control of it: on the menu a press
// anywhere starts, on a summary it goes on, on a reading screen back. Absent where a press beside
// the controls does nothing.
std::optional<Action> ground_action(GameState screen);
// The screen's own way back (Escape, "돌아가기"); absent where it has none.
std::optional<Action> back_action(GameState screen);
