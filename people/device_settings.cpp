#include "device_settings.h"

#include "csv.h"
#include "durable_file.h"
#include "list_file.h"
#include "utf8.h"

std::variant<SettingValues, std::string> parse_settings(std::string_view text) {
    constexpr std::string_view COLUMNS[] = {"setting", "value"};
    SettingValues values;
    std::optional<CsvColumns> columns;
    std::size_t line = 0;
    for (const std::string_view record : split_csv_records(text)) {
        line += 1;
        const auto fields = parse_csv_record(record);
        if (fields && !columns) {
            columns = CsvColumns::from_header(*fields, COLUMNS);
        } else if (fields && fields->size() == columns->width()) {
            const CsvRow row{*columns, *fields};
            values[row["setting"]] = row["value"];
            continue;
        }
        if (!columns || !fields) {
            return "line " + std::to_string(line) + ": not a setting";
        }
    }
    return values;
}

std::string settings_csv(const SettingValues& values) {
    std::string text = csv_row({"setting", "value"});
    for (const auto& [setting, value] : values) {
        text += csv_row({setting, value});
    }
    return text;
}

DeviceSettings::DeviceSettings(std::filesystem::path records, std::function<void()> saved)
    : records_(std::move(records)),
      path_(records_ / utf8_to_path(DEVICE_SETTINGS_FILE)),
      saved_(std::move(saved)) {
    std::error_code missing;
    if (!std::filesystem::exists(path_, missing)) {
        return;
    }
    auto read = parse_settings(read_whole_file(path_));
    if (auto* fault = std::get_if<std::string>(&read)) {
        set_aside(path_, "settings", *fault);
        return;
    }
    values_ = std::move(std::get<SettingValues>(read));
}

std::string DeviceSettings::get(std::string_view name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::string() : found->second;
}

bool DeviceSettings::set(std::string_view name, std::string value) {
    auto changed = values_;
    if (value.empty()) {
        changed.erase(std::string(name));
    } else {
        changed[std::string(name)] = std::move(value);
    }
    if (!save_list(path_, settings_csv(changed), true, saved_)) {
        return false;
    }
    values_ = std::move(changed);
    return true;
}

bool DeviceSettings::is_on(const ChoiceSetting& choice) const {
    const auto found = values_.find(choice.key);
    if (found == values_.end()) {
        return choice.unset_is_on;
    }
    return choice.unset_is_on ? found->second != choice.off : found->second == choice.on;
}
