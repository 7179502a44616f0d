// The rule book's part of a centre's records: sealing each finished session into the outbox, moving
// the outbox on when nobody answers a question, the corner's "기관 연결" page, and the staff view's
// "기관 기록 가져오기".
#include <algorithm>
#include <charconv>
#include <thread>

#include "centre_inbox.h"
#include "centre_texts.h"
#include "rule_book.h"
#include "sealed_session.h"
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
    centre_transport_ = std::move(transport);
    centre_keys_file_ = std::move(keys_file);
    read_own_centre_key();
    if (state_.screen == GameState::corner) {
        refresh_controls();
    }
}

CentreLink RuleBook::centre_link() const {
    return centre_link_from(device_settings_);
}

bool RuleBook::joined_centre() const {
    const CentreLink link = centre_link();
    return !link.address.empty() && !link.user.empty() &&
           !device_settings_.get(CENTRE_KEY_SETTING).empty();
}

void RuleBook::send_session(const std::string& code, const FinishedSession& finished) {
    const Player* playing = roster_.find(code);
    if (playing == nullptr || !joined_centre()) {
        return;
    }
    const auto key = parse_public_key_file(device_settings_.get(CENTRE_KEY_SETTING));
    if (!key) {
        return;
    }
    SessionParcel parcel = parcel_of_finished(finished);
    parcel.device = centre_link().user;
    parcel.code = playing->code;
    parcel.name = playing->name;
    // The number goes up before the file is made, so no two files ever share one.
    std::uint64_t sequence = 0;
    const std::string last = device_settings_.get(CENTRE_SEQUENCE_SETTING);
    std::from_chars(last.data(), last.data() + last.size(), sequence);
    ++sequence;
    device_settings_.set(CENTRE_SEQUENCE_SETTING, std::to_string(sequence));
    outbox_.keep(sealed_file_name(sequence), seal_text(*key, pack_parcel(parcel)));
}

void RuleBook::pump_outbox() {
    if (!centre_transport_) {
        return;
    }
    if (joining_ != Joining::no) {
        // The outbox's request, if one is on its way, is answered first: one at a time.
        if (joining_ == Joining::due && !outbox_.busy()) {
            centre_transport_->begin(centre_link(), {"GET", "centre.pub", {}, {}});
            joining_ = Joining::asked;
        } else if (joining_ == Joining::due) {
            outbox_.pump(*centre_transport_, centre_link(), elapsed_(), false);
        } else if (const auto answer = centre_transport_->poll()) {
            take_join_answer(*answer);
        }
        return;
    }
    // Most frames nothing waits: the settings are not even looked at.
    if ((outbox_.waiting() == 0 && !outbox_.busy()) || !joined_centre()) {
        return;
    }
    const std::size_t waiting = outbox_.waiting();
    const OutboxProblem problem = outbox_.problem();
    outbox_.pump(*centre_transport_, centre_link(), elapsed_(), !in_play());
    // The corner's "기관 연결" page shows how many wait and why.
    if (state_.screen == GameState::corner && state_.corner.page == CornerPage::centre &&
        (waiting != outbox_.waiting() || problem != outbox_.problem())) {
        refresh_controls();
    }
}

