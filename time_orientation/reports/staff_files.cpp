#include "staff_files.h"

#include <algorithm>

#include "centre_inbox.h"
#include "centre_texts.h"
#include "device_settings.h"
#include "durable_file.h"
#include "folder_lock.h"
#include "language.h"
#include "report_pdf.h"
#include "resource_paths.h"
#include "utf8.h"

namespace {

std::string not_written(const std::filesystem::path& path) {
    return std::string(CONSOLE_TEXT::NOT_WRITTEN) + path_to_utf8(path);
}

bool make_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

}  // namespace

WrittenFiles write_report_pdf(const std::filesystem::path& path, const StaffReport& report,
                              const std::vector<QuestionKind>& kinds) {
    WrittenFiles written;
    const PdfOutcome pdf = report_pdf(report, kinds);
    if (pdf.bytes.empty()) {
        written.error = not_written(path) + " (" + pdf.error + ")";
        return written;
    }
    if (!path.parent_path().empty() && !make_folder(path.parent_path())) {
        written.error = not_written(path);
        return written;
    }
    // Owner-only, as the records are: a report names a person and their answers.
    if (!replace_file(path, pdf.bytes, true)) {
        written.error = not_written(path);
        return written;
    }
    written.paths.push_back(path);
    return written;
}

WrittenFiles write_tables(const std::filesystem::path& folder, const ExportTables& tables,
                          std::string_view stem) {
    WrittenFiles written;
    if (!make_folder(folder)) {
        written.error = not_written(folder);
        return written;
    }
    const std::string name(stem);
    for (const auto& [suffix, text] : {std::pair{"_sessions.csv", &tables.sessions},
                                       std::pair{"_answers.csv", &tables.answers}}) {
        const std::filesystem::path path = folder / utf8_to_path(name + suffix);
        if (!replace_file(path, *text, true)) {
            written.error = not_written(path);
            return written;
        }
        written.paths.push_back(path);
    }
    return written;
}

std::optional<std::filesystem::path> desktop_reports_folder() {
    const auto documents = documents_directory();
    if (!documents) {
        return std::nullopt;
    }
    return *documents / utf8_to_path(STAFF_TEXT::REPORTS_FOLDER);
}

bool open_with_system(const std::filesystem::path& file, ReportUse use) {
    switch (use) {
        case ReportUse::open:
            return open_in_browser(file);
        case ReportUse::print:
            return print_with_system(file);
    }
    return false;
}

FolderDelivery::FolderDelivery(ChooseFolder choose_folder, ChooseFolder choose_key_folder,
                               ReportOpener opener)
    : choose_folder_(std::move(choose_folder)),
      choose_key_folder_(std::move(choose_key_folder)),
      opener_(std::move(opener)) {}

namespace {

// "'문서' 폴더 안 'Tavlo 보고서' 폴더에 저장했습니다.": the folder and the one it is in by their
// names, which a carer finds in the file manager, after what was saved ("보고서를 ").
std::string saved_in_words(std::string_view what, const WrittenFiles& written) {
    if (!written.error.empty()) {
        return written.error;
    }
    const std::filesystem::path folder = written.paths.front().parent_path();
    std::string line(what);
    if (const std::filesystem::path outer = folder.parent_path().filename(); !outer.empty()) {
        line += "'" + path_to_utf8(outer) + std::string(STAFF_TEXT::FOLDER_INSIDE);
    }
    return line + "'" + path_to_utf8(folder.filename()) + std::string(STAFF_TEXT::FOLDER_SAVED);
}

// "저장했습니다: <folder>" with the files' names, or what could not be written.
std::string delivered(const WrittenFiles& written) {
    if (!written.error.empty()) {
        return written.error;
    }
    std::string line = std::string(STAFF_TEXT::SAVED_IN) +
                       path_to_utf8(written.paths.front().parent_path()) + " (";
    for (std::size_t index = 0; index < written.paths.size(); ++index) {
        line += index > 0 ? ", " : "";
        line += path_to_utf8(written.paths[index].filename());
    }
    return line + ")";
}

}  // namespace

std::string FolderDelivery::deliver_report(const StaffReport& report,
                                           const std::vector<QuestionKind>& kinds,
                                           const std::string& file_stem) {
    const auto folder = choose_folder_();
    if (!folder) {
        return std::string(STAFF_TEXT::NO_FOLDER);
    }
    const WrittenFiles written =
        write_report_pdf(*folder / utf8_to_path(file_stem + ".pdf"), report, kinds);
    if (written.error.empty()) {
        last_report_ = written.paths.front();
    }
    return saved_in_words(STAFF_TEXT::REPORT_SAVED, written);
}

bool FolderDelivery::holds_report() const {
    std::error_code error;
    return last_report_ && opener_ && std::filesystem::is_regular_file(*last_report_, error);
}

std::string FolderDelivery::use_report(ReportUse use) {
    if (!holds_report()) {
        return std::string(STAFF_TEXT::REPORT_GONE);
    }
    const bool done = opener_(*last_report_, use);
    switch (use) {
        case ReportUse::open:
            return std::string(done ? STAFF_TEXT::REPORT_OPENED : STAFF_TEXT::REPORT_NOT_OPENED);
        case ReportUse::print:
            return std::string(done ? STAFF_TEXT::REPORT_PRINTED : STAFF_TEXT::REPORT_NOT_PRINTED);
    }
    return {};
}

