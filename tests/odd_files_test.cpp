// The device's own files when they are odd, damaged, unreadable or unwritable, through the rules
// and real files in a temporary folder: the game starts and goes on with every row it could read,
// keeps what the disk refused until it can write it, and tells the carer, naming the file.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <fstream>

#include "device_settings.h"
#include "language.h"
#include "rule_book.h"
#include "rules_support.h"
#include "test_support.h"
#include "utf8.h"

// A namespace of its own: the tests' sources are compiled in batches, where each anonymous one is
// shared with the files beside it.
namespace odd_files {

constexpr std::string_view GAME = "odd_files_test";
// The rule book and play_level_right are both given this count, so the level is played with the
// same toast length the rules were built with.
constexpr int TOAST_FRAMES = 3;
// Nine fields, and each row below fills or leaves empty all nine. The rows differ in last_level:
// FIRST holds 3 and SECOND holds 0, and the tests count on from those numbers.
const std::string HEADER =
    "code,name,colour,created_at,last_level,last_played_at,level_rule,fixed_level,"
    "recent_levels\r\n";
const std::string FIRST = "p1,김영희,#4e89b0,2027-07-01T10:00:00,3,,continue,0,\r\n";
const std::string SECOND = "p2,박철수,#49ab70,2027-07-01T10:00:00,0,,continue,0,\r\n";

// text with every CR LF written as replacement.
std::string with_line_ends(std::string_view text, std::string_view replacement) {
    // A lone CR or LF is copied as it is; just the pair is replaced. With "\n", "a\r\nb" becomes
    // "a\nb": the pair is found at index 1, the extra step moves to the LF at 2, and the loop goes
    // on at 3.
    std::string changed;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.substr(at).starts_with("\r\n")) {
            changed.append(replacement);
            ++at;
        } else {
            changed.push_back(text[at]);
        }
    }
    return changed;
}

// Members are destroyed in reverse order, so rules goes before the clock and the folder it was
// made from. Keep it declared last.
class OddFiles : public ::testing::Test {
protected:
    TempDir temp;
    ManualClock clock{at(2028, 12, 20, 10)};
    std::unique_ptr<RuleBook> rules;

    RuleBook& start(const std::filesystem::path& records) {
        // Assigning alone would build the new rule book while the old one still lived. Dropping
        // the old one first means two never work on the same folder, and a restart reads what is
        // really on disk.
        rules.reset();
        rules = make_rule_book(records, clock, {GAME, {1100, 740}, 7, TOAST_FRAMES});
        return *rules;
    }
    RuleBook& start() { return start(temp.path()); }
    std::filesystem::path players_file() const { return temp.path() / "players.csv"; }
    // Plays the level on screen to its summary with right answers.
    void play_level() { play_level_right(*rules, TOAST_FRAMES); }
    // The lines of the corner's first page, seen as the carer sees them; then the corner is left.
    std::vector<std::string> corner_lines() {
        // Looking has an effect: a set-aside row shown here is not shown again, so a second call
        // can return nothing. Check the menu's line before calling this. The lines are copied out
        // before Back closes the corner.
        hold_corner_open(*rules);
        EXPECT_EQ(rules->corner().page, CornerPage::overview);
        std::vector<std::string> lines = rules->state().controls->lines;
        rules->apply(intent::Back{});
        return lines;
    }
    // Picks the first player and comes to the menu.
    void pick_first() {
        // Needs a list with at least one readable player, as without one the game opens on the
        // menu. A failed ASSERT leaves this helper alone, not the test that called it.
        ASSERT_EQ(rules->state().screen, GameState::picker);
        ASSERT_TRUE(rules->take(action::Pick{rules->roster().players().at(0).code}));
        ASSERT_EQ(rules->state().screen, GameState::menu);
    }
};

