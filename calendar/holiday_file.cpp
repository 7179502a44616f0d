#include "holiday_file.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <variant>

#include "csv.h"

namespace {

using namespace std::chrono;

constexpr std::string_view COLUMNS[] = {"date", "name", "change"};
constexpr std::string_view WANTED[] = {"date", "name"};

std::optional<int> number(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// A date written 2026-06-03, within the calendar's years.
std::optional<year_month_day> date_of(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto year = number(text.substr(0, 4));
    const auto month = number(text.substr(5, 2));
    const auto day = number(text.substr(8, 2));
    if (!year || !month || !day || *year < 1900 || *year > 2100) {
        return std::nullopt;
    }
    const year_month_day date{std::chrono::year{*year},
                              std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    return date.ok() ? std::optional{date} : std::nullopt;
}

std::string date_text(year_month_day day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int{day.year()}, unsigned{day.month()},
                  unsigned{day.day()});
    return text;
}

// The change a row holds, or why it holds none.
std::variant<HolidayChange, std::string> change_of(const CsvRow& row) {
    const auto day = date_of(row["date"]);
    if (!day) {
        return std::string("not a date from 1900-01-01 to 2100-12-31");
    }
    const std::string& change = row["change"];
    if (change != "" && change != "add" && change != "remove") {
        return std::string("the change is neither add nor remove");
    }
    if (change != "remove" && row["name"].empty()) {
        return std::string("an added day without a name");
    }
    return HolidayChange{*day, row["name"], change == "remove"};
}

}  // namespace

HolidayFileText parse_holiday_file(std::string_view text) {
    HolidayFileText read;
    const ListHeader header = for_each_list_row(
        text, WANTED, "not the header date,name,change", "not the header date,name,change",
        [&read](std::size_t line, std::string_view record, const auto& fields,
                const auto& columns) {
            if (!fields || fields->size() != columns.width()) {
                read.unread.push_back(
                    {line, "not a row of date, name and change", std::string(record)});
                return;
            }
            auto change = change_of(CsvRow{columns, *fields});
            if (auto* why = std::get_if<std::string>(&change)) {
                read.unread.push_back({line, std::move(*why), std::string(record)});
            } else {
                read.changes.push_back(std::move(std::get<HolidayChange>(change)));
            }
        });
    read.fault = header.fault;
    read.header = header.text;
    return read;
}

std::string holiday_file_text(const std::vector<HolidayChange>& changes) {
    std::string text = csv_header(COLUMNS);
    for (const HolidayChange& change : changes) {
        text += csv_row({date_text(change.day), change.name, change.removed ? "remove" : "add"});
    }
    return text;
}
