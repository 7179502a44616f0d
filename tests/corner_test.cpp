// The carer's corner on its own, without a rule book: what its pages want done to the other
// parts for a press, and where the page goes once that was done or refused.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "corner.h"
#include "language.h"
#include "test_support.h"

namespace {

// The parts the corner reads, over a records folder of one player, on a pinned clock.
class CornerTest : public ::testing::Test {
protected:
    // Declared first because the roster, settings, staff and centre below are built from its path.
    // Members are made in declaration order and destroyed in reverse, so the folder also outlives
    // them.
    TempDir temp;
    // Expected values below rest on this hour: the added player's time "2028-12-31T21:00:00", the
    // level changes and the staff view's last days.
    ManualClock clock{at(2028, 12, 31, 21)};
    PlayerRoster roster{temp.path()};
    DeviceSettings settings{temp.path()};
    StaffDesk staff{temp.path(), "corner_test"};
    // It is handed the settings and the clock's reader, so it must stay below both of them.
    CentrePart centre{
        settings, temp.path(), [] { return std::chrono::milliseconds{0}; }, clock.reader(), {}};
    // Copied into each reads(), so a test that wants the guides offered sets it before it calls
    // reach().
    bool offers_guides{false};
    std::string code;

    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // one player.
        ASSERT_TRUE(roster.update([](std::vector<Player>& players) {
            add_new_player(players, "김영희", "2028-12-01T10:00:00");
        }));
        code = roster.players().at(0).code;
    }

    // Built afresh for every call to open and take, so each sees the parts as they are then. The
    // first pair of brackets after clock.reader gets the reader, the second asks it for the time.
    CornerReads reads() const {
        return {roster, settings, staff, centre, clock.reader()(), {}, offers_guides, temp.path()};
    }

    // A corner opened on its overview, after these presses, each taken and wanting nothing.
    std::unique_ptr<Corner> reach(const std::vector<Action>& presses) {
        auto corner = std::make_unique<Corner>();
        corner->open(reads());
        for (const Action& press : presses) {
            // Checked with EXPECT and not ASSERT, since GoogleTest's ASSERT macros return without
            // a value and so cannot stand in a function that returns the corner.
            const CornerAnswer answer = corner->take(press, reads());
            EXPECT_TRUE(answer.taken) << "a press on the way is taken";
            EXPECT_FALSE(answer.effect.has_value()) << "a press on the way wants nothing";
        }
        return corner;
    }
};

// Where the page is after its effect was settled: the page, its message and its field.
struct Shown {
    CornerPage page;
    std::string message;
    std::string typed;
};

// Takes the outcome's name because the same checks run for a done and a refused effect; the
// failure text then tells which one broke.
void expect_shown(const Corner& corner, const Shown& expected, const char* when) {
    EXPECT_EQ(corner.state().page, expected.page) << when;
    EXPECT_EQ(corner.state().message, expected.message) << when;
    EXPECT_EQ(corner.state().typed, expected.typed) << when;
}

TEST_F(CornerTest, APressWantsOneEffectAndThePageGoesOnByWhetherItWasDone) {
    // The same day as the fixture's clock. Changing one without the other breaks the staff view's
    // expected days.
    const CalendarDay today = calendar_day(2028, 12, 31);
    const std::string not_saved(PEOPLE_TEXT::NOT_SAVED);
    const std::string wait_on = DeviceSettings::value_of(WAIT_FOR_RIGHT_SETTING, true);
    struct Case {
        const char* name;
        std::vector<Action> before;
        Action press;
        CornerEffect wanted;
        Shown done;
        Shown refused;
    };
    // A refused effect leaves the carer where the press was made, with one exception: the refused
    // PIN, typed as 1, 2, 3, 4 and wanted as "1234", goes back to the overview. A refused new name
    // stays in its field ("이순자"), while a refused rename leaves the field empty. The staff view
    // and the way out show no message when refused.
    const std::vector<Case> cases{
        {"the overview's switch",
         {},
         action::Toggle{CornerSwitch::wait_for_right},
         corner_effect::KeepSettings{{{std::string(WAIT_FOR_RIGHT_SETTING.key), wait_on}}},
         {CornerPage::overview, "", ""},
         {CornerPage::overview, not_saved, ""}},
        {"the staff view",
         {},
         action::OpenStaff{},
         corner_effect::OpenStaff{last_days(today), OverviewOrder::name},
         {CornerPage::staff, "", ""},
         {CornerPage::overview, "", ""}},
        {"a new player's name",
         {action::AddPlayer{}},
         action::SaveName{"이순자"},
         corner_effect::AddPlayer{"이순자", "2028-12-31T21:00:00"},
         {CornerPage::overview, "이순자" + std::string(PEOPLE_TEXT::ADDED), ""},
         {CornerPage::add_name, not_saved, "이순자"}},
        {"a player's new name",
         {action::ShowPlayer{"CODE"}, action::Rename{}},
         action::SaveName{"김영순"},
         corner_effect::ChangePlayer{"CODE", player_change::Name{"김영순"}},
         {CornerPage::player, "", ""},
         {CornerPage::rename, not_saved, ""}},
        {"a player's level one up",
         {action::ShowPlayer{"CODE"}},
         action::StepLevel{1},
         corner_effect::ChangePlayer{"CODE", player_change::StepLevel{1, at(2028, 12, 31, 21)}},
         {CornerPage::player, "", ""},
         {CornerPage::player, not_saved, ""}},
        {"a player removed",
         {action::ShowPlayer{"CODE"}, action::Remove{}},
         action::ConfirmRemove{},
         corner_effect::RemovePlayer{"CODE"},
         {CornerPage::removed, "", ""},
         {CornerPage::remove_confirm, not_saved, ""}},
        {"a new PIN",
         {action::SetPin{}, action::Digit{'1'}, action::Digit{'2'}, action::Digit{'3'},
          action::Digit{'4'}},
         action::Save{},
         corner_effect::KeepSettings{{{std::string(CORNER_PIN_SETTING), "1234"}}},
         {CornerPage::overview, std::string(PEOPLE_TEXT::PIN_SAVED), ""},
         {CornerPage::overview, not_saved, ""}},
        {"the overview's way out",
         {},
         action::Back{},
         corner_effect::LeaveCorner{},
         {CornerPage::overview, "", ""},
         {CornerPage::overview, "", ""}},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        // The player's code is the roster's own, made when they were added.
        const auto with_code = [this](Action press) {
            // "CODE" in the table stands for the code known only after SetUp. Among the presses on
            // the way only ShowPlayer carries one, so the others pass through unchanged.
            if (const auto* shown = action_if<action::ShowPlayer>(press)) {
                return Action{action::ShowPlayer{shown->code == "CODE" ? code : shown->code}};
            }
            return press;
        };
        std::vector<Action> before;
        for (const Action& press : tried.before) {
            before.push_back(with_code(press));
        }
        CornerEffect wanted = tried.wanted;
        // The wanted effect needs the same exchange. get_if gives null for the kinds not asked
        // for, so effects without a player's code are compared as the table has them.
        if (auto* changed = std::get_if<corner_effect::ChangePlayer>(&wanted)) {
            changed->code = code;
        } else if (auto* removed = std::get_if<corner_effect::RemovePlayer>(&wanted)) {
            removed->code = code;
        }
        // Each outcome gets a corner of its own, since settling the first may already have moved
        // the page.
        for (const bool done : {true, false}) {
            const std::unique_ptr<Corner> corner = reach(before);
            const CornerAnswer answer = corner->take(tried.press, reads());
            EXPECT_TRUE(answer.taken);
            ASSERT_TRUE(answer.effect.has_value());
            EXPECT_TRUE(*answer.effect == wanted);
            // No text comes with the outcome, so the message checked next is the page's own.
            corner->settle({done, std::nullopt});
            expect_shown(*corner, done ? tried.done : tried.refused, done ? "done" : "refused");
        }
    }
}

