#include "command_line.h"

#include "language.h"
#include "utf8.h"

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
    // The staff command seen so far, and the last option that narrows one.
    struct {
        std::optional<StaffCommand::Kind> kind;
        StaffCommand command;
        std::string narrowed;
    } staff;
    std::size_t index = 0;
    // The value of an option: the next argument, or what follows "=" in "--option=value".
    const auto value = [&arguments, &index](std::string_view option) -> std::optional<std::string> {
        const std::string& argument = arguments[index];
        if (argument.size() > option.size() && argument.starts_with(option) &&
            argument[option.size()] == '=') {
            return argument.substr(option.size() + 1);
        }
        if (index + 1 >= arguments.size()) {
            return std::nullopt;
        }
        return arguments[++index];
    };
    // The option, alone or as "--option=value".
    const auto is = [&arguments, &index](std::string_view option) {
        const std::string& argument = arguments[index];
        return argument.starts_with(option) &&
               (argument.size() == option.size() || argument[option.size()] == '=');
    };
    for (; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--fetch-centre") {
            line.fetch_centre = true;
        } else if (argument == "--fullscreen") {
            line.fullscreen = true;
        } else if (is(records_option)) {
            const auto folder = value(records_option);
            if (!folder || folder->empty()) {
                line.error = CONSOLE_TEXT::NO_FOLDER;
                return line;
            }
            line.records_dir = utf8_to_path(*folder);
        } else if (is("--report") || is("--export-csv")) {
            const bool report = is("--report");
            const std::string_view option = report ? "--report" : "--export-csv";
            const auto target = value(option);
            if (!target || target->empty()) {
                line.error = std::string(option) + std::string(CONSOLE_TEXT::NO_TARGET);
                return line;
            }
            if (staff.kind.has_value()) {
                line.error = CONSOLE_TEXT::ONE_STAFF_COMMAND;
                return line;
            }
            staff.kind = report ? StaffCommand::Kind::report : StaffCommand::Kind::export_csv;
            staff.command.kind = *staff.kind;
            staff.command.target = utf8_to_path(*target);
        } else if (is("--player")) {
            const auto name = value("--player");
            if (!name || name->empty()) {
                line.error = std::string("--player") + std::string(CONSOLE_TEXT::NO_NAME);
                return line;
            }
            staff.command.player = *name;
            staff.narrowed = "--player";
        } else if (is("--from") || is("--to")) {
            const bool from = is("--from");
            const std::string_view option = from ? "--from" : "--to";
            const auto text = value(option);
            const auto day = text ? parse_iso_day(*text) : std::nullopt;
            if (!day) {
                line.error = std::string(option) + std::string(CONSOLE_TEXT::BAD_DATE) +
                             (text ? *text : std::string());
                return line;
            }
            (from ? staff.command.from : staff.command.to) = day;
            staff.narrowed = option;
        } else {
            line.error = std::string(CONSOLE_TEXT::UNKNOWN_OPTION) + argument;
            return line;
        }
    }
    if (!staff.kind && !staff.narrowed.empty()) {
        line.error = staff.narrowed + std::string(CONSOLE_TEXT::NEEDS_STAFF_COMMAND);
        return line;
    }
    if (staff.command.from && staff.command.to && *staff.command.from > *staff.command.to) {
        line.error = CONSOLE_TEXT::FROM_AFTER_TO;
        return line;
    }
    if (staff.kind && line.fetch_centre) {
        line.error = CONSOLE_TEXT::FETCH_ALONE;
        return line;
    }
    if (staff.kind) {
        line.staff = std::move(staff.command);
    }
    return line;
}

std::string help_text(const std::filesystem::path& records_folder,
                      const std::filesystem::path& guides_folder) {
    return std::string(CONSOLE_TEXT::HELP_BEFORE_VARIABLE) + std::string(RECORDS_DIR_VARIABLE) +
           std::string(CONSOLE_TEXT::HELP_BEFORE_FOLDER) + path_to_utf8(records_folder) + "\n" +
           std::string(CONSOLE_TEXT::HELP_GUIDES) + path_to_utf8(guides_folder) + "\n";
}

ProgramVersion program_version() {
    return {TAVLO_VERSION, {}, false};
}

std::string version_text() {
    return std::string("Tavlo ") + TAVLO_VERSION + "\n";
}
