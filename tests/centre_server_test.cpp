// A centre's records through real servers on loopback (tests/centre_servers.sh starts them):
// devices that join in the carer's corner, play and send their sealed sessions to Apache with
// mod_dav, the staff computer fetching them into its records, and the faults of a real network: a
// server down during play, an answer lost, a wrong password, damaged and foreign files, and nginx,
// which overwrites a file silently.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <tuple>

#include "centre_inbox.h"
#include "csv.h"
#include "durable_file.h"
#include "folder_lock.h"
#include "levels.h"
#include "platform_transport.h"
#include "rule_book.h"
#include "rules_support.h"
#include "sealed_session.h"
#include "staff_files.h"
#include "test_support.h"
#include "utf8.h"

#ifndef _WIN32
#include "curl_transport.h"
#endif

namespace {

constexpr GameConstants GAME{"Tavlo", "time_orientation", 2};
constexpr int TOAST_FRAMES = 3;
constexpr std::string_view CODE = "p0123456789";
constexpr std::string_view NAME = "김영희";

// What tests/centre_servers.sh wrote about the servers it started.
std::map<std::string, std::string> read_servers() {
    std::map<std::string, std::string> values;
    const char* folder = std::getenv("TAVLO_CENTRE_SERVERS");
    if (folder == nullptr) {
        return values;
    }
    std::ifstream file(std::filesystem::path(folder) / "servers.env");
    for (std::string line; std::getline(file, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            values[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return values;
}

// Runs scripts/centre-server.sh on the tests' Apache: "stop" or "start".
void apache(const std::string& what, const std::string& folder) {
    const std::string command = "bash '" TAVLO_SOURCE_DIR "/scripts/centre-server.sh' " + what +
                                " '" + folder + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Passes every request to the real server, but loses the answer to the first PUT, as a network
// that drops the connection after the server took the file.
class LosingTransport final : public DavTransport {
public:
    void begin(const CentreLink& link, DavRequest request) override {
        putting_ = request.method == "PUT";
        real_->begin(link, std::move(request));
    }
    std::optional<DavResponse> poll() override {
        auto response = real_->poll();
        if (response && putting_ && !lost_) {
            lost_ = true;
            taken_status = response->status;
            return no_answer("the connection was reset");
        }
        return response;
    }
    int taken_status{0};

private:
    std::shared_ptr<DavTransport> real_ = platform_dav_transport();
    bool putting_{false};
    bool lost_{false};
};

// One computer of the centre: its records folder, its clocks and its rule book.
class Computer {
public:
    explicit Computer(LocalTime now, bool staff = false) : clock_(now), staff_(staff) {
        PlayerRoster(records_.path()).update([](std::vector<Player>& players) {
            players.push_back(
                {std::string(CODE), std::string(NAME), "#4e89b0", "2028-01-01T09:00:00", 0, {}});
        });
        start();
    }
    // A new start of the program over the same folder.
    void start() {
        rules_.reset();
        rules_ = make_rule_book(
            records_.path(), clock_,
            {GAME.SESSION_NAME, {1440, 900}, 7, TOAST_FRAMES, [this] { return elapsed_; }});
        std::optional<std::filesystem::path> keys;
        if (staff_) {
            keys = keys_.path() / "centre-keys.txt";
        }
        rules_->use_centre(platform_dav_transport(), keys);
    }
    RuleBook& rules() { return *rules_; }
    const std::filesystem::path& records() const { return records_.path(); }
    void set_clock(LocalTime now) { clock_.set(now); }

    void open_corner() {
        hold_corner_open(*rules_);
        ASSERT_EQ(rules_->state().screen, GameState::corner);
    }
    // Types the folder, the account and its password on "기관 연결", as a carer would.
    void enter_link(const std::string& address, const std::string& user,
                    const std::string& password) {
        open_corner();
        ASSERT_TRUE(rules_->take(action::OpenCentre{}));
        for (const auto& [field, text] :
             {std::pair{CentreField::address, address}, std::pair{CentreField::user, user},
              std::pair{CentreField::password, password}}) {
            ASSERT_TRUE(rules_->take(action::EditCentre{field}));
            // The address and the name come with what was kept; a carer clears them first.
            for (std::size_t letter = 0; letter < 100; ++letter) {
                rules_->apply(intent::EraseBack{});
            }
            rules_->apply(intent::TypeText{text});
            rules_->apply(intent::Confirm{});
            ASSERT_EQ(rules_->corner().page, CornerPage::centre) << rules_->corner().message;
        }
    }
    // Joins: the centre's key is read from its folder.
    std::string join(const std::string& address, const std::string& user,
                     const std::string& password) {
        enter_link(address, user, password);
        EXPECT_TRUE(rules_->take(action::Join{}));
        // The answer comes in a later frame.
        for (int round = 0; round < 2'000 && rules_->corner().message == "연결하는 중입니다...";
             ++round) {
            rules_->tick();
            std::this_thread::sleep_for(std::chrono::milliseconds{5});
        }
        const std::string message = rules_->corner().message;
        rules_->apply(intent::Back{});
        rules_->apply(intent::Back{});
        return message;
    }
    // Joins an https:// folder whose certificate comes from the centre's own authority: the
    // fingerprint the page asks about, then, after "네, 같습니다", the join's answer.
    std::pair<std::string, std::string> join_trusting(const std::string& address,
                                                      const std::string& user,
                                                      const std::string& password) {
        enter_link(address, user, password);
        rules_->apply(intent::Back{});
        rules_->apply(intent::Back{});
        return join_as_kept();
    }
    // "연결하기" with the link the settings hold, and "네, 같습니다" when the page asks about a
    // certificate authority: the fingerprint it showed (empty when it asked nothing) and the
    // answer.
    std::pair<std::string, std::string> join_as_kept() {
        open_corner();
        EXPECT_TRUE(rules_->take(action::OpenCentre{}));
        EXPECT_TRUE(rules_->take(action::Join{}));
        const auto wait = [this] {
            for (int round = 0; round < 2'000 && rules_->corner().message == "연결하는 중입니다...";
                 ++round) {
                rules_->tick();
                std::this_thread::sleep_for(std::chrono::milliseconds{5});
            }
        };
        wait();
        // The fingerprint stands on two lines, the second after the one that names it.
        std::string shown;
        const auto& lines = rules_->state().controls->lines;
        for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
            if (lines[index].starts_with("인증서 지문: ")) {
                shown = lines[index].substr(std::string_view("인증서 지문: ").size()) + " " +
                        lines[index + 1];
            }
        }
        if (!shown.empty()) {
            EXPECT_TRUE(rules_->take(action::TrustAuthority{}));
            wait();
        }
        const std::string message = rules_->corner().message;
        rules_->apply(intent::Back{});
        rules_->apply(intent::Back{});
        return {shown, message};
    }
    // Plays one level as the player and goes back to the menu: one session, "stopped".
    void play_session() {
        if (rules_->state().screen == GameState::picker) {
            ASSERT_TRUE(rules_->take(action::Pick{std::string(CODE)}));
        }
        ASSERT_EQ(rules_->people().playing(), CODE);
        ASSERT_TRUE(rules_->take(action::Start{}, PressedBy::pointer));
        while (rules_->in_play()) {
            rules_->apply(
                intent::PressOption{rules_->level_manager().get_current_trial().correct_index});
            for (int frame = 0; frame < TOAST_FRAMES; ++frame) {
                rules_->tick();
            }
        }
        ASSERT_TRUE(rules_->take(action::Menu{}, PressedBy::pointer));
    }
    // Frames go by, with time, until the outbox is empty or ten seconds passed.
    bool send_all() {
        for (int round = 0; round < 2'000 && rules_->outbox().waiting() > 0; ++round) {
            rules_->tick();
            elapsed_ += std::chrono::milliseconds{50};
            std::this_thread::sleep_for(std::chrono::milliseconds{5});
        }
        return rules_->outbox().waiting() == 0;
    }
    // Frames go by with time, half a second each, until done() or a minute of the game passed.
    template <typename Done>
    bool frames_until(Done done) {
        for (int round = 0; round < 2'000 && !done(); ++round) {
            rules_->tick();
            elapsed_ += std::chrono::milliseconds{500};
            std::this_thread::sleep_for(std::chrono::milliseconds{5});
        }
        return done();
    }
    std::filesystem::path keys_file() const { return keys_.path() / "centre-keys.txt"; }
    // Frames go by until the outbox tried and failed once.
    void fail_once() {
        for (int round = 0; round < 2'000; ++round) {
            rules_->tick();
            if (!rules_->outbox().busy() && rules_->outbox().problem() != OutboxProblem::none) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds{5});
        }
    }
    // "기관 기록 가져오기" on the staff view; the corner's answer.
    std::string fetch() {
        open_corner();
        EXPECT_TRUE(rules_->take(action::OpenStaff{}));
        EXPECT_TRUE(rules_->take(action::FetchCentre{}));
        const std::string message = rules_->corner().message;
        rules_->apply(intent::Back{});
        rules_->apply(intent::Back{});
        return message;
    }
    // The session rows the records hold for the player, in file order.
    std::vector<std::string> sessions() const {
        std::vector<std::string> started;
        constexpr std::string_view WANTED[] = {"started_at"};
        for_each_csv_row(
            read_whole_file(player_folder(records_.path(), CODE) / "time_orientation_sessions.csv"),
            SESSION_COLUMNS, WANTED, [&started](const CsvRow& row) {
                started.push_back(row["started_at"]);
                return true;
            });
        return started;
    }
    std::string corner_lines() { return page_lines(action::OpenCentre{}); }
    // The outbox is not sending now: a file the server took has had its answer too.
    bool outbox_idle() const { return !rules_->outbox().busy(); }
    std::string staff_lines() { return page_lines(action::OpenStaff{}); }
    std::string page_lines(const Action& page) {
        open_corner();
        rules_->take(page);
        std::string text;
        for (const std::string& line : rules_->state().controls->lines) {
            text += line + "\n";
        }
        rules_->apply(intent::Back{});
        rules_->apply(intent::Back{});
        return text;
    }

private:
    TempDir records_;
    TempDir keys_;
    ManualClock clock_;
    bool staff_{false};
    std::chrono::milliseconds elapsed_{0};
    std::unique_ptr<RuleBook> rules_;
};

class CentreServerTest : public ::testing::Test {
protected:
    std::map<std::string, std::string> servers = read_servers();
    std::string url;
    std::filesystem::path served;  // the Apache folder's files

    void SetUp() override {
        ASSERT_FALSE(servers.empty())
            << "TAVLO_CENTRE_SERVERS names no folder of tests/centre_servers.sh; run through ctest";
        url = servers["apache_url"];
        served = std::filesystem::path(servers["apache_folder"]) / "centre";
        // Each test starts with an empty folder, as a new centre does.
        for (const char* part : {"done", "set-aside", "centre.pub"}) {
            std::filesystem::remove_all(served / part);
        }
        for (const char* device : {"tab1", "tab2"}) {
            std::filesystem::remove_all(served / "inbox" / device);
            std::filesystem::create_directories(served / "inbox" / device);
        }
    }
    CentreLink link(const std::string& user) {
        return {url, user, servers[user + "_password"], {}};
    }
    std::string join(Computer& device, const std::string& user) {
        return device.join(url, user, servers[user + "_password"]);
    }
    std::string staff_fetch(Computer& staff) {
        staff.enter_link(url, "staff", servers["staff_password"]);
        staff.rules().apply(intent::Back{});
        staff.rules().apply(intent::Back{});
        return staff.fetch();
    }
    // Every file the server holds, as bytes.
    std::string everything_served() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(served)) {
            if (entry.is_regular_file()) {
                all += read_whole_file(entry.path());
            }
        }
        return all;
    }
    std::size_t files_in(const std::filesystem::path& folder) const {
        std::size_t count = 0;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            count += entry->is_regular_file() ? 1U : 0U;
        }
        return count;
    }
};

