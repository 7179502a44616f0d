// The corner's name page: a new player's name ("사람 더하기"), or a new name for one ("이름
//바꾸기"). A new player gets a code of their own and the next of the players' colours.
#include <random>

#include "corner.h"
#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"

using namespace control_layout;

namespace {

// Keeps the typed name (with what is still being composed) as a new player's or as the page's
// player's new name, or says why it cannot.
void save_name(Corner& corner) {
    CornerState& state = corner.page_state();
    const std::string name = state.typed + state.composing;
    switch (check_player_name(name)) {
        case NameProblem::empty:
            state.message = std::string(PEOPLE_TEXT::EMPTY_NAME);
            return;
        case NameProblem::too_long:
            state.message = std::string(PEOPLE_TEXT::LONG_NAME);
            return;
        case NameProblem::none:
            break;
    }
    if (state.page == CornerPage::rename) {
        const bool saved = corner.roster.update_player(
            state.player, [&name](Player& listed) { listed.name = name; });
        state.message = saved ? std::string() : std::string(PEOPLE_TEXT::NOT_SAVED);
        corner.go(saved ? CornerPage::player : CornerPage::rename);
        return;
    }
    std::random_device device;
    const auto random = [&device] { return static_cast<std::uint32_t>(device()); };
    const std::string stamp = format_local_stamp(corner.host.now());
    const bool saved = corner.roster.update([&](std::vector<Player>& players) {
        const std::size_t colour = players.size() % std::size(PLAYER_COLOURS);
        players.push_back({new_player_code(players, random),
                           name,
                           std::string(PLAYER_COLOURS[colour]),
                           stamp,
                           0,
                           {},
                           LevelRule::adjusting,
                           0,
                           {}});
    });
    state.message =
        saved ? name + std::string(PEOPLE_TEXT::ADDED) : std::string(PEOPLE_TEXT::NOT_SAVED);
    corner.go(saved ? CornerPage::overview : CornerPage::add_name);
    if (!saved) {
        state.typed = name;
    }
}

}  // namespace

namespace name_page {

void describe(PageSheet& sheet, const CornerView& view) {
    const CornerState& corner = view.corner;
    ControlScreen& built = sheet.built;
    built.title =
        std::string(corner.page == CornerPage::add_name ? PEOPLE_TEXT::ADD : PEOPLE_TEXT::RENAME);
    built.lines.emplace_back(PEOPLE_TEXT::NAME_HINT);
    TextField field;
    field.label = std::string(PEOPLE_TEXT::NAME);
    field.text = corner.typed;
    field.composing = corner.composing;
    sheet.field_with_steps(std::move(field), 720, 80);
}

bool take(Corner& corner, const Action& action) {
    CornerState& state = corner.page_state();
    return take_action(action, Overloaded{
                                   [&](const action::Back&) {
                                       if (state.page == CornerPage::rename) {
                                           state.message.clear();
                                           corner.go(CornerPage::player);
                                       } else {
                                           corner.back_to_overview();
                                       }
                                       return true;
                                   },
                                   [&](const action::SaveName& typed) {
                                       state.typed = typed.text;
                                       state.composing.clear();
                                       save_name(corner);
                                       return true;
                                   },
                                   [&](const action::Save&) {
                                       save_name(corner);
                                       return true;
                                   },
                                   Refuse<action::ListPage>{},
                               });
}

}  // namespace name_page
