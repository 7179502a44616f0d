// The staff computer's side of a centre's folder: it publishes the centre's public key, fetches the
// sealed session files every device put in the inbox, opens them with the secret key and merges
// each into the records of the player with its code, so each session counts once however often its
// file was fetched or uploaded. Files it took move to done/, files it cannot take to set-aside/.
// The staff view calls it when "기관 기록 가져오기" is pressed; it waits for each answer.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "centre_outbox.h"
#include "local_clock.h"
#include "player_roster.h"
#include "sealed_session.h"

// The href values of a WebDAV multistatus answer, percent-decoding undone, whatever prefix the
// server gives the DAV namespace.
std::vector<std::string> multistatus_hrefs(std::string_view xml);

// The names directly below the folder at path (an address's path, "/centre/inbox/") among hrefs,
// which may be whole addresses or paths; a folder's name keeps its trailing "/". The folder itself
// is left out.
std::vector<std::string> names_below(const std::vector<std::string>& hrefs, std::string_view path);

// A log's text with the rows of more (a header and rows in the standard columns) that it lacks,
// each put after the last row that began no later (order_columns compared in turn); absent when
// nothing was new. A row is lacking until the text holds it copies times as often as more does,
// so two sessions alike in every column stay two. Rows already in the text keep their place and
// bytes.
std::optional<std::string> merged_log(std::string_view existing, std::string_view more,
                                      std::span<const std::string_view> columns,
                                      std::span<const std::string_view> order_columns,
                                      int copies = 1);

// Why a file was set aside.
enum class SetAsideReason {
    not_sealed,    // cut short, damaged or no sealed file at all
    other_key,     // sealed for another centre's key, or changed on the way
    not_a_session  // opens, but holds no session of this game from this device
};

struct SetAside {
    std::string device;
    std::string file;
    SetAsideReason reason{SetAsideReason::not_sealed};
};

// Why a fetch stopped before it went through the inbox.
enum class FetchStop {
    none,
    unreachable,       // no answer
    login_refused,     // 401 or 403
    other_centre_key,  // the folder's centre.pub is not this computer's key
    server_fault,      // any other answer
    records_refused,   // this computer's disk refused the merged records
    no_keys            // the staff computer's keys could not be read or made
};

struct CentreFetch {
    int sessions_added{0};
    int files_already_taken{0};  // fetched again, or uploaded twice: nothing new in them
    int files_kept{0};  // taken while the game held the records: kept, sealed, for it to merge
    std::vector<SetAside> set_aside;
    std::vector<std::string> new_players;  // names, in the order they came
    FetchStop stop{FetchStop::none};
    int stop_status{0};  // the HTTP status that stopped it, 0 for none
};

// Checks an opened parcel from device's inbox folder: its device is that folder's, its code one
// this program makes, a name, exactly one session row of game_key whose started_at is a stamp, and
// answer rows of that session alone.
bool parcel_fits(const SessionParcel& parcel, std::string_view device, std::string_view game_key);

// Where the staff computer keeps which device's code belongs to which of its players.
inline constexpr std::string_view CENTRE_CODES_FILE = "centre_codes.csv";

// The code of the staff computer's player a parcel belongs to: the player with the parcel's code;
// else the one an earlier parcel with that code went to; else the player with the parcel's name,
// whom the code is then kept for (a device that added the same person itself gave them a code of
// its own); else the parcel's code, for a new player. Absent when the disk refused to keep a code.
std::optional<std::string> centre_player_for(const SessionParcel& parcel, PlayerRoster& roster);

// Merges a parcel that fits into the records of the player centre_player_for names (a code not
// yet listed becomes a new player with the parcel's name); false when the disk refused. added
// tells whether a row was new, new_player whether the player was. Rows the logs hold already are
// not added again.
bool merge_parcel(const SessionParcel& parcel, PlayerRoster& roster, std::string_view game_key,
                  LocalTime now, bool& added, bool& new_player);

// Where the staff computer notes every parcel it took: its device, its file in the device's
// folder, the player it went to and a digest of its rows. UTF-8, CR LF.
inline constexpr std::string_view CENTRE_TAKEN_FILE = "centre_taken.csv";
// The same for the parcel that came as file from its device's folder, known by that file rather
// than by its rows' text: a file taken before adds nothing, and a session alike in every column
// to one taken before from another file is kept beside it. A copy the logs hold beyond those of
// the files noted is the parcel's own (a fetch cut off before it noted the file), so a second
// merge never doubles a row.
bool merge_parcel(const SessionParcel& parcel, std::string_view file, PlayerRoster& roster,
                  std::string_view game_key, LocalTime now, bool& added, bool& new_player);

// Publishes keys' public key as centre.pub when the folder has none, then takes every sealed file
// of every device folder under inbox/.
CentreFetch fetch_centre_records(DavTransport& transport, const CentreLink& link,
                                 const CentreKeys& keys, PlayerRoster& roster,
                                 std::string_view game_key, LocalTime now);

// Where a fetch keeps the sealed files it took while an open game held the records, in the
// records folder: FETCHED_FOLDER/<device>/<file>, until the game merges them.
inline constexpr std::string_view FETCHED_FOLDER = "centre_fetched";

// Takes every sealed file as fetch_centre_records does, but keeps each one that fits, still
// sealed, under staging instead of merging it: the records belong to the open game.
CentreFetch fetch_centre_files(DavTransport& transport, const CentreLink& link,
                               const CentreKeys& keys, const std::filesystem::path& staging,
                               std::string_view game_key);

// Merges the files a fetch kept under staging into the roster's records, each removed once
// merged; a file that no longer opens with keys stays. Stops at records_refused.
CentreFetch merge_kept_files(const CentreKeys& keys, const std::filesystem::path& staging,
                             PlayerRoster& roster, std::string_view game_key, LocalTime now);

// The log of the staff computer's fetches in the records folder, one row each: when, how it
// ended ("ok" or why it stopped), the HTTP status that stopped it, how many sessions were new and
// how many files were kept for the open game. No name and no answer goes there.
inline constexpr std::string_view FETCH_LOG_FILE = "centre_fetches.csv";
void log_fetch(const std::filesystem::path& records, LocalTime at, const CentreFetch& fetched);

// The log's last fetch that went through, and the last that stopped when it came later.
struct LastFetches {
    std::optional<LocalTime> succeeded_at;
    int sessions{0};  // new in that fetch
    int kept{0};      // kept in it for the open game
    std::optional<LocalTime> stopped_at;
    FetchStop stop{FetchStop::none};
    int stop_status{0};
};
LastFetches last_fetches(const std::filesystem::path& records);

// The staff computer's keys in the file at path, made and written (readable by its owner alone) on
// first use; absent when the file is damaged or cannot be written. A damaged file is never
// replaced: the files sealed for its key could not be opened again.
std::optional<CentreKeys> load_or_make_centre_keys(const std::filesystem::path& path);
