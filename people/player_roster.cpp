#include "player_roster.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <iostream>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "csv.h"
#include "durable_file.h"
#include "list_file.h"
#include "shared_session_logger.h"
#include "utf8.h"

namespace {

bool ascii_alnum(char character) {
    return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'z') ||
           (character >= 'A' && character <= 'Z');
}

bool valid_colour(std::string_view colour) {
    return colour.size() == 7 && colour[0] == '#' &&
           std::all_of(colour.begin() + 1, colour.end(), [](char character) {
               return (character >= '0' && character <= '9') ||
                      (character >= 'a' && character <= 'f') ||
                      (character >= 'A' && character <= 'F');
           });
}

bool valid_stamp(std::string_view stamp) {
    return stamp.empty() || parse_local_stamp(stamp).has_value();
}

std::optional<int> whole_level(std::string_view text) {
    const auto value = csv_count(text);
    if (!value || *value > PLAYER_LAST_LEVEL) {
        return std::nullopt;
    }
    return value;
}

constexpr std::pair<LevelRule, std::string_view> LEVEL_RULE_NAMES[] = {
    {LevelRule::continuing, "continue"},
    {LevelRule::adjusting, "adjust"},
    {LevelRule::fixed, "fixed"}};

// A rule's name; an empty field (a file from before the rules) continues.
std::optional<LevelRule> level_rule_of(std::string_view name) {
    if (name.empty()) {
        return LevelRule::continuing;
    }
    for (const auto& [rule, known] : LEVEL_RULE_NAMES) {
        if (known == name) {
            return rule;
        }
    }
    return std::nullopt;
}

// "7:2/5 8:5/5": level, right answers and answers of each result, the oldest first.
std::string results_text(const std::vector<LevelResult>& results) {
    std::string text;
    for (const LevelResult& result : results) {
        if (!text.empty()) {
            text += ' ';
        }
        text += std::to_string(result.level);
        text += ':';
        text += std::to_string(result.right);
        text += '/';
        text += std::to_string(result.total);
    }
    return text;
}

std::optional<std::vector<LevelResult>> results_of(std::string_view text) {
    std::vector<LevelResult> results;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view item = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t colon = item.find(':');
        const std::size_t slash = item.find('/');
        if (colon == std::string_view::npos || slash == std::string_view::npos || slash < colon) {
            return std::nullopt;
        }
        const auto level = csv_count(item.substr(0, colon));
        const auto right = csv_count(item.substr(colon + 1, slash - colon - 1));
        const auto total = csv_count(item.substr(slash + 1));
        if (!level || !right || !total || *level < 1 || *level > PLAYER_LAST_LEVEL || *total < 1 ||
            *right > *total || results.size() == KEPT_RESULTS) {
            return std::nullopt;
        }
        results.push_back({*level, *right, *total});
    }
    return results;
}

// Spaces of any kind, as the name check counts them.
bool is_space(char32_t code_point) {
    return code_point == U' ' || code_point == U'\t' || code_point == U'\u00a0' ||
           code_point == U'\u3000' || (code_point >= U'\u2000' && code_point <= U'\u200b');
}

}  // namespace

std::string_view level_rule_name(LevelRule rule) {
    for (const auto& [known, name] : LEVEL_RULE_NAMES) {
        if (known == rule) {
            return name;
        }
    }
    return "continue";
}

std::string players_csv(const std::vector<Player>& players) {
    std::vector<std::string_view> columns(std::begin(PLAYER_COLUMNS), std::end(PLAYER_COLUMNS));
    columns.insert(columns.end(), std::begin(PLAYER_LEVEL_COLUMNS), std::end(PLAYER_LEVEL_COLUMNS));
    columns.insert(columns.end(), std::begin(PLAYER_CHOICE_COLUMNS),
                   std::end(PLAYER_CHOICE_COLUMNS));
    std::string text = csv_header(columns);
    for (const Player& player : players) {
        text += csv_row({player.code, player.name, player.colour, player.created_at,
                         std::to_string(player.last_level), player.last_played_at,
                         std::string(level_rule_name(player.level_rule)),
                         std::to_string(player.fixed_level), results_text(player.recent_results),
                         player.wait_for_right ? "1" : "0"});
    }
    return text;
}

