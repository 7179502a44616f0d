// The rules' part about who plays: the device's players (players.csv in the records folder), the
// one playing, the level their next game starts at, and the picker's page. The rule book owns one;
// the corner changes the players through its roster. No window, no SDL.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "controls.h"
#include "level_contract.h"
#include "player_roster.h"

class PeoplePart {
public:
    // records is the device's records folder; after_write runs after every write of the players.
    PeoplePart(const std::filesystem::path& records, std::function<void()> after_write);

    const PlayerRoster& roster() const { return roster_; }
    PlayerRoster& roster() { return roster_; }
    // The code of the one playing; empty for a guest and on a device without players.
    const std::string& playing() const { return playing_; }
    // The one playing; null for a guest or a device without players.
    const Player* player() const { return roster_.find(playing_); }
    void choose(std::string code) { playing_ = std::move(code); }

    // The 1-based level the next game starts at: where the one playing goes on today.
    int continue_from() const { return continue_from_; }
    void note_menu(LocalTime now);
    // "1단계부터": the next game starts at the first level.
    void start_from_first() { continue_from_ = 1; }
    // A game starts: the first level it finishes is a new result of the player's.
    void note_game_start() { first_of_game_ = true; }
    // A level was finished: the player's list keeps the highest level, the game's result and the
    // day.
    void note_level(const LevelInfo& finished, LocalTime now);
    // A session with answers ended: the player's list keeps the day.
    void note_played(LocalTime now);
    // The same for the player with this code, who answered in a group round.
    void note_played(std::string_view code, LocalTime now);
    // Where the next game starts and why.
    LevelStart next_start() const { return next_start_; }

    // The picker's page of players, kept within the pages they take.
    void show_picker_page(int page);
    ControlScreen picker(Size screen);

private:
    PlayerRoster roster_;
    std::string playing_;
    int continue_from_{1};
    LevelStart next_start_;
    bool first_of_game_{true};
    int picker_page_{0};
};