TEST_F(CentreServerTest, TwoDevicesAndOnePlayerMergeOnceAndInTimeOrder) {
    Computer staff(at(2028, 3, 2, 18), true);
    EXPECT_EQ(staff_fetch(staff), "가져왔습니다: 새 기록 0개")
        << "the first fetch publishes the key";
    ASSERT_TRUE(std::filesystem::exists(served / "centre.pub"));

    Computer tab1(at(2028, 3, 2, 10));
    Computer tab2(at(2028, 3, 2, 9));
    EXPECT_EQ(join(tab1, "tab1"), "연결했습니다. 지문을 기관 컴퓨터의 것과 견주어 보세요.");
    EXPECT_EQ(join(tab2, "tab2"), "연결했습니다. 지문을 기관 컴퓨터의 것과 견주어 보세요.");
    const std::string fingerprint = staff.corner_lines();
    EXPECT_NE(tab1.corner_lines().find(fingerprint.substr(fingerprint.rfind(": ") + 2, 19)),
              std::string::npos)
        << "the device shows the fingerprint the staff computer shows:\n"
        << fingerprint << tab1.corner_lines();

    tab2.play_session();  // 09:00, sent last
    tab1.play_session();  // 10:00
    tab1.set_clock(at(2028, 3, 2, 11));
    tab1.play_session();  // 11:00
    ASSERT_TRUE(tab1.send_all());
    EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 2개");
    ASSERT_TRUE(tab2.send_all());
    EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 1개");
    EXPECT_EQ(staff.sessions(),
              (std::vector<std::string>{"2028-03-02T09:00:00", "2028-03-02T10:00:00",
                                        "2028-03-02T11:00:00"}));
    EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 0개") << "the inbox was emptied";
    EXPECT_EQ(files_in(served / "done" / "tab1"), 2U);
    EXPECT_EQ(files_in(served / "done" / "tab2"), 1U);

    // Nothing on the server tells who played, when, or what they answered.
    const std::string all = everything_served();
    for (const std::string_view readable :
         {NAME, CODE, std::string_view{"2028-03-02"}, std::string_view{"time_orientation"},
          std::string_view{"요일"}}) {
        EXPECT_EQ(all.find(readable), std::string::npos) << readable;
    }
}