TEST_F(OddFiles, EachFormOfPlayersFileStartsTheGameWithEveryIntactRow) {
    const std::string list = HEADER + FIRST + SECOND;
    // The damage is always to a third row, p3, so two players are expected in every case. Where p3
    // is cut in the middle of the list, SECOND comes after it and must still be read. set_aside
    // tells whether p3 should end up in the damaged file.
    const struct {
        const char* name;
        std::string bytes;
        std::size_t players;
        bool set_aside;
    } cases[] = {
        {"CR LF", list, 2, false},
        {"LF", with_line_ends(list, "\n"), 2, false},
        {"CR alone", with_line_ends(list, "\r"), 2, false},
        {"a byte-order mark", "\xEF\xBB\xBF" + list, 2, false},
        {"a byte-order mark and CR alone", "\xEF\xBB\xBF" + with_line_ends(list, "\r"), 2, false},
        {"the last row cut", list + "p3,\"최", 2, true},
        {"a row cut inside", HEADER + FIRST + "p3,최,#49ab70,2027-07-0" + "\r\n" + SECOND, 2, true},
        {"CR alone, the last row cut", with_line_ends(list, "\r") + "p3,최,#4", 2, true},
    };
    for (const auto& [name, bytes, players, set_aside] : cases) {
        // Each case starts from an empty folder, so a players-damaged-1.csv from an earlier case
        // cannot be taken for this one's.
        std::filesystem::remove_all(temp.path());
        std::filesystem::create_directories(temp.path());
        write_bytes(players_file(), bytes);
        // Made before start(), since the files are read and the complaints written there.
        CapturedErrors errors;
        start();
        // An ASSERT, because the lines below index the first two players.
        ASSERT_EQ(rules->roster().players().size(), players) << name;
        EXPECT_EQ(rules->roster().players()[0].name, "김영희") << name;
        EXPECT_EQ(rules->roster().players()[0].last_level, 3) << name;
        EXPECT_EQ(rules->roster().players()[1].name, "박철수") << name;
        pick_first();
        if (!set_aside) {
            EXPECT_EQ(rules->menu_file_line(), "") << name;
            EXPECT_TRUE(rules->file_faults().empty()) << name;
            EXPECT_EQ(errors.text(), "") << name;
            continue;
        }
        // The player is told quietly; the carer's first page names the file and where its row
        // went, and once seen the menu's line is gone.
        EXPECT_EQ(rules->menu_file_line(), FILE_TEXT::MENU_LINE) << name;
        EXPECT_EQ(corner_lines().at(0),
                  std::string(FILE_TEXT::SET_ASIDE) + "players.csv → players-damaged-1.csv")
            << name;
        EXPECT_EQ(rules->menu_file_line(), "") << name;
        EXPECT_TRUE(corner_lines().empty()) << name << ": said once";
        // The cut row is moved, not dropped: what was left of it can still be found in the
        // set-aside file.
        EXPECT_NE(read_bytes(temp.path() / "players-damaged-1.csv").find("p3,"), std::string::npos)
            << name;
        const std::string said = errors.text();
        EXPECT_NE(said.find("players.csv"), std::string::npos) << name << said;
        // The error text names the file but no player, and the single line end below shows that
        // one damaged file gives one message.
        EXPECT_EQ(said.find("김영희"), std::string::npos) << name << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << name << said;
    }
}

