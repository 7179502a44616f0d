// The staff view's files on the desktop: the PDF report and the two tables written into a folder,
// and the command line's --report and
// --export-csv, which a centre can run from a scheduled task.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "centre_outbox.h"
#include "player_roster.h"
#include "staff_command.h"
#include "staff_report.h"

// What was written, or the one Korean line that says why not.
struct WrittenFiles {
    std::vector<std::filesystem::path> paths;
    std::string error;
};
// The report as a PDF at path (made safely: a crash leaves no half file).
WrittenFiles write_report_pdf(const std::filesystem::path& path, const StaffReport& report,
                              const std::vector<QuestionKind>& kinds);
// The sessions and answers tables in folder, made if missing, as "<stem>_sessions.csv" and
// "<stem>_answers.csv".
WrittenFiles write_tables(const std::filesystem::path& folder, const ExportTables& tables,
                          std::string_view stem);

// How the desktop hands a written report to the system: its viewer or its printer; false when
// the system refuses. Tests give one of their own.
using ReportOpener = std::function<bool(const std::filesystem::path& file, ReportUse use)>;
// The system's own: open_in_browser (the viewer for the file's type) and print_with_system.
bool open_with_system(const std::filesystem::path& file, ReportUse use);

// The desktop's delivery: files go into the folder that choose_folder names when asked (the
// user's Documents folder, a "Tavlo 보고서" folder in it), named in words on the page ("'문서'
// 폴더 안 'Tavlo 보고서' 폴더"); the last report written is opened or printed by opener. The key
// backup never goes there, but into the folder choose_key_folder names (by default one beside it,
// its name a warning).
class FolderDelivery : public StaffDelivery {
public:
    using ChooseFolder = std::function<std::optional<std::filesystem::path>()>;
    explicit FolderDelivery(ChooseFolder choose_folder, ChooseFolder choose_key_folder = {},
                            ReportOpener opener = open_with_system);
    std::string deliver_report(const StaffReport& report, const std::vector<QuestionKind>& kinds,
                               const std::string& file_stem) override;
    std::string deliver_tables(const ExportTables& tables, const std::string& file_stem) override;
    std::string deliver_key_backup(const std::string& keys_text) override;
    bool holds_report() const override;
    std::string use_report(ReportUse use) override;

private:
    ChooseFolder choose_folder_;
    ChooseFolder choose_key_folder_;
    ReportOpener opener_;
    std::optional<std::filesystem::path> last_report_;
};
// The folder the desktop's reports go to: "Tavlo 보고서" in the Documents folder.
std::optional<std::filesystem::path> desktop_reports_folder();

// Runs --fetch-centre: takes what the centre's folder (the records folder's "기관 연결") holds into
// the records with the keys in keys_file (made on first use), like "기관 기록 가져오기"; prints
// what it took and returns 0, or returns 1 with one Korean line on errors when the device joined
// no centre, the keys cannot be had, or the fetch stopped.
int run_centre_fetch(const std::filesystem::path& records,
                     const std::optional<std::filesystem::path>& keys_file,
                     std::string_view game_key, LocalTime now, DavTransport& transport,
                     std::ostream& output, std::ostream& errors);

// Runs --report or --export-csv over the records folder with game_key's logs and kinds, on the
// day today; prints each written path on output and returns 0, or one Korean line on errors and
// returns 1 (an unknown player, nothing to write into).
int run_staff_command(const StaffCommand& command, const std::filesystem::path& records,
                      std::string_view game_key, const std::vector<QuestionKind>& kinds,
                      LocalTime now, std::ostream& output, std::ostream& errors);