std::string FolderDelivery::deliver_tables(const ExportTables& tables,
                                           const std::string& file_stem) {
    const auto folder = choose_folder_();
    if (!folder) {
        return std::string(STAFF_TEXT::NO_FOLDER);
    }
    return saved_in_words(STAFF_TEXT::TABLES_SAVED, write_tables(*folder, tables, file_stem));
}

std::string FolderDelivery::deliver_key_backup(const std::string& keys_text) {
    // Beside the reports folder, never in it: what is there is easily sent on by mistake.
    auto folder = choose_key_folder_ ? choose_key_folder_() : choose_folder_();
    if (folder && !choose_key_folder_) {
        folder = folder->parent_path() / utf8_to_path(CENTRE_TEXT::BACKUP_FOLDER);
    }
    if (!folder) {
        return std::string(STAFF_TEXT::NO_FOLDER);
    }
    const std::filesystem::path path = *folder / utf8_to_path(CENTRE_TEXT::BACKUP_FILE);
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (!replace_file(path, keys_text, true)) {
        return std::string(STAFF_TEXT::NOT_SAVED) + path_to_utf8(path);
    }
    return delivered({{path}, {}}) + " " + std::string(CENTRE_TEXT::BACKUP_WARNING);
}

namespace {

// The fetch with the records this command holds: what an earlier fetch kept for an open game
// first, then the centre's inbox.
CentreFetch fetch_into_records(const std::filesystem::path& records, DavTransport& transport,
                               const CentreLink& link, const CentreKeys& keys,
                               std::string_view game_key, LocalTime now) {
    PlayerRoster roster(records);
    CentreFetch fetched =
        merge_kept_files(keys, records / utf8_to_path(FETCHED_FOLDER), roster, game_key, now);
    if (fetched.stop != FetchStop::none) {
        return fetched;
    }
    CentreFetch more = fetch_centre_records(transport, link, keys, roster, game_key, now);
    more.sessions_added += fetched.sessions_added;
    more.files_already_taken += fetched.files_already_taken;
    more.new_players.insert(more.new_players.begin(), fetched.new_players.begin(),
                            fetched.new_players.end());
    return more;
}

}  // namespace

int run_centre_fetch(const std::filesystem::path& records,
                     const std::optional<std::filesystem::path>& keys_file,
                     std::string_view game_key, LocalTime now, DavTransport& transport,
                     std::ostream& output, std::ostream& errors) {
    // A lock of the fetch's own: one fetch at a time, whether the game is open or not.
    const FolderLock fetching = FolderLock::take(records, FETCH_LOCK_FILE);
    if (fetching.state() == FolderLockState::elsewhere) {
        errors << "Tavlo: " << CENTRE_TEXT::FETCH_RUNNING << '\n';
        return 3;
    }
    const CentreLink link = centre_link_from(DeviceSettings(records));
    if (link.address.empty() || link.user.empty() || link.password.empty()) {
        errors << "Tavlo: " << CONSOLE_TEXT::NO_CENTRE << '\n';
        return 1;
    }
    const auto keys = keys_file ? load_or_make_centre_keys(*keys_file) : std::nullopt;
    if (!keys) {
        CentreFetch failed;
        failed.stop = FetchStop::no_keys;
        log_fetch(records, now, failed);
        errors << "Tavlo: " << CENTRE_TEXT::NO_KEYS
               << (keys_file ? path_to_utf8(*keys_file) : std::string()) << '\n';
        return 1;
    }
    // An open game holds the records and is their only writer: the files wait, sealed, in the
    // records folder until it merges them.
    const FolderLock records_lock = FolderLock::take(records);
    const CentreFetch fetched =
        records_lock.state() == FolderLockState::elsewhere
            ? fetch_centre_files(transport, link, *keys, records / utf8_to_path(FETCHED_FOLDER),
                                 game_key)
            : fetch_into_records(records, transport, link, *keys, game_key, now);
    log_fetch(records, now, fetched);
    (fetched.stop == FetchStop::none ? output : errors) << centre_fetch_text(fetched) << '\n';
    return fetched.stop == FetchStop::none ? 0 : 1;
}

int run_staff_command(const StaffCommand& command, const std::filesystem::path& records,
                      std::string_view game_key, const std::vector<QuestionKind>& kinds,
                      LocalTime now, std::ostream& output, std::ostream& errors) {
    const PlayerRoster roster(records);
    std::vector<Player> chosen = roster.players();
    if (command.player) {
        std::erase_if(chosen,
                      [&command](const Player& player) { return player.name != *command.player; });
        if (chosen.empty()) {
            errors << "Tavlo: " << CONSOLE_TEXT::UNKNOWN_PLAYER << *command.player << '\n';
            return 1;
        }
    }
    const DayRange range = staff_command_range(command, std::chrono::floor<std::chrono::days>(now));
    const std::vector<PlayerLogs> logs = read_players_logs(records, chosen, game_key);
    WrittenFiles written;
    if (command.kind == StaffCommand::Kind::report) {
        written = write_report_pdf(
            command.target,
            make_staff_report(logs, game_key, range, kinds, now, !command.player.has_value()),
            kinds);
    } else {
        written = write_tables(
            command.target, export_tables(logs, game_key, range),
            report_file_stem(command.player ? *command.player : std::string(STAFF_TEXT::ALL_FILE),
                             range));
    }
    if (!written.error.empty()) {
        errors << "Tavlo: " << written.error << '\n';
        return 1;
    }
    for (const std::filesystem::path& path : written.paths) {
        output << path_to_utf8(path) << '\n';
    }
    return 0;
}