// The game killed after a session's row was written and before it was sealed: the logs hold it,
// the outbox does not. The next start seals it once, and the staff computer takes it once.
TEST_F(CentreServerTest, ASessionAKillKeptFromTheOutboxArrivesOnceAfterTheRestart) {
    Computer staff(at(2028, 3, 2, 18), true);
    ASSERT_EQ(staff_fetch(staff), "가져왔습니다: 새 기록 0개");
    Computer tab1(at(2028, 3, 2, 10));
    join(tab1, "tab1");
    tab1.play_session();
    ASSERT_TRUE(tab1.send_all());

    const std::filesystem::path folder = player_folder(tab1.records(), CODE);
    const std::string started = "2028-03-02T10:30:00";
    write_bytes(folder / "time_orientation_sessions.csv",
                read_whole_file(folder / "time_orientation_sessions.csv") +
                    csv_row({"time_orientation", "completed", started, "2028-03-02T10:31:00", "60",
                             "ko", "1", "1", "0", "0", "0", "1"}));
    write_bytes(
        folder / "time_orientation_answers.csv",
        read_whole_file(folder / "time_orientation_answers.csv") +
            csv_row({"time_orientation", started, "2028-03-02T10:30:20", "1", "1", "weekday",
                     "오늘은 무슨 요일인가요?", "목요일", "목요일", "1", "2000"}));
    EXPECT_EQ(tab1.rules().outbox().waiting(), 0U);
    tab1.start();  // the game started again after the kill
    EXPECT_EQ(tab1.rules().outbox().waiting(), 1U) << "sealed at the start";
    ASSERT_TRUE(tab1.send_all());
    tab1.start();
    EXPECT_EQ(tab1.rules().outbox().waiting(), 0U) << "once: the ledger holds it";
    EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 2개");
    EXPECT_EQ(staff.sessions().size(), 2U);
    EXPECT_EQ(staff.sessions().back(), started);
}