std::optional<int> RuleBook::ms_until_look() const {
    std::optional<int> look =
        follows_clock() ? level_manager_->ms_until_today_changes() : std::nullopt;
    if (!centre_transport_) {
        return look;
    }
    std::optional<int> outbox;
    if (outbox_.busy() || joining_ != Joining::no) {
        // The answer is polled for, a frame or so apart.
        outbox = 20;
    } else if (const auto next = outbox_.until_next_try(elapsed_()); next && joined_centre()) {
        outbox = static_cast<int>(std::min<long long>(next->count() + 1, 60'000));
    }
    if (outbox && (!look || *outbox < *look)) {
        look = outbox;
    }
    return look;
}

void RuleBook::fill_centre_settings(CornerSettings& settings) const {
    settings.centre_offered = centre_transport_ != nullptr;
    if (!centre_transport_) {
        return;
    }
    const CentreLink link = centre_link();
    settings.centre_address = link.address;
    settings.centre_user = link.user;
    settings.centre_password = !link.password.empty();
    if (const auto key = parse_public_key_file(device_settings_.get(CENTRE_KEY_SETTING))) {
        settings.centre_fingerprint = key_fingerprint(*key);
    }
    settings.centre_waiting = outbox_.waiting();
    settings.centre_problem = outbox_problem_text(outbox_.problem(), outbox_.problem_status());
    settings.own_fingerprint = own_fingerprint_;
}

void RuleBook::read_own_centre_key() {
    own_fingerprint_.clear();
    std::error_code error;
    if (centre_keys_file_ && std::filesystem::exists(*centre_keys_file_, error)) {
        if (const auto keys = parse_keys_file(read_whole_file(*centre_keys_file_))) {
            own_fingerprint_ = key_fingerprint(keys->public_key);
        }
    }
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
        join_centre();
    } else if (action == "centre-send" && joined_centre()) {
        outbox_.try_now();
        corner.message.clear();
        refresh_controls();
    } else if (action == "centre-leave") {
        bool saved = true;
        for (const std::string_view name : {CENTRE_ADDRESS_SETTING, CENTRE_USER_SETTING,
                                            CENTRE_PASSWORD_SETTING, CENTRE_KEY_SETTING}) {
            saved = device_settings_.set(name, "") && saved;
        }
        corner.message = std::string(saved ? CENTRE_TEXT::LEFT : PEOPLE_TEXT::NOT_SAVED);
        refresh_controls();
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

void RuleBook::join_centre() {
    CornerState& corner = state_.corner;
    const CentreLink link = centre_link();
    if (link.address.empty() || link.user.empty() || link.password.empty()) {
        corner.message = std::string(CENTRE_TEXT::NOT_COMPLETE);
        refresh_controls();
        return;
    }
    // The centre's key is asked for by the next frames (the page's fetch answers only between
    // them); the outbox pauses meanwhile.
    joining_ = Joining::due;
    corner.message = std::string(CENTRE_TEXT::CONNECTING);
    refresh_controls();
}

void RuleBook::take_join_answer(const DavResponse& found) {
    joining_ = Joining::no;
    const auto key = found.status == 200 ? parse_public_key_file(found.body) : std::nullopt;
    std::string message;
    if (key) {
        const bool saved = device_settings_.set(CENTRE_KEY_SETTING, public_key_file(*key));
        outbox_.try_now();
        message = std::string(saved ? CENTRE_TEXT::JOINED : PEOPLE_TEXT::NOT_SAVED);
    } else if (found.status == 404) {
        message = std::string(CENTRE_TEXT::NO_KEY_YET);
    } else if (found.status == 200) {
        message = std::string(CENTRE_TEXT::BAD_KEY);
    } else {
        message = outbox_problem_text(outbox_problem_of(found.status), found.status);
    }
    // Said on the centre's page, if the carer is still there.
    if (state_.screen == GameState::corner && state_.corner.page == CornerPage::centre) {
        state_.corner.message = std::move(message);
        refresh_controls();
    }
}

void RuleBook::settle_outbox() {
    while (outbox_.busy()) {
        outbox_.pump(*centre_transport_, centre_link(), elapsed_(), false);
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
}

void RuleBook::back_up_centre_keys() {
    const std::string text = read_whole_file(*centre_keys_file_);
    state_.corner.message = parse_keys_file(text) ? staff_delivery_->deliver_key_backup(text)
                                                  : std::string(CENTRE_TEXT::NO_KEYS) +
                                                        path_to_utf8(*centre_keys_file_);
    refresh_controls();
}

void RuleBook::fetch_centre() {
    CornerState& corner = state_.corner;
    // The fetch waits for each answer, on the same way to the server as the outbox.
    settle_outbox();
    const auto keys = load_or_make_centre_keys(*centre_keys_file_);
    own_fingerprint_ = keys ? key_fingerprint(keys->public_key) : std::string();
    if (!keys) {
        corner.message = std::string(CENTRE_TEXT::NO_KEYS) + path_to_utf8(*centre_keys_file_);
        refresh_controls();
        return;
    }
    const CentreFetch fetched =
        fetch_centre_records(*centre_transport_, centre_link(), *keys, roster_,
                             session_logger_->game_key, session_logger_->now());
    std::string message = centre_fetch_text(fetched);
    // The rows and figures now hold what came.
    roster_.reload();
    staff_logs_ = staff_logs();
    refresh_staff_rows();
    corner.message = std::move(message);
    refresh_controls();
}
