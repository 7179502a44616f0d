// The session and answer logs as a stranger or a broken disk can leave them (the input is the
// session log, a NUL byte, then the answer log): every summary of them, the staff view's rows and
// tables, and the rows owed to cut-off sessions. Once the owed rows are appended, none is owed
// again, so a start never writes a second "stopped" row for one session; and logs with a
// byte-order mark or LF or CR-only line ends owe the rows they owe with CR LF.
#include <chrono>
#include <cstdint>
#include <string>

#include "csv.h"
#include "fuzz_check.h"
#include "fuzz_forms.h"
#include "record_summary.h"
#include "shared_session_logger.h"
#include "staff_overview.h"

namespace {

constexpr std::string_view GAME = "kelmi_34_time_orientation";

// Whether every row the reader takes for a header (one naming the game and the start) is the
// logger's own header: then rows appended in the logger's columns are read in them. Under another
// header a hand or a stranger wrote, they are not.
bool only_standard_headers(std::string_view log) {
    const std::string header = csv_header(SESSION_COLUMNS);
    constexpr std::string_view READ[] = {"game", "started_at"};
    const auto foreign = [&header, &READ](std::string_view record) {
        const auto values = parse_csv_record(record);
        return values && CsvColumns::from_header(*values, READ) && csv_row(*values) != header;
    };
    for (const std::string_view record : split_csv_records(log)) {
        if (foreign(record)) {
            return false;
        }
    }
    // The reader starts again at the line after a fragment whose open quote runs on, so a header
    // may stand on any line.
    for (std::size_t start = 0; start < log.size();) {
        std::size_t end = std::min(log.find_first_of("\r\n", start), log.size());
        end += log.substr(end).starts_with("\r\n") ? 2 : 1;
        if (foreign(log.substr(start, std::min(end, log.size()) - start))) {
            return false;
        }
        start = end;
    }
    return true;
}

// Whether every CR and LF of text stands in a CR LF: then the other line ends keep its records.
bool only_cr_lf(std::string_view text) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\r' && text.substr(index).starts_with("\r\n")) {
            ++index;
        } else if (text[index] == '\r' || text[index] == '\n') {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz_text(data, size);
    const std::size_t split = input.find('\0');
    const std::string_view sessions = input.substr(0, split);
    const std::string_view answers =
        split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);

    using namespace std::chrono;
    const CalendarDay today{year{2027} / March / 2};
    const RecordSummary summary = summarize_records(sessions, answers, GAME, today);
    for (const auto& kind : summary.kinds) {
        fuzz_check(kind.recent.right <= kind.recent.answered, "no more right than answered");
        if (const auto percent = kind.recent.percent()) {
            fuzz_check(*percent >= 0 && *percent <= 100, "a share is a percentage");
        }
    }
    summarize_range(sessions, answers, GAME, {today - days{400}, today}, 7);

    const PlayerLogs logs{"A1B2C3", "김영희", std::string(sessions), std::string(answers)};
    const DayRange range = last_days(today);
    const auto rows = staff_overview({&logs, 1}, GAME, range);
    fuzz_check(rows.size() == 1, "one row for one player");
    fuzz_check(rows[0].share.right <= rows[0].share.answered, "the row's share is a share");
    export_tables({&logs, 1}, GAME, range);

    const auto owed = rows_for_cut_off_sessions(sessions, answers, GAME);
    if (only_cr_lf(sessions) && only_cr_lf(answers)) {
        const std::vector<std::string> session_forms = line_end_forms(sessions);
        const std::vector<std::string> answer_forms = line_end_forms(answers);
        for (std::size_t form = 0; form < session_forms.size(); ++form) {
            fuzz_check(
                rows_for_cut_off_sessions(session_forms[form], answer_forms[form], GAME) == owed,
                "a byte-order mark and any line ends owe the same rows");
        }
    }
    if (!owed.empty() && only_standard_headers(sessions)) {
        std::string mended(sessions);
        if (mended.empty()) {
            mended = csv_header(SESSION_COLUMNS);
        } else if (!mended.ends_with('\n')) {
            mended += "\r\n";  // the logger ends a cut-off fragment before it appends
        }
        for (const std::string& row : owed) {
            fuzz_check(row.ends_with("\r\n") && parse_csv_record(row) &&
                           parse_csv_record(row)->size() == std::size(SESSION_COLUMNS),
                       "an owed row is a whole session row");
            mended += row;
        }
        fuzz_check(rows_for_cut_off_sessions(mended, answers, GAME).empty(),
                   "nothing is owed once the owed rows are written");
    }
    return 0;
}
