// The corner's "기관 연결": the centre's folder, this device's account and password there, joining
// and leaving, and the sealed records waiting to go; and the page where one of its fields is typed.
#include <algorithm>

#include "centre_texts.h"
#include "corner.h"
#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"
#include "utf8.h"

using namespace control_layout;

namespace {

// A device's name at the centre is its account there, and names its inbox folder.
bool valid_device_name(std::string_view name) {
    if (name.empty() || name.size() > 32 || name.front() == '-' || name.front() == '_') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char character) {
        return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
               (character >= '0' && character <= '9') || character == '-' || character == '_';
    });
}

// "3월 2일 10:15" of a local stamp; empty for anything else.
std::string stamp_text(const std::string& stamp) {
    const auto moment = parse_local_stamp(stamp);
    if (!moment) {
        return {};
    }
    return month_and_day(std::chrono::floor<std::chrono::days>(*moment)) + " " +
           format_local_stamp(*moment).substr(11, 5);
}

const std::string SEPARATOR = "  ·  ";

// "보낼 기록 2개가 기다립니다".
std::string waiting_text(std::size_t count) {
    return std::string(CENTRE_TEXT::WAITING_BEFORE) + std::to_string(count) +
           std::string(CENTRE_TEXT::WAITING_AFTER);
}

// The status line of a refusal or a wait, its mark first, and the reason on the next line.
void warn(ControlScreen& built, std::string first, std::string reason) {
    built.status = StatusTone::waiting;
    built.lines.push_back(std::string(CENTRE_TEXT::MARK_WAITING) + " " + std::move(first));
    built.lines.push_back(std::move(reason));
}

// Files waiting: how many, since when, and why on the next line, and whether they go by
// themselves once the server answers.
void waiting_lines(ControlScreen& built, const CornerSettings& device) {
    std::string waiting = waiting_text(device.centre_waiting);
    if (const std::string since = stamp_text(device.centre_waiting_since); !since.empty()) {
        waiting += SEPARATOR + since + std::string(CENTRE_TEXT::WAITING_SINCE_AFTER);
    }
    std::string why = device.centre_problem.empty() ? device.centre_refused : device.centre_problem;
    if (device.centre_retries) {
        if (!why.empty()) {
            why += ' ';
        }
        why += CENTRE_TEXT::SENDS_ITSELF;
    }
    warn(built, std::move(waiting), std::move(why));
}

// The page's status in plain words, its mark first: waiting for the staff computer's key, files
// waiting, a request refused, the staff computer and its last fetch, not connected, or connected
// and all sent (and when last).
void status_lines(ControlScreen& built, const CornerSettings& device) {
    if (device.centre_awaiting_key && device.centre_refused.empty()) {
        warn(built, std::string(CENTRE_TEXT::AWAITING_KEY),
             std::string(CENTRE_TEXT::AWAITING_KEY_HOW));
        return;
    }
    if (device.centre_waiting > 0) {
        waiting_lines(built, device);
        return;
    }
    if (!device.centre_refused.empty()) {
        warn(built, std::string(CENTRE_TEXT::REFUSED), device.centre_refused);
        return;
    }
    if (!device.own_fingerprint.empty()) {
        std::vector<std::string> fetched = fetch_lines(device);
        built.status = fetched.size() > 1 ? StatusTone::waiting : StatusTone::good;
        built.lines.push_back(
            std::string(fetched.size() > 1 ? CENTRE_TEXT::MARK_WAITING : CENTRE_TEXT::MARK_GOOD) +
            " " + std::string(CENTRE_TEXT::STAFF_COMPUTER) + SEPARATOR + fetched.front());
        built.lines.insert(built.lines.end(), fetched.begin() + 1, fetched.end());
        return;
    }
    if (device.centre_fingerprint.empty()) {
        built.status = StatusTone::off;
        built.lines.push_back(std::string(CENTRE_TEXT::MARK_OFF) + " " +
                              std::string(CENTRE_TEXT::STATUS_NOT_CONNECTED));
        built.lines.emplace_back(device.centre_address.empty() ? CENTRE_TEXT::HINT
                                                               : CENTRE_TEXT::NOT_JOINED_YET);
        return;
    }
    built.status = StatusTone::good;
    const std::string sent = stamp_text(device.centre_last_sent);
    built.lines.push_back(std::string(CENTRE_TEXT::MARK_GOOD) + " " +
                          std::string(CENTRE_TEXT::STATUS_CONNECTED) + SEPARATOR +
                          (sent.empty() ? std::string(CENTRE_TEXT::NOTHING_SENT_YET)
                                        : std::string(CENTRE_TEXT::ALL_SENT_SHORT) + SEPARATOR +
                                              std::string(CENTRE_TEXT::LAST_SENT) + sent));
}