namespace {

// The player a whole row of a players file names, or why it names none.
std::variant<Player, std::string> player_of(const CsvRow& row) {
    Player player;
    player.code = row["code"];
    player.name = row["name"];
    player.colour = row["colour"];
    player.created_at = row["created_at"];
    player.last_played_at = row["last_played_at"];
    const auto level = whole_level(row["last_level"]);
    if (!valid_player_code(player.code)) {
        return "the code \"" + player.code + "\" is not a new code of letters and digits";
    }
    if (check_player_name(player.name) == NameProblem::empty) {
        return "an empty name";
    }
    if (!valid_colour(player.colour)) {
        return "the colour \"" + player.colour + "\" is not #rrggbb";
    }
    if (!valid_stamp(player.created_at) || !valid_stamp(player.last_played_at)) {
        return "a time not written as 2027-07-14T15:10:00";
    }
    if (!level) {
        return "the level \"" + row["last_level"] + "\" is not 0 to 20";
    }
    player.last_level = *level;
    const auto rule = level_rule_of(row["level_rule"]);
    const auto fixed =
        row["fixed_level"].empty() ? std::optional<int>(0) : whole_level(row["fixed_level"]);
    auto results = results_of(row["recent_levels"]);
    if (!rule) {
        return "the level rule \"" + row["level_rule"] + "\" is not continue, adjust or fixed";
    }
    if (!fixed || (*rule == LevelRule::fixed) != (*fixed > 0)) {
        return "the fixed level \"" + row["fixed_level"] +
               "\" is not 1 to 20 with the fixed rule, or 0 without it";
    }
    if (!results) {
        return "the recent levels \"" + row["recent_levels"] +
               "\" are not up to two of level:right/answers";
    }
    const std::string& waits = row["wait_for_right"];
    if (!waits.empty() && waits != "1" && waits != "0") {
        return "the choice \"" + waits + "\" of waiting after a wrong answer is not 1 or 0";
    }
    player.level_rule = *rule;
    player.fixed_level = *fixed;
    player.recent_results = std::move(*results);
    player.wait_for_right = waits != "0";
    return player;
}

}  // namespace

PlayersText parse_players(std::string_view text) {
    PlayersText read;
    std::set<std::string, std::less<>> codes;
    const ListHeader header = for_each_list_row(
        text, PLAYER_COLUMNS, "not the header of a players file", "malformed row",
        [&](std::size_t line, std::string_view record, const auto& values, const auto& columns) {
            std::variant<Player, std::string> found = std::string("malformed row");
            if (values && values->size() != columns.width()) {
                found = "a row of " + std::to_string(values->size()) + " values";
            } else if (values) {
                found = player_of(CsvRow{columns, *values});
            }
            Player* player = std::get_if<Player>(&found);
            if (player != nullptr && codes.contains(player->code)) {
                found = "the code \"" + player->code + "\" is not a new code of letters and digits";
                player = nullptr;
            }
            if (player == nullptr) {
                read.damaged.add(line, std::get<std::string>(found), record);
                return;
            }
            codes.insert(player->code);
            read.players.push_back(std::move(*player));
        });
    read.fault = header.fault;
    read.damaged.header = header.text;
    return read;
}

namespace {

// The players of a list by their codes, for lookups in constant time: a merge stays linear in the
// list's length, so a long roster saves as quickly as a short one per player.
std::unordered_map<std::string_view, const Player*> by_code(const std::vector<Player>& list) {
    std::unordered_map<std::string_view, const Player*> players;
    players.reserve(list.size());
    for (const Player& player : list) {
        players.emplace(player.code, &player);
    }
    return players;
}

const Player* find_in(const std::unordered_map<std::string_view, const Player*>& players,
                      std::string_view code) {
    const auto found = players.find(code);
    return found == players.end() ? nullptr : found->second;
}

}  // namespace