TEST_F(OddFiles, SettingsWithAByteOrderMarkOrCrOnlyKeepThePinAndADamagedRowCostsOnlyItself) {
    // The header with its CR LF is 15 bytes, so substr(15) in the last case begins at corner_pin.
    // The row put before it opens a quote that is not closed; it must not swallow the PIN and
    // sound rows after it.
    const std::string settings = "setting,value\r\ncorner_pin,2027\r\nsound,0\r\n";
    const struct {
        const char* name;
        std::string bytes;
        bool set_aside;
    } cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" + settings, false},
        {"CR alone", with_line_ends(settings, "\r"), false},
        {"LF and a byte-order mark", "\xEF\xBB\xBF" + with_line_ends(settings, "\n"), false},
        {"a damaged row", "setting,value\r\n\"centre_,x\r\n" + settings.substr(15), true},
    };
    for (const auto& [name, bytes, set_aside] : cases) {
        std::filesystem::remove_all(temp.path());
        std::filesystem::create_directories(temp.path());
        write_bytes(temp.path() / "settings.csv", bytes);
        CapturedErrors errors;
        start();
        EXPECT_FALSE(rules->voice().sound_on()) << name;
        hold_corner_open(*rules);
        EXPECT_EQ(rules->corner().page, CornerPage::pin_check) << name << ": the PIN stands";
        // Digits go in one at a time, and the fourth opens the overview with no Confirm.
        for (const char* digit : {"2", "0", "2", "7"}) {
            rules->apply(intent::TypeText{digit});
        }
        ASSERT_EQ(rules->corner().page, CornerPage::overview) << name;
        const std::vector<std::string> lines = rules->state().controls->lines;
        // One comparison serves both kinds of case: a damaged row must give this line and intact
        // settings must not. The empty check comes first because lines[0] needs a line to be
        // there.
        EXPECT_EQ(!lines.empty() &&
                      lines[0].find("settings.csv → settings-damaged-1.csv") != std::string::npos,
                  set_aside)
            << name;
        EXPECT_EQ(std::filesystem::exists(temp.path() / "settings-damaged-1.csv"), set_aside)
            << name;
    }
}

TEST_F(OddFiles, AFolderInPlaceOfAFileEndsNothingAndIsNeverReplaced) {
    // A folder named players.csv: the game starts as a guest's, and the carer is told.
    std::filesystem::create_directories(players_file() / "inside");
    {
        // The block ends this capture before the second half begins its own, so each half checks
        // just its own messages.
        CapturedErrors errors;
        ASSERT_NO_THROW(start());
        EXPECT_EQ(rules->state().screen, GameState::menu);
        EXPECT_EQ(rules->menu_file_line(), FILE_TEXT::MENU_LINE);
        EXPECT_NE(errors.text().find("players.csv"), std::string::npos) << errors.text();
        // Opened by hand instead of through corner_lines(), which would leave the corner again;
        // AddPlayer below needs it open.
        hold_corner_open(*rules);
        EXPECT_EQ(rules->state().controls->lines.at(0),
                  std::string(FILE_TEXT::UNREADABLE) + "players.csv");
        // A player added meanwhile cannot be saved: the folder stays as it was.
        ASSERT_TRUE(rules->take(action::AddPlayer{}));
        rules->apply(intent::TypeText{"김영희"});
        rules->apply(intent::Confirm{});
        rules->apply(intent::Back{});
        rules->stop();
        // Checks the inner folder, not players.csv itself: an emptied or newly made folder of the
        // same name would not pass.
        EXPECT_TRUE(std::filesystem::is_directory(players_file() / "inside"));
    }
    std::filesystem::remove_all(players_file());

    // A folder named settings.csv, and one in place of a person's session log.
    std::filesystem::create_directories(temp.path() / "settings.csv");
    write_bytes(players_file(), HEADER + FIRST);
    // For p1 this is players/p1/odd_files_test_sessions.csv, now a folder where the log should be.
    const std::filesystem::path log =
        temp.path() / "players" / "p1" / (std::string(GAME) + "_sessions.csv");
    std::filesystem::create_directories(log);
    CapturedErrors errors;
    ASSERT_NO_THROW(start());
    ASSERT_NO_THROW(pick_first());
    rules->apply(intent::Confirm{});
    play_level();
    EXPECT_EQ(rules->state().screen, GameState::level_complete) << "the game goes on";
    ASSERT_TRUE(rules->take(action::Menu{}, PressedBy::pointer));
    // The log's faults do not hold back the players' list: it is a separate file and still takes
    // the new level.
    EXPECT_EQ(rules->roster().players()[0].last_level, 4) << "the level after the kept 3";
    const FileFaults faults = rules->file_faults();
    // Compares whole faults, so the third member must be empty as well as the kind and path
    // matching.
    const auto has = [&faults](FileFaultKind kind, const std::filesystem::path& file) {
        return std::find(faults.list().begin(), faults.list().end(), FileFault{kind, file, {}}) !=
               faults.list().end();
    };
    EXPECT_TRUE(has(FileFaultKind::unreadable, temp.path() / "settings.csv"));
    // One path can carry two faults: the log could not be read at the start, and could not be
    // written after the level.
    EXPECT_TRUE(has(FileFaultKind::unreadable, log));
    EXPECT_TRUE(has(FileFaultKind::unwritable, log));
    EXPECT_EQ(rules->menu_file_line(), FILE_TEXT::MENU_LINE);
    const std::string said = errors.text();
    EXPECT_NE(said.find("settings.csv"), std::string::npos) << said;
    EXPECT_NE(said.find(std::string(GAME) + "_sessions.csv"), std::string::npos) << said;
    // The failure is not to be reported in the session log's own wording as well.
    EXPECT_EQ(said.find("session log: cannot"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "settings.csv"));
}

