#include "help_guides.h"

#include "language.h"
#include "utf8.h"

FolderGuides::FolderGuides(std::filesystem::path folder,
                           std::function<bool(const std::filesystem::path&)> open)
    : folder_(std::move(folder)), open_(std::move(open)) {}

std::string FolderGuides::open() {
    const std::filesystem::path page = folder_ / utf8_to_path(std::string(CARERS_GUIDE_PAGE));
    std::error_code error;
    if (!std::filesystem::is_regular_file(page, error)) {
        return std::string(PEOPLE_TEXT::GUIDE_MISSING) + path_to_utf8(page);
    }
    if (!open_(page)) {
        return std::string(PEOPLE_TEXT::GUIDE_NOT_OPENED) + path_to_utf8(page);
    }
    return std::string(PEOPLE_TEXT::GUIDE_OPENED);
}