TEST_F(CentreServerTest, SessionsPlayedWhileTheServerIsDownArriveOnceAfterARestart) {
#ifdef _WIN32
    GTEST_SKIP() << "the server is stopped and started by a shell script, which Wine cannot run";
#endif
    Computer staff(at(2028, 3, 2, 18), true);
    staff_fetch(staff);
    Computer tab1(at(2028, 3, 2, 10));
    join(tab1, "tab1");

    apache("stop", servers["apache_folder"]);
    tab1.play_session();
    tab1.set_clock(at(2028, 3, 2, 10, 30));
    tab1.play_session();
    tab1.fail_once();
    EXPECT_EQ(tab1.rules().outbox().problem(), OutboxProblem::unreachable);
    // How many wait and since when, then why and that they go by themselves.
    EXPECT_NE(tab1.corner_lines().find("▲ 보낼 기록 2개가 기다립니다  ·  3월 2일 10:00부터\n"
                                       "서버에 닿지 않습니다. 주소와 네트워크를 확인하세요. "
                                       "서버에 닿으면 저절로 보냅니다."),
              std::string::npos)
        << tab1.corner_lines();

    tab1.start();  // the game closed and opened again
    EXPECT_EQ(tab1.rules().outbox().waiting(), 2U);
    apache("start", servers["apache_folder"]);
    ASSERT_TRUE(tab1.send_all());
    EXPECT_EQ(tab1.corner_lines().find("보낼 기록 2개"), std::string::npos);
    EXPECT_TRUE(tab1.corner_lines().starts_with(
        "● 연결됨  ·  모두 보냈습니다  ·  마지막으로 보낸 때 3월 2일 10:30\n"))
        << tab1.corner_lines();
    EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 2개");
    EXPECT_EQ(staff.sessions(),
              (std::vector<std::string>{"2028-03-02T10:00:00", "2028-03-02T10:30:00"}));
}

class CentreHttpsTest : public CentreServerTest {
protected:
    std::string https;
    std::filesystem::path folder;
    void SetUp() override {
        CentreServerTest::SetUp();
        https = servers["https_url"];
        folder = servers["https_folder"];
        std::filesystem::remove(folder / "centre" / "centre.pub");
        std::filesystem::remove_all(folder / "centre" / "inbox" / "tab1");
        std::filesystem::create_directories(folder / "centre" / "inbox" / "tab1");
    }
    // The staff computer joins, trusting the authority, and publishes the centre's key.
    void staff_joins(Computer& staff) {
        const auto [saw, told] = staff.join_trusting(https, "staff", servers["staff_password"]);
        ASSERT_FALSE(saw.empty()) << told;
        EXPECT_EQ(saw, servers["https_fingerprint"]);
        EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 0개");
    }
};

// A centre over HTTPS with its own certificate authority: the staff computer and the device each
// trust it once the carer compared its fingerprint with the one the server's setup printed, and
// send. A device that trusts another authority (the certificate it knew was replaced) is refused
// and never asked to trust the new one. No password goes to a server before its chain is judged.
TEST_F(CentreHttpsTest, TheCentresOwnAuthorityIsTrustedOnceAndAnotherIsRefused) {
    Computer staff(at(2028, 3, 2, 18), true);
    staff_joins(staff);
    Computer tab1(at(2028, 3, 2, 10));
    const auto [saw, told] = tab1.join_trusting(https, "tab1", servers["tab1_password"]);
    EXPECT_EQ(saw, servers["https_fingerprint"]);
    EXPECT_EQ(told, "연결했습니다. 지문을 기관 컴퓨터의 것과 견주어 보세요.");
    EXPECT_EQ(tab1.corner_lines().find("http://"), std::string::npos) << tab1.corner_lines();
    tab1.play_session();
    ASSERT_TRUE(tab1.send_all());
    EXPECT_EQ(files_in(folder / "centre" / "inbox" / "tab1"), 1U);
    EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 1개");

    // Another device whose kept authority is not this server's.
    Computer tab2(at(2028, 3, 2, 11));
    tab2.enter_link(https, "tab1", servers["tab1_password"]);
    DeviceSettings(tab2.records())
        .set(CENTRE_AUTHORITY_SETTING,
             read_whole_file(std::filesystem::path(servers["https_other_folder"]) / "tls" /
                             "authority.pem"));
    tab2.start();
    const auto [asked, answer] = tab2.join_as_kept();
    EXPECT_EQ(asked, "") << "a changed certificate is never offered to be trusted";
    EXPECT_EQ(answer,
              "서버의 인증서가 믿기로 한 것과 다릅니다. 기관에 확인하기 전에는 보내지 않습니다.");
}

// Set up in the guide's order, the device before the staff computer: it joins an https:// folder
// that has no centre key yet, says it waits for the staff computer, asks again by itself, and the
// session played meanwhile arrives after the staff computer's first fetch with no second press.
TEST_F(CentreHttpsTest, ADeviceThatJoinsBeforeTheStaffComputerWaitsAndSendsByItself) {
    Computer tab1(at(2028, 3, 2, 10));
    const auto [saw, told] = tab1.join_trusting(https, "tab1", servers["tab1_password"]);
    EXPECT_EQ(saw, servers["https_fingerprint"]);
    EXPECT_EQ(told,
              "기관 컴퓨터 준비를 기다립니다. 기관 컴퓨터에서 '기관 기록 가져오기'를 한 번 "
              "누르면 이 기기가 저절로 연결하고 기록을 보냅니다.");
    EXPECT_TRUE(tab1.corner_lines().starts_with("▲ 기관 컴퓨터 준비를 기다립니다\n"))
        << tab1.corner_lines();
    tab1.play_session();
    tab1.start();  // closed and opened again while it waits: it keeps asking
    EXPECT_EQ(files_in(folder / "centre" / "inbox" / "tab1"), 0U);

    Computer staff(at(2028, 3, 2, 18), true);
    staff_joins(staff);
    // The file on the server, and its answer back at the device (later under Wine than here).
    ASSERT_TRUE(tab1.frames_until([&] {
        return files_in(folder / "centre" / "inbox" / "tab1") == 1U && tab1.outbox_idle();
    })) << tab1.corner_lines();
    EXPECT_TRUE(tab1.corner_lines().starts_with("● 연결됨  ·  모두 보냈습니다"))
        << tab1.corner_lines();
    EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 1개");
    EXPECT_EQ(staff.sessions(), std::vector<std::string>{"2028-03-02T10:00:00"});
}