std::vector<Player> merge_players(const std::vector<Player>& base, const std::vector<Player>& mine,
                                  const std::vector<Player>& theirs) {
    const auto base_codes = by_code(base);
    const auto mine_codes = by_code(mine);
    std::unordered_set<std::string_view> merged_codes;
    std::vector<Player> merged;
    merged.reserve(theirs.size());
    for (const Player& their : theirs) {
        const Player* before = find_in(base_codes, their.code);
        const Player* now = find_in(mine_codes, their.code);
        if (before != nullptr && now == nullptr) {
            continue;  // removed here
        }
        Player result = their;
        if (before != nullptr && now != nullptr) {
            // Each field this side changed is laid over theirs.
            const auto lay_over = [&](auto Player::*field) {
                if (now->*field != before->*field) {
                    result.*field = now->*field;
                }
            };
            lay_over(&Player::name);
            lay_over(&Player::colour);
            lay_over(&Player::created_at);
            lay_over(&Player::last_level);
            lay_over(&Player::last_played_at);
            lay_over(&Player::level_rule);
            lay_over(&Player::fixed_level);
            lay_over(&Player::recent_results);
            lay_over(&Player::wait_for_right);
        }
        merged_codes.insert(their.code);
        merged.push_back(std::move(result));
    }
    for (const Player& added : mine) {
        if (find_in(base_codes, added.code) == nullptr && merged_codes.insert(added.code).second) {
            merged.push_back(added);
        }
    }
    return merged;
}

bool valid_player_code(std::string_view code) {
    return !code.empty() && code.size() <= 32 && std::all_of(code.begin(), code.end(), ascii_alnum);
}

std::string new_player_code(const std::vector<Player>& players,
                            const std::function<std::uint32_t()>& random) {
    constexpr std::string_view DIGITS = "abcdefghijkmnpqrstuvwxyz23456789";
    while (true) {
        std::string code = "p";
        for (int index = 0; index < 10; ++index) {
            code += DIGITS[random() % DIGITS.size()];
        }
        // Folder names differ by more than case on every system.
        const bool taken =
            std::any_of(players.begin(), players.end(), [&code](const Player& player) {
                return std::equal(code.begin(), code.end(), player.code.begin(), player.code.end(),
                                  [](char left, char right) {
                                      return std::tolower(static_cast<unsigned char>(left)) ==
                                             std::tolower(static_cast<unsigned char>(right));
                                  });
            });
        if (!taken) {
            return code;
        }
    }
}

NameProblem check_player_name(std::string_view name) {
    const std::u32string code_points = decode_utf8(name);
    if (std::all_of(code_points.begin(), code_points.end(), is_space)) {
        return NameProblem::empty;
    }
    return code_points.size() > PLAYER_NAME_LIMIT ? NameProblem::too_long : NameProblem::none;
}

namespace {

// Whether the player has not played for DAYS_BEFORE_STEP_BACK days or more.
bool long_pause(const Player& player, LocalTime now) {
    const auto last_played = parse_local_stamp(player.last_played_at);
    if (!last_played) {
        return false;
    }
    const auto today = std::chrono::floor<std::chrono::days>(now);
    const auto played = std::chrono::floor<std::chrono::days>(*last_played);
    return (today - played).count() >= DAYS_BEFORE_STEP_BACK;
}

}  // namespace

namespace {

// After level, one lower after the pause, within the levels.
int after(int level, bool paused) {
    const int next = std::min(level + 1, PLAYER_LAST_LEVEL);
    return std::clamp(paused ? next - 1 : next, 1, PLAYER_LAST_LEVEL);
}

bool under_half(const LevelResult& result) {
    return result.right * 2 < result.total;
}

bool all_right(const LevelResult& result) {
    return result.right == result.total;
}

}  // namespace

LevelStart next_level_start(const Player& player, LocalTime now) {
    if (player.level_rule == LevelRule::fixed) {
        return {std::clamp(player.fixed_level, 1, PLAYER_LAST_LEVEL), StartReason::fixed};
    }
    const bool paused = long_pause(player, now);
    const auto continuing = [paused](int finished) {
        if (finished == 0 && !paused) {
            return LevelStart{1, StartReason::first};
        }
        return LevelStart{after(finished, paused),
                          paused ? StartReason::pause : StartReason::continuing};
    };
    const std::vector<LevelResult>& results = player.recent_results;
    if (player.level_rule == LevelRule::continuing || results.empty()) {
        return continuing(player.last_level);
    }
    const LevelResult& last = results.back();
    const bool two = results.size() >= 2;
    if (under_half(last)) {
        if (two && under_half(results[results.size() - 2])) {
            return {std::max(last.level - 1, 1), StartReason::lower};
        }
        return {last.level, StartReason::again};
    }
    LevelStart start = continuing(last.level);
    if (two && all_right(last) && all_right(results[results.size() - 2]) &&
        start.level < PLAYER_LAST_LEVEL) {
        return {start.level + 1, StartReason::higher};
    }
    return start;
}

