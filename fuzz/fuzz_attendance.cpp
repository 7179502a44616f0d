// attendance.csv as a hand or a broken disk can leave it: every row read names a player and a real
// day, none twice, and the rows written out read back as the same rows, with a byte-order mark or
// LF or CR-only line ends alike.
#include <algorithm>
#include <cstdint>
#include <string>

#include "attendance.h"
#include "csv.h"
#include "fuzz_check.h"
#include "fuzz_forms.h"
#include "local_clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Attendance> rows = read_attendance(fuzz_text(data, size));
    std::string written = csv_header(ATTENDANCE_COLUMNS);
    for (std::size_t index = 0; index < rows.size(); ++index) {
        fuzz_check(!rows[index].player.empty(), "a row names its player");
        fuzz_check(iso_day(rows[index].day).size() == 10, "a row's day is a date");
        for (std::size_t before = 0; before < index; ++before) {
            fuzz_check(!(rows[before] == rows[index]), "a player's day is read once");
        }
        written += csv_row({rows[index].player, iso_day(rows[index].day)});
    }
    fuzz_check(read_attendance(written) == rows, "the rows read back alike once written");
    if (std::none_of(rows.begin(), rows.end(),
                     [](const Attendance& row) { return holds_line_break(row.player); })) {
        for (const std::string& form : line_end_forms(written)) {
            fuzz_check(read_attendance(form) == rows,
                       "a byte-order mark and any line ends read alike");
        }
    }
    return 0;
}