// The same address answered by another server with another authority: the session waits, the
// page says why and never that it mends itself, joining again is refused, the other server never
// sees the device's account, and with the right server back the session goes by itself.
TEST_F(CentreHttpsTest, AnotherServerAtTheSameAddressIsRefusedAndTheSessionWaitsForTheRightOne) {
#ifdef _WIN32
    GTEST_SKIP() << "the servers are swapped by a shell script, which Wine cannot run";
#endif
    Computer staff(at(2028, 3, 2, 18), true);
    staff_joins(staff);
    Computer tab1(at(2028, 3, 2, 10));
    tab1.join_trusting(https, "tab1", servers["tab1_password"]);
    apache("stop", servers["https_folder"]);
    apache("start", servers["https_other_folder"]);
    tab1.play_session();
    tab1.fail_once();
    EXPECT_EQ(tab1.rules().outbox().problem(), OutboxProblem::untrusted_certificate);
    EXPECT_EQ(tab1.rules().outbox().waiting(), 1U);
    const std::string lines = tab1.corner_lines();
    EXPECT_NE(lines.find("서버의 인증서가 믿기로 한 것과 다릅니다."), std::string::npos) << lines;
    EXPECT_EQ(lines.find("저절로 보냅니다"), std::string::npos) << lines;
    const auto [asked, answer] = tab1.join_as_kept();
    EXPECT_EQ(asked, "");
    EXPECT_EQ(answer,
              "서버의 인증서가 믿기로 한 것과 다릅니다. 기관에 확인하기 전에는 보내지 않습니다.");
    const std::filesystem::path other = servers["https_other_folder"];
    EXPECT_EQ(files_in(other / "centre" / "inbox" / "tab1"), 0U);
    EXPECT_EQ(read_whole_file(other / "logs" / "access.log").find("tab1"), std::string::npos)
        << "the device's account reached the other server";

    apache("stop", servers["https_other_folder"]);
    apache("start", servers["https_folder"]);
    ASSERT_TRUE(tab1.send_all());
    EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 1개");
}

TEST_F(CentreServerTest, OverPlainHttpThePageWarnsThatPasswordsTravelReadable) {
    Computer tab1(at(2028, 3, 2, 10));
    tab1.enter_link(url, "tab1", servers["tab1_password"]);
    const auto& lines = tab1.rules().state().controls->lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "주의: http:// 주소로는 비밀번호가 암호화되지 않고 네트워크로 오갑니다. "
                        "https://를 쓰세요."),
              lines.end());
}

TEST_F(CentreServerTest, AnUploadWhoseAnswerWasLostIsSentAgainAndCountsOnce) {
    const CentreKeys keys = make_centre_keys();
    TempDir outbox_folder;
    CentreOutbox outbox(outbox_folder.path());
    const SessionParcel parcel{
        "tab1", std::string(CODE), std::string(NAME),
        csv_header(SESSION_COLUMNS) +
            csv_row({"time_orientation", "completed", "2028-03-02T10:00:00", "2028-03-02T10:03:00",
                     "180", "ko", "1", "3", "0", "0", "0", "3"}),
        csv_header(ANSWER_COLUMNS)};
    ASSERT_TRUE(outbox.keep(sealed_file_name(1), seal_text(keys.public_key, pack_parcel(parcel))));

    LosingTransport transport;
    std::chrono::milliseconds now{0};
    const auto step_until = [&](auto done) {
        for (int round = 0; round < 2'000 && !done(); ++round) {
            outbox.pump(transport, link("tab1"), now, true);
            now += std::chrono::milliseconds{50};
            std::this_thread::sleep_for(std::chrono::milliseconds{2});
        }
    };
    step_until([&] { return outbox.problem() != OutboxProblem::none; });
    EXPECT_EQ(transport.taken_status, 201) << "the server took the file";
    EXPECT_EQ(outbox.waiting(), 1U) << "a file stays until an answer says it arrived";
    step_until([&] { return outbox.waiting() == 0; });
    EXPECT_EQ(outbox.waiting(), 0U) << "the second PUT was answered 412: it is there already";
    EXPECT_EQ(files_in(served / "inbox" / "tab1"), 1U);

    TempDir staff_records;
    PlayerRoster roster(staff_records.path());
    const auto staff_transport = platform_dav_transport();
    const CentreFetch fetched = fetch_centre_records(*staff_transport, link("staff"), keys, roster,
                                                     "time_orientation", at(2028, 3, 3, 9));
    EXPECT_EQ(fetched.stop, FetchStop::none);
    EXPECT_EQ(fetched.sessions_added, 1);
    EXPECT_EQ(fetched.new_players, std::vector<std::string>{std::string(NAME)});
}

