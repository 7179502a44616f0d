// The guide in Korean for carers that comes with every build (it links the staff's), and the way a
// device opens it: the desktop in the system's browser from the file beside the program, the
// browser build in a new tab of the site. The corner's "도움말" opens it.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "language.h"

// The carers' guide's page in the guides' folder.
inline constexpr std::string_view CARERS_GUIDE_PAGE = PEOPLE_TEXT::GUIDE_PAGE;

class HelpOpener {
public:
    virtual ~HelpOpener() = default;
    // Opens the carers' guide; what to tell the carer: that it opened, or why not and where the
    // file is.
    virtual std::string open() = 0;
};

// The desktop's guide: the page in folder, handed to open (the system's browser).
class FolderGuides : public HelpOpener {
public:
    FolderGuides(std::filesystem::path folder,
                 std::function<bool(const std::filesystem::path&)> open);
    std::string open() override;

private:
    std::filesystem::path folder_;
    std::function<bool(const std::filesystem::path&)> open_;
};
