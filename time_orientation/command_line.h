// The program's command line: --fullscreen, --records-dir DIR (or --records-dir=DIR), --version,
// --help, and the staff view's files without a window: --report FILE.pdf or --export-csv FOLDER,
// with --player NAME, --from YYYY-MM-DD and --to YYYY-MM-DD, or --fetch-centre. The records folder
// can also come from the environment variable TAVLO_RECORDS_DIR; the command line's choice wins.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "people_screens.h"
#include "staff_command.h"

inline constexpr const char* RECORDS_DIR_VARIABLE = "TAVLO_RECORDS_DIR";

struct CommandLine {
    bool help{false};
    bool version{false};
    bool fullscreen{false};
    std::optional<std::filesystem::path> records_dir;
    std::optional<StaffCommand> staff;
    // --fetch-centre: the staff view's "기관 기록 가져오기" without a window.
    bool fetch_centre{false};
    // What was wrong with the command line, in Korean; empty when nothing was.
    std::string error;
};

// The options in arguments (the program's name left out), in UTF-8; environment_records_dir is the
// environment variable's value in UTF-8, absent or empty when unset.
CommandLine parse_command_line(const std::vector<std::string>& arguments,
                               const char* environment_records_dir);

// The text of --help, naming the records folder this run would use.
std::string help_text(const std::filesystem::path& records_folder,
                      const std::filesystem::path& guides_folder);
// The text of --version.
std::string version_text();
// The program's version as the corner names it ("1.0.0"), with no site build.
ProgramVersion program_version();
