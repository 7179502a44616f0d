// settings.csv as a stranger or a broken disk can leave it: settings that read are written back
// to the same settings, a damaged row is named by its line and costs no other row, and a file read
// with a byte-order mark or with LF or CR-only line ends reads as it does with CR LF.
#include <cstdint>
#include <string>

#include "device_settings.h"
#include "fuzz_check.h"
#include "fuzz_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SettingsText read = parse_settings(fuzz_text(data, size));
    if (!read.fault.empty()) {
        fuzz_check(read.fault.starts_with("line "), "a fault names its line");
        fuzz_check(read.values.empty() && read.damaged.empty(), "a text with a fault holds none");
        return 0;
    }
    for (const std::string& fault : read.damaged.faults) {
        fuzz_check(fault.starts_with("line "), "a damaged row names its line");
    }
    const std::string written = settings_csv(read.values);
    const SettingsText again = parse_settings(written);
    fuzz_check(again.fault.empty() && again.damaged.empty() && again.values == read.values,
               "settings read back alike once written");
    bool plain = true;
    for (const auto& [name, value] : read.values) {
        plain = plain && !holds_line_break(name) && !holds_line_break(value);
    }
    if (plain) {
        for (const std::string& form : line_end_forms(written)) {
            const SettingsText other = parse_settings(form);
            fuzz_check(other.fault.empty() && other.values == read.values,
                       "a byte-order mark and any line ends read alike");
        }
    }
    return 0;
}
