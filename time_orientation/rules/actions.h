// What a press of any control asks of the rules: the menu's buttons, the summaries' and the page's
// own buttons, the picker's tiles, who came to group play and every page of the carer's corner.
// The actions are grouped by the part that takes them, each group a std::variant of small structs
// and Action a variant of the groups. The rules take these typed values only; the browser page
// names them in text, turned into and read back from that text here alone (action_text,
// action_from_text), from one table per group.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "overloaded.h"
#include "read_aloud.h"
#include "staff_overview.h"

// The field of "기관 연결" being typed.
enum class CentreField { address, user, password };
// The corner's on-or-off settings.
enum class CornerSwitch { wait_for_right, auto_read, sound };

namespace action {
// The menu, and the buttons the page shows for the menu and the summaries.
struct Start {
    friend bool operator==(const Start&, const Start&) = default;
};
struct Practice {  // "맞춤 연습"
    friend bool operator==(const Practice&, const Practice&) = default;
};
struct FromLevelOne {
    friend bool operator==(const FromLevelOne&, const FromLevelOne&) = default;
};
struct Records {
    friend bool operator==(const Records&, const Records&) = default;
};
struct Guide {
    friend bool operator==(const Guide&, const Guide&) = default;
};
struct Today {
    friend bool operator==(const Today&, const Today&) = default;
};
struct SwitchPlayer {
    friend bool operator==(const SwitchPlayer&, const SwitchPlayer&) = default;
};
struct Corner {  // the corner's door, once held long enough
    friend bool operator==(const Corner&, const Corner&) = default;
};
struct NextLevel {
    friend bool operator==(const NextLevel&, const NextLevel&) = default;
};
struct Menu {  // back to the menu from a summary, the guide, the records or today's board
    friend bool operator==(const Menu&, const Menu&) = default;
};

// Group play: "함께 하기" from the picker or the menu, then "오늘 오신 분".
struct Group {
    friend bool operator==(const Group&, const Group&) = default;
};
struct Present {  // a tile: that person came, or not
    std::string code;
    friend bool operator==(const Present&, const Present&) = default;
};
struct RoundLength {
    int questions{10};
    friend bool operator==(const RoundLength&, const RoundLength&) = default;
};
struct StartRound {
    friend bool operator==(const StartRound&, const StartRound&) = default;
};

// The picker.
struct Pick {
    std::string code;
    friend bool operator==(const Pick&, const Pick&) = default;
};
struct Guest {
    friend bool operator==(const Guest&, const Guest&) = default;
};
struct PickerPage {
    int page{0};
    friend bool operator==(const PickerPage&, const PickerPage&) = default;
};

// Any page of the corner: its way back, its list's pages and its "저장".
struct Back {
    friend bool operator==(const Back&, const Back&) = default;
};
struct ListPage {
    int page{0};
    friend bool operator==(const ListPage&, const ListPage&) = default;
};
struct Save {
    friend bool operator==(const Save&, const Save&) = default;
};
// The PIN's keypad.
struct Digit {
    char digit{'0'};
    friend bool operator==(const Digit&, const Digit&) = default;
};
struct Erase {
    friend bool operator==(const Erase&, const Erase&) = default;
};
struct ClearPin {
    friend bool operator==(const ClearPin&, const ClearPin&) = default;
};
// The overview's steps.
struct AddPlayer {
    friend bool operator==(const AddPlayer&, const AddPlayer&) = default;
};
struct SetPin {
    friend bool operator==(const SetPin&, const SetPin&) = default;
};
struct OpenVoice {
    friend bool operator==(const OpenVoice&, const OpenVoice&) = default;
};
struct OpenHelp {  // "도움말": the guide for carers
    friend bool operator==(const OpenHelp&, const OpenHelp&) = default;
};
struct OpenStaff {
    friend bool operator==(const OpenStaff&, const OpenStaff&) = default;
};
struct OpenCentre {
    friend bool operator==(const OpenCentre&, const OpenCentre&) = default;
};
struct ShowPlayer {
    std::string code;
    friend bool operator==(const ShowPlayer&, const ShowPlayer&) = default;
};
struct Toggle {
    CornerSwitch setting{CornerSwitch::wait_for_right};
    friend bool operator==(const Toggle&, const Toggle&) = default;
};
// A name page: the page sends what its field holds with the press. The browser page sends any
// field's text so; the corner reads it as the centre's value on the centre's field page.
struct SaveName {
    std::string text;
    friend bool operator==(const SaveName&, const SaveName&) = default;
};
// A player's page.
struct Rename {
    friend bool operator==(const Rename&, const Rename&) = default;
};
struct PickColour {
    std::string hex;  // "rrggbb", one of the players' colours
    friend bool operator==(const PickColour&, const PickColour&) = default;
};
struct ChooseLevelRule {  // how the next game finds its level
    LevelRule rule{LevelRule::adjusting};
    friend bool operator==(const ChooseLevelRule&, const ChooseLevelRule&) = default;
};
struct StepLevel {
    int by{1};  // +1 or -1: the level the next game starts at
    friend bool operator==(const StepLevel&, const StepLevel&) = default;
};
struct Remove {
    friend bool operator==(const Remove&, const Remove&) = default;
};
struct ConfirmRemove {
    friend bool operator==(const ConfirmRemove&, const ConfirmRemove&) = default;
};
struct ReportPlayer {
    friend bool operator==(const ReportPlayer&, const ReportPlayer&) = default;
};
struct PlayerWaits {  // "정답을 눌러 보고 넘어가기" for this person, on or off
    friend bool operator==(const PlayerWaits&, const PlayerWaits&) = default;
};
// "읽기와 소리".
struct Pace {
    SpeechPace pace{SpeechPace::middle};
    friend bool operator==(const Pace&, const Pace&) = default;
};
// The staff view.
struct StaffPlayer {
    std::string code;
    friend bool operator==(const StaffPlayer&, const StaffPlayer&) = default;
};
struct Sort {
    OverviewOrder order{OverviewOrder::name};
    friend bool operator==(const Sort&, const Sort&) = default;
};
struct Period {  // one of the named ranges
    StaffPeriod period{StaffPeriod::last_30};
    friend bool operator==(const Period&, const Period&) = default;
};
// The range's days chosen on a calendar.
struct ChooseDays {
    friend bool operator==(const ChooseDays&, const ChooseDays&) = default;
};
struct PickDay {
    CalendarDay day;
    friend bool operator==(const PickDay&, const PickDay&) = default;
};
struct StepMonth {
    int months{1};  // +1 or -1
    friend bool operator==(const StepMonth&, const StepMonth&) = default;
};
struct ShowDays {
    friend bool operator==(const ShowDays&, const ShowDays&) = default;
};
struct Report {
    friend bool operator==(const Report&, const Report&) = default;
};
// The report just written, in the system's viewer or on its printer.
struct OpenReport {
    friend bool operator==(const OpenReport&, const OpenReport&) = default;
};
struct PrintReport {
    friend bool operator==(const PrintReport&, const PrintReport&) = default;
};
struct Export {
    friend bool operator==(const Export&, const Export&) = default;
};
struct FetchCentre {
    friend bool operator==(const FetchCentre&, const FetchCentre&) = default;
};
struct BackUpKeys {
    friend bool operator==(const BackUpKeys&, const BackUpKeys&) = default;
};
// "기관 연결".
struct EditCentre {
    CentreField field{CentreField::address};
    friend bool operator==(const EditCentre&, const EditCentre&) = default;
};
struct Join {
    friend bool operator==(const Join&, const Join&) = default;
};
struct SendNow {
    friend bool operator==(const SendNow&, const SendNow&) = default;
};
struct Leave {  // asks first
    friend bool operator==(const Leave&, const Leave&) = default;
};
struct ConfirmLeave {
    friend bool operator==(const ConfirmLeave&, const ConfirmLeave&) = default;
};
struct SendOlder {  // "지난 기록도 보내기"
    friend bool operator==(const SendOlder&, const SendOlder&) = default;
};
struct TrustAuthority {  // "네, 같습니다": the https:// folder's own certificate authority
    friend bool operator==(const TrustAuthority&, const TrustAuthority&) = default;
};
// The value typed into one of the centre's fields, each an action of its own: the address of the
// centre's folder, this device's name there and its password.
struct SaveCentreAddress {
    std::string address;
    friend bool operator==(const SaveCentreAddress&, const SaveCentreAddress&) = default;
};
struct SaveCentreUser {
    std::string user;
    friend bool operator==(const SaveCentreUser&, const SaveCentreUser&) = default;
};
struct SaveCentrePassword {
    std::string password;
    friend bool operator==(const SaveCentrePassword&, const SaveCentrePassword&) = default;
};

// The groups, each named after the part that takes it.
// The menu's buttons; the picker offers the corner's door and "함께 하기" too.
using MenuAction =
    std::variant<Start, FromLevelOne, Practice, Records, Guide, Today, SwitchPlayer, Corner, Group>;
// The summaries' buttons and the way back to the menu from the guide, the records and today.
using SummaryAction = std::variant<NextLevel, Menu>;
// The picker.
using PickerAction = std::variant<Pick, Guest, PickerPage>;
// Group play's "오늘 오신 분".
using GroupAction = std::variant<Present, RoundLength, StartRound>;
// Any page of controls (the corner's, who came): its way back, its list's pages, its "저장".
using StepAction = std::variant<Back, ListPage, Save>;
// The corner's pages.
using PinAction = std::variant<Digit, Erase, ClearPin>;
using OverviewAction =
    std::variant<AddPlayer, SetPin, OpenVoice, OpenHelp, OpenStaff, OpenCentre, ShowPlayer>;
using SettingAction = std::variant<Toggle, Pace>;  // the overview's and "읽기와 소리"'s settings
using NameAction = std::variant<SaveName>;
using PlayerAction = std::variant<Rename, PickColour, ChooseLevelRule, StepLevel, Remove,
                                  ConfirmRemove, ReportPlayer, PlayerWaits>;
using StaffAction = std::variant<StaffPlayer, Sort, Period, ChooseDays, Report, OpenReport,
                                 PrintReport, Export, FetchCentre, BackUpKeys>;
using DaysAction = std::variant<PickDay, StepMonth, ShowDays>;
using CentreAction =
    std::variant<EditCentre, Join, SendNow, Leave, ConfirmLeave, SendOlder, TrustAuthority,
                 SaveCentreAddress, SaveCentreUser, SaveCentrePassword>;
}  // namespace action