TEST_F(CentreServerTest, AWrongPasswordKeepsFilesQueuedAndSaysSo) {
    Computer staff(at(2028, 3, 2, 18), true);
    staff_fetch(staff);
    Computer tab1(at(2028, 3, 2, 10));
    join(tab1, "tab1");
    EXPECT_EQ(tab1.join(url, "tab1", "not-the-password"),
              "기기 이름이나 비밀번호가 맞지 않습니다.");
    EXPECT_TRUE(tab1.corner_lines().starts_with(
        "▲ 서버가 요청을 받지 않았습니다\n기기 이름이나 비밀번호가 맞지 않습니다.\n"))
        << "a refusal never stands beside a green line: " << tab1.corner_lines();

    tab1.play_session();
    tab1.fail_once();
    EXPECT_EQ(tab1.rules().outbox().problem(), OutboxProblem::login_refused);
    EXPECT_NE(tab1.corner_lines().find("보낼 기록 1개가 기다립니다  ·  3월 2일 10:00부터\n"
                                       "기기 이름이나 비밀번호가 맞지 않습니다.\n"),
              std::string::npos)
        << "a refused login does not mend itself: " << tab1.corner_lines();
    EXPECT_EQ(files_in(tab1.records() / OUTBOX_FOLDER), 1U);
    EXPECT_EQ(files_in(served / "inbox" / "tab1"), 0U);

    // The right password again, and "지금 보내기": it goes at once.
    tab1.enter_link(url, "tab1", servers["tab1_password"]);
    EXPECT_TRUE(tab1.rules().take(action::SendNow{}));
    tab1.rules().apply(intent::Back{});
    tab1.rules().apply(intent::Back{});
    ASSERT_TRUE(tab1.send_all());
    EXPECT_EQ(files_in(tab1.records() / OUTBOX_FOLDER), 0U);
    EXPECT_TRUE(tab1.corner_lines().starts_with("● 연결됨  ·  모두 보냈습니다"))
        << "the request that went through ends the warning: " << tab1.corner_lines();
    EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 1개");
}

TEST_F(CentreServerTest, DamagedAndForeignFilesAreSetAsideAndTheRestAreTaken) {
    Computer staff(at(2028, 3, 2, 18), true);
    staff_fetch(staff);
    Computer tab1(at(2028, 3, 2, 10));
    join(tab1, "tab1");
    tab1.play_session();
    const std::filesystem::path sealed =
        std::filesystem::directory_iterator(tab1.records() / OUTBOX_FOLDER)->path();
    const std::string good = read_whole_file(sealed);

    // Put straight into tab1's folder with tab1's account, as a broken or hostile device might.
    const auto transport = platform_dav_transport();
    const auto put = [&](const std::string& name, std::string bytes) {
        return run_request(*transport, link("tab1"),
                           {"PUT", "inbox/tab1/" + name, std::move(bytes), {}})
            .status;
    };
    SessionParcel posing_as_tab2{"tab2", std::string(CODE), "남의 이름", "", ""};
    const CentrePublicKey centre_key =
        *parse_public_key_file(read_whole_file(served / "centre.pub"));
    ASSERT_EQ(put("s000001-0000000000000001.sealed", good.substr(0, good.size() / 2)), 201);
    ASSERT_EQ(put("s000002-0000000000000002.sealed",
                  seal_text(make_centre_keys().public_key, pack_parcel(posing_as_tab2))),
              201);
    ASSERT_EQ(
        put("s000003-0000000000000003.sealed", seal_text(centre_key, pack_parcel(posing_as_tab2))),
        201);
    ASSERT_TRUE(tab1.send_all());

    EXPECT_EQ(staff.fetch(),
              "가져왔습니다: 새 기록 1개"
              ". 따로 둔 파일 tab1/s000001-0000000000000001.sealed: 다른 열쇠로 잠긴 파일"
              ". 따로 둔 파일 tab1/s000002-0000000000000002.sealed: 다른 열쇠로 잠긴 파일"
              ". 따로 둔 파일 tab1/s000003-0000000000000003.sealed: 기록이 아닌 파일");
    EXPECT_EQ(files_in(served / "set-aside" / "tab1"), 3U);
    EXPECT_EQ(files_in(served / "done" / "tab1"), 1U);
    EXPECT_EQ(staff.sessions(), std::vector<std::string>{"2028-03-02T10:00:00"});
    EXPECT_EQ(staff.fetch(), "가져왔습니다: 새 기록 0개") << "what was set aside stays aside";
}

TEST_F(CentreServerTest, DeviceAccountsOnlyPutIntoTheirOwnFolder) {
    Computer staff(at(2028, 3, 2, 18), true);
    staff_fetch(staff);
    const auto transport = platform_dav_transport();
    const auto status = [&](const std::string& user, DavRequest request) {
        return run_request(*transport, link(user), std::move(request)).status;
    };
    ASSERT_EQ(status("tab1", {"PUT", "inbox/tab1/s000001-00000000000000aa.sealed", "x", {}}), 201);
    for (const auto& [why, request] : std::initializer_list<std::pair<const char*, DavRequest>>{
             {"reading its own inbox",
              {"GET", "inbox/tab1/s000001-00000000000000aa.sealed", {}, {}}},
             {"listing the inbox", {"PROPFIND", "inbox/", {}, {{"Depth", "1"}}}},
             {"putting into another device's folder",
              {"PUT", "inbox/tab2/s000001-00000000000000bb.sealed", "x", {}}},
             {"replacing the centre's key", {"PUT", "centre.pub", "x", {}}},
             {"reading what was taken", {"PROPFIND", "done/", {}, {{"Depth", "1"}}}}}) {
        EXPECT_EQ(status("tab1", request), 401) << why;
    }
    EXPECT_EQ(status("tab1", {"GET", "centre.pub", {}, {}}), 200);
}

