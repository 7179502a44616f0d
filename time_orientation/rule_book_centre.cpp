// The corner's side of a centre's records: the "기관 연결" page's controls and the staff view's
// centre steps, over the rules' centre part (centre_part.h).
#include <algorithm>

#include "centre_texts.h"
#include "rule_book.h"
#include "utf8.h"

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

}  // namespace

void RuleBook::use_centre(std::shared_ptr<DavTransport> transport,
                          std::optional<std::filesystem::path> keys_file) {
    centre_.use(std::move(transport), std::move(keys_file));
    if (state_.screen == GameState::corner) {
        refresh_controls();
    }
}

void RuleBook::pump_centre() {
    const CentreNews news = centre_.pump(in_play());
    // The corner's "기관 연결" page shows how many wait and why, and what the centre answered.
    if (state_.screen != GameState::corner || state_.corner.page != CornerPage::centre) {
        return;
    }
    if (news.join_answer) {
        tell_corner(*news.join_answer);
    } else if (news.outbox_changed) {
        refresh_controls();
    }
}

std::optional<int> RuleBook::ms_until_look() const {
    std::optional<int> look =
        follows_clock() ? level_manager_->ms_until_today_changes() : std::nullopt;
    const std::optional<int> centre = centre_.ms_until_due();
    if (centre && (!look || *centre < *look)) {
        look = centre;
    }
    return look;
}

void RuleBook::tell_corner(std::string message) {
    state_.corner.message = std::move(message);
    refresh_controls();
}

bool RuleBook::take_centre_control(std::string_view action) {
    CornerState& corner = state_.corner;
    if (corner.page == CornerPage::centre_field) {
        // The page sends what its field holds with the press.
        if (action.starts_with("name:")) {
            corner.typed = std::string(action.substr(5));
            corner.composing.clear();
        } else if (action != "save") {
            return false;
        }
        save_centre_field();
        return true;
    }
    const auto edit = [this, &corner](CentreField field) {
        corner.message.clear();
        corner_page(CornerPage::centre_field);
        corner.centre_field = field;
        // The address and the name are shown to be changed; a password is typed anew.
        if (field == CentreField::address) {
            corner.typed = device_settings_.get(CENTRE_ADDRESS_SETTING);
        } else if (field == CentreField::user) {
            corner.typed = device_settings_.get(CENTRE_USER_SETTING);
        }
        refresh_controls();
    };
    if (action == "centre-edit:address") {
        edit(CentreField::address);
    } else if (action == "centre-edit:user") {
        edit(CentreField::user);
    } else if (action == "centre-edit:password") {
        edit(CentreField::password);
    } else if (action == "centre-join") {
        tell_corner(centre_.join());
    } else if (action == "centre-send" && centre_.joined()) {
        centre_.send_now();
        tell_corner({});
    } else if (action == "centre-leave") {
        tell_corner(std::string(centre_.leave() ? CENTRE_TEXT::LEFT : PEOPLE_TEXT::NOT_SAVED));
    } else {
        return false;
    }
    return true;
}

void RuleBook::save_centre_field() {
    CornerState& corner = state_.corner;
    const std::string typed = corner.typed + corner.composing;
    std::string_view setting;
    std::string value;
    switch (corner.centre_field) {
        case CentreField::address: {
            const auto address = tidy_centre_address(typed);
            if (!address) {
                corner.message = std::string(CENTRE_TEXT::BAD_ADDRESS);
                refresh_controls();
                return;
            }
            setting = CENTRE_ADDRESS_SETTING;
            value = *address;
            break;
        }
        case CentreField::user:
            if (!valid_device_name(typed)) {
                corner.message = std::string(CENTRE_TEXT::BAD_USER);
                refresh_controls();
                return;
            }
            setting = CENTRE_USER_SETTING;
            value = typed;
            break;
        case CentreField::password:
            if (typed.empty()) {
                corner.message = std::string(CENTRE_TEXT::EMPTY_PASSWORD);
                refresh_controls();
                return;
            }
            setting = CENTRE_PASSWORD_SETTING;
            value = typed;
            break;
    }
    // Another folder may belong to another centre: its key is read again when joining.
    const bool changed = device_settings_.get(setting) != value;
    bool saved = device_settings_.set(setting, value);
    if (saved && changed && corner.centre_field == CentreField::address) {
        saved = device_settings_.set(CENTRE_KEY_SETTING, "");
    }
    corner_page(CornerPage::centre);
    corner.message = saved ? std::string() : std::string(PEOPLE_TEXT::NOT_SAVED);
    refresh_controls();
}

void RuleBook::fetch_centre() {
    std::string message = centre_.fetch(roster_, session_logger_->game_key, session_logger_->now());
    // The rows and figures now hold what came.
    roster_.reload();
    staff_.open(roster_);
    refresh_staff_rows();
    tell_corner(std::move(message));
}

void RuleBook::back_up_centre_keys() {
    tell_corner(centre_.back_up_keys(
        [this](const std::string& text) { return staff_.delivery().deliver_key_backup(text); }));
}
