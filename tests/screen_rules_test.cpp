// The screens' own rules without a rule book: what an intent is on each screen, and where the
// actions of the menu, the summaries, the guide, the records and today's board lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "control_layout.h"
#include "screen_rules.h"

namespace {

// The two extremes of the menu's three offers. A refusal under ALL_OFFERED is the screen's own, as
// no missing offer can explain it, and a move under NONE_OFFERED shows that the action depends on
// no offer.
constexpr MenuOffers ALL_OFFERED{true, true, true};
constexpr MenuOffers NONE_OFFERED{};

// Walks a table of screen, action and offers through screen_move. Three menu actions appear with
// both sets of offers: FromLevelOne, Today and SwitchPlayer lead somewhere when offered and are
// refused when not.
TEST(ScreenMove, EachScreenLeadsItsActionsWhereTheyGoOrRefusesThem) {
    // One row of the table; an empty move means that the screen refuses the action.
    struct Case {
        GameState screen;
        Action action;
        MenuOffers offers;
        std::optional<ScreenMove> move;
    };
    // The same action can lead to different places: Menu goes from a level summary to the menu,
    // but from a game summary to today's board. A new screen or action needs its rows here, as
    // nothing in this test checks that the table is complete.
    const std::vector<Case> cases{
        {GameState::menu, action::Start{}, NONE_OFFERED, ScreenMove::new_game},
        {GameState::menu, action::FromLevelOne{}, ALL_OFFERED, ScreenMove::from_level_one},
        {GameState::menu, action::FromLevelOne{}, NONE_OFFERED, std::nullopt},
        {GameState::menu, action::Records{}, NONE_OFFERED, ScreenMove::records},
        {GameState::menu, action::Practice{}, NONE_OFFERED, ScreenMove::practice},
        {GameState::menu, action::Guide{}, NONE_OFFERED, ScreenMove::guide},
        {GameState::menu, action::Today{}, ALL_OFFERED, ScreenMove::today},
        {GameState::menu, action::Today{}, NONE_OFFERED, std::nullopt},
        {GameState::menu, action::SwitchPlayer{}, ALL_OFFERED, ScreenMove::picker},
        {GameState::menu, action::SwitchPlayer{}, NONE_OFFERED, std::nullopt},
        {GameState::menu, action::Corner{}, NONE_OFFERED, ScreenMove::corner},
        {GameState::menu, action::Group{}, NONE_OFFERED, ScreenMove::group},
        {GameState::menu, action::Menu{}, ALL_OFFERED, std::nullopt},
        {GameState::menu, action::Back{}, ALL_OFFERED, std::nullopt},
        {GameState::picker, action::Corner{}, NONE_OFFERED, ScreenMove::corner},
        {GameState::picker, action::Group{}, NONE_OFFERED, ScreenMove::group},
        {GameState::picker, action::Start{}, ALL_OFFERED, std::nullopt},
        {GameState::picker, action::Guest{}, ALL_OFFERED, std::nullopt},
        // "level summary → next", "game summary → today", "records → menu".
        {GameState::level_complete, action::NextLevel{}, NONE_OFFERED, ScreenMove::next_level},
        {GameState::level_complete, action::Menu{}, NONE_OFFERED, ScreenMove::menu},
        {GameState::game_complete, action::Menu{}, NONE_OFFERED, ScreenMove::today},
        {GameState::game_complete, action::NextLevel{}, NONE_OFFERED, std::nullopt},
        // Escape on a summary leaves for home at once, past today's board.
        {GameState::level_complete, action::Back{}, NONE_OFFERED, ScreenMove::menu},
        {GameState::game_complete, action::Back{}, NONE_OFFERED, ScreenMove::menu},
        {GameState::guide, action::Menu{}, NONE_OFFERED, ScreenMove::menu},
        {GameState::records, action::Menu{}, NONE_OFFERED, ScreenMove::menu},
        {GameState::today, action::Menu{}, NONE_OFFERED, ScreenMove::menu},
        {GameState::today, action::NextLevel{}, NONE_OFFERED, std::nullopt},
        {GameState::today, action::Start{}, ALL_OFFERED, std::nullopt},
        // The parts' own screens lead nowhere by themselves.
        {GameState::corner, action::Corner{}, ALL_OFFERED, std::nullopt},
        {GameState::group_setup, action::Menu{}, ALL_OFFERED, std::nullopt},
        {GameState::playing, action::Menu{}, ALL_OFFERED, std::nullopt},
        {GameState::group, action::NextLevel{}, ALL_OFFERED, std::nullopt},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, so the message has to
    // name the screen and the action.
    for (const Case& tried : cases) {
        EXPECT_EQ(screen_move(tried.screen, tried.action, tried.offers), tried.move)
            << tried.screen << ": " << action_text(tried.action);
    }
}

// The menu's table is where its moves come from: every action of the menu's group must stand in
// it exactly once, or its button would show nowhere and its key lead nowhere.
TEST(MenuButtonTable, HoldsEveryActionOfTheMenuOnce) {
    const std::span<const MenuButton> table = menu_button_table();
    // Builds one default-made action for each alternative of the MenuAction variant by expanding
    // its indices 0, 1, 2 and so on. An alternative added to the variant joins the test by itself,
    // provided it can be made without arguments and turned into an Action.
    const std::vector<Action> every = []<std::size_t... index>(std::index_sequence<index...>) {
        return std::vector<Action>{std::variant_alternative_t<index, action::MenuAction>{}...};
    }
    (std::make_index_sequence<std::variant_size_v<action::MenuAction>>{});
    // A count of 0 is an action missing from the table, and 2 is one listed twice; both fail.
    for (const Action& wanted : every) {
        EXPECT_EQ(
            std::count_if(table.begin(), table.end(),
                          [&wanted](const MenuButton& entry) { return entry.action == wanted; }),
            1)
            << action_text(wanted);
    }
    // With each of the n actions found exactly once, n entries are accounted for, so an equal size
    // leaves no room for an entry that belongs to no menu action.
    EXPECT_EQ(table.size(), std::variant_size_v<action::MenuAction>);
    EXPECT_EQ(table.front().place, MenuPlace::start) << "the keyboard's first place starts a game";
}

// Feeds one small page of controls, with different keyboard places, to intended_action and checks
// the action that each screen makes of a key or a press.
TEST(IntendedAction, AnIntentIsTheActionOfTheScreenThatShows) {
    // The page has a guest button as control 0, covering x from 0 to 100, and the door as control
    // 1, covering x from 200 to 300. The ControlsShown values below point at this page, so it has
    // to outlive them and keep its two controls in this order.
    ControlScreen page;
    page.controls.push_back(
        control_layout::button(action::Guest{}, "손님", ControlLook::primary, {0, 0, 100, 50}));
    page.controls.push_back(control_layout::corner_door({200, 0, 100, 50}));
    const ControlsShown none{};
    // The number is the index of the control with the keyboard's place, and the flag says whether
    // a field is being typed in.
    const ControlsShown first{&page, 0, false};
    const ControlsShown on_door{&page, 1, false};
    // The page has the indices 0 and 1, so 2 is the first place without a control; a confirm there
    // must give no action on the picker instead of reading past the end.
    const ControlsShown past_last{&page, 2, false};
    // The place is on the door here, yet confirming must give Save: typing in a field goes before
    // the control that has the place.
    const ControlsShown typing{&page, 1, true};
    const Point on_guest{10, 10};
    const Point on_the_door{210, 10};
    // Lies outside both rectangles, so a press here can reach no control and falls to the screen's
    // own rule.
    const Point beside{500, 500};
    // held is compared with the flag that comes back with the action. It is true in just the two
    // rows that reach the door control, one by confirm and one by a press.
    struct Case {
        const char* name;
        GameState screen;
        Intent intent;
        ControlsShown shown;
        std::optional<Action> action;
        bool held{false};
    };
    // The same place means different things by screen: confirming at index 0 gives Start on the
    // menu, though control 0 is the guest button, while on the picker it gives Guest. A press at
    // (10, 10) on the menu does take the control under it, and one at (500, 500) starts a game.
    // Rows with no page show that the letter keys and the summaries need no controls.
    const std::vector<Case> cases{
        {"menu, confirm on the first place", GameState::menu, intent::Confirm{}, first,
         action::Start{}},
        {"menu, confirm on the door", GameState::menu, intent::Confirm{}, on_door, action::Corner{},
         true},
        {"menu, a press beside the buttons", GameState::menu, intent::PressAt{beside}, first,
         action::Start{}},
        {"menu, a press on a control", GameState::menu, intent::PressAt{on_guest}, first,
         action::Guest{}},
        {"menu, the I key", GameState::menu, intent::OpenGuide{}, none, action::Guide{}},
        {"menu, the R key", GameState::menu, intent::OpenRecords{}, none, action::Records{}},
        {"menu, the T key", GameState::menu, intent::OpenToday{}, none, action::Today{}},
        {"menu, the P key", GameState::menu, intent::OpenPractice{}, none, action::Practice{}},
        {"menu, the G key", GameState::menu, intent::OpenGroup{}, none, action::Group{}},
        {"menu, Escape", GameState::menu, intent::Back{}, first, std::nullopt},
        {"picker, confirm on a tile", GameState::picker, intent::Confirm{}, first, action::Guest{}},
        {"picker, confirm past the last control", GameState::picker, intent::Confirm{}, past_last,
         std::nullopt},
        {"picker, a press on the door", GameState::picker, intent::PressAt{on_the_door}, first,
         action::Corner{}, true},
        {"picker, a press beside", GameState::picker, intent::PressAt{beside}, first, std::nullopt},
        {"picker, the G key", GameState::picker, intent::OpenGroup{}, none, action::Group{}},
        {"picker, the I key", GameState::picker, intent::OpenGuide{}, none, std::nullopt},
        {"corner, confirm in a field", GameState::corner, intent::Confirm{}, typing,
         action::Save{}},
        {"corner, Escape", GameState::corner, intent::Back{}, first, action::Back{}},
        {"who came, Escape", GameState::group_setup, intent::Back{}, first, action::Back{}},
        {"level summary, confirm", GameState::level_complete, intent::Confirm{}, none,
         action::NextLevel{}},
        {"level summary, a press", GameState::level_complete, intent::PressAt{beside}, none,
         action::NextLevel{}},
        {"level summary, Escape", GameState::level_complete, intent::Back{}, none, action::Back{}},
        {"game summary, confirm", GameState::game_complete, intent::Confirm{}, none,
         action::Menu{}},
        {"game summary, Escape", GameState::game_complete, intent::Back{}, none, action::Back{}},
        {"guide, a press", GameState::guide, intent::PressAt{beside}, none, action::Menu{}},
        {"guide, Escape", GameState::guide, intent::Back{}, none, action::Menu{}},
        {"guide, confirm", GameState::guide, intent::Confirm{}, none, std::nullopt},
        {"records, confirm", GameState::records, intent::Confirm{}, none, action::Menu{}},
        {"today, Escape", GameState::today, intent::Back{}, none, action::Menu{}},
        {"playing, confirm", GameState::playing, intent::Confirm{}, none, std::nullopt},
        {"playing, Escape", GameState::playing, intent::Back{}, none, std::nullopt},
        {"a round, a press", GameState::group, intent::PressAt{beside}, none, std::nullopt},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        const std::optional<Intended> intended =
            intended_action(tried.screen, tried.intent, tried.shown);
        // ASSERT leaves the test when one side is empty and the other is not; without it the lines
        // below could read an empty expected action.
        ASSERT_EQ(intended.has_value(), tried.action.has_value());
        if (intended) {
            // The texts are compared as well as the actions, because a failed EXPECT_TRUE shows
            // just a false value, while this line shows both names.
            EXPECT_EQ(action_text(intended->action), action_text(*tried.action));
            EXPECT_TRUE(intended->action == *tried.action);
            EXPECT_EQ(intended->held, tried.held);
        }
    }
}

// A press on each screen's ground and its way back, as the page is told them: every screen is
// listed, the picker's and the corner's ways back being their own controls'.
TEST(ScreenGround, EachScreenNamesWhatAPressBesideItsControlsAndItsWayBackTake) {
    // ground is what a press beside the controls takes and back is what the way back takes; an
    // empty value means that the screen names none.
    struct Case {
        GameState screen;
        std::optional<Action> ground;
        std::optional<Action> back;
    };
    // The two answers are independent: the menu has a ground and no way back, the corner has a way
    // back and no ground, and the guide gives Menu for both. Screens with neither are listed too,
    // so that an action appearing there by mistake fails.
    const std::vector<Case> cases{
        {GameState::menu, action::Start{}, std::nullopt},
        {GameState::playing, std::nullopt, std::nullopt},
        {GameState::feedback, std::nullopt, std::nullopt},
        {GameState::level_complete, action::NextLevel{}, action::Back{}},
        {GameState::game_complete, action::Menu{}, action::Back{}},
        {GameState::guide, action::Menu{}, action::Menu{}},
        {GameState::records, action::Menu{}, action::Menu{}},
        {GameState::picker, std::nullopt, std::nullopt},
        {GameState::corner, std::nullopt, action::Back{}},
        {GameState::today, action::Menu{}, action::Menu{}},
        {GameState::group_setup, std::nullopt, action::Back{}},
        {GameState::group, std::nullopt, std::nullopt},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(std::string(game_state_name(tried.screen)));
        // Checks the ground first and the way back second with the same body. Both pairs must have
        // the same type, or the list in braces could not be looped over.
        for (const auto& [given, expected] : {std::pair{ground_action(tried.screen), tried.ground},
                                              std::pair{back_action(tried.screen), tried.back}}) {
            // Both sides must be present or both empty before either is read; past this line, a
            // given action implies an expected one.
            ASSERT_EQ(given.has_value(), expected.has_value());
            if (given) {
                EXPECT_EQ(action_text(*given), action_text(*expected));
            }
        }
    }
}

}  // namespace