TEST_F(CentreServerTest, TheStaffComputerBacksUpItsKeysForItsOwnerAlone) {
    Computer staff(at(2028, 3, 2, 18), true);
    TempDir documents;
    const std::filesystem::path reports = documents.path() / utf8_to_path("Tavlo 보고서");
    staff.rules().use_staff_delivery(
        std::make_shared<FolderDelivery>([&reports] { return reports; }));
    staff.open_corner();
    ASSERT_TRUE(staff.rules().take(action::OpenStaff{}));
    EXPECT_FALSE(staff.rules().take(action::BackUpKeys{})) << "no keys yet, nothing to back up";
    staff.rules().apply(intent::Back{});
    staff.rules().apply(intent::Back{});
    staff_fetch(staff);

    staff.open_corner();
    ASSERT_TRUE(staff.rules().take(action::OpenStaff{}));
    ASSERT_TRUE(staff.rules().take(action::BackUpKeys{}));
    // In a folder of its own whose name warns, never beside the reports.
    const std::filesystem::path keys_folder =
        documents.path() / utf8_to_path("Tavlo 기관 열쇠 - 남에게 보내지 마세요");
    const std::filesystem::path copy = keys_folder / utf8_to_path("Tavlo 기관 열쇠 백업.txt");
    EXPECT_EQ(staff.rules().corner().message,
              "저장했습니다: " + path_to_utf8(keys_folder) +
                  " (Tavlo 기관 열쇠 백업.txt) 이 열쇠는 USB에 담아 잠긴 서랍에 두고, 메일이나 "
                  "메신저로 보내지 마세요.");
    EXPECT_FALSE(std::filesystem::exists(reports / utf8_to_path("Tavlo 기관 열쇠 백업.txt")));
    const auto keys = parse_keys_file(read_whole_file(copy));
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(keys->public_key, *parse_public_key_file(read_whole_file(served / "centre.pub")));
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::status(copy).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
}

TEST_F(CentreServerTest, TheCommandLineFetchesLikeTheStaffView) {
    Computer tab1(at(2028, 3, 2, 10));
    TempDir staff_records;
    TempDir keys;
    const auto fetch = [&] {
        std::ostringstream output;
        std::ostringstream errors;
        const int status = run_centre_fetch(staff_records.path(), keys.path() / "centre-keys.txt",
                                            "time_orientation", at(2028, 3, 3, 9),
                                            *platform_dav_transport(), output, errors);
        return std::tuple{status, output.str(), errors.str()};
    };
    EXPECT_EQ(fetch(), std::tuple(1, std::string(),
                                  std::string("Tavlo: 기관 연결이 없습니다. 관리의 '기관 연결'에서 "
                                              "주소, 기기 이름, 비밀번호를 적어 주세요.\n")));
    DeviceSettings settings(staff_records.path());
    settings.set(CENTRE_ADDRESS_SETTING, url);
    settings.set(CENTRE_USER_SETTING, "staff");
    settings.set(CENTRE_PASSWORD_SETTING, servers["staff_password"]);
    EXPECT_EQ(std::get<0>(fetch()), 0) << "the first fetch publishes the key";

    join(tab1, "tab1");
    tab1.play_session();
    ASSERT_TRUE(tab1.send_all());
    EXPECT_EQ(fetch(), std::tuple(0, std::string("가져왔습니다: 새 기록 1개, 새 사람: 김영희\n"),
                                  std::string()));
    settings.set(CENTRE_PASSWORD_SETTING, "wrong");
    EXPECT_EQ(fetch(),
              std::tuple(1, std::string(),
                         std::string("가져왔습니다: 새 기록 0개. 가져오다 멈췄습니다: 기기 "
                                     "이름이나 비밀번호가 맞지 않습니다.\n")));
}

