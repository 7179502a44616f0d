#include "corner.h"

#include "corner_pages.h"
#include "language.h"
#include "utf8.h"

Corner::Corner(CornerHost& corner_host, PlayerRoster& players, DeviceSettings& device,
               StaffDesk& staff_desk, CentrePart& centre_part, std::filesystem::path records_dir)
    : host(corner_host),
      roster(players),
      settings(device),
      staff(staff_desk),
      centre(centre_part),
      records(std::move(records_dir)) {}

void Corner::open() {
    state_ = {};
    roster.reload();
    go(settings.get(CORNER_PIN_SETTING).empty() ? CornerPage::overview : CornerPage::pin_check);
}

void Corner::close() {
    state_ = {};
    staff.close();
}

ControlScreen Corner::describe(Size screen, const Speaker& speaker) const {
    CornerSettings device;
    device.pin_set = !settings.get(CORNER_PIN_SETTING).empty();
    device.wait_for_right = is_on(CornerSwitch::wait_for_right);
    device.auto_read = is_on(CornerSwitch::auto_read);
    device.pace = speech_pace_from(settings.get(SPEECH_PACE_SETTING));
    device.sound = is_on(CornerSwitch::sound);
    device.has_voice = speaker.has_korean_voice();
    device.voice_help = std::string(speaker.how_to_add_voice());
    centre.describe(device);
    device.program = host.program_version();
    device.help_offered = host.offers_guides();
    return corner_screen(screen, roster.players(), state_, std::move(device), host.now(),
                         {staff_range(), staff.rows(), host.question_kinds(), staff.delivers(),
                          centre.offers_fetch(), centre.holds_keys()});
}

bool Corner::take(const Action& action) {
    return page_rules(state_.page).take(*this, action);
}

bool Corner::wants_text() const {
    return state_.page == CornerPage::add_name || state_.page == CornerPage::rename ||
           state_.page == CornerPage::centre_field;
}

void Corner::type(const std::string& text) {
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
        if (state_.typed == settings.get(CORNER_PIN_SETTING)) {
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

void Corner::erase_back() {
    if (!wants_text()) {
        take(action::Erase{});
        return;
    }
    if (!state_.composing.empty()) {
        return;
    }
    std::u32string letters = decode_utf8(state_.typed);
    if (!letters.empty()) {
        letters.pop_back();
    }
    state_.typed = encode_utf8(letters);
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
    state_.message =
        settings.set(name, std::move(value)) ? std::string() : std::string(PEOPLE_TEXT::NOT_SAVED);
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

void Corner::toggle(CornerSwitch setting) {
    const ChoiceSetting& choice = choice_of(setting);
    keep_setting(choice.key, DeviceSettings::value_of(choice, !settings.is_on(choice)));
}

bool Corner::is_on(CornerSwitch setting) const {
    return settings.is_on(choice_of(setting));
}

DayRange Corner::staff_range() const {
    return state_.staff_range.value_or(
        last_days(std::chrono::floor<std::chrono::days>(host.now())));
}

void Corner::refresh_staff_rows() {
    staff.make_rows(staff_range(), state_.staff_order);
}

void Corner::open_staff() {
    roster.reload();
    state_.message.clear();
    state_.list_page = 0;
    staff.open(roster);
    refresh_staff_rows();
    go(CornerPage::staff);
}

bool Corner::deliver_report(bool all) {
    if (!staff.delivers()) {
        return false;
    }
    const auto told = staff.deliver_report(roster, all, state_.player, staff_range(),
                                           host.question_kinds(), host.now());
    if (told) {
        state_.message = *told;
    }
    return true;
}
