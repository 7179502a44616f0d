// settings.csv as a stranger or a broken disk can leave it: settings that read are written back
// to the same settings, and a damaged file is named by its line.
#include <cstdint>
#include <string>

#include "device_settings.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = parse_settings(fuzz_text(data, size));
    if (const auto* fault = std::get_if<std::string>(&read)) {
        fuzz_check(fault->starts_with("line "), "a fault names its line");
        return 0;
    }
    const auto& values = std::get<SettingValues>(read);
    const auto again = parse_settings(settings_csv(values));
    fuzz_check(
        std::holds_alternative<SettingValues>(again) && std::get<SettingValues>(again) == values,
        "settings read back alike once written");
    return 0;
}
