#include "player_roster.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <iostream>
#include <set>
#include <system_error>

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
    std::string text = csv_header(columns);
    for (const Player& player : players) {
        text += csv_row({player.code, player.name, player.colour, player.created_at,
                         std::to_string(player.last_level), player.last_played_at,
                         std::string(level_rule_name(player.level_rule)),
                         std::to_string(player.fixed_level), results_text(player.recent_results)});
    }
    return text;
}

PlayersText parse_players(std::string_view text) {
    PlayersText read;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const auto fault = [&read](std::size_t line, std::string why) {
        read.players.clear();
        read.fault = "line " + std::to_string(line) + ": " + std::move(why);
        return read;
    };
    std::optional<CsvColumns> columns;
    std::set<std::string, std::less<>> codes;
    std::size_t line = 0;
    for (const std::string_view record : split_csv_records(text)) {
        line += 1;
        const auto values = parse_csv_record(record);
        if (!values) {
            return fault(line, "malformed row");
        }
        if (!columns) {
            columns = CsvColumns::from_header(*values, PLAYER_COLUMNS);
            if (!columns) {
                return fault(line, "not the header of a players file");
            }
            continue;
        }
        if (values->size() == 1 && values->front().empty()) {
            continue;  // a blank line
        }
        if (values->size() != columns->width()) {
            return fault(line, "a row of " + std::to_string(values->size()) + " values");
        }
        const CsvRow row{*columns, *values};
        Player player;
        player.code = row["code"];
        player.name = row["name"];
        player.colour = row["colour"];
        player.created_at = row["created_at"];
        player.last_played_at = row["last_played_at"];
        const auto level = whole_level(row["last_level"]);
        if (!valid_player_code(player.code) || codes.contains(player.code)) {
            return fault(
                line, "the code \"" + player.code + "\" is not a new code of letters and digits");
        }
        if (check_player_name(player.name) == NameProblem::empty) {
            return fault(line, "an empty name");
        }
        if (!valid_colour(player.colour)) {
            return fault(line, "the colour \"" + player.colour + "\" is not #rrggbb");
        }
        if (!valid_stamp(player.created_at) || !valid_stamp(player.last_played_at)) {
            return fault(line, "a time not written as 2027-07-14T15:10:00");
        }
        if (!level) {
            return fault(line, "the level \"" + row["last_level"] + "\" is not 0 to 20");
        }
        player.last_level = *level;
        const auto rule = level_rule_of(row["level_rule"]);
        const auto fixed =
            row["fixed_level"].empty() ? std::optional<int>(0) : whole_level(row["fixed_level"]);
        const auto results = results_of(row["recent_levels"]);
        if (!rule) {
            return fault(line, "the level rule \"" + row["level_rule"] +
                                   "\" is not continue, adjust or fixed");
        }
        if (!fixed || (*rule == LevelRule::fixed) != (*fixed > 0)) {
            return fault(line, "the fixed level \"" + row["fixed_level"] +
                                   "\" is not 1 to 20 with the fixed rule, or 0 without it");
        }
        if (!results) {
            return fault(line, "the recent levels \"" + row["recent_levels"] +
                                   "\" are not up to two of level:right/answers");
        }
        player.level_rule = *rule;
        player.fixed_level = *fixed;
        player.recent_results = std::move(*results);
        codes.insert(player.code);
        read.players.push_back(std::move(player));
    }
    if (!columns && !text.empty()) {
        return fault(1, "no header");
    }
    return read;
}

std::vector<Player> merge_players(const std::vector<Player>& base, const std::vector<Player>& mine,
                                  const std::vector<Player>& theirs) {
    const auto find_in = [](const std::vector<Player>& list, std::string_view code) {
        const auto found = std::find_if(
            list.begin(), list.end(), [code](const Player& player) { return player.code == code; });
        return found == list.end() ? nullptr : &*found;
    };
    std::vector<Player> merged;
    for (const Player& their : theirs) {
        const Player* before = find_in(base, their.code);
        const Player* now = find_in(mine, their.code);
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
        }
        merged.push_back(std::move(result));
    }
    for (const Player& added : mine) {
        if (find_in(base, added.code) == nullptr && find_in(merged, added.code) == nullptr) {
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
    players_ = _read_file().value_or(std::vector<Player>{});
}

std::optional<std::vector<Player>> PlayerRoster::_read_file() {
    std::error_code missing;
    if (!std::filesystem::exists(path_, missing)) {
        return std::nullopt;
    }
    const std::string text = read_whole_file(path_);
    PlayersText read = parse_players(text);
    if (read.fault.empty()) {
        return std::move(read.players);
    }
    set_aside(path_, "players", read.fault);
    return std::nullopt;
}

bool PlayerRoster::update(const std::function<void(std::vector<Player>&)>& change) {
    std::vector<Player> mine = players_;
    change(mine);
    // A file gone or set aside since holds nothing to merge: this window's list stands.
    std::vector<Player> merged = merge_players(players_, mine, _read_file().value_or(players_));
    if (!save_list(path_, players_csv(merged), false, saved_)) {
        return false;
    }
    players_ = std::move(merged);
    return true;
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
    if (merged == players_ || replace_file(path_, players_csv(merged))) {
        players_ = merged;
        stored_ = std::move(merged);
    }
}
