// What a press of any control asks of the rules: the menu's buttons, the summaries' and the page's
// own buttons, the picker's tiles and every page of the carer's corner. The rules take these typed
// values only; the browser page names them in text, turned into and read back from that text here
// alone (action_text, action_from_text).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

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
// A name page: the page sends what its field holds with the press.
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
}  // namespace action

using Action = std::variant<
    action::Start, action::Practice, action::FromLevelOne, action::Records, action::Guide,
    action::Today, action::SwitchPlayer, action::Corner, action::NextLevel, action::Menu,
    action::Pick, action::Guest, action::PickerPage, action::Back, action::ListPage, action::Save,
    action::Digit, action::Erase, action::ClearPin, action::AddPlayer, action::SetPin,
    action::OpenVoice, action::OpenHelp, action::OpenStaff, action::OpenCentre, action::ShowPlayer,
    action::Toggle, action::SaveName, action::Rename, action::PickColour, action::StepLevel,
    action::ChooseLevelRule, action::Remove, action::ConfirmRemove, action::ReportPlayer,
    action::Pace, action::StaffPlayer, action::Sort, action::Period, action::ChooseDays,
    action::PickDay, action::StepMonth, action::ShowDays, action::Report, action::Export,
    action::FetchCentre, action::BackUpKeys, action::EditCentre, action::Join, action::SendNow,
    action::Leave, action::ConfirmLeave, action::SendOlder, action::TrustAuthority, action::Group,
    action::Present, action::RoundLength, action::StartRound>;

// The page's text for an action ("start", "pick:p1", "period:last-week", ...), which
// action_from_text reads back to the same action.
std::string action_text(const Action& action);
// The action the page's text names; absent for any other text.
std::optional<Action> action_from_text(std::string_view text);
// The page's own buttons (the menu's, the summaries'), always pressed by mouse or finger there.
bool is_page_button(const Action& action);
