#include "actions.h"

#include <tuple>
#include <utility>

#include "local_clock.h"

namespace {

// A text that names one action of one value: "start", "round-length:5".
template <typename A>
struct Named {
    using Taken = A;
    std::string_view text;
    A action{};
};

// A prefix and the action's value after it: "pick:p1". read is absent for a value the action
// cannot hold.
template <typename A>
struct Prefixed {
    using Taken = A;
    std::string_view prefix;
    std::optional<A> (*read)(std::string_view value);
    std::string (*write)(const A& action);
};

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

// The value is any text: a player's code, a name, a colour, a field's value.
template <typename A, std::string A::*text>
constexpr Prefixed<A> with_text(std::string_view prefix) {
    return {prefix,
            [](std::string_view value) -> std::optional<A> {
                A action;
                action.*text = std::string(value);
                return action;
            },
            [](const A& action) { return action.*text; }};
}

// The value is a page number.
template <typename A>
constexpr Prefixed<A> with_page(std::string_view prefix) {
    return {prefix,
            [](std::string_view value) -> std::optional<A> {
                const std::optional<int> page = page_number(value);
                return page ? std::optional<A>(A{*page}) : std::nullopt;
            },
            [](const A& action) { return std::to_string(action.page); }};
}

// One table per group, each text written once, that both reads and writes the group's actions.
// The tables are checked below to give every action of their group at least one text.
constexpr auto forms(std::type_identity<action::MenuAction>) {
    using namespace action;
    return std::tuple{Named<Start>{"start"},         Named<FromLevelOne>{"level-one"},
                      Named<Practice>{"practice"},   Named<Records>{"records"},
                      Named<Guide>{"guide"},         Named<Today>{"today"},
                      Named<SwitchPlayer>{"switch"}, Named<Corner>{"corner"},
                      Named<Group>{"group"}};
}

constexpr auto forms(std::type_identity<action::SummaryAction>) {
    using namespace action;
    return std::tuple{Named<NextLevel>{"next"}, Named<Menu>{"menu"}};
}

constexpr auto forms(std::type_identity<action::PickerAction>) {
    using namespace action;
    return std::tuple{with_text<Pick, &Pick::code>("pick:"), Named<Guest>{"guest"},
                      with_page<PickerPage>("picker-page:")};
}

constexpr auto forms(std::type_identity<action::GroupAction>) {
    using namespace action;
    return std::tuple{
        with_text<Present, &Present::code>("present:"), Named<RoundLength>{"round-length:5", {5}},
        Named<RoundLength>{"round-length:10", {10}}, Named<RoundLength>{"round-length:15", {15}},
        Named<StartRound>{"group-start"}};
}

constexpr auto forms(std::type_identity<action::StepAction>) {
    using namespace action;
    return std::tuple{Named<Back>{"back"}, with_page<ListPage>("list-page:"), Named<Save>{"save"}};
}

constexpr auto forms(std::type_identity<action::PinAction>) {
    using namespace action;
    return std::tuple{
        Prefixed<Digit>{"digit:",
                        [](std::string_view value) -> std::optional<Digit> {
                            if (value.size() != 1 || value[0] < '0' || value[0] > '9') {
                                return std::nullopt;
                            }
                            return Digit{value[0]};
                        },
                        [](const Digit& digit) { return std::string(1, digit.digit); }},
        Named<Erase>{"erase"}, Named<ClearPin>{"pin-clear"}};
}

constexpr auto forms(std::type_identity<action::OverviewAction>) {
    using namespace action;
    return std::tuple{Named<AddPlayer>{"add"},
                      Named<SetPin>{"pin"},
                      Named<OpenVoice>{"voice"},
                      Named<OpenHelp>{"help"},
                      Named<OpenStaff>{"staff"},
                      Named<OpenCentre>{"centre"},
                      with_text<ShowPlayer, &ShowPlayer::code>("player:")};
}

constexpr auto forms(std::type_identity<action::SettingAction>) {
    using namespace action;
    return std::tuple{Named<Toggle>{"toggle-wait", {CornerSwitch::wait_for_right}},
                      Named<Toggle>{"toggle-auto-read", {CornerSwitch::auto_read}},
                      Named<Toggle>{"toggle-sound", {CornerSwitch::sound}},
                      Named<Pace>{"pace:slow", {SpeechPace::slow}},
                      Named<Pace>{"pace:middle", {SpeechPace::middle}},
                      Named<Pace>{"pace:fast", {SpeechPace::fast}}};
}

constexpr auto forms(std::type_identity<action::NameAction>) {
    using namespace action;
    return std::tuple{with_text<SaveName, &SaveName::text>("name:")};
}

constexpr auto forms(std::type_identity<action::PlayerAction>) {
    using namespace action;
    return std::tuple{Named<Rename>{"rename"},
                      with_text<PickColour, &PickColour::hex>("colour:"),
                      Named<ChooseLevelRule>{"level-rule-continue", {LevelRule::continuing}},
                      Named<ChooseLevelRule>{"level-rule-adjust", {LevelRule::adjusting}},
                      Named<ChooseLevelRule>{"level-rule-fixed", {LevelRule::fixed}},
                      Named<StepLevel>{"level-up", {1}},
                      Named<StepLevel>{"level-down", {-1}},
                      Named<Remove>{"remove"},
                      Named<ConfirmRemove>{"remove-yes"},
                      Named<ReportPlayer>{"report-player"},
                      Named<PlayerWaits>{"player-wait"}};
}

constexpr auto forms(std::type_identity<action::StaffAction>) {
    using namespace action;
    return std::tuple{with_text<StaffPlayer, &StaffPlayer::code>("staff-player:"),
                      Named<Sort>{"sort:name", {OverviewOrder::name}},
                      Named<Sort>{"sort:last", {OverviewOrder::last_played}},
                      Named<Sort>{"sort:share", {OverviewOrder::share}},
                      Named<Period>{"range:last-30", {StaffPeriod::last_30}},
                      Named<Period>{"period:this-week", {StaffPeriod::this_week}},
                      Named<Period>{"period:last-week", {StaffPeriod::last_week}},
                      Named<Period>{"period:this-month", {StaffPeriod::this_month}},
                      Named<Period>{"period:last-month", {StaffPeriod::last_month}},
                      Named<ChooseDays>{"days"},
                      Named<Report>{"report"},
                      Named<OpenReport>{"report-open"},
                      Named<PrintReport>{"report-print"},
                      Named<Export>{"export"},
                      Named<FetchCentre>{"centre-fetch"},
                      Named<BackUpKeys>{"centre-backup"}};
}

constexpr auto forms(std::type_identity<action::DaysAction>) {
    using namespace action;
    return std::tuple{Prefixed<PickDay>{"day:",
                                        [](std::string_view value) -> std::optional<PickDay> {
                                            const auto day = parse_iso_day(value);
                                            return day ? std::optional<PickDay>(PickDay{*day})
                                                       : std::nullopt;
                                        },
                                        [](const PickDay& picked) { return iso_day(picked.day); }},
                      Named<StepMonth>{"month:-1", {-1}}, Named<StepMonth>{"month:+1", {1}},
                      Named<ShowDays>{"days-show"}};
}

constexpr auto forms(std::type_identity<action::CentreAction>) {
    using namespace action;
    return std::tuple{
        Named<EditCentre>{"centre-edit:address", {CentreField::address}},
        Named<EditCentre>{"centre-edit:user", {CentreField::user}},
        Named<EditCentre>{"centre-edit:password", {CentreField::password}},
        Named<Join>{"centre-join"},
        Named<SendNow>{"centre-send"},
        Named<Leave>{"centre-leave"},
        Named<ConfirmLeave>{"centre-leave-yes"},
        Named<SendOlder>{"centre-send-older"},
        Named<TrustAuthority>{"centre-trust"},
        with_text<SaveCentreAddress, &SaveCentreAddress::address>("centre-address:"),
        with_text<SaveCentreUser, &SaveCentreUser::user>("centre-user:"),
        with_text<SaveCentrePassword, &SaveCentrePassword::password>("centre-password:")};
}

// Every action of the group has a text in its table, and the table names only the group's.
template <typename A, typename... Among>
constexpr bool one_of = (std::is_same_v<A, Among> || ...);
template <typename Group, typename Forms>
struct Covers;
template <typename... Actions, typename... Forms>
struct Covers<std::variant<Actions...>, std::tuple<Forms...>> {
    static constexpr bool every_action = (one_of<Actions, typename Forms::Taken...> && ...);
    static constexpr bool only_the_group = (one_of<typename Forms::Taken, Actions...> && ...);
};

template <std::size_t... Index>
constexpr bool every_group_covered(std::index_sequence<Index...>) {
    return (
        (Covers<std::variant_alternative_t<Index, Action>,
                decltype(forms(std::type_identity<std::variant_alternative_t<Index, Action>>{}))>::
             every_action &&
         Covers<std::variant_alternative_t<Index, Action>,
                decltype(forms(std::type_identity<std::variant_alternative_t<Index, Action>>{}))>::
             only_the_group) &&
        ...);
}
static_assert(every_group_covered(std::make_index_sequence<std::variant_size_v<Action>>{}),
              "every action has a text in its group's table, and each table names its own group's");

template <typename A>
void write_form(const Named<A>& form, const A& action, std::optional<std::string>& text) {
    if (!text && form.action == action) {
        text = std::string(form.text);
    }
}
template <typename A>
void write_form(const Prefixed<A>& form, const A& action, std::optional<std::string>& text) {
    if (!text) {
        text = std::string(form.prefix) + form.write(action);
    }
}
// A form of another action of the group writes nothing.
template <typename Form, typename A>
void write_form(const Form&, const A&, std::optional<std::string>&) {}

template <typename A>
void read_form(const Named<A>& form, std::string_view text, std::optional<Action>& read) {
    if (!read && text == form.text) {
        read = form.action;
    }
}
// A prefixed form is read after every named one, so that no prefix takes a named text.
template <typename A>
void read_form(const Prefixed<A>&, std::string_view, std::optional<Action>&) {}

template <typename A>
void read_prefixed(const Prefixed<A>& form, std::string_view text, std::optional<Action>& read) {
    if (!read && text.starts_with(form.prefix)) {
        if (std::optional<A> value = form.read(text.substr(form.prefix.size()))) {
            read = std::move(*value);
        }
    }
}
template <typename A>
void read_prefixed(const Named<A>&, std::string_view, std::optional<Action>&) {}

template <std::size_t... Index>
std::optional<Action> read_action(std::string_view text, std::index_sequence<Index...>) {
    std::optional<Action> read;
    const auto each_form = [&](const auto& reader) {
        (std::apply([&](const auto&... form) { (reader(form), ...); },
                    forms(std::type_identity<std::variant_alternative_t<Index, Action>>{})),
         ...);
    };
    each_form([&](const auto& form) { read_form(form, text, read); });
    each_form([&](const auto& form) { read_prefixed(form, text, read); });
    return read;
}

}  // namespace

std::string action_text(const Action& action) {
    return std::visit(
        [](const auto& group) {
            using Group = std::decay_t<decltype(group)>;
            return std::visit(
                [](const auto& taken) {
                    std::optional<std::string> text;
                    std::apply([&](const auto&... form) { (write_form(form, taken, text), ...); },
                               forms(std::type_identity<Group>{}));
                    return text.value_or(std::string());
                },
                group);
        },
        action);
}

std::optional<Action> action_from_text(std::string_view text) {
    return read_action(text, std::make_index_sequence<std::variant_size_v<Action>>{});
}

bool is_page_button(const Action& action) {
    return holds_action<action::Start>(action) || holds_action<action::NextLevel>(action) ||
           holds_action<action::Menu>(action) || holds_action<action::Records>(action) ||
           holds_action<action::Guide>(action);
}