// Every action, by its group. An action converts to it by itself (Action{action::Start{}}): each
// struct belongs to exactly one group.
using Action =
    std::variant<action::MenuAction, action::SummaryAction, action::PickerAction,
                 action::GroupAction, action::StepAction, action::PinAction, action::OverviewAction,
                 action::SettingAction, action::NameAction, action::PlayerAction,
                 action::StaffAction, action::DaysAction, action::CentreAction>;

namespace action_detail {

template <typename A, typename Group>
struct InGroup : std::false_type {};
template <typename A, typename... Actions>
struct InGroup<A, std::variant<Actions...>>
    : std::bool_constant<(std::is_same_v<A, Actions> || ...)> {};

// The index in Action of the one group that holds A.
template <typename A, typename Groups>
struct GroupIndex;
template <typename A, typename... Groups>
struct GroupIndex<A, std::variant<Groups...>> {
    static constexpr std::size_t value = [] {
        constexpr bool holds[] = {InGroup<A, Groups>::value...};
        std::size_t index = 0;
        while (index < sizeof...(Groups) && !holds[index]) {
            ++index;
        }
        return index;
    }();
    static_assert((std::size_t{InGroup<A, Groups>::value} + ...) == 1,
                  "every action belongs to exactly one group of Action");
};

// How many of the group's actions the visitor names.
template <typename Visitor, typename Group>
struct NamedBy;
template <typename Visitor, typename... Actions>
struct NamedBy<Visitor, std::variant<Actions...>> {
    static constexpr std::size_t count =
        (std::size_t{std::is_invocable_r_v<bool, Visitor&, const Actions&>} + ...);
    static constexpr bool all = count == sizeof...(Actions);
};

// A type no visitor names: a visitor that takes it has a catch-all.
struct Unnamed {};

}  // namespace action_detail

