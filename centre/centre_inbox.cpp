#include "centre_inbox.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

#include "csv.h"
#include "durable_file.h"
#include "shared_session_logger.h"
#include "text_digest.h"
#include "utf8.h"

namespace {

int hex_value(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    return -1;
}

std::string percent_decoded(std::string_view text) {
    std::string decoded;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '%' && index + 2 < text.size() && hex_value(text[index + 1]) >= 0 &&
            hex_value(text[index + 2]) >= 0) {
            decoded +=
                static_cast<char>(hex_value(text[index + 1]) * 16 + hex_value(text[index + 2]));
            index += 2;
        } else {
            decoded += text[index];
        }
    }
    return decoded;
}

// The path of an href: a whole address loses its scheme and host.
std::string_view href_path(std::string_view href) {
    const std::size_t scheme = href.find("://");
    if (scheme != std::string_view::npos) {
        const std::size_t path = href.find('/', scheme + 3);
        return path == std::string_view::npos ? std::string_view{"/"} : href.substr(path);
    }
    return href;
}

// The path part of the folder's address: "http://host:8080/centre/" gives "/centre/".
std::string address_path(const CentreLink& link) {
    return percent_decoded(href_path(link.address));
}

FetchStop stop_for(int status) {
    return status == 0                      ? FetchStop::unreachable
           : status == 401 || status == 403 ? FetchStop::login_refused
                                            : FetchStop::server_fault;
}

// The sort key of one record: its order columns' values, one after another.
std::optional<std::vector<std::string>> order_key(std::string_view record,
                                                  const std::vector<std::size_t>& positions) {
    const auto values = parse_csv_record(record);
    if (!values) {
        return std::nullopt;
    }
    std::vector<std::string> key;
    for (const std::size_t position : positions) {
        if (position >= values->size()) {
            return std::nullopt;
        }
        key.push_back((*values)[position]);
    }
    return key;
}

// How many lines of text begin with row's bytes.
int lines_starting_with(std::string_view text, std::string_view row) {
    int count = text.starts_with(row) ? 1 : 0;
    const std::string after_line_end = "\n" + std::string(row);
    for (std::size_t at = text.find(after_line_end); at != std::string_view::npos;
         at = text.find(after_line_end, at + 1)) {
        ++count;
    }
    return count;
}

bool merge_counted(const SessionParcel& parcel, std::string_view file, PlayerRoster& roster,
                   std::string_view game_key, LocalTime now, CentreFetch& result);

class Fetcher {
public:
    // With a roster the files are merged into its records; without one they are kept, sealed,
    // under staging.
    Fetcher(DavTransport& transport, const CentreLink& link, const CentreKeys& keys,
            PlayerRoster* roster, std::filesystem::path staging, std::string_view game_key,
            LocalTime now)
        : transport_(transport),
          link_(link),
          keys_(keys),
          roster_(roster),
          staging_(std::move(staging)),
          game_key_(game_key),
          now_(now) {}

    CentreFetch run() {
        if (!publish_key()) {
            return result_;
        }
        const auto devices = list("inbox/");
        if (!devices) {
            return result_;
        }
        for (const std::string& folder : *devices) {
            if (!folder.ends_with('/')) {
                continue;
            }
            const std::string device = folder.substr(0, folder.size() - 1);
            if (!take_device(device)) {
                break;
            }
        }
        return result_;
    }

private:
    DavResponse ask(DavRequest request) {
        return run_request(transport_, link_, std::move(request));
    }

    bool stop(int status, FetchStop why) {
        result_.stop = why;
        result_.stop_status = status;
        return false;
    }

    bool publish_key() {
        const DavResponse found = ask({"GET", "centre.pub", {}, {}});
        if (found.status == 404) {
            const DavResponse put = ask({"PUT",
                                         "centre.pub",
                                         public_key_file(keys_.public_key),
                                         {{"Content-Type", "text/plain"}}});
            return http_succeeded(put.status) || stop(put.status, stop_for(put.status));
        }
        if (!http_succeeded(found.status)) {
            return stop(found.status, stop_for(found.status));
        }
        const auto published = parse_public_key_file(found.body);
        if (!published || *published != keys_.public_key) {
            return stop(found.status, FetchStop::other_centre_key);
        }
        return true;
    }

