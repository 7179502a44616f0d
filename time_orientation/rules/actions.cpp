#include "actions.h"

#include <array>
#include <utility>

#include "local_clock.h"
#include "overloaded.h"

namespace {

// The actions named by a fixed text: those without a value, and those with one of a few.
const std::array<std::pair<std::string_view, Action>, 66> NAMED_ACTIONS = {{
    {"start", action::Start{}},
    {"level-one", action::FromLevelOne{}},
    {"practice", action::Practice{}},
    {"group", action::Group{}},
    {"group-start", action::StartRound{}},
    {"round-length:5", action::RoundLength{5}},
    {"round-length:10", action::RoundLength{10}},
    {"round-length:15", action::RoundLength{15}},
    {"records", action::Records{}},
    {"guide", action::Guide{}},
    {"today", action::Today{}},
    {"switch", action::SwitchPlayer{}},
    {"corner", action::Corner{}},
    {"next", action::NextLevel{}},
    {"menu", action::Menu{}},
    {"guest", action::Guest{}},
    {"back", action::Back{}},
    {"save", action::Save{}},
    {"erase", action::Erase{}},
    {"pin-clear", action::ClearPin{}},
    {"add", action::AddPlayer{}},
    {"pin", action::SetPin{}},
    {"voice", action::OpenVoice{}},
    {"help", action::OpenHelp{}},
    {"staff", action::OpenStaff{}},
    {"centre", action::OpenCentre{}},
    {"rename", action::Rename{}},
    {"remove", action::Remove{}},
    {"remove-yes", action::ConfirmRemove{}},
    {"report-player", action::ReportPlayer{}},
    {"range:last-30", action::Period{StaffPeriod::last_30}},
    {"period:this-week", action::Period{StaffPeriod::this_week}},
    {"period:last-week", action::Period{StaffPeriod::last_week}},
    {"period:this-month", action::Period{StaffPeriod::this_month}},
    {"period:last-month", action::Period{StaffPeriod::last_month}},
    {"days", action::ChooseDays{}},
    {"days-show", action::ShowDays{}},
    {"month:-1", action::StepMonth{-1}},
    {"month:+1", action::StepMonth{1}},
    {"report", action::Report{}},
    {"export", action::Export{}},
    {"centre-fetch", action::FetchCentre{}},
    {"centre-backup", action::BackUpKeys{}},
    {"centre-join", action::Join{}},
    {"centre-send", action::SendNow{}},
    {"centre-leave", action::Leave{}},
    {"centre-leave-yes", action::ConfirmLeave{}},
    {"centre-send-older", action::SendOlder{}},
    {"centre-trust", action::TrustAuthority{}},
    {"toggle-wait", action::Toggle{CornerSwitch::wait_for_right}},
    {"toggle-auto-read", action::Toggle{CornerSwitch::auto_read}},
    {"toggle-sound", action::Toggle{CornerSwitch::sound}},
    {"level-up", action::StepLevel{1}},
    {"level-down", action::StepLevel{-1}},
    {"level-rule-continue", action::ChooseLevelRule{LevelRule::continuing}},
    {"level-rule-adjust", action::ChooseLevelRule{LevelRule::adjusting}},
    {"level-rule-fixed", action::ChooseLevelRule{LevelRule::fixed}},
    {"pace:slow", action::Pace{SpeechPace::slow}},
    {"pace:middle", action::Pace{SpeechPace::middle}},
    {"pace:fast", action::Pace{SpeechPace::fast}},
    {"sort:name", action::Sort{OverviewOrder::name}},
    {"sort:last", action::Sort{OverviewOrder::last_played}},
    {"sort:share", action::Sort{OverviewOrder::share}},
    {"centre-edit:address", action::EditCentre{CentreField::address}},
    {"centre-edit:user", action::EditCentre{CentreField::user}},
    {"centre-edit:password", action::EditCentre{CentreField::password}},
}};

// The prefixes of the actions that carry a text or a number.
constexpr std::string_view PICK = "pick:";
constexpr std::string_view PRESENT = "present:";
constexpr std::string_view PICKER_PAGE = "picker-page:";
constexpr std::string_view LIST_PAGE = "list-page:";
constexpr std::string_view DIGIT = "digit:";
constexpr std::string_view PLAYER = "player:";
constexpr std::string_view NAME = "name:";
constexpr std::string_view COLOUR = "colour:";
constexpr std::string_view STAFF_PLAYER = "staff-player:";
constexpr std::string_view DAY = "day:";

// A page number of at most five digits; absent for anything else.
std::optional<int> page_number(std::string_view text) {
    if (text.empty() || text.size() > 5) {
        return std::nullopt;
    }
    int value = 0;
    for (const char character : text) {
        if (character < '0' || character > '9') {
            return std::nullopt;
        }
        value = value * 10 + (character - '0');
    }
    return value;
}

}  // namespace

