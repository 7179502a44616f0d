// The corner's pages, one file each: what a page shows (describe) and what it does with the
// presses of its controls (take), so a page is read and changed in one place. A new page is one
// more file and its line in corner_page_list.def; actions of its own are a group in actions.h with
// its texts in that group's table in actions.cpp.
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

// "보고서 열기" and "인쇄" after "보고서 만들기", where a report written here can be had.
void add_report_uses(std::vector<Control>& steps, const StaffFigures& staff);

// How many players one overview page lists on this screen.
int corner_rows_per_page(Size screen);

// Each page's two halves, in the file corner_page_list.def names.
#define CORNER_PAGE(page, file)                                                    \
    namespace file##_page {                                                        \
        void describe(PageSheet& sheet, const CornerView& view);                   \
        bool take(Corner& corner, const CornerReads& reads, const Action& action); \
    }
#include "corner_page_list.def"
#undef CORNER_PAGE