TEST_F(CornerTest, WhatAnEffectTellsIsSaidOnThePageAndASettledPressIsSettledOnce) {
    // Must come before reach(), which opens the corner with what reads() gives at that moment.
    offers_guides = true;
    const std::unique_ptr<Corner> corner = reach({});
    const CornerAnswer answer = corner->take(action::OpenHelp{}, reads());
    ASSERT_TRUE(answer.effect.has_value());
    EXPECT_TRUE(std::holds_alternative<corner_effect::OpenGuide>(*answer.effect));
    corner->settle({true, "도움말을 열었습니다."});
    EXPECT_EQ(corner->state().message, "도움말을 열었습니다.");
    // The first settle used up the waiting effect, so this second text must not replace the
    // message.
    corner->settle({true, "다시"});
    EXPECT_EQ(corner->state().message, "도움말을 열었습니다.") << "nothing waits to be settled";
}

TEST_F(CornerTest, APressTheDeviceCannotServeIsNotTakenAndWantsNothing) {
    // No guides, no way to a centre, no delivery of reports: the overview does not offer them.
    for (const Action& press : std::vector<Action>{action::OpenHelp{}, action::OpenCentre{}}) {
        // A fresh corner for each press, so the second refusal does not depend on what the first
        // left behind.
        const std::unique_ptr<Corner> corner = reach({});
        const CornerAnswer answer = corner->take(press, reads());
        EXPECT_FALSE(answer.taken);
        EXPECT_FALSE(answer.effect.has_value());
    }
    const std::unique_ptr<Corner> corner = reach({});
    EXPECT_TRUE(corner->take(action::OpenStaff{}, reads()).effect.has_value());
    // A default outcome counts as done: the page goes on to the staff view, where a refusal would
    // have left it on the overview.
    corner->settle({});
    // Fatal, because Report and Export refused on another page would prove nothing about the staff
    // page.
    ASSERT_EQ(corner->state().page, CornerPage::staff);
    for (const Action& press : std::vector<Action>{action::Report{}, action::Export{}}) {
        const CornerAnswer answer = corner->take(press, reads());
        EXPECT_FALSE(answer.taken);
        EXPECT_FALSE(answer.effect.has_value());
    }
}

TEST(PlayerChange, EachChangeWritesItsField) {
    Player player;
    player.name = "김영희";
    player.colour = "#1f5fa8";
    change_player(player, player_change::Name{"김영순"});
    EXPECT_EQ(player.name, "김영순");
    change_player(player, player_change::Colour{"#8a3ffc"});
    EXPECT_EQ(player.colour, "#8a3ffc");
    // The expected player is a copy put through the helper directly, with the same step and time.
    // Comparing whole players also catches a change to a field that should have stayed.
    Player stepped = player;
    step_start_level(stepped, 1, at(2028, 12, 31, 21));
    change_player(player, player_change::StepLevel{1, at(2028, 12, 31, 21)});
    EXPECT_EQ(player, stepped);
    // Copied after the step, so it carries the new name, colour and level, and only the rule is
    // left to differ until the next change.
    Player ruled = player;
    choose_level_rule(ruled, LevelRule::fixed, at(2028, 12, 31, 21));
    change_player(player, player_change::LevelRule{LevelRule::fixed, at(2028, 12, 31, 21)});
    EXPECT_EQ(player, ruled);
}

}  // namespace