// A question the page asks before it acts: its lines, then "취소" and the step that acts. The
// keyboard's focus starts on the way back, not on the step.
void describe_question(PageSheet& sheet, std::vector<std::string> lines, Action act,
                       std::string_view act_label) {
    sheet.built.title = std::string(CENTRE_TEXT::PAGE);
    sheet.built.lines = std::move(lines);
    sheet.row({button(action::Back{}, PEOPLE_TEXT::CANCEL, ControlLook::primary, {}),
               button(std::move(act), act_label, ControlLook::secondary, {})},
              sheet.bottom_top);
}

void describe_leave(PageSheet& sheet, const CornerView& view) {
    std::vector<std::string> lines{std::string(CENTRE_TEXT::LEAVE_ASK)};
    if (view.device.centre_waiting > 0) {
        lines.push_back(waiting_text(view.device.centre_waiting));
    }
    lines.emplace_back(CENTRE_TEXT::LEAVE_KEEPS);
    describe_question(sheet, std::move(lines), action::ConfirmLeave{}, CENTRE_TEXT::LEAVE_YES);
}

// The https:// folder showed a certificate authority this device does not know: the carer
// compares its fingerprint with the staff computer's before anything is sent there.
void describe_trust(PageSheet& sheet, const CornerView& view) {
    // Sixteen groups of four, eight a line, so that each stays whole and large.
    const std::string& fingerprint = view.device.centre_authority_asked;
    const std::size_t half = fingerprint.size() / 2;
    describe_question(sheet,
                      {std::string(CENTRE_TEXT::TRUST_ASK),
                       std::string(CENTRE_TEXT::TRUST_FINGERPRINT) + fingerprint.substr(0, half),
                       fingerprint.substr(half + 1), std::string(CENTRE_TEXT::TRUST_COMPARE)},
                      action::TrustAuthority{}, CENTRE_TEXT::TRUST_YES);
}