std::string action_text(const Action& action) {
    for (const auto& [text, known] : NAMED_ACTIONS) {
        if (known == action) {
            return std::string(text);
        }
    }
    const auto with = [](std::string_view prefix, std::string_view value) {
        std::string text(prefix);
        text += value;
        return text;
    };
    return std::visit(
        Overloaded{
            [&with](const action::Pick& pick) { return with(PICK, pick.code); },
            [&with](const action::Present& present) { return with(PRESENT, present.code); },
            [&with](const action::PickerPage& page) {
                return with(PICKER_PAGE, std::to_string(page.page));
            },
            [&with](const action::ListPage& page) {
                return with(LIST_PAGE, std::to_string(page.page));
            },
            [&with](const action::Digit& digit) {
                return with(DIGIT, std::string_view(&digit.digit, 1));
            },
            [&with](const action::ShowPlayer& shown) { return with(PLAYER, shown.code); },
            [&with](const action::SaveName& name) { return with(NAME, name.text); },
            [&with](const action::PickColour& colour) { return with(COLOUR, colour.hex); },
            [&with](const action::StaffPlayer& listed) { return with(STAFF_PLAYER, listed.code); },
            [&with](const action::PickDay& picked) { return with(DAY, iso_day(picked.day)); },
            // Every other action is in the tables above.
            [](const auto&) { return std::string(); },
        },
        action);
}

std::optional<Action> action_from_text(std::string_view text) {
    for (const auto& [known_text, known] : NAMED_ACTIONS) {
        if (known_text == text) {
            return known;
        }
    }
    const auto after = [text](std::string_view prefix) -> std::optional<std::string_view> {
        if (!text.starts_with(prefix)) {
            return std::nullopt;
        }
        return text.substr(prefix.size());
    };
    if (const auto code = after(PICK)) {
        return action::Pick{std::string(*code)};
    }
    if (const auto code = after(PRESENT)) {
        return action::Present{std::string(*code)};
    }
    if (const auto page = after(PICKER_PAGE); page && page_number(*page)) {
        return action::PickerPage{*page_number(*page)};
    }
    if (const auto page = after(LIST_PAGE); page && page_number(*page)) {
        return action::ListPage{*page_number(*page)};
    }
    if (const auto digit = after(DIGIT);
        digit && digit->size() == 1 && (*digit)[0] >= '0' && (*digit)[0] <= '9') {
        return action::Digit{(*digit)[0]};
    }
    if (const auto code = after(PLAYER)) {
        return action::ShowPlayer{std::string(*code)};
    }
    if (const auto name = after(NAME)) {
        return action::SaveName{std::string(*name)};
    }
    if (const auto colour = after(COLOUR)) {
        return action::PickColour{std::string(*colour)};
    }
    if (const auto code = after(STAFF_PLAYER)) {
        return action::StaffPlayer{std::string(*code)};
    }
    if (const auto day = after(DAY)) {
        if (const auto read = parse_iso_day(*day)) {
            return action::PickDay{*read};
        }
    }
    return std::nullopt;
}

bool is_page_button(const Action& action) {
    return std::holds_alternative<action::Start>(action) ||
           std::holds_alternative<action::NextLevel>(action) ||
           std::holds_alternative<action::Menu>(action) ||
           std::holds_alternative<action::Records>(action) ||
           std::holds_alternative<action::Guide>(action);
}
