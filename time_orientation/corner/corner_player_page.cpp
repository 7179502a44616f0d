// A player's page in the corner: their last day, their next level and why, a new name, the level
// the next game starts at and the rule that chooses it, a colour, their report, and removing them
// (asked once more, then where their records stay).
#include "corner.h"
#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"
#include "utf8.h"

using namespace control_layout;

namespace {

void describe_player(PageSheet& sheet, const CornerView& view) {
    ControlScreen& built = sheet.built;
    const Player* player = view.player;
    if (player == nullptr) {
        built.title = std::string(PEOPLE_TEXT::CORNER);
        sheet.row({button(action::Back{}, PEOPLE_TEXT::BACK, ControlLook::secondary, {})},
                  sheet.bottom_top);
        return;
    }
    built.title = player->name + std::string(PEOPLE_TEXT::HONORIFIC);
    built.lines.push_back(std::string(PEOPLE_TEXT::LAST_PLAYED) +
                          (player->last_played_at.empty()
                               ? std::string(PEOPLE_TEXT::NEVER_PLAYED)
                               : played_day_text(player->last_played_at)));
    built.lines.push_back(next_level_text(*player, view.now));
    built.lines.push_back(start_reason_text(next_level_start(*player, view.now)));
    int top = sheet.below_lines();
    const int row_height = line_of(sheet.small) + 20;
    std::vector<Control> first;
    first.push_back(button(action::Rename{}, PEOPLE_TEXT::RENAME, ControlLook::secondary, {}));
    first.push_back(
        button(action::StepLevel{-1}, PEOPLE_TEXT::LEVEL_DOWN, ControlLook::secondary, {}));
    first.push_back(
        button(action::StepLevel{1}, PEOPLE_TEXT::LEVEL_UP, ControlLook::secondary, {}));
    centred_row(built.controls, std::move(first), sheet.screen.width, top, row_height, sheet.small);
    top += row_height + GAP;
    // The three rules side by side, the one that holds filled.
    std::vector<Control> rules;
    for (const auto& [rule, label] : {std::pair{LevelRule::continuing, LEVEL_RULE_TEXT::CONTINUE},
                                      std::pair{LevelRule::adjusting, LEVEL_RULE_TEXT::ADJUST},
                                      std::pair{LevelRule::fixed, LEVEL_RULE_TEXT::FIXED}}) {
        const bool holds = player->level_rule == rule;
        Control choice = button(action::ChooseLevelRule{rule}, label,
                                holds ? ControlLook::primary : ControlLook::secondary, {});
        choice.chosen = holds;
        rules.push_back(std::move(choice));
    }
    centred_row(built.controls, std::move(rules), sheet.screen.width, top, row_height, sheet.small);
    top += row_height + GAP;
    const int swatch = row_height;
    std::vector<Control> colours;
    for (const std::string_view colour : PLAYER_COLOURS) {
        Control choice = button(action::PickColour{std::string(colour.substr(1))},
                                PEOPLE_TEXT::COLOUR, ControlLook::swatch, {0, 0, swatch, swatch});
        choice.colour = std::string(colour);
        choice.chosen = colour == player->colour;
        colours.push_back(std::move(choice));
    }
    centred_row(built.controls, std::move(colours), sheet.screen.width, top, swatch, sheet.small);
    top += swatch + GAP;
    // Time to read after a wrong answer, for this person alone.
    centred_row(built.controls,
                {button(action::PlayerWaits{},
                        switch_label(PEOPLE_TEXT::WAIT_FOR_RIGHT, player->wait_for_right),
                        ControlLook::secondary, {})},
                sheet.screen.width, top, row_height, sheet.small);
    std::vector<Control> row;
    row.push_back(button(action::Remove{}, PEOPLE_TEXT::REMOVE, ControlLook::secondary, {}));
    if (view.staff.can_deliver) {
        row.push_back(
            button(action::ReportPlayer{}, STAFF_TEXT::REPORT, ControlLook::secondary, {}));
    }
    row.push_back(button(action::Back{}, PEOPLE_TEXT::BACK, ControlLook::primary, {}));
    sheet.row(std::move(row), sheet.bottom_top);
}

void describe_remove_confirm(PageSheet& sheet, const CornerView& view) {
    ControlScreen& built = sheet.built;
    built.title = (view.player != nullptr ? view.player->name : std::string()) +
                  std::string(PEOPLE_TEXT::REMOVE_ASK);
    built.lines.emplace_back(PEOPLE_TEXT::REMOVE_KEEPS);
    std::vector<Control> row;
    row.push_back(button(action::ConfirmRemove{}, PEOPLE_TEXT::REMOVE, ControlLook::secondary, {}));
    row.push_back(button(action::Back{}, PEOPLE_TEXT::CANCEL, ControlLook::primary, {}));
    centred_row(built.controls, std::move(row), sheet.screen.width, sheet.below_lines() + GAP,
                line_of(sheet.medium) + 20, sheet.medium, true);
}

void describe_removed(PageSheet& sheet, const CornerView& view) {
    ControlScreen& built = sheet.built;
    built.title = std::string(PEOPLE_TEXT::REMOVED);
    built.lines.emplace_back(PEOPLE_TEXT::RECORDS_STAY);
    built.lines.push_back(path_to_utf8(view.corner.removed_folder));
    centred_row(built.controls,
                {button(action::Back{}, PEOPLE_TEXT::BACK, ControlLook::primary, {})},
                sheet.screen.width, sheet.below_lines() + GAP, line_of(sheet.medium) + 20,
                sheet.medium, true);
}

// The player page's own steps, for a player who is still listed.
bool take_on_player(Corner& corner, const CornerReads& reads, const Player& shown,
                    const Action& action) {
    CornerState& state = corner.page_state();
    const std::string code = state.player;
    const auto change = [&corner, &code](PlayerChange wanted) {
        corner.want(corner_effect::ChangePlayer{code, std::move(wanted)},
                    Then{.message = std::string()},
                    Then{.message = std::string(PEOPLE_TEXT::NOT_SAVED)});
    };
    return take_action(
        action,
        Overloaded{
            [&](const action::Rename&) {
                const std::string name = shown.name;
                state.message.clear();
                corner.go(CornerPage::rename);
                state.typed = name;
                return true;
            },
            [&](const action::PickColour& picked) {
                const auto known =
                    std::find_if(std::begin(PLAYER_COLOURS), std::end(PLAYER_COLOURS),
                                 [&picked](std::string_view offered) {
                                     return offered.substr(1) == picked.hex;
                                 });
                if (known == std::end(PLAYER_COLOURS)) {
                    return false;
                }
                change(player_change::Colour{std::string(*known)});
                return true;
            },
            [&](const action::StepLevel& step) {
                if (step.by != 1 && step.by != -1) {
                    return false;
                }
                change(player_change::StepLevel{step.by, reads.now});
                return true;
            },
            [&](const action::ChooseLevelRule& chosen) {
                change(player_change::LevelRule{chosen.rule, reads.now});
                return true;
            },
            [&](const action::Remove&) {
                state.message.clear();
                corner.go(CornerPage::remove_confirm);
                return true;
            },
            [&](const action::ReportPlayer&) { return corner.deliver_report(false, reads); },
            [&](const action::PlayerWaits&) {
                change(player_change::WaitForRight{!shown.wait_for_right});
                return true;
            },
            Refuse<action::ConfirmRemove>{},
        });
}

// Removes the page's player from the list; their records stay in their folder.
void remove_player(Corner& corner, const CornerReads& reads) {
    CornerState& state = corner.page_state();
    // Shown once they are removed.
    state.removed_folder = player_folder(reads.records, state.player);
    corner.want(corner_effect::RemovePlayer{state.player},
                Then{.page = CornerPage::removed, .message = std::string()},
                Then{.message = std::string(PEOPLE_TEXT::NOT_SAVED)});
}

}  // namespace

namespace player_page {

void describe(PageSheet& sheet, const CornerView& view) {
    switch (view.corner.page) {
        case CornerPage::remove_confirm:
            describe_remove_confirm(sheet, view);
            return;
        case CornerPage::removed:
            describe_removed(sheet, view);
            return;
        default:
            describe_player(sheet, view);
            return;
    }
}

bool take(Corner& corner, const CornerReads& reads, const Action& action) {
    CornerState& state = corner.page_state();
    if (holds_action<action::Back>(action)) {
        if (state.page == CornerPage::remove_confirm) {
            state.message.clear();
            corner.go(CornerPage::player);
        } else {
            corner.back_to_overview();
        }
        return true;
    }
    switch (state.page) {
        case CornerPage::remove_confirm:
            if (!holds_action<action::ConfirmRemove>(action)) {
                return false;
            }
            remove_player(corner, reads);
            return true;
        case CornerPage::player:
            if (const Player* shown = reads.roster.find(state.player)) {
                return take_on_player(corner, reads, *shown, action);
            }
            return false;
        default:
            return false;
    }
}

}  // namespace player_page
