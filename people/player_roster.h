// The people who play on one device: the list kept beside the records in players.csv, the folder
// each one's records go to, and the level each one's next game starts at.
//
// The list is replaced whole and safely. Every change is merged with what the file holds at that
// moment, so a second window (or a second tab of the same browser, through merge_stored) that saved
// in between loses nothing. A change the disk refuses waits in memory and goes with the next save.
// Rows that cannot be read are set aside into a file of their own and the others read; a file that
// is no list at all is set aside whole; a file that cannot be read at all (a folder in its place,
// no permission) is never replaced while it cannot be read. Each is named in one line on standard
// error and kept among the roster's faults; the game goes on with what it could read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "file_faults.h"
#include "list_file.h"
#include "local_clock.h"

inline constexpr std::string_view PLAYERS_FILE = "players.csv";
// The columns every players.csv has.
inline constexpr std::string_view PLAYER_COLUMNS[] = {"code",       "name",       "colour",
                                                      "created_at", "last_level", "last_played_at"};
// The columns of how each player's level is chosen, written after those; a file without them (an
// earlier version's) reads as players whose next game continues after the highest level finished.
inline constexpr std::string_view PLAYER_LEVEL_COLUMNS[] = {"level_rule", "fixed_level",
                                                            "recent_levels"};
// The column of the choices the carer makes for each player, written after those; a file without
// it reads as players who wait after a wrong answer.
inline constexpr std::string_view PLAYER_CHOICE_COLUMNS[] = {"wait_for_right"};
// The longest name the carer's corner takes, in characters.
inline constexpr std::size_t PLAYER_NAME_LIMIT = 20;
// Levels of the game; a player's level never runs past the last.
inline constexpr int PLAYER_LAST_LEVEL = 20;
// Days without play after which the next game starts one level lower.
inline constexpr int DAYS_BEFORE_STEP_BACK = 14;

// How a player's next game finds its level: after the highest level finished ("continue"), by how
// the last games went ("adjust", "단계 자동 조정") or always the same ("fixed", "단계 고정").
enum class LevelRule { continuing, adjusting, fixed };
// The rule's name in players.csv.
std::string_view level_rule_name(LevelRule rule);

// The last level a game finished and its answers: what "단계 자동 조정" goes by.
struct LevelResult {
    int level{1};  // 1-based
    int right{0};
    int total{0};
    friend bool operator==(const LevelResult&, const LevelResult&) = default;
};
// How many games' results a player keeps.
inline constexpr std::size_t KEPT_RESULTS = 2;

struct Player {
    std::string code;    // letters and digits, made by the program; names the player's folder
    std::string name;    // as the carer typed it
    std::string colour;  // "#rrggbb"
    std::string created_at;
    int last_level{0};           // the highest level finished; 0 for none
    std::string last_played_at;  // empty for never
    LevelRule level_rule{LevelRule::continuing};
    int fixed_level{0};  // 1..20 under LevelRule::fixed, else 0
    // The last level each of the last games finished, the oldest first (at most KEPT_RESULTS); a
    // change of rule or of level in the corner starts them afresh.
    std::vector<LevelResult> recent_results{};
    // After a wrong answer the game waits, the right one outlined, until the player presses it
    // ("정답을 눌러 보고 넘어가기"): time to read, on unless the carer turns it off for them.
    bool wait_for_right{true};
    friend bool operator==(const Player&, const Player&) = default;
};

// The tile colours a carer can choose from; every one carries black text on white beside it.
inline constexpr std::string_view PLAYER_COLOURS[] = {"#4e89b0", "#49ab70", "#d9822b", "#b05a9e",
                                                      "#c0504d", "#6d6bc4", "#2a9d8f", "#8c6d46"};

// The list as the text of players.csv: header and rows, CR LF.
std::string players_csv(const std::vector<Player>& players);

// A players.csv text read: the players of its rows that read, in file order, and its rows that do
// not; or, for a text that is no list at all, what makes it none.
struct PlayersText {
    std::vector<Player> players;
    std::string fault;  // empty when the text is a list; else it holds no players
    DamagedRows damaged;
};
// Reads a players file as it is: columns by their header names (in any order, more allowed), a
// leading byte-order mark and CR LF, LF or CR-only line ends taken. A text whose first row is not
// such a header is no list. A damaged row is a malformed one, one of another width, a code that is
// not letters and digits or repeats, an empty name, a colour that is not "#rrggbb", a stamp not in
// the logs' form, or a level that is not a whole number 0..20; the rows around it read all the
// same.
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