TEST_F(OddFiles, ASettingTheDiskRefusedHoldsAndIsWrittenAtTheNextChance) {
    const std::filesystem::path file = temp.path() / "settings.csv";
    DeviceSettings settings(temp.path());
    ASSERT_TRUE(settings.set(CORNER_PIN_SETTING, "2027"));
    const std::string before = read_bytes(file);
    // The file beside it cannot be made: the setting holds, the file stays as it was.
    std::filesystem::create_directories(temp.path() / "settings.csv.part" / "blocked");
    {
        // The part file's name is taken by a folder with something in it, so it can be neither
        // opened as a file nor removed by a plain remove. set() then returns false, yet the new
        // value counts in memory while settings.csv keeps its old bytes.
        CapturedErrors errors;
        EXPECT_FALSE(settings.set(SOUND_SETTING.key, "0"));
        EXPECT_FALSE(settings.is_on(SOUND_SETTING));
        EXPECT_EQ(read_bytes(file), before);
        EXPECT_NE(errors.text().find("Tavlo: cannot write " + path_to_utf8(file)),
                  std::string::npos)
            << errors.text();
    }
    EXPECT_EQ(settings.faults().list(),
              (std::vector<FileFault>{{FileFaultKind::unwritable, file, {}}}));
    std::filesystem::remove_all(temp.path() / "settings.csv.part");
    EXPECT_TRUE(settings.save_waiting());
    // A second object reads from disk, so it shows that the sound setting was really written, and
    // that the PIN saved earlier survived the rewrite.
    const DeviceSettings again(temp.path());
    EXPECT_FALSE(again.is_on(SOUND_SETTING));
    EXPECT_EQ(again.get(CORNER_PIN_SETTING), "2027");
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "settings.csv.part"));
}

TEST_F(OddFiles, AFileThatMayNotBeReadIsNeverReplaced) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps no mode 000";
#else
    if (::geteuid() == 0) {
        GTEST_SKIP() << "runs as root, who may read a file of mode 000 all the same";
    }
    write_bytes(players_file(), HEADER + FIRST);
    std::filesystem::permissions(players_file(), std::filesystem::perms::none);
    CapturedErrors errors;
    start();
    EXPECT_TRUE(rules->roster().players().empty());
    // An empty roster alone would look the same as having no file at all; the fault tells the two
    // apart.
    EXPECT_FALSE(rules->file_faults().empty());
    // The mode is given back before the comparison, as the test itself could not read the file
    // otherwise.
    std::filesystem::permissions(players_file(), std::filesystem::perms::owner_all);
    EXPECT_EQ(read_bytes(players_file()), HEADER + FIRST);
#endif
}

TEST_F(OddFiles, ATenMegabyteListStartsTheGameWithEveryIntactRow) {
    std::string list = HEADER;
    // A row with a six-digit number takes 98 bytes, 86 fixed and the number twice, so the list
    // comes to about 15 million bytes, well over the size asserted below.
    constexpr int PEOPLE = 155'555;
    for (int index = 0; index < PEOPLE; ++index) {
        const std::string number = std::to_string(index);
        list.append("p").append(number).append(",김영희 할머니 ").append(number);
        list.append(",#4e89b0,2027-07-01T10:00:00,3,2027-07-14T15:10:00,continue,0,\r\n");
    }
    // This row has all nine fields but an empty created_at. It must cost one fault and no other
    // row.
    list += "p-damaged,이,#4e89b0,,0,,continue,0,\r\n";
    ASSERT_GT(list.size(), 10'000'000u);
    write_bytes(players_file(), list);
    CapturedErrors errors;
    start();
    EXPECT_EQ(rules->roster().players().size(), static_cast<std::size_t>(PEOPLE));
    EXPECT_EQ(rules->state().screen, GameState::picker);
    EXPECT_EQ(rules->file_faults().list().size(), 1u);
}

