// The CSV dialect of the records: values quoted only when they must be, rows ended by CR LF, and a
// reader that keeps a quoted line break inside its value and refuses a malformed record.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One CSV value, quoted only when it holds a comma, a double quote, CR or LF.
std::string csv_field(std::string_view value);
// Values joined by commas and ended with CR LF.
std::string csv_row(const std::vector<std::string>& values);
// The header row of a file with these columns.
std::string csv_header(std::span<const std::string_view> columns);
// The byte-order mark a UTF-8 file may open with (an editor's, a spreadsheet's export).
inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
// text without the byte-order mark it opens with, if any.
std::string_view without_bom(std::string_view text);
// Whether a record ends in a line end: LF, or CR (of CR LF, or a CR alone as old Macs wrote).
bool ends_a_line(std::string_view record);
// The records of a CSV text, each with its line end: CR LF, LF or a CR alone, all alike; a quoted
// line break stays inside its record. The last record lacks a line end when the text stops in the
// middle of one.
std::vector<std::string_view> split_csv_records(std::string_view text);
// The values of one record (its line end may be left on); absent when a quote is left open or
// stray text follows a closing quote.
std::optional<std::vector<std::string>> parse_csv_record(std::string_view record);

// Calls each with every record of text as split_csv_records finds them, and its values (absent for
// a record that does not parse), except that a record with a quote left open is only its first
// line and reading goes on after it: one damaged row never takes the rows below it along.
void for_each_csv_record(
    std::string_view text,
    const std::function<void(std::string_view record,
                             const std::optional<std::vector<std::string>>& values)>& each);

// Where each column of a CSV file sits, read from its header row by the columns' names, so a file
// whose columns come in another order, or with more of them, is read alike.
class CsvColumns {
public:
    // The columns of header; absent when a name in wanted is not among them (then it is no header
    // of such a file).
    static std::optional<CsvColumns> from_header(const std::vector<std::string>& header,
                                                 std::span<const std::string_view> wanted);
    // The number of values in each row.
    std::size_t width() const { return names_.size(); }
    // The value of the column name in row, which has width() values; empty for a name the header
    // lacks.
    const std::string& of(const std::vector<std::string>& row, std::string_view name) const;

private:
    std::vector<std::string> names_;
};

// One whole row of a CSV file, its values read by the names of their columns.
struct CsvRow {
    const CsvColumns& columns;
    const std::vector<std::string>& values;
    const std::string& operator[](std::string_view name) const { return columns.of(values, name); }
};

// A row's values in the columns' own order, whatever order its file keeps them in (empty for a
// column its file lacks), as one CSV row.
std::string csv_row_in_order(const CsvRow& row, std::span<const std::string_view> columns);

// The first record of a list file: its header's columns and its text, or why it is none.
struct ListHeader {
    std::optional<CsvColumns> columns;
    std::string text;   // the header row as written, for a file of the rows set aside
    std::string fault;  // "line 1: what"; empty when the header reads
};
// Reads a list file whose first record (a leading byte-order mark passed over) must be a header
// holding every wanted name: not_header names the fault otherwise, unparsed when the record does
// not even parse. Then calls each with every later record but blank lines: its 1-based line, the
// record as written, and its values (absent where it does not parse; they may be of another width
// than the header's). No record is given when the header is at fault.
ListHeader for_each_list_row(
    std::string_view text, std::span<const std::string_view> wanted, std::string_view not_header,
    std::string_view unparsed,
    const std::function<void(std::size_t line, std::string_view record,
                             const std::optional<std::vector<std::string>>& values,
                             const CsvColumns& columns)>& each);

// A field that holds a count: a whole number from 0 up, digits alone; absent for anything else.
std::optional<int> csv_count(std::string_view field);

// Calls take with each whole row of text (a leading byte-order mark passed over), read by the names
// in the file's latest header row: a row that holds every wanted name (until one comes, columns
// gives the order). Returns how many lines it passed over: a fragment (a row cut short, whose open
// quote may run on over whole rows: reading starts again after its line end), a malformed row, a
// row of another width, and a row take refused by returning false.
int for_each_csv_row(std::string_view text, std::span<const std::string_view> columns,
                     std::span<const std::string_view> wanted,
                     const std::function<bool(const CsvRow&)>& take);