    // The names below a folder of the centre's; absent (the fetch stopped) when it cannot be read.
    std::optional<std::vector<std::string>> list(const std::string& path) {
        const DavResponse listing = ask(
            {"PROPFIND",
             path,
             R"(<?xml version="1.0" encoding="utf-8"?><propfind xmlns="DAV:"><prop><resourcetype/></prop></propfind>)",
             {{"Depth", "1"}, {"Content-Type", "application/xml"}}});
        if (listing.status == 404) {
            return std::vector<std::string>{};
        }
        if (listing.status != 207) {
            stop(listing.status, stop_for(listing.status));
            return std::nullopt;
        }
        return names_below(multistatus_hrefs(listing.body), address_path(link_) + path);
    }

    bool make_folder(const std::string& path) {
        if (made_.contains(path)) {
            return true;
        }
        const DavResponse made = ask({"MKCOL", path, {}, {}});
        if (!http_succeeded(made.status) && made.status != 405) {
            return stop(made.status, stop_for(made.status));
        }
        made_.insert(path);
        return true;
    }

    // Moves a file of the inbox to the same place under done/ or set-aside/.
    bool move(const std::string& device, const std::string& file, const std::string& to) {
        if (!make_folder(to + "/") || !make_folder(to + "/" + device + "/")) {
            return false;
        }
        const DavResponse moved =
            ask({"MOVE",
                 "inbox/" + device + "/" + file,
                 {},
                 {{"Destination", centre_url(link_, to + "/" + device + "/" + file)},
                  {"Overwrite", "T"}}});
        return http_succeeded(moved.status) || stop(moved.status, stop_for(moved.status));
    }

    bool take_device(const std::string& device) {
        const auto files = list("inbox/" + device + "/");
        if (!files) {
            return false;
        }
        for (const std::string& file : *files) {
            if (!file.ends_with(".sealed") || !take_file(device, file)) {
                if (result_.stop != FetchStop::none) {
                    return false;
                }
            }
        }
        return true;
    }

    bool take_file(const std::string& device, const std::string& file) {
        const DavResponse fetched = ask({"GET", "inbox/" + device + "/" + file, {}, {}});
        if (!http_succeeded(fetched.status)) {
            return stop(fetched.status, stop_for(fetched.status));
        }
        const OpenedText opened = open_sealed(keys_, fetched.body);
        std::optional<SessionParcel> parcel;
        if (opened.fault == OpenFault::none) {
            parcel = unpack_parcel(opened.text);
        }
        if (!parcel || !parcel_fits(*parcel, device, game_key_)) {
            const SetAsideReason reason =
                opened.fault == OpenFault::not_sealed  ? SetAsideReason::not_sealed
                : opened.fault == OpenFault::other_key ? SetAsideReason::other_key
                                                       : SetAsideReason::not_a_session;
            result_.set_aside.push_back({device, file, reason});
            return move(device, file, "set-aside");
        }
        if (roster_ == nullptr) {
            // Kept on this disk before the server's copy moves to done/: nothing is lost between.
            if (!keep_sealed(device, file, fetched.body)) {
                return stop(0, FetchStop::records_refused);
            }
            ++result_.files_kept;
            return move(device, file, "done");
        }
        if (!merge_counted(*parcel, file, *roster_, game_key_, now_, result_)) {
            return stop(0, FetchStop::records_refused);
        }
        return move(device, file, "done");
    }

    bool keep_sealed(const std::string& device, const std::string& file, const std::string& bytes) {
        const std::filesystem::path folder = staging_ / utf8_to_path(device);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        return replace_file(folder / utf8_to_path(file), bytes, true);
    }

    DavTransport& transport_;
    const CentreLink& link_;
    const CentreKeys& keys_;
    PlayerRoster* roster_;
    std::filesystem::path staging_;
    std::string game_key_;
    LocalTime now_;
    std::set<std::string> made_;
    CentreFetch result_;
};

}  // namespace

