// The table of the corner's pages and the page made from it.
#include "corner_pages.h"

#include <algorithm>

namespace {

constexpr CornerPageRules pin_rules{pin_page::describe, pin_page::take};
constexpr CornerPageRules overview_rules{overview_page::describe, overview_page::take};
constexpr CornerPageRules name_rules{name_page::describe, name_page::take};
constexpr CornerPageRules player_rules{player_page::describe, player_page::take};
constexpr CornerPageRules voice_rules{voice_page::describe, voice_page::take};
constexpr CornerPageRules staff_rules{staff_page::describe, staff_page::take};
constexpr CornerPageRules person_rules{person_page::describe, person_page::take};
constexpr CornerPageRules days_rules{days_page::describe, days_page::take};
constexpr CornerPageRules centre_rules{centre_page::describe, centre_page::take};

}  // namespace

const CornerPageRules& page_rules(CornerPage page) {
    switch (page) {
        case CornerPage::pin_check:
        case CornerPage::pin_set:
            return pin_rules;
        case CornerPage::overview:
            return overview_rules;
        case CornerPage::add_name:
        case CornerPage::rename:
            return name_rules;
        case CornerPage::player:
        case CornerPage::remove_confirm:
        case CornerPage::removed:
            return player_rules;
        case CornerPage::voice:
            return voice_rules;
        case CornerPage::staff:
            return staff_rules;
        case CornerPage::staff_days:
            return days_rules;
        case CornerPage::staff_person:
            return person_rules;
        case CornerPage::centre:
        case CornerPage::centre_field:
            return centre_rules;
    }
    return overview_rules;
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
