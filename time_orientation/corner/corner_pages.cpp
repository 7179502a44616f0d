// The table of the corner's pages and the page made from it.
#include "corner_pages.h"

#include <algorithm>

namespace {

constexpr CornerPageRules PIN{pin_page::describe, pin_page::take};
constexpr CornerPageRules OVERVIEW{overview_page::describe, overview_page::take};
constexpr CornerPageRules NAME{name_page::describe, name_page::take};
constexpr CornerPageRules PLAYER{player_page::describe, player_page::take};
constexpr CornerPageRules VOICE{voice_page::describe, voice_page::take};
constexpr CornerPageRules STAFF{staff_page::describe, staff_page::take};
constexpr CornerPageRules CENTRE{centre_page::describe, centre_page::take};

}  // namespace

const CornerPageRules& page_rules(CornerPage page) {
    switch (page) {
        case CornerPage::pin_check:
        case CornerPage::pin_set:
            return PIN;
        case CornerPage::overview:
            return OVERVIEW;
        case CornerPage::add_name:
        case CornerPage::rename:
            return NAME;
        case CornerPage::player:
        case CornerPage::remove_confirm:
        case CornerPage::removed:
            return PLAYER;
        case CornerPage::voice:
            return VOICE;
        case CornerPage::staff:
            return STAFF;
        case CornerPage::centre:
        case CornerPage::centre_field:
            return CENTRE;
    }
    return OVERVIEW;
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