// Why the next game starts where it does.
enum class StartReason {
    first,       // nothing finished yet
    continuing,  // after the level last finished
    pause,       // one lower after DAYS_BEFORE_STEP_BACK days without play
    again,       // the last game's level ended with fewer than half right: that level again
    lower,       // two games in a row so: one level below the last
    higher,      // the last two games' levels all right: one past where it would continue
    fixed,       // the carer fixed the level
};
struct LevelStart {
    int level{1};  // 1-based
    StartReason reason{StartReason::first};
    friend bool operator==(const LevelStart&, const LevelStart&) = default;
};
// Where a player's next game starts and why. Continuing: the level after the highest finished,
// one lower after DAYS_BEFORE_STEP_BACK days without play. Adjusting, once a game has finished a
// level: after the last game's level, one lower after the pause; that level again when it ended
// with fewer than half its answers right, and one below it after two such games in a row; one past
// that when the last two games' levels were answered right throughout. Fixed: the fixed level.
// Never below 1 or past PLAYER_LAST_LEVEL.
LevelStart next_level_start(const Player& player, LocalTime now);
// The level of next_level_start.
int continue_level(const Player& player, LocalTime now);
// The last_level that makes a continuing game start at level start (as near as the rules allow).
int last_level_for_start(const Player& player, int start, LocalTime now);
// The player after a game finished a level: the highest level kept, and the result as the game's
// (the first level it finished adds a result, a later one replaces it).
void note_finished_level(Player& player, const LevelResult& result, bool first_of_game);
// The player under another rule. The next game starts where it would have under the old one (the
// fixed level is that level), and the results start afresh.
void choose_level_rule(Player& player, LevelRule rule, LocalTime now);
// The carer's step of the next game's level by one: the fixed level under the fixed rule, else the
// level after which the game continues, with the results started afresh.
void step_start_level(Player& player, int by, LocalTime now);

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
    // when the file could not be written (or read, to merge with): the changed list then waits,
    // and the next save or save_waiting writes it.
    bool update(const std::function<void(std::vector<Player>&)>& change);
    // Writes a list that waits for the disk; true when none waits (any more).
    bool save_waiting();
    // At a close, a list the disk still refuses is kept in folder (another disk's, or the same
    // when it frees): this window's list and the list as the file last held it, so that
    // take_kept_from merges this window's changes alone. False when one waits and cannot be kept.
    bool keep_waiting_in(const std::filesystem::path& folder) const;
    // At a start, the changes an earlier close kept in folder are merged with the file's list
    // and written; once the file holds them they leave folder.
    void take_kept_from(const std::filesystem::path& folder);
    // What went wrong with players.csv since the roster was made.
    const FileFaults& faults() const { return faults_; }
    // The same for the one player with this code (nothing changes when none has it).
    bool update_player(std::string_view code, const std::function<void(Player&)>& change);
    // Reads the file again: another window may have changed it.
    void reload();
    // The browser: text is what the shared storage holds now. Merges this tab's changes since the
    // last sync over it and writes the result, which the storage then takes.
    void merge_stored(std::string_view text);

private:
    // What the file holds now, damaged rows set aside.
    struct FileList {
        // Absent when there is none, or it was no list and has been set aside.
        std::optional<std::vector<Player>> players;
        // False when the file may not be replaced: it cannot be read, or damaged rows of it could
        // not be kept elsewhere.
        bool replaceable{true};
    };
    FileList _read_file();
    // Merges the list with the file's and writes it; false when the list still waits.
    bool _save();
    // Notes a fault; true when it is a new one (and so worth its line on standard error).
    bool _note(FileFault fault);

    std::filesystem::path records_;
    std::filesystem::path path_;
    std::function<void()> saved_;
    std::vector<Player> players_;
    // The list as the file held it when it was last read or written: what a save merges from.
    std::vector<Player> synced_;
    bool waiting_{false};  // players_ holds changes the file has not taken yet
    FileFaults faults_;
    // The browser: the list as the shared storage last held it.
    std::vector<Player> stored_;
    // The text update() last wrote to the file, with players_ as it was then; empty before.
    std::string written_;
};