int continue_level(const Player& player, LocalTime now) {
    return next_level_start(player, now).level;
}

int last_level_for_start(const Player& player, int start, LocalTime now) {
    start = std::clamp(start, 1, PLAYER_LAST_LEVEL);
    return std::clamp(long_pause(player, now) ? start : start - 1, 0, PLAYER_LAST_LEVEL);
}

void note_finished_level(Player& player, const LevelResult& result, bool first_of_game) {
    player.last_level = std::max(player.last_level, std::clamp(result.level, 0, PLAYER_LAST_LEVEL));
    if (result.level < 1 || result.level > PLAYER_LAST_LEVEL || result.total < 1 ||
        result.right < 0 || result.right > result.total) {
        return;
    }
    if (first_of_game || player.recent_results.empty()) {
        player.recent_results.push_back(result);
        if (player.recent_results.size() > KEPT_RESULTS) {
            player.recent_results.erase(player.recent_results.begin());
        }
    } else {
        player.recent_results.back() = result;
    }
}

void choose_level_rule(Player& player, LevelRule rule, LocalTime now) {
    if (rule == player.level_rule) {
        return;
    }
    // The next game starts where it would have under the old rule.
    const int start = continue_level(player, now);
    player.last_level = last_level_for_start(player, start, now);
    player.fixed_level = rule == LevelRule::fixed ? start : 0;
    player.level_rule = rule;
    player.recent_results.clear();
}

void step_start_level(Player& player, int by, LocalTime now) {
    const int wanted = std::clamp(continue_level(player, now) + by, 1, PLAYER_LAST_LEVEL);
    if (player.level_rule == LevelRule::fixed) {
        player.fixed_level = wanted;
        return;
    }
    player.recent_results.clear();
    player.last_level = last_level_for_start(player, wanted, now);
}

std::filesystem::path player_folder(const std::filesystem::path& records, std::string_view code) {
    return records / "players" / utf8_to_path(code);
}

PlayerRoster::PlayerRoster(std::filesystem::path records, std::function<void()> saved)
    : records_(std::move(records)),
      path_(records_ / utf8_to_path(PLAYERS_FILE)),
      saved_(std::move(saved)) {
    reload();
    stored_ = players_;
}

const Player* PlayerRoster::find(std::string_view code) const {
    const auto found = std::find_if(players_.begin(), players_.end(),
                                    [code](const Player& player) { return player.code == code; });
    return found == players_.end() ? nullptr : &*found;
}

void PlayerRoster::reload() {
    if (waiting_) {
        // The waiting changes are merged with the file's list, not dropped for it.
        _save();
        return;
    }
    FileList read = _read_file();
    if (!read.replaceable && !read.players) {
        return;  // a file that cannot be read now leaves the list as it was
    }
    players_ = std::move(read.players).value_or(std::vector<Player>{});
    synced_ = players_;
}

bool PlayerRoster::_note(FileFault fault) {
    const std::size_t before = faults_.list().size();
    faults_.note(std::move(fault));
    return faults_.list().size() > before;
}

