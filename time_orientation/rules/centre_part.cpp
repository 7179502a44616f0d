#include "centre_part.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <set>
#include <thread>
#include <utility>

#include "centre_certificate.h"
#include "centre_inbox.h"
#include "centre_texts.h"
#include "csv.h"
#include "durable_file.h"
#include "folder_lock.h"
#include "language.h"
#include "sealed_session.h"
#include "staff_overview.h"
#include "utf8.h"

namespace {

constexpr std::string_view LEDGER_COLUMNS[] = {"code", "started_at"};
// How often a device that waits for the centre's key asks again, and a staff computer looks for
// what a fetch from the command line kept for it.
constexpr std::chrono::milliseconds KEY_ASK_EVERY{30'000};
constexpr std::chrono::milliseconds KEPT_LOOK_EVERY{30'000};

// Adds a second fetch's counts to the first's; the second's stop, if any, stands.
void add_fetch(CentreFetch& into, const CentreFetch& more) {
    into.sessions_added += more.sessions_added;
    into.files_already_taken += more.files_already_taken;
    into.files_kept += more.files_kept;
    into.set_aside.insert(into.set_aside.end(), more.set_aside.begin(), more.set_aside.end());
    into.new_players.insert(into.new_players.end(), more.new_players.begin(),
                            more.new_players.end());
    if (more.stop != FetchStop::none) {
        into.stop = more.stop;
        into.stop_status = more.stop_status;
    }
}

}  // namespace

CentrePart::CentrePart(DeviceSettings& settings, const std::filesystem::path& records,
                       ElapsedClock elapsed, LocalClock clock, std::function<void()> saved)
    : settings_(settings),
      records_(records),
      elapsed_(std::move(elapsed)),
      clock_(std::move(clock)),
      saved_(saved),
      outbox_(records / OUTBOX_FOLDER, std::move(saved)) {}

void CentrePart::use(std::shared_ptr<DavTransport> transport,
                     std::optional<std::filesystem::path> keys_file) {
    transport_ = std::move(transport);
    keys_file_ = std::move(keys_file);
    _read_own_key();
}

bool CentrePart::joined() const {
    const CentreLink linked = link();
    return !linked.address.empty() && !linked.user.empty() &&
           !settings_.get(CENTRE_KEY_SETTING).empty();
}

void CentrePart::seal(const Player& player, const FinishedSession& finished) {
    if (!joined()) {
        return;
    }
    std::string started_at;
    for_each_csv_row(finished.session_row, SESSION_COLUMNS,
                     std::array{std::string_view("started_at")}, [&started_at](const CsvRow& row) {
                         started_at = row["started_at"];
                         return true;
                     });
    _seal_rows(player, finished, started_at);
}

bool CentrePart::_seal_rows(const Player& player, const FinishedSession& finished,
                            const std::string& started_at) {
    const auto key = parse_public_key_file(settings_.get(CENTRE_KEY_SETTING));
    if (!key) {
        return false;
    }
    SessionParcel parcel = parcel_of_finished(finished);
    parcel.device = link().user;
    parcel.code = player.code;
    parcel.name = player.name;
    // The number goes up before the file is made, so no two files ever share one.
    std::uint64_t sequence = 0;
    const std::string last = settings_.get(CENTRE_SEQUENCE_SETTING);
    std::from_chars(last.data(), last.data() + last.size(), sequence);
    ++sequence;
    settings_.set(CENTRE_SEQUENCE_SETTING, std::to_string(sequence));
    const bool first_waiting = outbox_.waiting() == 0;
    if (!outbox_.keep(sealed_file_name(sequence), seal_text(*key, pack_parcel(parcel)))) {
        return false;
    }
    if (first_waiting || settings_.get(CENTRE_WAITING_SINCE_SETTING).empty()) {
        settings_.set(CENTRE_WAITING_SINCE_SETTING, format_local_stamp(clock_()));
    }
    // Noted after it is kept: a kill in between seals it once more at the next start, which the
    // staff computer's merge takes once; noted before, it could be lost.
    CsvLog ledger(records_ / std::string(SEALED_LEDGER_FILE), csv_header(LEDGER_COLUMNS));
    ledger.append(csv_row({player.code, started_at}));
    if (saved_) {
        saved_();  // the browser keeps the ledger with the records
    }
    return true;
}

int CentrePart::seal_unsent(const PlayerRoster& roster, std::string_view game_key, bool older_too) {
    if (!joined() || holds_keys()) {
        return 0;
    }
    // A device that joined before the ledger was kept counts from now: its older sessions wait
    // for the carer to ask.
    if (settings_.get(CENTRE_JOINED_SETTING).empty()) {
        settings_.set(CENTRE_JOINED_SETTING, format_local_stamp(clock_()));
    }
    const std::string joined_at = settings_.get(CENTRE_JOINED_SETTING);
    std::set<std::pair<std::string, std::string>> sealed;
    for_each_csv_row(read_whole_file(records_ / std::string(SEALED_LEDGER_FILE)), LEDGER_COLUMNS,
                     LEDGER_COLUMNS, [&sealed](const CsvRow& row) {
                         sealed.emplace(row["code"], row["started_at"]);
                         return true;
                     });
    int count = 0;
    const std::vector<Player>& players = roster.players();
    const std::vector<PlayerLogs> all_logs = read_players_logs(records_, players, game_key);
    for (std::size_t index = 0; index < players.size(); ++index) {
        const Player& player = players[index];
        const PlayerLogs& logs = all_logs[index];
        // The sessions to seal first: the answers, the longer log, are read only for them.
        std::map<std::string, FinishedSession, std::less<>> unsent;
        for_each_csv_row(
            logs.sessions_csv, SESSION_COLUMNS, SESSION_COLUMNS, [&](const CsvRow& row) {
                const std::string& started_at = row["started_at"];
                // Stamps of one form compare as their moments do.
                if (row["game"] == game_key && !sealed.contains({logs.code, started_at}) &&
                    (older_too || started_at >= joined_at)) {
                    unsent.try_emplace(started_at,
                                       FinishedSession{csv_row_in_order(row, SESSION_COLUMNS), {}});
                }
                return true;
            });
        if (unsent.empty()) {
            continue;
        }
        // Each answer row with its session, in the log's own form.
        for_each_csv_row(
            logs.answers_csv, ANSWER_COLUMNS, EARLIER_ANSWER_COLUMNS,
            [&unsent, game_key](const CsvRow& row) {
                if (row["game"] == game_key) {
                    if (const auto found = unsent.find(row["started_at"]); found != unsent.end()) {
                        found->second.answer_rows.push_back(csv_row_in_order(row, ANSWER_COLUMNS));
                    }
                }
                return true;
            });
        for (const auto& [started_at, finished] : unsent) {
            if (_seal_rows(player, finished, started_at)) {
                sealed.emplace(logs.code, started_at);
                ++count;
            }
        }
    }
    return count;
}

CentreNews CentrePart::pump(bool playing) {
    CentreNews news;
    if (!transport_) {
        return news;
    }
    if (joining_ != Joining::no) {
        // The outbox's request, if one is on its way, is answered first: one at a time.
        if (joining_ == Joining::due && !outbox_.busy()) {
            transport_->begin(link(), {"GET", "centre.pub", {}, {}});
            joining_ = Joining::asked;
        } else if (joining_ == Joining::due) {
            outbox_.pump(*transport_, link(), elapsed_(), false);
        } else if (const auto answer = transport_->poll()) {
            const bool itself = std::exchange(asked_itself_, false);
            std::string told = _take_join_answer(*answer, news.key_arrived);
            // Asked by itself, the device tells only what changed: the key came, or a refusal.
            if (!itself || news.key_arrived || !awaits_key()) {
                news.join_answer = std::move(told);
            }
        }
        return news;
    }
    // Joined before the staff computer made the centre's key: asks again now and then.
    if (awaits_key() && !playing && elapsed_() >= next_key_ask_ && !outbox_.busy()) {
        next_key_ask_ = elapsed_() + KEY_ASK_EVERY;
        asked_itself_ = true;
        joining_ = Joining::due;
        return news;
    }
    // Most frames nothing waits: the settings are not even looked at.
    if ((outbox_.waiting() == 0 && !outbox_.busy()) || !joined()) {
        return news;
    }
    const std::size_t waiting = outbox_.waiting();
    const OutboxProblem problem = outbox_.problem();
    outbox_.pump(*transport_, link(), elapsed_(), !playing);
    if (outbox_.waiting() < waiting) {
        // The centre took a file: the carer sees when it last did, and how long the rest wait.
        settings_.set(CENTRE_SENT_SETTING, format_local_stamp(clock_()));
        refused_.clear();
        if (outbox_.waiting() == 0) {
            settings_.set(CENTRE_WAITING_SINCE_SETTING, "");
        }
    }
    news.outbox_changed = waiting != outbox_.waiting() || problem != outbox_.problem();
    return news;
}

std::optional<int> CentrePart::ms_until_due() const {
    if (!transport_) {
        return std::nullopt;
    }
    if (outbox_.busy() || joining_ != Joining::no) {
        // The answer is polled for, a frame or so apart.
        return 20;
    }
    std::optional<int> due;
    if (awaits_key()) {
        due = static_cast<int>(std::max<long long>((next_key_ask_ - elapsed_()).count(), 0) + 1);
    }
    if (holds_keys()) {
        const auto look =
            static_cast<int>(std::max<long long>((next_kept_look_ - elapsed_()).count(), 0) + 1);
        due = due ? std::min(*due, look) : look;
    }
    if (const auto next = outbox_.until_next_try(elapsed_()); next && joined()) {
        const auto send = static_cast<int>(std::min<long long>(next->count() + 1, 60'000));
        due = due ? std::min(*due, send) : send;
    }
    return due;
}

bool CentrePart::awaits_key() const {
    return transport_ && !settings_.get(CENTRE_AWAITING_KEY_SETTING).empty() &&
           settings_.get(CENTRE_KEY_SETTING).empty() && !link().address.empty() &&
           !link().user.empty() && !link().password.empty();
}

void CentrePart::describe(CornerSettings& settings) const {
    settings.centre_offered = transport_ != nullptr;
    if (!transport_) {
        return;
    }
    const CentreLink linked = link();
    settings.centre_address = linked.address;
    settings.centre_user = linked.user;
    settings.centre_password = !linked.password.empty();
    if (const auto key = parse_public_key_file(settings_.get(CENTRE_KEY_SETTING))) {
        settings.centre_fingerprint = key_fingerprint(*key);
    }
    settings.centre_waiting = outbox_.waiting();
    settings.centre_last_sent = settings_.get(CENTRE_SENT_SETTING);
    settings.centre_waiting_since =
        outbox_.waiting() > 0 ? settings_.get(CENTRE_WAITING_SINCE_SETTING) : std::string();
    settings.centre_problem = outbox_problem_text(outbox_.problem(), outbox_.problem_status());
    settings.centre_retries = outbox_.problem() == OutboxProblem::none ||
                              outbox_.problem() == OutboxProblem::unreachable ||
                              outbox_.problem() == OutboxProblem::server_fault;
    settings.own_fingerprint = own_fingerprint_;
    settings.centre_authority_asked = certificate_fingerprint(asked_authority_).value_or("");
    settings.centre_plain_http = plain_http_address(linked.address);
    settings.centre_refused = refused_;
    settings.centre_awaiting_key = awaits_key();
    if (holds_keys()) {
        const LastFetches last = last_fetches(records_);
        settings.last_fetched_at = last.succeeded_at ? format_local_stamp(*last.succeeded_at) : "";
        settings.last_fetched_sessions = last.sessions;
        settings.last_fetched_kept = last.kept;
        settings.fetch_stopped_at = last.stopped_at ? format_local_stamp(*last.stopped_at) : "";
        settings.fetch_problem = fetch_stop_text(last.stop, last.stop_status);
    }
}

void CentrePart::_read_own_key() {
    own_fingerprint_.clear();
    std::error_code error;
    if (keys_file_ && std::filesystem::exists(*keys_file_, error)) {
        if (const auto keys = parse_keys_file(read_whole_file(*keys_file_))) {
            own_fingerprint_ = key_fingerprint(keys->public_key);
        }
    }
}

std::string CentrePart::join() {
    const CentreLink linked = link();
    if (linked.address.empty() || linked.user.empty() || linked.password.empty()) {
        return std::string(CENTRE_TEXT::NOT_COMPLETE);
    }
    // The centre's key is asked for by the next frames (the page's fetch answers only between
    // them); the outbox pauses meanwhile.
    joining_ = Joining::due;
    return std::string(CENTRE_TEXT::CONNECTING);
}

std::string CentrePart::_take_join_answer(const DavResponse& found, bool& key_arrived) {
    joining_ = Joining::no;
    // Anything but the key or "none yet" is a refusal, shown on the status line till a request
    // succeeds.
    refused_.clear();
    if (found.untrusted_certificate) {
        // A folder's own authority is asked about once; one trusted already never changes
        // silently.
        if (!link().authority.empty()) {
            refused_ = CENTRE_TEXT::CERTIFICATE_CHANGED;
        } else if (!certificate_fingerprint(found.authority)) {
            refused_ = CENTRE_TEXT::CERTIFICATE_UNTRUSTED;
        } else {
            asked_authority_ = found.authority;
        }
        return refused_;
    }
    const auto key = found.status == 200 ? parse_public_key_file(found.body) : std::nullopt;
    if (key) {
        // A device that waited counts its sessions from when it first asked.
        const std::string awaiting = settings_.get(CENTRE_AWAITING_KEY_SETTING);
        const bool saved =
            settings_.set(CENTRE_KEY_SETTING, public_key_file(*key)) &&
            settings_.set(CENTRE_JOINED_SETTING,
                          awaiting.empty() ? format_local_stamp(clock_()) : awaiting) &&
            settings_.set(CENTRE_AWAITING_KEY_SETTING, "");
        key_arrived = !awaiting.empty();
        outbox_.try_now();
        return std::string(saved ? CENTRE_TEXT::JOINED : PEOPLE_TEXT::NOT_SAVED);
    }
    if (found.status == 404) {
        // The staff computer has not fetched yet: the device asks again by itself.
        if (settings_.get(CENTRE_AWAITING_KEY_SETTING).empty() &&
            !settings_.set(CENTRE_AWAITING_KEY_SETTING, format_local_stamp(clock_()))) {
            return std::string(PEOPLE_TEXT::NOT_SAVED);
        }
        next_key_ask_ = elapsed_() + KEY_ASK_EVERY;
        return std::string(CENTRE_TEXT::AWAITING_KEY) + ". " +
               std::string(CENTRE_TEXT::AWAITING_KEY_HOW);
    }
    refused_ = found.status == 200
                   ? std::string(CENTRE_TEXT::BAD_KEY)
                   : outbox_problem_text(outbox_problem_of(found.status), found.status);
    return refused_;
}

std::string CentrePart::trust_authority() {
    if (asked_authority_.empty()) {
        return {};
    }
    const std::string authority = std::exchange(asked_authority_, {});
    if (!settings_.set(CENTRE_AUTHORITY_SETTING, authority)) {
        return std::string(PEOPLE_TEXT::NOT_SAVED);
    }
    return join();
}

bool CentrePart::leave() {
    asked_authority_.clear();
    bool saved = true;
    refused_.clear();
    for (const std::string_view name :
         {CENTRE_ADDRESS_SETTING, CENTRE_USER_SETTING, CENTRE_PASSWORD_SETTING, CENTRE_KEY_SETTING,
          CENTRE_AUTHORITY_SETTING, CENTRE_AWAITING_KEY_SETTING}) {
        saved = settings_.set(name, "") && saved;
    }
    return saved;
}

void CentrePart::_settle_outbox() {
    while (outbox_.busy()) {
        outbox_.pump(*transport_, link(), elapsed_(), false);
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
}

std::optional<CentreKeys> CentrePart::_keys(bool make) {
    if (!make) {
        std::error_code error;
        if (!std::filesystem::exists(*keys_file_, error)) {
            return std::nullopt;
        }
    }
    auto keys = load_or_make_centre_keys(*keys_file_);
    own_fingerprint_ = keys ? key_fingerprint(keys->public_key) : std::string();
    return keys;
}

std::string CentrePart::fetch(PlayerRoster& roster, const std::string& game_key, LocalTime now) {
    // Never beside a fetch from the command line, which holds this lock while it runs.
    const FolderLock fetching = FolderLock::take(records_, FETCH_LOCK_FILE);
    if (fetching.state() == FolderLockState::elsewhere) {
        return std::string(CENTRE_TEXT::FETCH_RUNNING);
    }
    // The fetch waits for each answer, on the same way to the server as the outbox.
    _settle_outbox();
    const auto keys = _keys(true);
    if (!keys) {
        CentreFetch failed;
        failed.stop = FetchStop::no_keys;
        log_fetch(records_, now, failed);
        return std::string(CENTRE_TEXT::NO_KEYS) + path_to_utf8(*keys_file_);
    }
    CentreFetch fetched =
        merge_kept_files(*keys, records_ / utf8_to_path(FETCHED_FOLDER), roster, game_key, now);
    if (fetched.stop == FetchStop::none) {
        add_fetch(fetched, fetch_centre_records(*transport_, link(), *keys, roster, game_key, now));
    }
    log_fetch(records_, now, fetched);
    refused_ = fetched.stop == FetchStop::none ? std::string()
                                               : fetch_stop_text(fetched.stop, fetched.stop_status);
    return centre_fetch_text(fetched);
}

bool CentrePart::merge_kept(PlayerRoster& roster, const std::string& game_key, LocalTime now) {
    if (!can_fetch() || elapsed_() < next_kept_look_) {
        return false;
    }
    next_kept_look_ = elapsed_() + KEPT_LOOK_EVERY;
    const std::filesystem::path kept = records_ / utf8_to_path(FETCHED_FOLDER);
    std::error_code error;
    if (std::filesystem::is_empty(kept, error) || error) {
        return false;
    }
    const auto keys = _keys(false);
    return keys && merge_kept_files(*keys, kept, roster, game_key, now).sessions_added > 0;
}

std::string CentrePart::back_up_keys(
    const std::function<std::string(const std::string&)>& deliver) const {
    const std::string text = read_whole_file(*keys_file_);
    return parse_keys_file(text) ? deliver(text)
                                 : std::string(CENTRE_TEXT::NO_KEYS) + path_to_utf8(*keys_file_);
}
