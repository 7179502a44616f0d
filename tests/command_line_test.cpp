// The desktop program's command line, where an installed program finds its files, and where the
// records go in each case.
#include "command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include "main_program.h"
#include "platform.h"
#include "resource_paths.h"
#include "shared_session_logger.h"
#include "test_support.h"
#include "utf8.h"

namespace {

TEST(CommandLine, ReadsTheOptionsAndTheEnvironment) {
    struct Case {
        std::vector<std::string> arguments;
        const char* environment;
        bool help;
        bool version;
        const char* records_dir;  // UTF-8, or nullptr for none
    };
    const Case cases[] = {
        {{}, nullptr, false, false, nullptr},
        {{}, "", false, false, nullptr},
        {{}, "/srv/기록", false, false, "/srv/기록"},
        {{"--records-dir", "/a b"}, "/srv", false, false, "/a b"},
        {{"--records-dir=/c"}, nullptr, false, false, "/c"},
        {{"--records-dir", "C:\\Users\\김철수\\기록"},
         nullptr,
         false,
         false,
         "C:\\Users\\김철수\\기록"},
        {{"--help"}, nullptr, true, false, nullptr},
        {{"-h", "--version"}, nullptr, true, true, nullptr},
    };
    for (const Case& item : cases) {
        const CommandLine line = parse_command_line(item.arguments, item.environment);
        EXPECT_EQ(line.error, "");
        EXPECT_EQ(line.help, item.help);
        EXPECT_EQ(line.version, item.version);
        EXPECT_EQ(line.records_dir ? std::optional(path_to_utf8(*line.records_dir)) : std::nullopt,
                  item.records_dir ? std::optional<std::string>(item.records_dir) : std::nullopt);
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
    // A build keeps the family root's folder; a build for Windows, which has none, the player's.
    const std::filesystem::path expected =
        family_log_dir() ? *family_log_dir() : *per_user_data_directory() / "session_logs";
    EXPECT_NE(output.str().find("이번 기록 폴더: " + path_to_utf8(expected)), std::string::npos)
        << output.str();
    EXPECT_NE(output.str().find("사용 안내와 기관 안내 (관리의 '도움말'): " +
                                path_to_utf8(guides_directory()) + "\n"),
              std::string::npos)
        << output.str();
    output.str("");
    EXPECT_EQ(desktop_entry({"--version"}, output, errors), 0);
    EXPECT_EQ(output.str(), "Tavlo 1.0.0\n");
    EXPECT_EQ(errors.str(), "");
    EXPECT_EQ(desktop_entry({"--fullscreen-now"}, output, errors), 2);
    EXPECT_NE(errors.str().find("알 수 없는 옵션입니다: --fullscreen-now"), std::string::npos);
}

// One copy per records folder: the first holds it, a second is told and writes nothing, and the
// folder is free again once the first lets go.
TEST(DesktopEntry, ASecondCopyOnAHeldRecordsFolderWritesNothing) {
    TempDir temp;
    const std::filesystem::path records = temp.path() / utf8_to_path("기록");
    std::optional<FolderLock> first = FolderLock::take(records);
    ASSERT_EQ(first->state(), FolderLockState::held);
    EXPECT_EQ(FolderLock::take(records).state(), FolderLockState::elsewhere);

    std::ostringstream errors;
    EXPECT_EQ(hold_records(records, errors, false), std::nullopt);
    EXPECT_EQ(errors.str(),
              "Tavlo: 게임이 이미 열려 있습니다. 열려 있는 창에서 하세요. 기록 폴더: " +
                  path_to_utf8(records) + "\n");
    // The centre's fetch goes on beside the open game (here it finds no centre to fetch from),
    // under a lock of its own that keeps a second fetch out.
    std::ostringstream output;
    errors.str("");
    EXPECT_EQ(
        desktop_entry({"--records-dir", path_to_utf8(records), "--fetch-centre"}, output, errors),
        1);
    EXPECT_EQ(errors.str(),
              "Tavlo: 기관 연결이 없습니다. 관리의 '기관 연결'에서 주소, 기기 "
              "이름, 비밀번호를 적어 주세요.\n");
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(records)) {
        written.insert(path_to_utf8(entry.path().filename()));
    }
    EXPECT_EQ(written, (std::set<std::string>{FOLDER_LOCK_FILE, FETCH_LOCK_FILE}))
        << "nothing but the locks";
    const FolderLock fetching = FolderLock::take(records, FETCH_LOCK_FILE);
    ASSERT_EQ(fetching.state(), FolderLockState::held);
    errors.str("");
    EXPECT_EQ(
        desktop_entry({"--records-dir", path_to_utf8(records), "--fetch-centre"}, output, errors),
        3);
    EXPECT_EQ(errors.str(),
              "Tavlo: 다른 곳에서 기관 기록을 가져오는 중입니다. 끝난 뒤에 다시 해 보세요.\n");
    EXPECT_EQ(output.str(), "");

    first.reset();
    const std::optional<FolderLock> again = hold_records(records, errors, false);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->state(), FolderLockState::held) << "free once the first let go";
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

// The guides lie in guides/ beside a build's program, and in the system's documentation folder
// (share/doc/tavlo/guides) for an installed one; the browser is handed their file:// address with
// every byte of a Hangul name written out.
TEST(Guides, AreFoundBesideTheProgramOrInTheDocumentationAndOpenedByTheirAddress) {
    EXPECT_EQ(guides_directory_for({"/opt/tavlo/bin", false}),
              std::filesystem::path("/opt/tavlo/bin/guides"));
    EXPECT_EQ(guides_directory_for({"/usr/share/tavlo", true}),
              std::filesystem::path("/usr/share/doc/tavlo/guides"));
    const struct {
        std::string path;
        std::string url;
    } cases[] = {
        {"/usr/share/doc/tavlo/guides/사용-안내.html",
         "file:///usr/share/doc/tavlo/guides/%EC%82%AC%EC%9A%A9-%EC%95%88%EB%82%B4.html"},
        {"/home/kim/My Tavlo/guides/a#b.html", "file:///home/kim/My%20Tavlo/guides/a%23b.html"},
        {"C:\\Users\\김철수\\Tavlo\\guides\\x.html",
         "file:///C:/Users/%EA%B9%80%EC%B2%A0%EC%88%98/Tavlo/guides/x.html"},
    };
    for (const auto& [path, url] : cases) {
        EXPECT_EQ(file_url(utf8_to_path(path)), url) << path;
    }
}

TEST(RecordsFolder, FollowsTheChoiceThenHowTheProgramRuns) {
    const std::filesystem::path chosen = "/chosen";
    const std::filesystem::path beside = "/stick/Tavlo/session_logs";
    const std::filesystem::path checkout = "/src/tavlo/session_logs";
    const std::filesystem::path user = "/home/kim/.local/share/Tavlo";
    const std::filesystem::path here = std::filesystem::current_path() / "session_logs";
    // The player's data folder as the program asks for it: only when it is the place.
    const auto data_folder = [](std::optional<std::filesystem::path> folder) {
        return [folder] { return folder; };
    };
    struct Case {
        const char* what;
        RecordsPlaces places;
        std::filesystem::path folder;
    };
    const Case cases[] = {
        {"chosen over everything", {chosen, beside, true, checkout, data_folder(user)}, chosen},
        {"chosen in a build",
         {chosen, std::nullopt, false, std::nullopt, data_folder(std::nullopt)},
         chosen},
        {"a portable copy", {std::nullopt, beside, false, checkout, data_folder(user)}, beside},
        {"installed, beside a folder",
         {std::nullopt, beside, true, std::nullopt, data_folder(user)},
         beside},
        {"a build", {std::nullopt, std::nullopt, false, checkout, data_folder(user)}, checkout},
        {"installed",
         {std::nullopt, std::nullopt, true, checkout, data_folder(user)},
         user / "session_logs"},
        {"a Windows build",
         {std::nullopt, std::nullopt, false, std::nullopt, data_folder(user)},
         user / "session_logs"},
        {"no data folder",
         {std::nullopt, std::nullopt, true, std::nullopt, data_folder(std::nullopt)},
         here},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(records_folder_for(item.places), item.folder) << item.what;
    }
}

// An unpacked portable zip has session_logs/ beside tavlo.exe; a copy without it has none.
TEST(RecordsFolder, IsBesideAPortableProgramOnlyWhenThatFolderIsThere) {
    TempDir temp;
    const std::filesystem::path program_dir = temp.path() / utf8_to_path("휴대용 Tavlo");
    std::filesystem::create_directories(program_dir);
    EXPECT_EQ(portable_records_folder(program_dir), std::nullopt);
    write_bytes(program_dir / "session_logs", "a file, not a folder");
    EXPECT_EQ(portable_records_folder(program_dir), std::nullopt);
    std::filesystem::remove(program_dir / "session_logs");
    std::filesystem::create_directory(program_dir / "session_logs");
    EXPECT_EQ(portable_records_folder(program_dir), program_dir / "session_logs");
}

// The environment's records folder in any script: Hangul reaches the program unchanged.
TEST(RecordsFolder, ReadsTheEnvironmentInUtf8) {
    constexpr const char* name = "TAVLO_TEST_FOLDER";
    const std::string folder = "C:\\Users\\김철수\\기록";
#ifdef _WIN32
    ASSERT_EQ(::_wputenv_s(utf8_to_path(name).c_str(), utf8_to_path(folder).c_str()), 0);
#else
    ASSERT_EQ(::setenv(name, folder.c_str(), 1), 0);
#endif
    EXPECT_EQ(environment_text(name), folder);
    EXPECT_EQ(environment_text("TAVLO_TEST_NO_SUCH_VARIABLE"), std::nullopt);
}

}  // namespace
