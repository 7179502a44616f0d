#include "command_line.h"

#include "../utf8.h"
#include "language.h"

#ifndef TAVLO_VERSION
#error "TAVLO_VERSION names the program's version; the build sets it."
#endif

CommandLine parse_command_line(const std::vector<std::string>& arguments,
                               const char* environment_records_dir) {
    CommandLine line;
    if (environment_records_dir != nullptr && *environment_records_dir != '\0') {
        line.records_dir = utf8_to_path(environment_records_dir);
    }
    constexpr std::string_view records_option = "--records-dir";
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--fullscreen") {
            line.fullscreen = true;
        } else if (argument == records_option || argument.starts_with("--records-dir=")) {
            std::string folder;
            if (argument == records_option) {
                if (index + 1 >= arguments.size()) {
                    line.error = CONSOLE_TEXT::NO_FOLDER;
                    return line;
                }
                folder = arguments[++index];
            } else {
                folder = argument.substr(records_option.size() + 1);
            }
            if (folder.empty()) {
                line.error = CONSOLE_TEXT::NO_FOLDER;
                return line;
            }
            line.records_dir = utf8_to_path(folder);
        } else {
            line.error = std::string(CONSOLE_TEXT::UNKNOWN_OPTION) + argument;
            return line;
        }
    }
    return line;
}

std::string help_text(const std::filesystem::path& records_folder) {
    return std::string(CONSOLE_TEXT::HELP_BEFORE_VARIABLE) + std::string(RECORDS_DIR_VARIABLE) +
           std::string(CONSOLE_TEXT::HELP_BEFORE_FOLDER) + path_to_utf8(records_folder) + "\n";
}

std::string version_text() {
    return std::string("Tavlo ") + TAVLO_VERSION + "\n";
}
