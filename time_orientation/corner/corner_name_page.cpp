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
void save_name(Corner& corner, const CornerReads& reads) {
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
    const std::string refused(PEOPLE_TEXT::NOT_SAVED);
    if (state.page == CornerPage::rename) {
        corner.want(corner_effect::ChangePlayer{state.player, player_change::Name{name}},
                    Then{.page = CornerPage::player, .message = std::string()},
                    Then{.page = CornerPage::rename, .message = refused});
        return;
    }
    corner.want(
        corner_effect::AddPlayer{name, format_local_stamp(reads.now)},
        Then{.page = CornerPage::overview, .message = name + std::string(PEOPLE_TEXT::ADDED)},
        Then{.page = CornerPage::add_name, .message = refused, .typed = name});
}

}  // namespace

void add_new_player(std::vector<Player>& players, const std::string& name,
                    const std::string& stamp) {
    std::random_device device;
    const auto random = [&device] { return static_cast<std::uint32_t>(device()); };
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
}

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

bool take(Corner& corner, const CornerReads& reads, const Action& action) {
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
                                       save_name(corner, reads);
                                       return true;
                                   },
                                   [&](const action::Save&) {
                                       save_name(corner, reads);
                                       return true;
                                   },
                                   Refuse<action::ListPage>{},
                               });
}

}  // namespace name_page
