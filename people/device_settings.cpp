#include "device_settings.h"

#include <cerrno>
#include <system_error>

#include "csv.h"
#include "durable_file.h"
#include "list_file.h"
#include "utf8.h"

SettingsText parse_settings(std::string_view text) {
    constexpr std::string_view COLUMNS[] = {"setting", "value"};
    SettingsText read;
    const ListHeader header =
        for_each_list_row(text, COLUMNS, "not a setting", "not a setting",
                          [&read](std::size_t line, std::string_view record, const auto& fields,
                                  const auto& columns) {
                              if (fields && fields->size() == columns.width()) {
                                  const CsvRow row{columns, *fields};
                                  read.values[row["setting"]] = row["value"];
                              } else {
                                  read.damaged.add(line, "not a setting", record);
                              }
                          });
    read.fault = header.fault;
    read.damaged.header = header.text;
    return read;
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
    if (auto read = _read_file()) {
        values_ = std::move(*read);
        read_ = true;
    }
}

std::optional<SettingValues> DeviceSettings::_read_file() {
    const FileText text = read_file_text(path_);
    if (text.fault) {
        const std::size_t before = faults_.list().size();
        faults_.note({FileFaultKind::unreadable, path_, {}});
        if (faults_.list().size() > before) {
            report_file_failure(path_, "read", *text.fault);
        }
        return std::nullopt;
    }
    std::error_code missing;
    if (text.text.empty() && !std::filesystem::exists(path_, missing)) {
        return SettingValues{};
    }
    SettingsText read = parse_settings(text.text);
    if (!read.fault.empty()) {
        const auto aside = set_aside(path_, "settings", read.fault);
        if (!aside) {
            return std::nullopt;
        }
        faults_.note({FileFaultKind::set_aside, path_, *aside});
        return SettingValues{};
    }
    if (!read.damaged.empty()) {
        // The settings that read stay; the rows that do not go to a file of their own first.
        const auto aside = set_aside_rows(path_, "settings", read.damaged);
        if (!aside) {
            faults_.note({FileFaultKind::unwritable, path_, {}});
            return std::nullopt;
        }
        faults_.note({FileFaultKind::set_aside, path_, *aside});
        save_list(path_, settings_csv(read.values), true, saved_);
    }
    return std::move(read.values);
}

std::string DeviceSettings::get(std::string_view name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? std::string() : found->second;
}

bool DeviceSettings::set(std::string_view name, std::string value) {
    if (value.empty()) {
        values_.erase(std::string(name));
    } else {
        values_[std::string(name)] = std::move(value);
    }
    waiting_.insert(std::string(name));
    return save_waiting();
}

bool DeviceSettings::save_waiting() {
    if (waiting_.empty()) {
        return true;
    }
    if (!read_) {
        // A file that could not be read is never replaced: its settings are read first, and
        // those set since laid over them.
        auto read = _read_file();
        if (!read) {
            return false;
        }
        for (const std::string& name : waiting_) {
            const auto found = values_.find(name);
            if (found == values_.end()) {
                read->erase(name);
            } else {
                (*read)[name] = found->second;
            }
        }
        values_ = std::move(*read);
        read_ = true;
    }
    if (!save_list(path_, settings_csv(values_), true, saved_)) {
        faults_.note({FileFaultKind::unwritable, path_, {}});
        return false;
    }
    waiting_.clear();
    return true;
}

bool DeviceSettings::is_on(const ChoiceSetting& choice) const {
    const auto found = values_.find(choice.key);
    if (found == values_.end()) {
        return choice.unset_is_on;
    }
    return choice.unset_is_on ? found->second != choice.off : found->second == choice.on;
}

namespace {

constexpr std::string_view KEPT_SETTINGS = "settings.csv";

}  // namespace

bool DeviceSettings::keep_waiting_in(const std::filesystem::path& folder) const {
    if (waiting_.empty()) {
        return true;
    }
    // Each waiting setting with its value; an empty one removes it, as set() takes it.
    SettingValues kept;
    for (const std::string& name : waiting_) {
        const auto found = values_.find(name);
        kept[name] = found == values_.end() ? std::string() : found->second;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / utf8_to_path(KEPT_SETTINGS);
    if (!replace_file(file, settings_csv(kept), true)) {
        report_file_failure(file, "write",
                            std::error_code(errno, std::generic_category()).message());
        return false;
    }
    return true;
}

void DeviceSettings::take_kept_from(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / utf8_to_path(KEPT_SETTINGS);
    const SettingsText kept = parse_settings(read_whole_file(file));
    if (kept.values.empty() || !kept.fault.empty()) {
        return;  // nothing kept, or nothing that reads: it stays for a person to look at
    }
    for (const auto& [name, value] : kept.values) {
        if (value.empty()) {
            values_.erase(name);
        } else {
            values_[name] = value;
        }
        waiting_.insert(name);
    }
    if (save_waiting()) {
        std::error_code error;
        std::filesystem::remove(file, error);
    }
}