// The scheduled fetch while the staff computer's game is open on the same records: it takes the
// inbox and keeps the files, sealed, for the game, which alone writes the records and merges them
// by itself; each fetch and a failed one show on the staff view.
TEST_F(CentreServerTest, TheCommandLineFetchesWhileTheGameIsOpenOnTheSameRecords) {
    Computer staff(at(2028, 3, 2, 18), true);
    ASSERT_EQ(staff_fetch(staff), "가져왔습니다: 새 기록 0개");
    EXPECT_TRUE(staff.corner_lines().starts_with(
        "● 기관 컴퓨터  ·  마지막으로 가져온 때 3월 2일 18:00  ·  새 기록 0개\n"))
        << "the staff computer's own page says what it is: " << staff.corner_lines();
    Computer tab1(at(2028, 3, 2, 10));
    join(tab1, "tab1");
    tab1.play_session();
    ASSERT_TRUE(tab1.send_all());

    // The game's own lock, as the open window holds it.
    const FolderLock game_open = FolderLock::take(staff.records());
    ASSERT_EQ(game_open.state(), FolderLockState::held);
    const auto scheduled = [&](LocalTime now) {
        std::ostringstream output;
        std::ostringstream errors;
        const int status = run_centre_fetch(staff.records(), staff.keys_file(), "time_orientation",
                                            now, *platform_dav_transport(), output, errors);
        return std::tuple{status, output.str(), errors.str()};
    };
    EXPECT_EQ(scheduled(at(2028, 3, 3, 2)),
              std::tuple(0,
                         std::string("가져왔습니다: 새 기록 0개. 받아 둔 기록 파일 1개는 열려 "
                                     "있는 게임이 기록에 더합니다\n"),
                         std::string()));
    EXPECT_EQ(files_in(served / "inbox" / "tab1"), 0U);
    EXPECT_EQ(files_in(served / "done" / "tab1"), 1U);
    ASSERT_TRUE(staff.frames_until([&] { return staff.sessions().size() == 1U; }))
        << "the open game merges what the fetch kept";
    EXPECT_EQ(staff.sessions(), std::vector<std::string>{"2028-03-02T10:00:00"});
    EXPECT_FALSE(std::filesystem::exists(staff.records() / FETCHED_FOLDER / "tab1"));
    EXPECT_NE(staff.staff_lines().find("마지막으로 가져온 때 3월 3일 02:00  ·  새 기록 0개  ·  "
                                       "받아 둔 기록 파일 1개는 열려 있는 게임이 기록에 더합니다"),
              std::string::npos)
        << staff.staff_lines();

    // A scheduled fetch that fails shows on the staff view.
    DeviceSettings(staff.records()).set(CENTRE_PASSWORD_SETTING, "wrong");
    EXPECT_EQ(std::get<0>(scheduled(at(2028, 3, 4, 2))), 1);
    EXPECT_NE(staff.staff_lines().find(
                  "▲ 3월 4일 02:00에 가져오지 못했습니다: 기기 이름이나 비밀번호가 맞지 않습니다."),
              std::string::npos)
        << staff.staff_lines();
}

TEST_F(CentreServerTest, AnotherCentresKeyInTheFolderStopsTheFetch) {
    TempDir records;
    PlayerRoster roster(records.path());
    const auto transport = platform_dav_transport();
    const CentreKeys ours = make_centre_keys();
    EXPECT_EQ(fetch_centre_records(*transport, link("staff"), ours, roster, "time_orientation",
                                   at(2028, 3, 3, 9))
                  .stop,
              FetchStop::none);
    EXPECT_EQ(fetch_centre_records(*transport, link("staff"), make_centre_keys(), roster,
                                   "time_orientation", at(2028, 3, 3, 9))
                  .stop,
              FetchStop::other_centre_key);
    EXPECT_EQ(parse_public_key_file(read_whole_file(served / "centre.pub")), ours.public_key)
        << "the folder's key is never replaced";
}

TEST_F(CentreServerTest, NginxOverwritesSilentlySoNoTwoFilesEverShareAName) {
    const CentreLink nginx{servers["nginx_url"], "tab1", servers["tab1_password"], {}};
    const std::filesystem::path inbox =
        std::filesystem::path(servers["nginx_folder"]) / "centre" / "inbox" / "tab1";
    std::filesystem::remove_all(inbox.parent_path());

    const auto transport = platform_dav_transport();
    // What the outbox guards against: nginx answers a second PUT of a name with 204, If-None-Match
    // or not, and the first file is gone.
    ASSERT_EQ(run_request(*transport, nginx, {"MKCOL", "inbox/", {}, {}}).status, 201);
    ASSERT_EQ(run_request(*transport, nginx, {"MKCOL", "inbox/tab1/", {}, {}}).status, 201);
    const DavRequest first{"PUT", "inbox/tab1/same.sealed", "first", {{"If-None-Match", "*"}}};
    const DavRequest second{"PUT", "inbox/tab1/same.sealed", "second", {{"If-None-Match", "*"}}};
    ASSERT_EQ(run_request(*transport, nginx, first).status, 201);
    ASSERT_EQ(run_request(*transport, nginx, second).status, 204);
    EXPECT_EQ(read_whole_file(inbox / "same.sealed"), "second");
    std::filesystem::remove_all(inbox.parent_path());

    // A device whose numbers started again (its settings lost) sends number 1 twice: both arrive,
    // through an inbox folder the outbox makes itself.
    TempDir folder;
    CentreOutbox outbox(folder.path());
    ASSERT_TRUE(outbox.keep(sealed_file_name(1), "one"));
    ASSERT_TRUE(outbox.keep(sealed_file_name(1), "two"));
    std::chrono::milliseconds now{0};
    for (int round = 0; round < 2'000 && outbox.waiting() > 0; ++round) {
        outbox.pump(*transport, nginx, now, true);
        now += std::chrono::milliseconds{50};
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    EXPECT_EQ(outbox.waiting(), 0U) << static_cast<int>(outbox.problem());
    EXPECT_EQ(files_in(inbox), 2U);
}

}  // namespace

#ifndef _WIN32
// libcurl is loaded with the first request; a system without it fails each request, saying why,
// instead of failing to start.
TEST(CurlTransport, WithoutLibcurlEachRequestFailsAndSaysWhy) {
    CurlTransport transport({"libcurl-that-is-not-here.so.4"});
    for (int request = 0; request < 2; ++request) {
        transport.begin(CentreLink{"http://127.0.0.1:9/centre/", "tab1", "secret", {}},
                        DavRequest{"GET", "", {}, {}});
        const auto response = transport.poll();
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 0);
        EXPECT_EQ(response->failure, "libcurl cannot be loaded");
    }
}
#endif
