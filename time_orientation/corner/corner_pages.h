// The corner's pages, one file each: what a page shows (describe) and what it does with the
// presses of its controls (take), so a page is read and changed in one place. A new page is one
// more file, one more CornerPage, and its line in corner_pages.cpp; actions of its own are a group
// in actions.h with its texts in that group's table in actions.cpp.
#pragma once

#include <vector>

#include "actions.h"
#include "control_layout.h"
#include "corner_effects.h"
#include "corner_state.h"
#include "people_screens.h"

class Corner;

// What a page is shown from.
struct CornerView {
    const std::vector<Player>& players;
    const CornerState& corner;
    const CornerSettings& device;
    LocalTime now;
    const StaffFigures& staff;
    // The player the page is about; null when none is (or they were removed).
    const Player* player{nullptr};
};

// A page's two halves. take returns whether the page offers the action; it visits the action with
// take_action (actions.h), naming every action of each group it takes. It changes only the
// corner's state, reads the others through reads, and asks for what it wants done to them with
// Corner::want, which the corner hands to the rule book as the press's effect.
struct CornerPageRules {
    void (*describe)(PageSheet& sheet, const CornerView& view);
    bool (*take)(Corner& corner, const CornerReads& reads, const Action& action);
};

// The rules of the page that shows.
const CornerPageRules& page_rules(CornerPage page);

// A page of the corner, as its file describes it (corner_pages.h); now dates the players' next
// levels.
ControlScreen corner_screen(Size screen, const std::vector<Player>& players,
                            const CornerState& corner, CornerSettings settings, LocalTime now,
                            const StaffFigures& staff = {});

// How many players one overview page lists on this screen.
int corner_rows_per_page(Size screen);

namespace pin_page {  // checking the PIN, or setting a new one
void describe(PageSheet& sheet, const CornerView& view);
bool take(Corner& corner, const CornerReads& reads, const Action& action);
}  // namespace pin_page
namespace overview_page {  // "관리": the players and the corner's steps
void describe(PageSheet& sheet, const CornerView& view);
bool take(Corner& corner, const CornerReads& reads, const Action& action);
}  // namespace overview_page
namespace name_page {  // a new player's name, or a new name for one
void describe(PageSheet& sheet, const CornerView& view);
bool take(Corner& corner, const CornerReads& reads, const Action& action);
}  // namespace name_page
namespace player_page {  // a player: name, colour, level, removal and its confirmation
void describe(PageSheet& sheet, const CornerView& view);
bool take(Corner& corner, const CornerReads& reads, const Action& action);
}  // namespace player_page
namespace voice_page {  // "읽기와 소리"
void describe(PageSheet& sheet, const CornerView& view);
bool take(Corner& corner, const CornerReads& reads, const Action& action);
}  // namespace voice_page
namespace staff_page {  // "기관 현황"
void describe(PageSheet& sheet, const CornerView& view);
bool take(Corner& corner, const CornerReads& reads, const Action& action);
}  // namespace staff_page
namespace person_page {  // one person of the staff view: figures, practice, level changes
void describe(PageSheet& sheet, const CornerView& view);
bool take(Corner& corner, const CornerReads& reads, const Action& action);
}  // namespace person_page
namespace days_page {  // the staff view's days chosen on a calendar
void describe(PageSheet& sheet, const CornerView& view);
bool take(Corner& corner, const CornerReads& reads, const Action& action);
}  // namespace days_page
namespace centre_page {  // "기관 연결" and its fields
void describe(PageSheet& sheet, const CornerView& view);
bool take(Corner& corner, const CornerReads& reads, const Action& action);
}  // namespace centre_page