PlayerRoster::FileList PlayerRoster::_read_file() {
    FileText text = read_file_text(path_);
    if (text.fault) {
        if (_note({FileFaultKind::unreadable, path_, {}})) {
            report_file_failure(path_, "read", *text.fault);
        }
        return {std::nullopt, false};
    }
    std::error_code missing;
    if (text.text.empty() && !std::filesystem::exists(path_, missing)) {
        return {};
    }
    PlayersText read = parse_players(text.text);
    if (!read.fault.empty()) {
        const auto aside = set_aside(path_, "players", read.fault);
        if (aside) {
            _note({FileFaultKind::set_aside, path_, *aside});
        }
        return {std::nullopt, aside.has_value()};
    }
    if (read.damaged.empty()) {
        // A file just as this program writes it needs no reading as a list at the next save.
        std::string again = players_csv(read.players);
        if (again == text.text) {
            written_ = std::move(again);
        }
        return {std::move(read.players), true};
    }
    // The rows that read stay in the list; the others go to a file of their own first.
    const auto aside = set_aside_rows(path_, "players", read.damaged);
    if (!aside) {
        _note({FileFaultKind::unwritable, path_, {}});
        return {std::move(read.players), false};
    }
    _note({FileFaultKind::set_aside, path_, *aside});
    if (!replace_file(path_, players_csv(read.players))) {
        report_file_failure(path_, "write",
                            std::error_code(errno, std::generic_category()).message());
    }
    return {std::move(read.players), true};
}

bool PlayerRoster::_save() {
    // A file that still holds what this roster last wrote has nothing to merge, and is not read
    // as a list again. A file gone or set aside since holds nothing either: this window's list
    // stands.
    bool replaceable = true;
    std::vector<Player> theirs = synced_;
    if (written_.empty() || read_whole_file(path_) != written_) {
        FileList file = _read_file();
        replaceable = file.replaceable;
        theirs = std::move(file.players).value_or(synced_);
    }
    players_ = merge_players(synced_, players_, std::move(theirs));
    waiting_ = true;
    if (!replaceable) {
        return false;
    }
    std::string text = players_csv(players_);
    if (!save_list(path_, text, false, saved_)) {
        _note({FileFaultKind::unwritable, path_, {}});
        return false;
    }
    synced_ = players_;
    written_ = std::move(text);
    waiting_ = false;
    return true;
}

bool PlayerRoster::update(const std::function<void(std::vector<Player>&)>& change) {
    change(players_);
    return _save();
}

bool PlayerRoster::save_waiting() {
    return !waiting_ || _save();
}

namespace {

// The two lists a close keeps: this window's, and the one its changes were made over.
constexpr std::string_view KEPT_LIST = "players.csv";
constexpr std::string_view KEPT_BASE = "players-before.csv";

}  // namespace

bool PlayerRoster::keep_waiting_in(const std::filesystem::path& folder) const {
    if (!waiting_) {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const bool kept = replace_file(folder / utf8_to_path(KEPT_BASE), players_csv(synced_), true) &&
                      replace_file(folder / utf8_to_path(KEPT_LIST), players_csv(players_), true);
    if (!kept) {
        report_file_failure(folder / utf8_to_path(KEPT_LIST), "write",
                            std::error_code(errno, std::generic_category()).message());
    }
    return kept;
}

void PlayerRoster::take_kept_from(const std::filesystem::path& folder) {
    const std::filesystem::path list = folder / utf8_to_path(KEPT_LIST);
    const std::filesystem::path base = folder / utf8_to_path(KEPT_BASE);
    const PlayersText mine = parse_players(read_whole_file(list));
    const PlayersText before = parse_players(read_whole_file(base));
    if (mine.players.empty() || !mine.fault.empty() || !before.fault.empty()) {
        return;  // nothing kept, or nothing that reads: it stays for a person to look at
    }
    players_ = merge_players(before.players, mine.players, players_);
    waiting_ = true;
    if (_save()) {
        std::error_code error;
        std::filesystem::remove(list, error);
        std::filesystem::remove(base, error);
    }
}

bool PlayerRoster::update_player(std::string_view code,
                                 const std::function<void(Player&)>& change) {
    return update([code, &change](std::vector<Player>& players) {
        for (Player& listed : players) {
            if (listed.code == code) {
                change(listed);
            }
        }
    });
}

void PlayerRoster::merge_stored(std::string_view text) {
    PlayersText stored = parse_players(text);
    std::vector<Player> theirs = stored.fault.empty() ? std::move(stored.players) : stored_;
    std::vector<Player> merged = merge_players(stored_, players_, theirs);
    const bool unchanged = merged == players_;
    if (unchanged || replace_file(path_, players_csv(merged))) {
        if (!unchanged) {
            // The file holds the list now, this tab's waiting changes with it.
            synced_ = merged;
            waiting_ = false;
            written_.clear();
        }
        players_ = merged;
        stored_ = std::move(merged);
    }
}