void describe_centre(PageSheet& sheet, const CornerView& view) {
    ControlScreen& built = sheet.built;
    const CornerSettings& device = view.device;
    if (view.corner.asking_leave) {
        describe_leave(sheet, view);
        return;
    }
    if (!device.centre_authority_asked.empty()) {
        describe_trust(sheet, view);
        return;
    }
    built.title = std::string(CENTRE_TEXT::PAGE);
    status_lines(built, device);
    const auto line = [&built](std::string_view label, const std::string& value) {
        built.lines.push_back(std::string(label) + ": " +
                              (value.empty() ? std::string(STAFF_TEXT::NONE) : value));
    };
    line(CENTRE_TEXT::ADDRESS, device.centre_address);
    if (device.centre_plain_http) {
        built.lines.emplace_back(CENTRE_TEXT::PLAIN_HTTP);
    }
    line(CENTRE_TEXT::USER, device.centre_user);
    built.lines.emplace_back(device.centre_password ? CENTRE_TEXT::PASSWORD_KEPT
                                                    : CENTRE_TEXT::PASSWORD_MISSING);
    if (!device.centre_fingerprint.empty()) {
        built.lines.push_back(std::string(CENTRE_TEXT::FINGERPRINT) + device.centre_fingerprint);
        built.lines.emplace_back(CENTRE_TEXT::COMPARE);
    }
    if (!device.own_fingerprint.empty()) {
        built.lines.push_back(std::string(CENTRE_TEXT::OWN_FINGERPRINT) + device.own_fingerprint);
    }
    std::vector<Control> steps;
    steps.push_back(button(
        action::Join{}, CENTRE_TEXT::JOIN,
        device.centre_fingerprint.empty() ? ControlLook::primary : ControlLook::secondary, {}));
    if (!device.centre_fingerprint.empty()) {
        steps.push_back(button(action::SendNow{}, CENTRE_TEXT::SEND_NOW, ControlLook::primary, {}));
    }
    if (!device.centre_address.empty()) {
        steps.push_back(button(action::Leave{}, CENTRE_TEXT::LEAVE, ControlLook::secondary, {}));
    }
    steps.push_back(button(action::Back{}, PEOPLE_TEXT::BACK, ControlLook::secondary, {}));
    sheet.row(std::move(steps), sheet.bottom_top);
    std::vector<Control> fields{button(action::EditCentre{CentreField::address},
                                       CENTRE_TEXT::EDIT_ADDRESS, ControlLook::secondary, {}),
                                button(action::EditCentre{CentreField::user},
                                       CENTRE_TEXT::EDIT_USER, ControlLook::secondary, {}),
                                button(action::EditCentre{CentreField::password},
                                       CENTRE_TEXT::EDIT_PASSWORD, ControlLook::secondary, {})};
    // The records from before the device joined go only when the carer asks.
    if (!device.centre_fingerprint.empty() && device.own_fingerprint.empty()) {
        fields.push_back(
            button(action::SendOlder{}, CENTRE_TEXT::SEND_OLDER, ControlLook::secondary, {}));
    }
    sheet.row(std::move(fields), sheet.bottom_top - sheet.button_height - GAP);
}

void describe_field(PageSheet& sheet, const CornerView& view) {
    const CornerState& corner = view.corner;
    const CentreField which = corner.centre_field;
    const std::string_view label = which == CentreField::address ? CENTRE_TEXT::ADDRESS
                                   : which == CentreField::user  ? CENTRE_TEXT::USER
                                                                 : CENTRE_TEXT::PASSWORD;
    sheet.built.title = std::string(CENTRE_TEXT::PAGE);
    TextField field;
    field.label = std::string(label);
    // A password shows as dots, one per letter typed.
    if (which == CentreField::password) {
        for (std::size_t letter = 0; letter < decode_utf8(corner.typed).size(); ++letter) {
            field.text += PEOPLE_TEXT::DOT_FILLED;
        }
        field.secret = true;
    } else {
        field.text = corner.typed;
        field.composing = corner.composing;
    }
    sheet.field_with_steps(std::move(field), 1000, 100);
}

// Keeps the typed field (with what is still being composed), or says why it cannot.
void save_field(Corner& corner, const CornerReads& reads) {
    CornerState& state = corner.page_state();
    const std::string typed = state.typed + state.composing;
    std::string_view setting;
    std::string value;
    switch (state.centre_field) {
        case CentreField::address: {
            const auto address = tidy_centre_address(typed);
            if (!address) {
                state.message = std::string(CENTRE_TEXT::BAD_ADDRESS);
                return;
            }
            setting = CENTRE_ADDRESS_SETTING;
            value = *address;
            break;
        }
        case CentreField::user:
            if (!valid_device_name(typed)) {
                state.message = std::string(CENTRE_TEXT::BAD_USER);
                return;
            }
            setting = CENTRE_USER_SETTING;
            value = typed;
            break;
        case CentreField::password:
            if (typed.empty()) {
                state.message = std::string(CENTRE_TEXT::EMPTY_PASSWORD);
                return;
            }
            setting = CENTRE_PASSWORD_SETTING;
            value = typed;
            break;
    }
    // Another folder may belong to another centre: its key and its certificate authority are
    // asked for again when joining.
    const bool changed = reads.settings.get(setting) != value;
    corner_effect::KeepSettings kept{{{std::string(setting), value}}};
    if (changed && state.centre_field == CentreField::address) {
        kept.settings.emplace_back(CENTRE_KEY_SETTING, "");
        kept.settings.emplace_back(CENTRE_AUTHORITY_SETTING, "");
        kept.settings.emplace_back(CENTRE_AWAITING_KEY_SETTING, "");
    }
    corner.want(std::move(kept), Then{.page = CornerPage::centre, .message = std::string()},
                Then{.page = CornerPage::centre, .message = std::string(PEOPLE_TEXT::NOT_SAVED)});
}

