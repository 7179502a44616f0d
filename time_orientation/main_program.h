// The program's entry steps, kept apart from main() so that tests can run them: the start-up banner
// (main_program.cpp), the desktop main (main_desktop.cpp, every build but the browser's) and the
// browser's frame loop (main_web.cpp, the browser build alone).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "folder_lock.h"
#include "game.h"

// The five banner lines, each ended by a line break.
std::string startup_banner();

// Prints the banner, builds the game and runs it; closes any open session "stopped" and releases
// the game, and with it SDL, on every path out. A hang-up (the terminal closed) ends it like a
// window close. A failure is named in one line on errors and gives
// exit status 1; a normal quit gives 0. make_game builds the game object (tests pass their own
// options).
int run_desktop_main(std::ostream& output, std::ostream& errors,
                     const std::function<std::unique_ptr<Game>()>& make_game);

// The desktop program: reads the command line (arguments without the program's name) and the
// environment's TAVLO_RECORDS_DIR; prints help or the version, or names a wrong option and gives
// status 2, or runs the game with its records in the folder chosen (records_folder_for). The game
// and the centre's fetch hold that folder while they run (hold_records); where another copy holds
// it they write nothing and give status 3.
int desktop_entry(const std::vector<std::string>& arguments, std::ostream& output,
                  std::ostream& errors);

// Holds the records folder for as long as the lock lives; absent, after one line on errors (and,
// with_screen, a box the player closes), when another copy holds it. A folder whose file system
// cannot lock is written as before.
std::optional<FolderLock> hold_records(const std::filesystem::path& records, std::ostream& errors,
                                       bool with_screen);

// The browser frame loop: prints the banner and loads the records from the browser's storage;
// then builds the game with the page bridge fitted, and runs one whole frame each time one is due
// (FramePacer). While nothing moves the loop sleeps, and the page wakes it on input or a page
// action through tavlo_wake().
void run_web(std::ostream& output);
extern "C" void tavlo_wake();
// The records are loaded: the game starts.
extern "C" void tavlo_records_opened();
// The storage holds the list of players in players.csv.stored beside the records: another tab's
// changes are merged with this one's, into players.csv.
extern "C" void tavlo_merge_players();
// The page is going away for good: the open session ends "stopped".
extern "C" void tavlo_page_closing();

// The records folder of the browser build, kept in the browser's storage under this name.
inline constexpr std::string_view WEB_RECORDS_FOLDER = "/tavlo/session_logs";