std::vector<std::string> multistatus_hrefs(std::string_view xml) {
    std::vector<std::string> hrefs;
    std::size_t at = 0;
    while ((at = xml.find('<', at)) != std::string_view::npos) {
        const std::size_t close = xml.find('>', at);
        if (close == std::string_view::npos) {
            break;
        }
        std::string_view tag = xml.substr(at + 1, close - at - 1);
        at = close + 1;
        // "href" or "D:href", with any prefix; not "/D:href" or an empty "<D:href/>".
        if (const std::size_t colon = tag.find(':'); colon != std::string_view::npos) {
            tag.remove_prefix(colon + 1);
        }
        if (tag != "href") {
            continue;
        }
        const std::size_t end = xml.find('<', at);
        if (end == std::string_view::npos) {
            break;
        }
        std::string value = percent_decoded(xml.substr(at, end - at));
        // The XML escapes a name may carry.
        for (const auto& [escaped, plain] : {std::pair{"&amp;", "&"},
                                             {"&lt;", "<"},
                                             {"&gt;", ">"},
                                             {"&quot;", "\""},
                                             {"&apos;", "'"}}) {
            for (std::size_t found = value.find(escaped); found != std::string::npos;
                 found = value.find(escaped, found + 1)) {
                value.replace(found, std::string_view(escaped).size(), plain);
            }
        }
        hrefs.push_back(std::move(value));
        at = end;
    }
    return hrefs;
}

