#include "device_settings.h"

#include "csv.h"
#include "durable_file.h"
#include "list_file.h"
#include "utf8.h"

DeviceSettings::DeviceSettings(std::filesystem::path records, std::function<void()> saved)
    : records_(std::move(records)),
      path_(records_ / utf8_to_path(DEVICE_SETTINGS_FILE)),
      saved_(std::move(saved)) {
    std::error_code missing;
    if (!std::filesystem::exists(path_, missing)) {
        return;
    }
    const std::string text = read_whole_file(path_);
    std::string fault;
    constexpr std::string_view COLUMNS[] = {"setting", "value"};
    std::optional<CsvColumns> columns;
    std::size_t line = 0;
    for (const std::string_view record : split_csv_records(text)) {
        line += 1;
        const auto values = parse_csv_record(record);
        if (values && !columns) {
            columns = CsvColumns::from_header(*values, COLUMNS);
        } else if (values && values->size() == columns->width()) {
            const CsvRow row{*columns, *values};
            values_[row["setting"]] = row["value"];
            continue;
        }
        if (!columns || !values) {
            fault = "line " + std::to_string(line) + ": not a setting";
            break;
        }
    }
    if (!fault.empty()) {
        values_.clear();
        set_aside(path_, "settings", fault);
    }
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
    std::string text = csv_row({"setting", "value"});
    for (const auto& [setting, set_value] : changed) {
        text += csv_row({setting, set_value});
    }
    if (!save_list(path_, text, true, saved_)) {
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
