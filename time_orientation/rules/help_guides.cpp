#include "help_guides.h"

#include "language.h"
#include "utf8.h"

std::string_view guide_name(HelpGuide guide) {
    return guide == HelpGuide::carers ? "사용-안내" : "기관-안내";
}

std::string_view guide_title(HelpGuide guide) {
    return guide == HelpGuide::carers ? PEOPLE_TEXT::CARERS_GUIDE : PEOPLE_TEXT::STAFF_GUIDE;
}

FolderGuides::FolderGuides(std::filesystem::path folder,
                           std::function<bool(const std::filesystem::path&)> open)
    : folder_(std::move(folder)), open_(std::move(open)) {}

std::string FolderGuides::open(HelpGuide guide) {
    const std::filesystem::path page =
        folder_ / utf8_to_path(std::string(guide_name(guide)) + ".html");
    std::error_code error;
    if (!std::filesystem::is_regular_file(page, error)) {
        return std::string(PEOPLE_TEXT::GUIDE_MISSING) + path_to_utf8(page);
    }
    if (!open_(page)) {
        return std::string(PEOPLE_TEXT::GUIDE_NOT_OPENED) + path_to_utf8(page);
    }
    return std::string(guide_title(guide)) + std::string(PEOPLE_TEXT::GUIDE_OPENED);
}
