#include "corner.h"

#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"
#include "utf8.h"

void Corner::open(const CornerReads& reads) {
    close();
    go(reads.settings.get(CORNER_PIN_SETTING).empty() ? CornerPage::overview
                                                      : CornerPage::pin_check);
}

void Corner::close() {
    state_ = {};
    wish_.reset();
}

ControlScreen Corner::describe(Size screen, const Speaker& speaker, ProgramVersion program,
                               const CornerReads& reads) const {
    CornerSettings device;
    device.pin_set = !reads.settings.get(CORNER_PIN_SETTING).empty();
    device.wait_for_right = is_on(CornerSwitch::wait_for_right, reads);
    device.auto_read = is_on(CornerSwitch::auto_read, reads);
    device.pace = speech_pace_from(reads.settings.get(SPEECH_PACE_SETTING));
    device.sound = is_on(CornerSwitch::sound, reads);
    device.has_voice = speaker.has_korean_voice();
    device.voice_help = std::string(speaker.how_to_add_voice());
    reads.centre.describe(device);
    device.program = std::move(program);
    device.help_offered = reads.offers_guides;
    device.file_problem = reads.file_problem;
    return corner_screen(
        screen, reads.roster.players(), state_, std::move(device), reads.now,
        {staff_range(reads.now), reads.staff.rows(), reads.kinds, reads.staff.delivers(),
         reads.centre.offers_fetch(), reads.centre.holds_keys(), reads.staff.holds_report()});
}

CornerAnswer Corner::take(const Action& action, const CornerReads& reads) {
    wish_.reset();
    const bool taken = page_rules(state_.page).take(*this, reads, action);
    if (!taken || !wish_) {
        wish_.reset();
        return {taken, std::nullopt};
    }
    return {true, wish_->effect};
}

void Corner::want(CornerEffect effect, Then done, Then refused) {
    wish_ = Wish{std::move(effect), std::move(done), std::move(refused)};
}

void Corner::settle(const EffectOutcome& outcome) {
    if (!wish_) {
        return;
    }
    const Then then = outcome.done ? wish_->done : wish_->refused;
    wish_.reset();
    if (then.page) {
        go(*then.page);
    }
    if (then.message) {
        state_.message = *then.message;
    }
    if (then.typed) {
        state_.typed = *then.typed;
    }
    if (outcome.told) {
        state_.message = *outcome.told;
    }
}

bool Corner::wants_text() const {
    return state_.page == CornerPage::add_name || state_.page == CornerPage::rename ||
           state_.page == CornerPage::centre_field;
}

void Corner::type(const std::string& text, const CornerReads& reads) {
    if (wants_text()) {
        state_.typed += text;
        state_.composing.clear();
        return;
    }
    // A digit of a PIN: the corner opens when the fourth is right.
    if ((state_.page != CornerPage::pin_check && state_.page != CornerPage::pin_set) ||
        text.size() != 1 || text[0] < '0' || text[0] > '9' || state_.typed.size() >= 4) {
        return;
    }
    state_.typed += text;
    state_.message.clear();
    if (state_.page == CornerPage::pin_check && state_.typed.size() == 4) {
        if (state_.typed == reads.settings.get(CORNER_PIN_SETTING)) {
            go(CornerPage::overview);
            return;
        }
        state_.typed.clear();
        state_.message = std::string(PEOPLE_TEXT::PIN_WRONG);
    }
}

void Corner::compose(std::string text) {
    if (wants_text()) {
        state_.composing = std::move(text);
    }
}

CornerAnswer Corner::erase_back(const CornerReads& reads) {
    if (!wants_text()) {
        return take(action::Erase{}, reads);
    }
    if (!state_.composing.empty()) {
        return {};
    }
    std::u32string letters = decode_utf8(state_.typed);
    if (!letters.empty()) {
        letters.pop_back();
    }
    state_.typed = encode_utf8(letters);
    return {};
}

void Corner::go(CornerPage page) {
    state_.page = page;
    state_.asking_leave = state_.asking_leave && page == CornerPage::centre;
    state_.typed.clear();
    state_.composing.clear();
    focus_reset_ = true;
}

void Corner::back_to_overview() {
    state_.message.clear();
    state_.list_page = 0;
    go(CornerPage::overview);
}

void Corner::show_list_page(int page) {
    state_.list_page = page;
    focus_reset_ = true;
}

void Corner::keep_setting(std::string_view name, std::string value) {
    // A refused write changes nothing and says so.
    want(corner_effect::KeepSettings{{{std::string(name), std::move(value)}}},
         Then{.message = std::string()}, Then{.message = std::string(PEOPLE_TEXT::NOT_SAVED)});
}

namespace {

const ChoiceSetting& choice_of(CornerSwitch setting) {
    switch (setting) {
        case CornerSwitch::auto_read:
            return AUTO_READ_SETTING;
        case CornerSwitch::sound:
            return SOUND_SETTING;
        case CornerSwitch::wait_for_right:
            break;
    }
    return WAIT_FOR_RIGHT_SETTING;
}

}  // namespace

void Corner::toggle(CornerSwitch setting, const CornerReads& reads) {
    const ChoiceSetting& choice = choice_of(setting);
    keep_setting(choice.key, DeviceSettings::value_of(choice, !reads.settings.is_on(choice)));
}

bool Corner::is_on(CornerSwitch setting, const CornerReads& reads) {
    return reads.settings.is_on(choice_of(setting));
}

DayRange Corner::staff_range(LocalTime now) const {
    return state_.staff_range.value_or(last_days(std::chrono::floor<std::chrono::days>(now)));
}

void Corner::open_staff(const CornerReads& reads) {
    state_.message.clear();
    state_.list_page = 0;
    want(corner_effect::OpenStaff{staff_range(reads.now), state_.staff_order},
         Then{.page = CornerPage::staff});
}

bool Corner::deliver_report(bool all, const CornerReads& reads) {
    if (!reads.staff.delivers()) {
        return false;
    }
    want(corner_effect::DeliverReport{all, state_.player, staff_range(reads.now)});
    return true;
}

bool Corner::use_report(ReportUse use, const CornerReads& reads) {
    if (!reads.staff.holds_report()) {
        return false;
    }
    want(corner_effect::UseReport{use});
    return true;
}

void change_player(Player& player, const PlayerChange& change) {
    std::visit(
        Overloaded{
            [&player](const player_change::Name& named) { player.name = named.name; },
            [&player](const player_change::Colour& picked) { player.colour = picked.colour; },
            [&player](const player_change::StepLevel& step) {
                step_start_level(player, step.by, step.now);
            },
            [&player](const player_change::LevelRule& chosen) {
                choose_level_rule(player, chosen.rule, chosen.now);
            },
            [&player](const player_change::WaitForRight& waits) {
                player.wait_for_right = waits.on;
            },
        },
        change);
}