// The group of Action that holds the action A.
template <typename A>
using ActionGroup = std::variant_alternative_t<action_detail::GroupIndex<A, Action>::value, Action>;

// The A that action holds, or null.
template <typename A>
const A* action_if(const Action& action) {
    const auto* group = std::get_if<ActionGroup<A>>(&action);
    return group != nullptr ? std::get_if<A>(group) : nullptr;
}
template <typename A>
bool holds_action(const Action& action) {
    return action_if<A>(action) != nullptr;
}

// The answer of a visitor for actions it names but does not offer, one by one:
// Refuse<action::ListPage, action::Save>{}.
template <typename... Refused>
using Refuse = Ignoring<bool, Refused...>;

// The answer of a visitor for every action of Group it does not name itself: a part that offers
// one action of a group it does not take as a whole (the person page's records, a button of the
// menu's group) refuses the rest so, and a new action of that group concerns it no more than the
// groups it leaves alone. The groups the part does take stay named action by action.
template <typename A, typename Group>
concept ActionOf = action_detail::InGroup<A, Group>::value;
template <typename Group>
struct RefuseOthersOf {
    template <ActionOf<Group> A>
    bool operator()(const A&) const {
        return false;
    }
};

// Hands the action to the part's visitor when the visitor takes its group, and is false for the
// actions of every group it does not take. A visitor takes a group by naming every action of it
// (those it does not offer in a Refuse), so a new action fails to compile in every part that takes
// its group until the part decides; a visitor with a catch-all does not compile at all.
template <typename Visitor>
bool take_action(const Action& action, const Visitor& visitor) {
    static_assert(!std::is_invocable_v<const Visitor&, const action_detail::Unnamed&>,
                  "a part names each action it takes: no catch-all");
    return std::visit(
        [&visitor](const auto& group) -> bool {
            using Group = std::decay_t<decltype(group)>;
            using Named = action_detail::NamedBy<const Visitor, Group>;
            static_assert(Named::count == 0 || Named::all,
                          "a part that takes an action of a group names every action of it");
            if constexpr (Named::count == 0) {
                return false;
            } else {
                return std::visit(visitor, group);
            }
        },
        action);
}

// The page's text for an action ("start", "pick:p1", "period:last-week", ...), which
// action_from_text reads back to the same action. Every action has one; a value no control offers
// (a round of 7 questions, a step of two levels) has none and gives an empty text.
std::string action_text(const Action& action);
// The action the page's text names; absent for any other text.
std::optional<Action> action_from_text(std::string_view text);
// The page's own buttons (the menu's, the summaries'), always pressed by mouse or finger there.
bool is_page_button(const Action& action);
