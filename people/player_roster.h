// The people who play on one device: the list kept beside the records in players.csv, the folder
// each one's records go to, and the level each one's next game starts at.
//
// The list is replaced whole and safely. Every change is merged with what the file holds at that
// moment, so a second window (or a second tab of the same browser, through merge_stored) that saved
// in between loses nothing. A file that cannot be read as a list is set aside under a new name and
// named in one line on standard error; the game then goes on as if it had no players.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "local_clock.h"

inline constexpr std::string_view PLAYERS_FILE = "players.csv";
// The columns of players.csv, in the order this program writes them.
inline constexpr std::string_view PLAYER_COLUMNS[] = {"code",       "name",       "colour",
                                                      "created_at", "last_level", "last_played_at"};
// The longest name the carer's corner takes, in characters.
inline constexpr std::size_t PLAYER_NAME_LIMIT = 20;
// Levels of the game; a player's level never runs past the last.
inline constexpr int PLAYER_LAST_LEVEL = 20;
// Days without play after which the next game starts one level lower.
inline constexpr int DAYS_BEFORE_STEP_BACK = 14;

struct Player {
    std::string code;    // letters and digits, made by the program; names the player's folder
    std::string name;    // as the carer typed it
    std::string colour;  // "#rrggbb"
    std::string created_at;
    int last_level{0};           // the highest level finished; 0 for none
    std::string last_played_at;  // empty for never
    friend bool operator==(const Player&, const Player&) = default;
};

// The tile colours a carer can choose from; every one carries black text on white beside it.
inline constexpr std::string_view PLAYER_COLOURS[] = {"#4e89b0", "#49ab70", "#d9822b", "#b05a9e",
                                                      "#c0504d", "#6d6bc4", "#2a9d8f", "#8c6d46"};

// The list as the text of players.csv: header and rows, CR LF.
std::string players_csv(const std::vector<Player>& players);

// A players.csv text read: the players in file order, or what makes it unreadable.
struct PlayersText {
    std::vector<Player> players;
    std::string fault;  // empty when the text is a list
};
// Reads a players file as it is: columns by their header names (in any order, more allowed), a
// leading byte-order mark and LF line ends taken. A fault is a missing column, a malformed row, a
// code that is not letters and digits or repeats, an empty name, a colour that is not "#rrggbb", a
// stamp not in the logs' form, or a level that is not a whole number 0..20.
PlayersText parse_players(std::string_view text);

// The list after a change: theirs (what the file holds now) with what changed from base to mine
// laid over it, field by field. Players added in mine join at the end; players mine removed go.
std::vector<Player> merge_players(const std::vector<Player>& base, const std::vector<Player>& mine,
                                  const std::vector<Player>& theirs);

// Whether a code is one this program could have made: 1 to 32 ASCII letters and digits.
bool valid_player_code(std::string_view code);
// A new code, unlike any in players: "p" and ten letters and digits drawn from random.
std::string new_player_code(const std::vector<Player>& players,
                            const std::function<std::uint32_t()>& random);

enum class NameProblem { none, empty, too_long };
// Whether the corner takes a name: not empty (spaces alone count as empty), at most
// PLAYER_NAME_LIMIT characters.
NameProblem check_player_name(std::string_view name);

// The 1-based level a player's next game starts at: the one after the highest finished, one lower
// after DAYS_BEFORE_STEP_BACK days without play, never below 1 or past PLAYER_LAST_LEVEL.
int continue_level(const Player& player, LocalTime now);
// The last_level that makes the next game start at level start (as near as the rules allow).
int last_level_for_start(const Player& player, int start, LocalTime now);

// The folder of a player's records under the records folder: players/<code>/.
std::filesystem::path player_folder(const std::filesystem::path& records, std::string_view code);

class PlayerRoster {
public:
    // The list in records/players.csv, read at once. saved runs after every change reached the disk
    // (the browser saves its storage then).
    explicit PlayerRoster(std::filesystem::path records, std::function<void()> saved = {});

    const std::vector<Player>& players() const { return players_; }
    const Player* find(std::string_view code) const;
    const std::filesystem::path& path() const { return path_; }
    const std::filesystem::path& records() const { return records_; }

    // Applies change to the list, merged with what the file holds now, and replaces the file; false
    // (the list as it was) when the file could not be written.
    bool update(const std::function<void(std::vector<Player>&)>& change);
    // The same for the one player with this code (nothing changes when none has it).
    bool update_player(std::string_view code, const std::function<void(Player&)>& change);
    // Reads the file again: another window may have changed it.
    void reload();
    // The browser: text is what the shared storage holds now. Merges this tab's changes since the
    // last sync over it and writes the result, which the storage then takes.
    void merge_stored(std::string_view text);

private:
    // What the file holds; absent when there is none, or it was damaged and has been set aside.
    std::optional<std::vector<Player>> _read_file();

    std::filesystem::path records_;
    std::filesystem::path path_;
    std::function<void()> saved_;
    std::vector<Player> players_;
    // The browser: the list as the shared storage last held it.
    std::vector<Player> stored_;
};
