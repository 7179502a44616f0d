// The table of the corner's pages and the page made from it.
#include "corner_pages.h"

#include <algorithm>

#include "language.h"

const CornerPageRules& page_rules(CornerPage page) {
    switch (page) {
#define CORNER_PAGE(page, file)                                                           \
    case CornerPage::page: {                                                              \
        static constexpr CornerPageRules rules{file##_page::describe, file##_page::take}; \
        return rules;                                                                     \
    }
#include "corner_page_list.def"
#undef CORNER_PAGE
    }
    static constexpr CornerPageRules overview{overview_page::describe, overview_page::take};
    return overview;
}

void add_report_uses(std::vector<Control>& steps, const StaffFigures& staff) {
    if (!staff.holds_report) {
        return;
    }
    using control_layout::button;
    steps.push_back(
        button(action::OpenReport{}, STAFF_TEXT::OPEN_REPORT, ControlLook::secondary, {}));
    steps.push_back(
        button(action::PrintReport{}, STAFF_TEXT::PRINT_REPORT, ControlLook::secondary, {}));
}

ControlScreen corner_screen(Size screen, const std::vector<Player>& players,
                            const CornerState& corner, CornerSettings settings, LocalTime now,
                            const StaffFigures& staff) {
    PageSheet sheet(screen, corner.message);
    const auto found =
        std::find_if(players.begin(), players.end(),
                     [&corner](const Player& player) { return player.code == corner.player; });
    const CornerView view{players, corner, settings,
                          now,     staff,  found == players.end() ? nullptr : &*found};
    page_rules(corner.page).describe(sheet, view);
    return std::move(sheet.built);
}
