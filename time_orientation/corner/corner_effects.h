// What the carer's corner wants done to the rest of the rules (the players' list, the device's
// settings, the staff desk, the centre link and the screens around the corner), and what it reads
// of them. A page answers a press with at most one effect (corner.h); the rule book applies it and
// hands the corner back what came of it. The corner changes nothing but its own state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "centre_part.h"
#include "corner_state.h"
#include "device_settings.h"
#include "player_roster.h"
#include "staff_desk.h"

// What the corner reads of the others for one call. The rule book lends it; the corner keeps
// none of it.
struct CornerReads {
    const PlayerRoster& roster;
    const DeviceSettings& settings;
    const StaffDesk& staff;
    const CentrePart& centre;
    LocalTime now;
    // The kinds of question the staff view counts.
    std::vector<QuestionKind> kinds;
    // Whether this device can open the carers' guide.
    bool offers_guides{false};
    // The device's records folder.
    std::filesystem::path records;
    // What went wrong with the device's files, as the first page says it; empty for nothing.
    std::string file_problem{};
};

// A change to one player's entry.
namespace player_change {
struct Name {
    std::string name;
    friend bool operator==(const Name&, const Name&) = default;
};
struct Colour {
    std::string colour;  // "#rrggbb", one of PLAYER_COLOURS
    friend bool operator==(const Colour&, const Colour&) = default;
};
struct StepLevel {  // the level the next game starts at, one up or down, as of now
    int by{0};
    LocalTime now;
    friend bool operator==(const StepLevel&, const StepLevel&) = default;
};
struct LevelRule {  // the rule that chooses the next game's level, as of now
    ::LevelRule rule{::LevelRule::adjusting};
    LocalTime now;
    friend bool operator==(const LevelRule&, const LevelRule&) = default;
};
struct WaitForRight {  // whether the game waits after a wrong answer until the right one's press
    bool on{true};
    friend bool operator==(const WaitForRight&, const WaitForRight&) = default;
};
}  // namespace player_change
using PlayerChange =
    std::variant<player_change::Name, player_change::Colour, player_change::StepLevel,
                 player_change::LevelRule, player_change::WaitForRight>;
// The change made to the entry.
void change_player(Player& player, const PlayerChange& change);
// A new player named name, added on the day of stamp: a code of their own and the next of the
// players' colours.
void add_new_player(std::vector<Player>& players, const std::string& name,
                    const std::string& stamp);

