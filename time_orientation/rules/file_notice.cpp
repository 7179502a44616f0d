/*
 * Words the device's file faults for the carer's corner and for the menu. The corner's line names
 * the first fault only and counts the others, so it stays one line however many there are; the
 * menu's line just tells that some are waiting.
 */
#include "file_notice.h"

#include "language.h"
#include "utf8.h"

namespace {

// A file as the carer finds it: within the records folder where it lies there, else whole.
std::string shown_path(const std::filesystem::path& file, const std::filesystem::path& records) {
    // Compares the paths as text without touching the disk, so it works for a file that is gone.
    // The result is empty when no relative path exists, and begins with ".." when the file lies
    // outside records; both show the whole path.
    const std::filesystem::path inside = file.lexically_relative(records);
    const bool within = !inside.empty() && *inside.begin() != "..";
    return path_to_utf8(within ? inside : file);
}

}  // namespace

std::string file_fault_line(const FileFaults& faults, const std::filesystem::path& records) {
    if (faults.empty()) {
        return {};
    }
    const FileFault& first = faults.list().front();
    std::string line;
    switch (first.kind) {
        case FileFaultKind::set_aside:
            line = std::string(FILE_TEXT::SET_ASIDE) + shown_path(first.file, records) + " → " +
                   shown_path(first.aside, records);
            break;
        case FileFaultKind::unreadable:
            line = std::string(FILE_TEXT::UNREADABLE) + shown_path(first.file, records);
            break;
        case FileFaultKind::unwritable:
            line = std::string(FILE_TEXT::UNWRITABLE) + shown_path(first.file, records);
            break;
    }
    if (faults.list().size() > 1) {
        // The first fault is already named, so three faults add a count of 2.
        line += std::string(FILE_TEXT::MORE_BEFORE) + std::to_string(faults.list().size() - 1) +
                std::string(FILE_TEXT::MORE_AFTER);
    }
    return line;
}

std::string file_menu_line(const FileFaults& unseen) {
    return unseen.empty() ? std::string() : std::string(FILE_TEXT::MENU_LINE);
}
