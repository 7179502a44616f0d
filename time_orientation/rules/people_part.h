// The rules' part about who plays: the device's players (players.csv in the records folder), the
// one playing, the level their next game starts at, and the picker's page. The rule book owns one;
// the corner changes the players through its roster. No window, no SDL.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "controls.h"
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
    // A level was finished (level 1-based) or a session with answers ended (level 0): the
    // player's list keeps the highest level and the day.
    void note_play(int finished_level, LocalTime now);

    // The picker's page of players, kept within the pages they take.
    void show_picker_page(int page);
    ControlScreen picker(Size screen);

private:
    PlayerRoster roster_;
    std::string playing_;
    int continue_from_{1};
    int picker_page_{0};
};