#ifndef _WIN32
// A tmpfs of its own mounted over a folder, to fill and to make read-only; unmounted at the end.
class SmallDisk {
public:
    explicit SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::filesystem::create_directories(folder_);
        // A refused mount does not throw: mounted_ stays false and the test skips with the reason.
        // errno is read at once, before another call can change it.
        mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=512k") == 0;
        reason_ = mounted_ ? "" : std::strerror(errno);
    }
    // Unmounts just what this object mounted. MNT_DETACH takes the folder out of the tree even
    // while a file on it is still open, so a test that ends early does not leave the mount behind.
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    // Fills the disk to its last byte with a file of its own.
    void fill() {
        // Each block is flushed, or the stream's buffer would hide the moment the disk is full. At
        // 512k no more than 128 such blocks fit. The failed write leaves the stream in error, so
        // it is cleared before single bytes try to take what is left.
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               filler.flush()) {
        }
        filler.clear();
        for (int byte = 0; byte < 4096 && filler.put('x') && filler.flush(); ++byte) {
        }
    }
    void free() { std::filesystem::remove(folder_ / "filler"); }
    bool read_only(bool on) {
        // A remount ignores the source and type, hence the null pointers. Linux refuses to go
        // read-only while a file there is open for writing, so callers must assert the result.
        return ::mount(nullptr, folder_.c_str(), nullptr, on ? MS_REMOUNT | MS_RDONLY : MS_REMOUNT,
                       "size=512k") == 0;
    }

private:
    std::filesystem::path folder_;
    bool mounted_{false};
    std::string reason_;
};
#endif

// last_level in memory and on disk: 1 and 1 after the first level, 2 and 1 on the full disk, 3 and
// 3 once space is back, 4 and 3 while read-only, and 4 on disk after stop().
TEST_F(OddFiles, ALevelFinishedWhileTheListCannotBeWrittenIsKeptOnceItCan) {
#ifdef _WIN32
    GTEST_SKIP() << "a small disk of its own needs a mount";
#else
    // A folder inside temp, so the mount covers the records and leaves the rest of temp on the
    // ordinary disk.
    const std::filesystem::path records = temp.path() / "records";
    SmallDisk disk(records);
    if (!disk.mounted()) {
        GTEST_SKIP() << "no small tmpfs can be mounted here: " << disk.reason();
    }
    const std::filesystem::path file = records / "players.csv";
    // Written after the mount, which hides whatever the folder held before.
    write_bytes(file, HEADER + SECOND);
    start(records);
    pick_first();
    rules->apply(intent::Confirm{});
    play_level();
    ASSERT_EQ(rules->roster().players()[0].last_level, 1);
    // A full disk when level 2 ends: the level waits, and no part file stays behind.
    disk.fill();
    {
        CapturedErrors errors;
        rules->apply(intent::Confirm{});
        play_level();
        ASSERT_EQ(rules->state().screen, GameState::level_complete);
        EXPECT_EQ(rules->roster().players()[0].last_level, 2);
        // Read straight from the file: the refused save must leave the old list whole, with level
        // 1 still in it.
        EXPECT_EQ(parse_players(read_bytes(file)).players.at(0).last_level, 1);
        EXPECT_FALSE(std::filesystem::exists(records / "players.csv.part"));
        const std::string said = errors.text();
        EXPECT_NE(said.find("Tavlo: cannot write " + path_to_utf8(file)), std::string::npos)
            << said;
        EXPECT_EQ(said.find("session log: cannot write " + path_to_utf8(file)), std::string::npos)
            << said;
    }
    EXPECT_EQ(rules->menu_file_line(), FILE_TEXT::MENU_LINE);
    // Space returns: the next level's end writes the list, level 2 with it.
    disk.free();
    rules->apply(intent::Confirm{});
    play_level();
    EXPECT_EQ(parse_players(read_bytes(file)).players.at(0).last_level, 3);

    // A read-only folder at a level's end, writable again before the close: the close keeps it.
    ASSERT_TRUE(disk.read_only(true));
    rules->apply(intent::Confirm{});
    play_level();
    EXPECT_EQ(parse_players(read_bytes(file)).players.at(0).last_level, 3);
    ASSERT_TRUE(disk.read_only(false));
    rules->stop();
    EXPECT_EQ(parse_players(read_bytes(file)).players.at(0).last_level, 4);
    EXPECT_FALSE(std::filesystem::exists(records / "players.csv.part"));
    // rules belongs to the fixture and would outlive disk, a local of this test. It is dropped
    // here so that it closes before the unmount.
    rules.reset();
#endif
}

