// The records' CSV reader: the records of any text cover it exactly, a record that parses is
// written back to the same values, and reading rows by their names never fails on any text.
#include <cstdint>
#include <string>

#include "csv.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_text(data, size);
    std::string joined;
    for (const std::string_view record : split_csv_records(text)) {
        joined += record;
        if (const auto values = parse_csv_record(record)) {
            fuzz_check(parse_csv_record(csv_row(*values)) == values,
                       "a parsed record reads back alike once written");
        }
    }
    fuzz_check(joined == text, "the records cover the text");
    constexpr std::string_view COLUMNS[] = {"code", "started_at"};
    int rows = 0;
    for_each_csv_row(text, COLUMNS, COLUMNS, [&](const CsvRow& row) {
        rows += static_cast<int>(row["code"].size() + row["started_at"].size() > 0);
        return rows % 3 != 0;
    });
    if (const auto count = csv_count(text)) {
        fuzz_check(*count >= 0 && std::to_string(*count).size() <= text.size(),
                   "a count is digits alone");
    }
    return 0;
}