std::vector<std::string> names_below(const std::vector<std::string>& hrefs, std::string_view path) {
    std::string folder(path);
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    std::vector<std::string> names;
    for (const std::string& href : hrefs) {
        const std::string_view below = href_path(href);
        if (!below.starts_with(folder) || below.size() == folder.size()) {
            continue;
        }
        const std::string_view name = below.substr(folder.size());
        const std::size_t slash = name.find('/');
        // Only what lies directly below: "a" or "a/", never "a/b".
        if (slash != std::string_view::npos && slash + 1 != name.size()) {
            continue;
        }
        // A step to this folder or the one above, or a control character, names no file a
        // device put there: a path made from it could reach another folder or break a request.
        const std::string_view bare =
            name.substr(0, slash == std::string_view::npos ? name.size() : slash);
        const bool control = std::any_of(name.begin(), name.end(), [](char byte) {
            return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7f;
        });
        if (!bare.empty() && bare != "." && bare != ".." && !control) {
            names.emplace_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<std::string> merged_log(std::string_view existing, std::string_view more,
                                      std::span<const std::string_view> columns,
                                      std::span<const std::string_view> order_columns, int copies) {
    const std::string header = csv_header(columns);
    std::vector<std::size_t> positions;
    for (const std::string_view name : order_columns) {
        positions.push_back(static_cast<std::size_t>(
            std::find(columns.begin(), columns.end(), name) - columns.begin()));
    }
    std::vector<std::string> records;
    bool broken = false;
    for (const std::string_view record : split_csv_records(existing)) {
        records.emplace_back(record);
        broken = broken || !parse_csv_record(record);
    }
    // A row cut off mid-write must not run on into the next one.
    if (!records.empty() && !records.back().ends_with('\n')) {
        records.back() += "\r\n";
    }
    // Rows go in among the others only under this program's header; under any other (or none)
    // they follow a header of their own at the end, where a reader by header names finds them.
    const bool sorted_in = !records.empty() && records.front() == header &&
                           std::count(records.begin(), records.end(), header) == 1;
    std::map<std::string, int, std::less<>> present;
    for (const std::string& record : records) {
        ++present[record];
    }
    // Rows after a quote a broken disk left open are split otherwise once more rows follow: in such
    // a text a row is there as often as its bytes start a line, so a second merge adds nothing.
    const auto there = [&](const std::string& row) {
        const auto found = present.find(row);
        const int split = found == present.end() ? 0 : found->second;
        return broken ? std::max(split, lines_starting_with(existing, row)) : split;
    };
    // Each row of more is wanted copies times as often as more holds it.
    std::map<std::string, int, std::less<>> wanted;
    bool added = false;
    bool header_added = false;
    const auto incoming = split_csv_records(more);
    for (std::size_t index = 1; index < incoming.size(); ++index) {
        std::string row(incoming[index]);
        if (!row.ends_with("\r\n") || there(row) >= (wanted[row] += copies)) {
            continue;
        }
        const auto key = order_key(row, positions);
        if (!key) {
            continue;
        }
        ++present[row];
        added = true;
        if (!sorted_in) {
            if (!header_added) {
                records.push_back(header);
                header_added = true;
            }
            records.push_back(std::move(row));
            continue;
        }
        // After the last row that began no later; a row that cannot be read stays where it is.
        std::size_t place = records.size();
        while (place > 1) {
            const auto other = order_key(records[place - 1], positions);
            if (!other || *other <= *key) {
                break;
            }
            --place;
        }
        records.insert(records.begin() + static_cast<std::ptrdiff_t>(place), std::move(row));
    }
    if (!added) {
        return std::nullopt;
    }
    std::string text;
    for (const std::string& record : records) {
        text += record;
    }
    return text;
}

bool parcel_fits(const SessionParcel& parcel, std::string_view device, std::string_view game_key) {
    if (parcel.device != device || !valid_player_code(parcel.code) ||
        check_player_name(parcel.name) != NameProblem::none) {
        return false;
    }
    std::string started;
    int sessions = 0;
    const int passed_over = for_each_csv_row(
        parcel.sessions_csv, SESSION_COLUMNS, SESSION_COLUMNS, [&](const CsvRow& row) {
            started = row["started_at"];
            ++sessions;
            return row["game"] == game_key && parse_local_stamp(started).has_value();
        });
    if (passed_over != 0 || sessions != 1) {
        return false;
    }
    const int answers_passed_over = for_each_csv_row(
        parcel.answers_csv, ANSWER_COLUMNS, EARLIER_ANSWER_COLUMNS,
        [&](const CsvRow& row) { return row["game"] == game_key && row["started_at"] == started; });
    // A device of an earlier version sends its answers without the aid's column.
    return answers_passed_over == 0 &&
           parcel.sessions_csv.starts_with(csv_header(SESSION_COLUMNS)) &&
           (parcel.answers_csv.starts_with(csv_header(ANSWER_COLUMNS)) ||
            parcel.answers_csv.starts_with(csv_header(EARLIER_ANSWER_COLUMNS)));
}

std::optional<std::string> centre_player_for(const SessionParcel& parcel, PlayerRoster& roster) {
    if (roster.find(parcel.code) != nullptr) {
        return parcel.code;
    }
    const std::filesystem::path path = roster.records() / utf8_to_path(CENTRE_CODES_FILE);
    constexpr std::string_view COLUMNS[] = {"code", "player"};
    std::optional<std::string> known;
    for_each_csv_row(read_whole_file(path), COLUMNS, COLUMNS, [&](const CsvRow& row) {
        if (row["code"] == parcel.code && roster.find(row["player"]) != nullptr) {
            known = row["player"];
        }
        return true;
    });
    if (known) {
        return known;
    }
    const auto& players = roster.players();
    const auto named =
        std::find_if(players.begin(), players.end(),
                     [&parcel](const Player& player) { return player.name == parcel.name; });
    if (named == players.end()) {
        return parcel.code;
    }
    // Kept, so the player stays found by this code after a change of name.
    CsvLog codes(path, csv_header(COLUMNS));
    codes.append(csv_row({parcel.code, named->code}));
    if (!codes.pending_rows.empty()) {
        return std::nullopt;
    }
    return named->code;
}

namespace {

// The parcel's rows as the merge takes them: its session rows, then its answers in this
// version's columns (a parcel from an earlier version's device gets an empty aid).
struct ParcelRows {
    std::string sessions;
    std::string answers;
};

ParcelRows rows_of(const SessionParcel& parcel) {
    ParcelRows rows{parcel.sessions_csv, csv_header(ANSWER_COLUMNS)};
    for_each_csv_row(parcel.answers_csv, ANSWER_COLUMNS, EARLIER_ANSWER_COLUMNS,
                     [&rows](const CsvRow& row) {
                         rows.answers += csv_row_in_order(row, ANSWER_COLUMNS);
                         return true;
                     });
    return rows;
}

// The digest of the parcel's rows: parcels with the same digest hold the same rows.
std::string rows_digest(const ParcelRows& rows) {
    return text_digest({rows.sessions, rows.answers});
}

constexpr std::string_view TAKEN_COLUMNS[] = {"device", "file", "player", "rows"};

// The player the parcel's rows go to, listed first when new; absent when the disk refused.
std::optional<std::string> listed_player(const SessionParcel& parcel, PlayerRoster& roster,
                                         LocalTime now, bool& new_player) {
    const auto player = centre_player_for(parcel, roster);
    if (!player || roster.find(*player) != nullptr) {
        return player;
    }
    new_player = true;
    const bool listed = roster.update([&](std::vector<Player>& players) {
        const std::string colour(PLAYER_COLOURS[players.size() % std::size(PLAYER_COLOURS)]);
        players.push_back({*player,
                           parcel.name,
                           colour,
                           format_local_stamp(now),
                           0,
                           {},
                           LevelRule::continuing,
                           0,
                           {}});
    });
    return listed ? player : std::nullopt;
}

// Merges the rows into the player's logs, each row until the logs hold it copies times as often
// as the parcel does.
bool merge_rows(const ParcelRows& rows, const std::filesystem::path& folder,
                std::string_view game_key, int copies, bool& added) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string key(game_key);
    const std::filesystem::path sessions_path = folder / (key + "_sessions.csv");
    const std::filesystem::path answers_path = folder / (key + "_answers.csv");
    // The answers first: a session row without its answers would look complete. Merging the same
    // parcel again adds nothing, so a fetch cut off between the two mends itself the next time.
    constexpr std::string_view ANSWER_ORDER[] = {"started_at", "answered_at"};
    constexpr std::string_view SESSION_ORDER[] = {"started_at"};
    if (const auto answers = merged_log(read_whole_file(answers_path), rows.answers, ANSWER_COLUMNS,
                                        ANSWER_ORDER, copies)) {
        if (!replace_file(answers_path, *answers)) {
            return false;
        }
        added = true;
    }
    if (const auto sessions = merged_log(read_whole_file(sessions_path), rows.sessions,
                                         SESSION_COLUMNS, SESSION_ORDER, copies)) {
        if (!replace_file(sessions_path, *sessions)) {
            return false;
        }
        added = true;
    }
    return true;
}

}  // namespace

bool merge_parcel(const SessionParcel& parcel, PlayerRoster& roster, std::string_view game_key,
                  LocalTime now, bool& added, bool& new_player) {
    added = false;
    new_player = false;
    const auto player = listed_player(parcel, roster, now, new_player);
    return player && merge_rows(rows_of(parcel), player_folder(roster.records(), *player), game_key,
                                1, added);
}

bool merge_parcel(const SessionParcel& parcel, std::string_view file, PlayerRoster& roster,
                  std::string_view game_key, LocalTime now, bool& added, bool& new_player) {
    added = false;
    new_player = false;
    const std::filesystem::path ledger_path = roster.records() / utf8_to_path(CENTRE_TAKEN_FILE);
    const std::string ledger_text = read_whole_file(ledger_path);
    bool taken = false;
    for_each_csv_row(ledger_text, TAKEN_COLUMNS, TAKEN_COLUMNS, [&](const CsvRow& row) {
        taken = taken || (row["device"] == parcel.device && row["file"] == file);
        return true;
    });
    if (taken) {
        return true;
    }
    const auto player = listed_player(parcel, roster, now, new_player);
    if (!player) {
        return false;
    }
    const ParcelRows rows = rows_of(parcel);
    const std::string digest = rows_digest(rows);
    // Every parcel taken before with the same rows holds a copy of them in the logs: this one's
    // rows go in once more, beside theirs. A copy beyond those is this parcel's own, merged before
    // it could be noted (a fetch cut off, or an earlier version's).
    int copies = 1;
    for_each_csv_row(ledger_text, TAKEN_COLUMNS, TAKEN_COLUMNS, [&](const CsvRow& row) {
        copies += row["player"] == *player && row["rows"] == digest ? 1 : 0;
        return true;
    });
    if (!merge_rows(rows, player_folder(roster.records(), *player), game_key, copies, added)) {
        return false;
    }
    CsvLog ledger(ledger_path, csv_header(TAKEN_COLUMNS));
    ledger.append(csv_row({parcel.device, std::string(file), *player, digest}));
    return ledger.pending_rows.empty();
}

namespace {

// Merges one parcel and counts it as new or as taken already.
bool merge_counted(const SessionParcel& parcel, std::string_view file, PlayerRoster& roster,
                   std::string_view game_key, LocalTime now, CentreFetch& result) {
    bool added = false;
    bool new_player = false;
    if (!merge_parcel(parcel, file, roster, game_key, now, added, new_player)) {
        return false;
    }
    (added ? result.sessions_added : result.files_already_taken) += 1;
    if (new_player) {
        result.new_players.push_back(parcel.name);
    }
    return true;
}

constexpr std::string_view FETCH_LOG_COLUMNS[] = {"fetched_at", "outcome", "status", "sessions",
                                                  "kept"};

// The log's word for how a fetch ended.
constexpr std::pair<FetchStop, std::string_view> STOP_WORDS[] = {
    {FetchStop::none, "ok"},
    {FetchStop::unreachable, "unreachable"},
    {FetchStop::login_refused, "login_refused"},
    {FetchStop::other_centre_key, "other_centre_key"},
    {FetchStop::server_fault, "server_fault"},
    {FetchStop::records_refused, "records_refused"},
    {FetchStop::no_keys, "no_keys"},
};

}  // namespace

CentreFetch fetch_centre_records(DavTransport& transport, const CentreLink& link,
                                 const CentreKeys& keys, PlayerRoster& roster,
                                 std::string_view game_key, LocalTime now) {
    return Fetcher(transport, link, keys, &roster, {}, game_key, now).run();
}

CentreFetch fetch_centre_files(DavTransport& transport, const CentreLink& link,
                               const CentreKeys& keys, const std::filesystem::path& staging,
                               std::string_view game_key) {
    return Fetcher(transport, link, keys, nullptr, staging, game_key, {}).run();
}

CentreFetch merge_kept_files(const CentreKeys& keys, const std::filesystem::path& staging,
                             PlayerRoster& roster, std::string_view game_key, LocalTime now) {
    CentreFetch result;
    std::error_code error;
    std::vector<std::filesystem::path> kept;
    for (std::filesystem::recursive_directory_iterator entry(staging, error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error) && entry.depth() == 1) {
            kept.push_back(entry->path());
        }
    }
    std::sort(kept.begin(), kept.end());
    for (const std::filesystem::path& path : kept) {
        const OpenedText opened = open_sealed(keys, read_whole_file(path));
        const auto parcel = opened.fault == OpenFault::none ? unpack_parcel(opened.text)
                                                            : std::optional<SessionParcel>{};
        const std::string device = path_to_utf8(path.parent_path().filename());
        if (!parcel || !parcel_fits(*parcel, device, game_key)) {
            continue;
        }
        if (!merge_counted(*parcel, path_to_utf8(path.filename()), roster, game_key, now, result)) {
            result.stop = FetchStop::records_refused;
            return result;
        }
        std::filesystem::remove(path, error);
        // A device's folder goes with its last file (remove leaves a folder that holds any).
        std::filesystem::remove(path.parent_path(), error);
    }
    return result;
}

void log_fetch(const std::filesystem::path& records, LocalTime at, const CentreFetch& fetched) {
    std::string_view outcome = "ok";
    for (const auto& [stop, word] : STOP_WORDS) {
        if (stop == fetched.stop) {
            outcome = word;
        }
    }
    CsvLog log(records / utf8_to_path(FETCH_LOG_FILE), csv_header(FETCH_LOG_COLUMNS));
    log.append(
        csv_row({format_local_stamp(at), std::string(outcome), std::to_string(fetched.stop_status),
                 std::to_string(fetched.sessions_added), std::to_string(fetched.files_kept)}));
}

LastFetches last_fetches(const std::filesystem::path& records) {
    LastFetches last;
    const auto number = [](const std::string& text) {
        int value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    };
    for_each_csv_row(read_whole_file(records / utf8_to_path(FETCH_LOG_FILE)), FETCH_LOG_COLUMNS,
                     FETCH_LOG_COLUMNS, [&](const CsvRow& row) {
                         const auto at = parse_local_stamp(row["fetched_at"]);
                         const auto word = std::find_if(
                             std::begin(STOP_WORDS), std::end(STOP_WORDS),
                             [&row](const auto& pair) { return pair.second == row["outcome"]; });
                         if (!at || word == std::end(STOP_WORDS)) {
                             return true;
                         }
                         if (word->first == FetchStop::none) {
                             last.succeeded_at = at;
                             last.sessions = number(row["sessions"]);
                             last.kept = number(row["kept"]);
                             last.stopped_at.reset();
                             last.stop = FetchStop::none;
                         } else {
                             last.stopped_at = at;
                             last.stop = word->first;
                             last.stop_status = number(row["status"]);
                         }
                         return true;
                     });
    return last;
}

std::optional<CentreKeys> load_or_make_centre_keys(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        auto keys = parse_keys_file(read_whole_file(path));
        if (!keys) {
            report_file_failure(path, "read", "it holds no centre keys; it is left as it is");
        }
        return keys;
    }
    const CentreKeys keys = make_centre_keys();
    std::filesystem::create_directories(path.parent_path(), error);
    if (!replace_file(path, keys_file(keys), true)) {
        report_file_failure(path, "write", "the centre's new keys could not be kept");
        return std::nullopt;
    }
    return keys;
}