// Keeps the value the page sent for a field, when that field is the one being typed.
bool save_sent(Corner& corner, const CornerReads& reads, CentreField field,
               const std::string& value) {
    CornerState& state = corner.page_state();
    if (state.centre_field != field) {
        return false;
    }
    state.typed = value;
    state.composing.clear();
    save_field(corner, reads);
    return true;
}

// The browser page sends any field's text as a name ("name:..."): here it is the value of the
// field being typed, as that field's own action.
Action sent_value(CentreField field, std::string text) {
    switch (field) {
        case CentreField::address:
            return action::SaveCentreAddress{std::move(text)};
        case CentreField::user:
            return action::SaveCentreUser{std::move(text)};
        case CentreField::password:
            return action::SaveCentrePassword{std::move(text)};
    }
    return action::SaveCentreAddress{std::move(text)};
}

bool take_on_field(Corner& corner, const CornerReads& reads, const Action& action) {
    CornerState& state = corner.page_state();
    return take_action(
        action, Overloaded{
                    [&](const action::Back&) {
                        state.message.clear();
                        corner.go(CornerPage::centre);
                        return true;
                    },
                    // The browser page sends what its field holds with the press.
                    [&](const action::SaveCentreAddress& sent) {
                        return save_sent(corner, reads, CentreField::address, sent.address);
                    },
                    [&](const action::SaveCentreUser& sent) {
                        return save_sent(corner, reads, CentreField::user, sent.user);
                    },
                    [&](const action::SaveCentrePassword& sent) {
                        return save_sent(corner, reads, CentreField::password, sent.password);
                    },
                    [&](const action::Save&) {
                        save_field(corner, reads);
                        return true;
                    },
                    Refuse<action::ListPage, action::EditCentre, action::Join, action::SendNow,
                           action::Leave, action::ConfirmLeave, action::SendOlder,
                           action::TrustAuthority>{},
                });
}

