// Where the program's own files are (beside the program, or installed under ../share/tavlo) and
// which folder the records go to.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Where the program's resources are for a program in program_dir: program_dir itself when its
// assets/ folder is beside it (a build, or a copy moved with its assets), else ../share/tavlo when
// that holds them (an installed program, in any prefix), else program_dir.
struct ResourceBase {
    std::filesystem::path directory;
    bool installed{false};  // found under ../share/tavlo
};
ResourceBase find_resource_base(const std::filesystem::path& program_dir);

// The directory of the program's own files, found at run time from the program's own location, so
// the program can be moved together with its resources.
std::filesystem::path resource_base_directory();
// Whether this program runs installed (its resources under ../share/tavlo).
bool runs_installed();
// The player's own data folder that SDL names for the game ("Tavlo" under ~/.local/share, or
// XDG_DATA_HOME, on Linux; under %APPDATA% on Windows), made if missing; absent in the browser or
// when it cannot be made.
std::optional<std::filesystem::path> per_user_data_directory();
// The user's Documents folder: Windows's known folder, or on Linux XDG_DOCUMENTS_DIR from
// user-dirs.dirs (~/Documents when it names none), the home folder when that does not exist;
// absent in the browser or without a home.
std::optional<std::filesystem::path> documents_directory();
// The Documents folder that user-dirs.dirs text names for home; absent when it names none.
std::optional<std::filesystem::path> xdg_documents_in(std::string_view user_dirs,
                                                      const std::filesystem::path& home);

// session_logs/ beside the program in program_dir when that folder exists: a portable copy, whose
// records travel with it (on a USB stick, say).
std::optional<std::filesystem::path> portable_records_folder(
    const std::filesystem::path& program_dir);
// The same for this program.
std::optional<std::filesystem::path> portable_records_folder();

// The places the records may go to, most wanted first.
struct RecordsPlaces {
    std::optional<std::filesystem::path> chosen;  // the command line's, else the environment's
    std::optional<std::filesystem::path> beside_program;  // portable_records_folder()
    bool installed{false};                                // runs_installed()
    std::optional<std::filesystem::path> checkout;  // family_log_dir(): a build from a checkout
    // per_user_data_directory(), asked only when it is the place: SDL makes the folder it names.
    std::function<std::optional<std::filesystem::path>()> per_user;
};
// The folder the records go to: the one chosen, else the portable folder beside the program, else
// the checkout's for a program that is not installed, else session_logs/ in the player's data
// folder, else session_logs/ of the working directory.
std::filesystem::path records_folder_for(const RecordsPlaces& places);

// Where the guides' pages are for the resources at base: guides/ in it, or, installed,
// ../doc/tavlo/guides (the system's documentation folder).
std::filesystem::path guides_directory_for(const ResourceBase& base);
// The same for this program.
std::filesystem::path guides_directory();
// The file:// address of an absolute path, each byte outside the unreserved characters, "/" and ":"
// written as %XX ("file:///C:/Tavlo/guides/%EC%82%AC...html" on Windows).
std::string file_url(const std::filesystem::path& path);
// Opens the file in the program the system has for its type (SDL_OpenURL of its file:// address,
// which runs xdg-open on Linux and the shell's "open" on Windows): the browser for a page, the
// viewer for a PDF. False when the system refuses.
bool open_in_browser(const std::filesystem::path& file);
// Prints the file on the system's printer: lp on Linux (waited for: it only hands the file to
// the print queue), the shell's "print" of the file's program on Windows. False when the system
// refuses, as it does without a printer.
bool print_with_system(const std::filesystem::path& file);

// The base directory joined with relative_path; nothing on disk is examined.
std::string get_resource_path(std::string_view relative_path);
