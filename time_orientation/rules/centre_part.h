// The rules' part of a centre's records: the way to the centre's folder, joining it, the outbox of
// sealed sessions, and the staff computer's fetch and keys. It holds its own state; the rule book
// asks it and shows what it says on the corner's pages. No window, no SDL.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "centre_outbox.h"
#include "device_settings.h"
#include "people_screens.h"
#include "player_roster.h"
#include "sealed_session.h"
#include "shared_session_logger.h"

// The ledger of the sessions sealed for the centre, in the records folder: one row per session, the
// player's code and the session's started_at. UTF-8, CR LF.
inline constexpr std::string_view SEALED_LEDGER_FILE = "centre_sealed.csv";

// What one frame's step brought that the corner shows.
struct CentreNews {
    // The outbox's count or its problem changed.
    bool outbox_changed{false};
    // The centre answered "연결하기": what to tell the carer.
    std::optional<std::string> join_answer;
    // The centre's key came after the device waited for it: the sessions played meanwhile are
    // sealed now.
    bool key_arrived{false};
};

class CentrePart {
public:
    // settings are the device's, where the link and the centre's key are kept; they outlive the
    // part. The outbox lives in records' outbox folder; saved runs after it changed on the disk.
    // clock dates what was sent and since when files wait.
    CentrePart(DeviceSettings& settings, const std::filesystem::path& records, ElapsedClock elapsed,
               LocalClock clock, std::function<void()> saved);

    // The way to a centre's folder, and where a staff computer keeps the centre's keys.
    void use(std::shared_ptr<DavTransport> transport,
             std::optional<std::filesystem::path> keys_file);
    // The build has a way to a centre ("기관 연결" is offered).
    bool offered() const { return transport_ != nullptr; }
    // A staff computer can fetch: it has a way and a keys file; the staff view offers it once a
    // folder's address is set too.
    bool can_fetch() const { return transport_ && keys_file_; }
    bool offers_fetch() const { return can_fetch() && !link().address.empty(); }
    // The keys file holds keys (their backup is offered).
    bool holds_keys() const { return !own_fingerprint_.empty(); }

    CentreLink link() const { return centre_link_from(settings_); }
    // The device joined a centre: it has the folder, an account and the centre's key.
    bool joined() const;
    const CentreOutbox& outbox() const { return outbox_; }

    // Seals the session the logger has just closed for this player and keeps it in the outbox,
    // then notes it in the ledger of what was sealed (SEALED_LEDGER_FILE); nothing when the device
    // joined no centre.
    void seal(const Player& player, const FinishedSession& finished);
    // Seals, once, every finished session of the roster's players that the ledger does not hold:
    // those a kill or a power cut kept from being sealed when they ended, and the stopped rows of
    // sessions cut off. Only sessions started since the device joined, unless older_too ("지난
    // 기록도 보내기"). Never on a staff computer, whose players' logs hold what it fetched from
    // other devices. How many it sealed.
    int seal_unsent(const PlayerRoster& roster, std::string_view game_key, bool older_too);
    // One step, every frame: the join's question and answer, or the outbox's next step while
    // nobody answers a question (playing).
    CentreNews pump(bool playing);
    // How long the window may sleep before the next step is due; absent when none waits.
    std::optional<int> ms_until_due() const;
    // The corner's lines about the centre.
    void describe(CornerSettings& settings) const;

    // "연결하기": asks the centre for its key over the next frames; what to tell the carer now.
    std::string join();
    // "네, 같습니다": the authority the folder showed is trusted from now on and the join is asked
    // again; what to tell (empty when none waits).
    std::string trust_authority();
    // An https:// folder's certificate authority waits for the carer's word.
    bool asks_authority() const { return !asked_authority_.empty(); }
    // The carer went back from the question: the authority shown is forgotten.
    void forget_asked_authority() { asked_authority_.clear(); }
    // "지금 보내기": the next try is due now.
    void send_now() { outbox_.try_now(); }
    // "연결 끊기": the link and the key are forgotten; false when the disk refused it.
    bool leave();
    // The staff computer's "기관 기록 가져오기" into the roster's players' logs, under the fetch's
    // own lock, with what a fetch from the command line kept meanwhile; logged (FETCH_LOG_FILE).
    // What to tell.
    std::string fetch(PlayerRoster& roster, const std::string& game_key, LocalTime now);
    // Merges what a fetch from the command line kept while this game held the records; whether
    // any session was new. Looked for at most every half minute, when nobody plays.
    bool merge_kept(PlayerRoster& roster, const std::string& game_key, LocalTime now);
    // The device waits for the centre's key and asks again by itself.
    bool awaits_key() const;
    // "열쇠 백업": the keys file's text, handed to deliver; what to tell.
    std::string back_up_keys(const std::function<std::string(const std::string&)>& deliver) const;

private:
    // The staff computer's own key's fingerprint, read from its keys file when there is one.
    void _read_own_key();
    // Waits for the outbox's request on its way, before a request that waits for its answer.
    void _settle_outbox();
    std::string _take_join_answer(const DavResponse& found, bool& key_arrived);
    // The staff computer's keys, read (or made when make is true); absent when they cannot be.
    std::optional<CentreKeys> _keys(bool make);

    // Seals one session's rows for the player into the outbox and notes it in the ledger.
    bool _seal_rows(const Player& player, const FinishedSession& finished,
                    const std::string& started_at);

    DeviceSettings& settings_;
    std::filesystem::path records_;
    ElapsedClock elapsed_;
    LocalClock clock_;
    std::function<void()> saved_;
    CentreOutbox outbox_;
    std::shared_ptr<DavTransport> transport_;
    std::optional<std::filesystem::path> keys_file_;
    std::string own_fingerprint_;  // empty without a keys file
    // "연결하기" asks for the centre's key: due, then asked, then answered in a later frame.
    enum class Joining { no, due, asked };
    Joining joining_{Joining::no};
    // The join was asked by the device itself, waiting for the centre's key: only its outcome
    // is news.
    bool asked_itself_{false};
    std::chrono::milliseconds next_key_ask_{0};
    std::chrono::milliseconds next_kept_look_{0};
    // Why the last request was refused, shown until one succeeds.
    std::string refused_;
    // The certificate authority an https:// folder showed on joining, until the carer confirms it.
    std::string asked_authority_;
};