bool take_on_centre(Corner& corner, const CornerReads& reads, const Action& action) {
    CornerState& state = corner.page_state();
    return take_action(action, Overloaded{
                                   [&](const action::Back&) {
                                       if (reads.centre.asks_authority()) {
                                           corner.want(corner_effect::ForgetAuthority{},
                                                       Then{.page = CornerPage::centre});
                                           return true;
                                       }
                                       if (state.asking_leave) {
                                           state.asking_leave = false;
                                           corner.go(CornerPage::centre);
                                           return true;
                                       }
                                       corner.back_to_overview();
                                       return true;
                                   },
                                   [&](const action::EditCentre& edit) {
                                       state.message.clear();
                                       corner.go(CornerPage::centre_field);
                                       state.centre_field = edit.field;
                                       // The address and the name are shown to be changed; a
                                       // password is typed anew.
                                       if (edit.field == CentreField::address) {
                                           state.typed = reads.settings.get(CENTRE_ADDRESS_SETTING);
                                       } else if (edit.field == CentreField::user) {
                                           state.typed = reads.settings.get(CENTRE_USER_SETTING);
                                       }
                                       return true;
                                   },
                                   [&](const action::Join&) {
                                       corner.want(corner_effect::JoinCentre{});
                                       return true;
                                   },
                                   [&](const action::SendNow&) {
                                       if (!reads.centre.joined()) {
                                           return false;
                                       }
                                       corner.want(corner_effect::SendNow{});
                                       return true;
                                   },
                                   [&](const action::Leave&) {
                                       state.message.clear();
                                       state.asking_leave = true;
                                       corner.go(CornerPage::centre);
                                       return true;
                                   },
                                   [&](const action::SendOlder&) {
                                       if (!reads.centre.joined()) {
                                           return false;
                                       }
                                       corner.want(corner_effect::SendOlder{});
                                       return true;
                                   },
                                   [&](const action::TrustAuthority&) {
                                       if (!reads.centre.asks_authority()) {
                                           return false;
                                       }
                                       corner.want(corner_effect::TrustAuthority{});
                                       return true;
                                   },
                                   [&](const action::ConfirmLeave&) {
                                       if (!state.asking_leave) {
                                           return false;
                                       }
                                       state.asking_leave = false;
                                       corner.want(
                                           corner_effect::LeaveCentre{},
                                           Then{.message = std::string(CENTRE_TEXT::LEFT)},
                                           Then{.message = std::string(PEOPLE_TEXT::NOT_SAVED)});
                                       return true;
                                   },
                                   Refuse<action::ListPage, action::Save, action::SaveCentreAddress,
                                          action::SaveCentreUser, action::SaveCentrePassword>{},
                               });
}

}  // namespace

std::vector<std::string> fetch_lines(const CornerSettings& device) {
    const std::string fetched = stamp_text(device.last_fetched_at);
    std::string first = fetched.empty() ? std::string(CENTRE_TEXT::NOT_FETCHED_YET)
                                        : std::string(CENTRE_TEXT::LAST_FETCHED) + fetched;
    if (!fetched.empty()) {
        first += SEPARATOR + std::string(CENTRE_TEXT::NEW_RECORDS) +
                 std::to_string(device.last_fetched_sessions) +
                 std::string(CENTRE_TEXT::FETCHED_AFTER);
        if (device.last_fetched_kept > 0) {
            first += SEPARATOR + std::string(CENTRE_TEXT::KEPT_BEFORE) +
                     std::to_string(device.last_fetched_kept) +
                     std::string(CENTRE_TEXT::KEPT_AFTER);
        }
    }
    std::vector<std::string> lines{std::move(first)};
    if (const std::string stopped = stamp_text(device.fetch_stopped_at); !stopped.empty()) {
        lines.push_back(std::string(CENTRE_TEXT::MARK_WAITING) + " " + stopped +
                        std::string(CENTRE_TEXT::FETCH_FAILED_AFTER) + device.fetch_problem);
    }
    return lines;
}

namespace centre_page {

void describe(PageSheet& sheet, const CornerView& view) {
    if (view.corner.page == CornerPage::centre_field) {
        describe_field(sheet, view);
    } else {
        describe_centre(sheet, view);
    }
}

bool take(Corner& corner, const CornerReads& reads, const Action& action) {
    const CornerState& state = corner.page_state();
    if (state.page != CornerPage::centre_field) {
        return take_on_centre(corner, reads, action);
    }
    if (const auto* sent = action_if<action::SaveName>(action)) {
        return take_on_field(corner, reads, sent_value(state.centre_field, sent->text));
    }
    return take_on_field(corner, reads, action);
}

}  // namespace centre_page

std::string sent_older_text(int sealed) {
    return sealed == 0 ? std::string(CENTRE_TEXT::NO_OLDER)
                       : std::string(CENTRE_TEXT::OLDER_BEFORE) + std::to_string(sealed) +
                             std::string(CENTRE_TEXT::OLDER_AFTER);
}