namespace corner_effect {
// The players' list.
struct ChangePlayer {
    std::string code;
    PlayerChange change;
    friend bool operator==(const ChangePlayer&, const ChangePlayer&) = default;
};
struct AddPlayer {
    std::string name;
    std::string stamp;  // the local stamp of the moment it was added
    friend bool operator==(const AddPlayer&, const AddPlayer&) = default;
};
// Off the list; whoever played as them plays as a guest.
struct RemovePlayer {
    std::string code;
    friend bool operator==(const RemovePlayer&, const RemovePlayer&) = default;
};
// The device's settings, kept in order; done when every one was kept, and none after a refusal
// is tried.
struct KeepSettings {
    std::vector<std::pair<std::string, std::string>> settings;  // name and value
    friend bool operator==(const KeepSettings&, const KeepSettings&) = default;
};
// The screens around the corner: the corner closes, the carers' guide opens (what to tell the
// carer comes back), or the records screen of a player the staff view lists shows.
struct LeaveCorner {
    friend bool operator==(const LeaveCorner&, const LeaveCorner&) = default;
};
struct OpenGuide {
    friend bool operator==(const OpenGuide&, const OpenGuide&) = default;
};
struct OpenRecords {
    std::string code;
    friend bool operator==(const OpenRecords&, const OpenRecords&) = default;
};
// The staff desk: the players' logs read again and its rows made for the range and order; the
// rows made again, or sorted; a report (of every player, or of code's), the tables or the keys'
// backup handed on (what to tell the carer comes back).
struct OpenStaff {
    DayRange range;
    OverviewOrder order{OverviewOrder::name};
    friend bool operator==(const OpenStaff&, const OpenStaff&) = default;
};
struct MakeStaffRows {
    DayRange range;
    OverviewOrder order{OverviewOrder::name};
    friend bool operator==(const MakeStaffRows&, const MakeStaffRows&) = default;
};
struct SortStaff {
    OverviewOrder order{OverviewOrder::name};
    friend bool operator==(const SortStaff&, const SortStaff&) = default;
};
struct DeliverReport {
    bool all{true};
    std::string code;
    DayRange range;
    friend bool operator==(const DeliverReport&, const DeliverReport&) = default;
};
// The last report handed on, opened in the system's viewer or printed.
struct UseReport {
    ReportUse use{ReportUse::open};
    friend bool operator==(const UseReport&, const UseReport&) = default;
};
struct DeliverTables {
    DayRange range;
    friend bool operator==(const DeliverTables&, const DeliverTables&) = default;
};
struct BackUpKeys {
    friend bool operator==(const BackUpKeys&, const BackUpKeys&) = default;
};
// The centre link: the centre's records fetched (and the staff desk's rows made again for the
// range and order); the certificate authority it asked about forgotten or trusted; joining,
// sending now, sealing the older sessions and leaving.
struct FetchCentre {
    DayRange range;
    OverviewOrder order{OverviewOrder::name};
    friend bool operator==(const FetchCentre&, const FetchCentre&) = default;
};
struct ForgetAuthority {
    friend bool operator==(const ForgetAuthority&, const ForgetAuthority&) = default;
};
struct TrustAuthority {
    friend bool operator==(const TrustAuthority&, const TrustAuthority&) = default;
};
struct JoinCentre {
    friend bool operator==(const JoinCentre&, const JoinCentre&) = default;
};
struct SendNow {
    friend bool operator==(const SendNow&, const SendNow&) = default;
};
struct SendOlder {
    friend bool operator==(const SendOlder&, const SendOlder&) = default;
};
struct LeaveCentre {
    friend bool operator==(const LeaveCentre&, const LeaveCentre&) = default;
};
}  // namespace corner_effect
using CornerEffect =
    std::variant<corner_effect::ChangePlayer, corner_effect::AddPlayer, corner_effect::RemovePlayer,
                 corner_effect::KeepSettings, corner_effect::LeaveCorner, corner_effect::OpenGuide,
                 corner_effect::OpenRecords, corner_effect::OpenStaff, corner_effect::MakeStaffRows,
                 corner_effect::SortStaff, corner_effect::DeliverReport, corner_effect::UseReport,
                 corner_effect::DeliverTables, corner_effect::BackUpKeys,
                 corner_effect::FetchCentre, corner_effect::ForgetAuthority,
                 corner_effect::TrustAuthority, corner_effect::JoinCentre, corner_effect::SendNow,
                 corner_effect::SendOlder, corner_effect::LeaveCentre>;

// What came of an effect: whether it was done (a refused write is not), and what to tell the
// carer where the effect has something to say.
struct EffectOutcome {
    bool done{true};
    std::optional<std::string> told{};
};

// What the corner does once its effect was applied: the page it goes to (its field empty), what
// it says, and what the field then holds; each absent where nothing changes.
struct Then {
    std::optional<CornerPage> page{};
    std::optional<std::string> message{};
    std::optional<std::string> typed{};
    friend bool operator==(const Then&, const Then&) = default;
};

// A page's answer to a press: whether the page offers the action, and what it wants done.
struct CornerAnswer {
    bool taken{false};
    std::optional<CornerEffect> effect;
};

// "이전 기록 보내기": what the page says after sealed older sessions were sealed for the centre.
std::string sent_older_text(int sealed);

// A staff computer's fetches as its pages show them: when it last fetched and what came, then,
// when a later fetch stopped, a line with when and why.
std::vector<std::string> fetch_lines(const CornerSettings& device);
