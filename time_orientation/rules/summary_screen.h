// The level's and the game's summaries: their buttons in one table (what each does, its label,
// its look and where it leads) and placed once for both builds, in a row under the summary's
// texts. The desktop paints them as any screen's controls and the browser page places its
// dialog's buttons at the same rectangles, so both offer the same ways on and home.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "actions.h"
#include "controls.h"
#include "geometry.h"
#include "people_screens.h"

// Which summary: after a level with more to come, or after the game's (or a practice's) last.
enum class SummaryEnd { level, game };

// One button of a summary. The primary one, the first of its end, is large and filled, and the
// one Space and Enter take while the keys have not moved.
struct SummaryButton {
    SummaryEnd end;
    Action action;
    std::string_view label;
    ScreenMove move;
    bool primary{false};
};

// The summaries' buttons, in reading order within each end. A new button is a line here.
std::span<const SummaryButton> summary_button_table();
// Where the summary's action leads: a button's where the table says, the way back (Escape) home;
// absent where that summary has no button for it.
std::optional<ScreenMove> summary_move(SummaryEnd end, const Action& action);
// The summary's buttons as controls, centred in one row near the foot of the screen: the primary
// one filled in the large font, the others outlined in the medium one. The summary's texts stand
// above the row's top.
ControlScreen summary_screen(Size screen, SummaryEnd end);
// The top of a summary's row of buttons, or the screen's height when it has none.
int summary_buttons_top(const ControlScreen& buttons, int screen_height);
