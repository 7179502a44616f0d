#include "csv.h"

#include <charconv>

#include <algorithm>

std::string csv_field(std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(value);
    }
    std::string quoted = "\"";
    for (const char character : value) {
        if (character == '"') {
            quoted += '"';
        }
        quoted += character;
    }
    quoted += '"';
    return quoted;
}

std::string csv_row(const std::vector<std::string>& values) {
    std::string row;
    for (std::size_t index = 0; index < values.size(); ++index) {
        if (index > 0) {
            row += ',';
        }
        row += csv_field(values[index]);
    }
    row += "\r\n";
    return row;
}

std::string csv_header(std::span<const std::string_view> columns) {
    return csv_row({columns.begin(), columns.end()});
}

namespace {

// Where the record that starts at start ends: after its line end outside quotes (CR LF, LF or a
// CR alone), or at the end.
std::size_t record_end(std::string_view text, std::size_t start) {
    bool quoted = false;
    for (std::size_t index = start; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '"') {
            quoted = !quoted;
        } else if (character == '\n' && !quoted) {
            return index + 1;
        } else if (character == '\r' && !quoted) {
            return index + 1 < text.size() && text[index + 1] == '\n' ? index + 2 : index + 1;
        }
    }
    return text.size();
}

// Where the first line of text ends, quotes or not: after its CR LF, LF or CR; the end without one.
std::size_t first_line_end(std::string_view text) {
    const std::size_t line_end = text.find_first_of("\r\n");
    if (line_end == std::string_view::npos) {
        return text.size();
    }
    return text.substr(line_end).starts_with("\r\n") ? line_end + 2 : line_end + 1;
}

}  // namespace

std::string_view without_bom(std::string_view text) {
    if (text.starts_with(UTF8_BOM)) {
        text.remove_prefix(UTF8_BOM.size());
    }
    return text;
}

bool ends_a_line(std::string_view record) {
    return record.ends_with('\n') || record.ends_with('\r');
}

std::vector<std::string_view> split_csv_records(std::string_view text) {
    std::vector<std::string_view> records;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = record_end(text, start);
        records.push_back(text.substr(start, end - start));
        start = end;
    }
    return records;
}

std::optional<std::vector<std::string>> parse_csv_record(std::string_view record) {
    while (!record.empty() && (record.back() == '\n' || record.back() == '\r')) {
        record.remove_suffix(1);
    }
    std::vector<std::string> values(1);
    std::size_t index = 0;
    while (index < record.size()) {
        std::string& value = values.back();
        if (record[index] == '"' && value.empty()) {
            // A quoted value runs to the quote that is not doubled.
            ++index;
            bool closed = false;
            while (index < record.size()) {
                if (record[index] == '"') {
                    if (index + 1 < record.size() && record[index + 1] == '"') {
                        value += '"';
                        index += 2;
                        continue;
                    }
                    closed = true;
                    ++index;
                    break;
                }
                value += record[index++];
            }
            if (!closed || (index < record.size() && record[index] != ',')) {
                return std::nullopt;
            }
        }
        if (index >= record.size()) {
            break;
        }
        if (record[index] == ',') {
            values.emplace_back();
        } else if (record[index] == '"') {
            return std::nullopt;  // a quote inside an unquoted value
        } else {
            value += record[index];
        }
        ++index;
    }
    return values;
}

void for_each_csv_record(
    std::string_view text,
    const std::function<void(std::string_view record,
                             const std::optional<std::vector<std::string>>& values)>& each) {
    for (std::size_t start = 0; start < text.size();) {
        std::string_view record = text.substr(start, record_end(text, start) - start);
        std::optional<std::vector<std::string>> values = parse_csv_record(record);
        if (!values) {
            record = record.substr(0, first_line_end(record));
            values = parse_csv_record(record);
        }
        each(record, values);
        start += record.size();
    }
}

ListHeader for_each_list_row(
    std::string_view text, std::span<const std::string_view> wanted, std::string_view not_header,
    std::string_view unparsed,
    const std::function<void(std::size_t line, std::string_view record,
                             const std::optional<std::vector<std::string>>& values,
                             const CsvColumns& columns)>& each) {
    ListHeader header;
    std::size_t line = 0;
    for_each_csv_record(without_bom(text), [&](std::string_view record, const auto& values) {
        line += 1;
        if (!header.fault.empty()) {
            return;
        }
        if (!header.columns) {
            header.columns = values ? CsvColumns::from_header(*values, wanted) : std::nullopt;
            if (header.columns) {
                header.text = csv_row(*values);
            } else {
                header.fault = "line " + std::to_string(line) + ": " +
                               std::string(values ? not_header : unparsed);
            }
            return;
        }
        if (values && values->size() == 1 && values->front().empty()) {
            return;  // a blank line
        }
        each(line, record, values, *header.columns);
    });
    return header;
}

std::optional<CsvColumns> CsvColumns::from_header(const std::vector<std::string>& header,
                                                  std::span<const std::string_view> wanted) {
    for (const std::string_view name : wanted) {
        if (std::find(header.begin(), header.end(), name) == header.end()) {
            return std::nullopt;
        }
    }
    CsvColumns columns;
    columns.names_ = header;
    return columns;
}

const std::string& CsvColumns::of(const std::vector<std::string>& row,
                                  std::string_view name) const {
    static const std::string none;
    const auto found = std::find(names_.begin(), names_.end(), name);
    const auto index = static_cast<std::size_t>(found - names_.begin());
    return index < row.size() ? row[index] : none;
}

namespace {

int read_rows(std::string_view text, std::span<const std::string_view> wanted, CsvColumns& layout,
              const std::function<bool(const CsvRow&)>& take) {
    int passed_over = 0;
    for (const std::string_view record : split_csv_records(text)) {
        if (record == "\r\n" || record == "\n" || record == "\r") {
            continue;  // the line end written after a fragment
        }
        auto values = parse_csv_record(record);
        if (values && ends_a_line(record)) {
            if (auto header = CsvColumns::from_header(*values, wanted)) {
                layout = std::move(*header);
                continue;
            }
        }
        if (!ends_a_line(record) || !values || values->size() != layout.width()) {
            passed_over += 1;
            // An open quote runs on over whole rows: reading starts again after its first line.
            const std::size_t rest = first_line_end(record);
            if (rest < record.size()) {
                passed_over += read_rows(record.substr(rest), wanted, layout, take);
            }
            continue;
        }
        if (!take(CsvRow{layout, *values})) {
            passed_over += 1;
        }
    }
    return passed_over;
}

}  // namespace

int for_each_csv_row(std::string_view text, std::span<const std::string_view> columns,
                     std::span<const std::string_view> wanted,
                     const std::function<bool(const CsvRow&)>& take) {
    CsvColumns layout = *CsvColumns::from_header({columns.begin(), columns.end()}, columns);
    return read_rows(without_bom(text), wanted, layout, take);
}

std::optional<int> csv_count(std::string_view field) {
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc{} || end != field.data() + field.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

std::string csv_row_in_order(const CsvRow& row, std::span<const std::string_view> columns) {
    std::vector<std::string> values;
    values.reserve(columns.size());
    for (const std::string_view column : columns) {
        values.push_back(row[column]);
    }
    return csv_row(values);
}
