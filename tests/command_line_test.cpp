// The desktop program's command line, where an installed program finds its files, and where the
// records go in each case.
#include "command_line.h"

#include <gtest/gtest.h>

#include <sstream>

#include "main_program.h"
#include "platform_utils.h"
#include "shared_session_logger.h"
#include "test_support.h"

namespace {

TEST(CommandLine, ReadsTheOptionsAndTheEnvironment) {
    struct Case {
        std::vector<std::string> arguments;
        const char* environment;
        bool help;
        bool version;
        std::optional<std::filesystem::path> records_dir;
    };
    const Case cases[] = {
        {{}, nullptr, false, false, std::nullopt},
        {{}, "", false, false, std::nullopt},
        {{}, "/srv/기록", false, false, "/srv/기록"},
        {{"--records-dir", "/a b"}, "/srv", false, false, "/a b"},
        {{"--records-dir=/c"}, nullptr, false, false, "/c"},
        {{"--help"}, nullptr, true, false, std::nullopt},
        {{"-h", "--version"}, nullptr, true, true, std::nullopt},
    };
    for (const Case& item : cases) {
        const CommandLine line = parse_command_line(item.arguments, item.environment);
        EXPECT_EQ(line.error, "");
        EXPECT_EQ(line.help, item.help);
        EXPECT_EQ(line.version, item.version);
        EXPECT_EQ(line.records_dir, item.records_dir);
    }
    for (const std::vector<std::string>& wrong : std::vector<std::vector<std::string>>{
             {"--records-dir"}, {"--records-dir="}, {"--fast"}, {"extra"}}) {
        EXPECT_NE(parse_command_line(wrong, nullptr).error, "") << wrong.front();
    }
}

TEST(DesktopEntry, PrintsHelpAndVersionAndRefusesWrongOptionsWithoutOpeningAWindow) {
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(desktop_entry({"--help"}, output, errors), 0);
    EXPECT_NE(output.str().find("--records-dir 폴더"), std::string::npos) << output.str();
    EXPECT_NE(output.str().find("TAVLO_RECORDS_DIR"), std::string::npos);
    EXPECT_NE(output.str().find("이번 기록 폴더: " + default_log_dir().string()), std::string::npos)
        << "a build keeps the family root's folder";
    output.str("");
    EXPECT_EQ(desktop_entry({"--version"}, output, errors), 0);
    EXPECT_EQ(output.str(), "Tavlo 1.0.0\n");
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(desktop_entry({"--fullscreen-now"}, output, errors), 2);
    EXPECT_NE(errors.str().find("알 수 없는 옵션입니다: --fullscreen-now"), std::string::npos);
}

// A build keeps its assets beside the program; an installed program finds them in
// ../share/tavlo from bin/, in any prefix.
TEST(ResourceBase, FindsTheAssetsBesideTheProgramOrInstalled) {
    TempDir temp;
    const auto prefix = temp.path() / "opt" / "somewhere";
    std::filesystem::create_directories(prefix / "bin");
    EXPECT_EQ(find_resource_base(prefix / "bin").directory, prefix / "bin");
    EXPECT_FALSE(find_resource_base(prefix / "bin").installed);

    std::filesystem::create_directories(prefix / "share" / "tavlo" / "assets" / "icons");
    const ResourceBase installed = find_resource_base(prefix / "bin");
    EXPECT_EQ(installed.directory, prefix / "share" / "tavlo");
    EXPECT_TRUE(installed.installed);

    std::filesystem::create_directories(prefix / "bin" / "assets");
    EXPECT_EQ(find_resource_base(prefix / "bin").directory, prefix / "bin")
        << "assets beside the program win: a copy moved with its assets";
}

TEST(RecordsFolder, FollowsTheChoiceThenHowTheProgramRuns) {
    const std::filesystem::path user = "/home/kim/.local/share/Tavlo";
    EXPECT_EQ(records_folder_for("/chosen", true, user), "/chosen");
    EXPECT_EQ(records_folder_for("/chosen", false, std::nullopt), "/chosen");
    EXPECT_EQ(records_folder_for(std::nullopt, true, user), user / "session_logs");
    EXPECT_EQ(records_folder_for(std::nullopt, false, user), default_log_dir());
    EXPECT_EQ(records_folder_for(std::nullopt, true, std::nullopt),
              std::filesystem::current_path() / "session_logs");
}

}  // namespace