// A close while the disk still refuses: the players' list and a setting wait in the recovery
// folder (for this records folder alone), and the next start writes them and lets them go.
TEST_F(OddFiles, WhatTheDiskStillRefusesAtTheCloseIsWrittenAtTheNextStart) {
#ifdef _WIN32
    GTEST_SKIP() << "a small disk of its own needs a mount";
#else
    const std::filesystem::path records = temp.path() / "records";
    // Beside the mounted folder, not in it, so it can still be written when records is read-only.
    const std::filesystem::path recovery = temp.path() / "recovery";
    SmallDisk disk(records);
    if (!disk.mounted()) {
        GTEST_SKIP() << "no small tmpfs can be mounted here: " << disk.reason();
    }
    const std::filesystem::path file = records / "players.csv";
    write_bytes(file, HEADER + SECOND);
    // Builds the rule book by hand because the logger must be given the recovery folder, which
    // start() has no way to pass. Both openings use the same one, so the second finds what the
    // first left.
    const auto open = [&] {
        rules.reset();
        rules = std::make_unique<RuleBook>(
            GameConstants{"Tavlo", GAME, 2}, settings_for_screen({1100, 740}),
            std::make_unique<LevelManager>(clock.reader(), 7),
            SessionLogger(std::string(GAME), records, clock.reader(), recovery), TOAST_FRAMES);
    };
    open();
    pick_first();
    // Turned read-only after the start and the pick, so just the level and the switch below meet
    // the refusal.
    ASSERT_TRUE(disk.read_only(true));
    {
        CapturedErrors errors;
        rules->apply(intent::Confirm{});
        play_level();
        ASSERT_EQ(rules->roster().players()[0].last_level, 1);
        ASSERT_TRUE(rules->take(action::Menu{}, PressedBy::pointer));
        hold_corner_open(*rules);
        ASSERT_TRUE(rules->take(action::Toggle{CornerSwitch::wait_for_right}));
        rules->stop();
        // Dropped while the disk still refuses, so nothing can pass to the next start through
        // memory.
        rules.reset();
    }
    // The list still says 0, so the 1 found after the next start can have come from the recovery
    // folder alone.
    EXPECT_EQ(parse_players(read_bytes(file)).players.at(0).last_level, 0);
    ASSERT_TRUE(disk.read_only(false));
    open();
    EXPECT_EQ(parse_players(read_bytes(file)).players.at(0).last_level, 1);
    // This object is given the records folder and no recovery folder, so the switch must be in
    // settings.csv itself.
    EXPECT_TRUE(DeviceSettings(records).is_on(WAIT_FOR_RIGHT_SETTING));
    std::size_t left = 0;
    // Emptied folders may stay; just regular files count. The iterator throws if the kept folder
    // does not exist, so the test also needs it to be there.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(recovery / "kept")) {
        left += entry.is_regular_file() ? 1u : 0u;
    }
    EXPECT_EQ(left, 0u) << "kept until written, then let go";
    rules.reset();
#endif
}

}  // namespace odd_files
