// The guides in Korean that come with every build, and the way a device opens one: the desktop in
// the system's browser from the files beside the program, the browser build in a new tab of the
// site. The corner's "도움말" opens the guide for carers, which links the staff's.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

enum class HelpGuide { carers, staff };

// The guide's page, without its ending: "사용-안내" for carers, "기관-안내" for a centre's staff.
std::string_view guide_name(HelpGuide guide);
// Its title as the corner names it: "사용 안내", "기관 안내".
std::string_view guide_title(HelpGuide guide);

class HelpOpener {
public:
    virtual ~HelpOpener() = default;
    // Opens the guide; what to tell the carer: that it opened, or why not and where the file is.
    virtual std::string open(HelpGuide guide) = 0;
};

// The desktop's guides: NAME.html in folder, handed to open (the system's browser).
class FolderGuides : public HelpOpener {
public:
    FolderGuides(std::filesystem::path folder,
                 std::function<bool(const std::filesystem::path&)> open);
    std::string open(HelpGuide guide) override;

private:
    std::filesystem::path folder_;
    std::function<bool(const std::filesystem::path&)> open_;
};
