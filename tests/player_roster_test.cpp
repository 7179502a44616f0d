#include "player_roster.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

Player person(std::string code, std::string name, int last_level = 0,
              std::string last_played_at = {}) {
    return {std::move(code),       std::move(name), "#4e89b0",
            "2027-07-01T10:00:00", last_level,      std::move(last_played_at)};
}

TEST(PlayersFile, RoundTripKeepsNamesExactly) {
    const std::vector<Player> players{
        person("p1", "김영희", 3, "2027-07-14T15:10:00"),
        person("p2", "박, \"철수\"", 0),
        person("p3", "ㄱㅏ 똠방각하 할머니", 20, "2027-07-13T09:00:00"),
    };
    const std::string text = players_csv(players);
    EXPECT_TRUE(
        text.starts_with("code,name,colour,created_at,last_level,last_played_at,level_rule,"
                         "fixed_level,recent_levels,wait_for_right\r\n"));
    EXPECT_NE(text.find("p2,\"박, \"\"철수\"\"\",#4e89b0,2027-07-01T10:00:00,0,,continue,0,,1\r\n"),
              std::string::npos);
    const PlayersText read = parse_players(text);
    EXPECT_EQ(read.fault, "");
    EXPECT_EQ(read.players, players);
}

TEST(PlayersFile, ReadsAHandWrittenFileAsItIs) {
    // Columns in another order, one more column, a byte-order mark, LF line ends, upper-case hex.
    const PlayersText read = parse_players(
        "\xEF\xBB\xBFname,code,note,colour,last_level,created_at,last_played_at\n"
        "이순자,Room3A,센터 등록,#A0B0C0,7,,2027-07-10T11:00:00\n"
        "\n");
    ASSERT_EQ(read.fault, "");
    ASSERT_EQ(read.players.size(), 1u);
    EXPECT_EQ(read.players[0],
              (Player{"Room3A", "이순자", "#A0B0C0", "", 7, "2027-07-10T11:00:00"}));
}

TEST(PlayersFile, NamesWhatMakesARowOrAFileUnreadableAndKeepsTheOtherRows) {
    const std::string header = "code,name,colour,created_at,last_level,last_played_at\r\n";
    const std::string intact = "p9,이순자,#4e89b0,,2,\r\n";
    // A text that is no list at all holds no players.
    for (const std::string text : {"code,name\r\np1,김\r\n", "\"code,name\r\n", "nonsense"}) {
        const PlayersText read = parse_players(text);
        EXPECT_TRUE(read.fault.starts_with("line 1: ")) << text << " gave " << read.fault;
        EXPECT_TRUE(read.players.empty());
        EXPECT_TRUE(read.damaged.empty());
    }
    // A damaged row is named by its line and costs only itself: the intact row after it reads.
    const struct {
        std::string row;
        std::string fault;
    } cases[] = {
        {"p1,김,#4e89b0,,0\r\n", "line 2: a row of 5 values"},
        {"p1,\"김,#4e89b0,,0,\r\n", "line 2: malformed"},
        {"p-1,김,#4e89b0,,0,\r\n", "line 2: the code \"p-1\""},
        {"p9,이,#4e89b0,,0,\r\n", "line 2: the code \"p9\""},
        {"p1, ,#4e89b0,,0,\r\n", "line 2: an empty name"},
        {"p1,김,blue,,0,\r\n", "line 2: the colour \"blue\""},
        {"p1,김,#4e89b0,2027-02-30T10:00:00,0,\r\n", "line 2: a time"},
        {"p1,김,#4e89b0,,21,\r\n", "line 2: the level \"21\""},
        {"p1,김,#4e89b0,,3.5,\r\n", "line 2: the level \"3.5\""},
    };
    for (const auto& [row, fault] : cases) {
        // A repeated code is the second one's fault: the intact row comes first there.
        const bool repeat = row.starts_with("p9");
        const PlayersText read = parse_players(header + (repeat ? intact + row : row + intact));
        const std::string expected = repeat ? "line 3" + fault.substr(6) : fault;
        EXPECT_EQ(read.fault, "") << row;
        ASSERT_EQ(read.damaged.faults.size(), 1u) << row;
        EXPECT_TRUE(read.damaged.faults[0].starts_with(expected))
            << row << " gave " << read.damaged.faults[0];
        EXPECT_EQ(read.damaged.header + read.damaged.text, header + row) << row;
        ASSERT_EQ(read.players.size(), 1u) << row;
        EXPECT_EQ(read.players[0].name, "이순자") << row;
    }
}

TEST(PlayersFile, ReadsEveryLineEndAndAByteOrderMarkAlike) {
    const std::vector<Player> players{person("p1", "김영희", 3, "2027-07-14T15:10:00"),
                                      person("p2", "박, \"철수\"", 0)};
    const std::string text = players_csv(players);
    std::string lf = text;
    std::string cr = text;
    for (std::size_t at = 0; (at = lf.find("\r\n", at)) != std::string::npos;) {
        lf.erase(at, 1);
    }
    for (std::size_t at = 0; (at = cr.find("\r\n", at)) != std::string::npos;) {
        cr.erase(at + 1, 1);
    }
    for (const std::string& form : {text, lf, cr, "\xEF\xBB\xBF" + text, "\xEF\xBB\xBF" + cr}) {
        const PlayersText read = parse_players(form);
        EXPECT_EQ(read.fault, "");
        EXPECT_TRUE(read.damaged.empty());
        EXPECT_EQ(read.players, players);
    }
}

TEST(PlayersFile, MergeKeepsWhatEachSideChanged) {
    const std::vector<Player> base{person("a", "가"), person("b", "나"), person("c", "다")};
    // This side renamed a, removed b and added d; the other renamed c, played as a and added e.
    std::vector<Player> mine{person("a", "가나"), person("c", "다"), person("d", "라")};
    std::vector<Player> theirs{person("a", "가", 4, "2027-07-14T10:00:00"), person("b", "나"),
                               person("c", "다다"), person("e", "마")};
    const std::vector<Player> merged = merge_players(base, mine, theirs);
    const std::vector<Player> expected{person("a", "가나", 4, "2027-07-14T10:00:00"),
                                       person("c", "다다"), person("e", "마"), person("d", "라")};
    EXPECT_EQ(merged, expected);
    EXPECT_EQ(merge_players(base, base, theirs), theirs);
}

TEST(PlayersFile, NewCodesAreLettersAndDigitsAndNeverRepeat) {
    std::vector<Player> players;
    std::uint32_t counter = 0;
    // A source that repeats itself: the second code must still differ from the first.
    const auto random = [&counter] { return (counter++ / 11) * 7; };
    for (int index = 0; index < 3; ++index) {
        counter = 0;
        players.push_back(person(new_player_code(players, random), "김"));
        EXPECT_TRUE(valid_player_code(players.back().code)) << players.back().code;
    }
    EXPECT_NE(players[0].code, players[1].code);
    EXPECT_NE(players[1].code, players[2].code);
    EXPECT_NE(players[0].code, players[2].code);
}

TEST(PlayersFile, NameRules) {
    const struct {
        std::string name;
        NameProblem problem;
    } cases[] = {
        {"", NameProblem::empty},
        {" \u3000 ", NameProblem::empty},
        {"김영희", NameProblem::none},
        {"가나다라마바사아자차카타파하가나다라마바", NameProblem::none},        // 20
        {"가나다라마바사아자차카타파하가나다라마바사", NameProblem::too_long},  // 21
        {"O'Brien, \"Jr\"", NameProblem::none},
    };
    for (const auto& [name, problem] : cases) {
        EXPECT_EQ(check_player_name(name), problem) << name;
    }
}

TEST(ContinueLevel, FollowsTheHighestFinishedLevelAndTheGap) {
    const LocalTime now = at(2027, 7, 14, 15, 10);
    const struct {
        int last_level;
        std::string last_played_at;
        int starts_at;
    } cases[] = {
        {0, "", 1},
        {3, "2027-07-14T09:00:00", 4},
        {3, "2027-07-01T23:59:59", 4},  // 13 days
        {3, "2027-06-30T08:00:00", 3},  // 14 days: one lower
        {1, "2026-01-01T08:00:00", 1},  // never below 1
        {0, "2026-01-01T08:00:00", 1},
        {19, "2027-07-13T08:00:00", 20},
        {20, "2027-07-13T08:00:00", 20},  // after the last level it stays there
        {20, "2027-05-01T08:00:00", 19},
        {12, "", 13},  // a level set by the carer, never played
    };
    for (const auto& [last_level, last_played_at, starts_at] : cases) {
        Player player = person("p1", "김", last_level, last_played_at);
        EXPECT_EQ(continue_level(player, now), starts_at) << last_level << " " << last_played_at;
        // The carer's corner sets the level the next game starts at, before or after a pause.
        for (const int wanted : {1, 2, 7, 19}) {
            player.last_level = last_level_for_start(player, wanted, now);
            EXPECT_EQ(continue_level(player, now), wanted) << last_played_at << " " << wanted;
        }
    }
}

// Each player's "정답을 눌러 보고 넘어가기": written as 1 or 0 after the level columns; a file
// without the column (an earlier version's) reads as players who wait; anything else is a damaged
// row.
TEST(PlayersFile, KeepsWhetherEachPlayerWaitsAfterAWrongAnswer) {
    Player hurried = person("p1", "김영희", 2);
    hurried.wait_for_right = false;
    const Player waiting = person("p2", "박철수", 3);
    const std::string text = players_csv({hurried, waiting});
    EXPECT_NE(text.find(",continue,0,,0\r\n"), std::string::npos) << text;
    EXPECT_EQ(parse_players(text).players, (std::vector<Player>{hurried, waiting}));

    const std::string earlier =
        "code,name,colour,created_at,last_level,last_played_at,level_rule,fixed_level,"
        "recent_levels\r\np1,김영희,#4e89b0,2027-07-01T10:00:00,2,,continue,0,\r\n";
    const PlayersText read = parse_players(earlier);
    ASSERT_EQ(read.players.size(), 1u);
    EXPECT_TRUE(read.players[0].wait_for_right) << "on for a player of an earlier file";

    const PlayersText odd = parse_players(
        "code,name,colour,created_at,last_level,last_played_at,level_rule,fixed_level,"
        "recent_levels,wait_for_right\r\np1,김영희,#4e89b0,2027-07-01T10:00:00,2,,continue,0,,"
        "yes\r\n"
        "p2,박철수,#4e89b0,2027-07-01T10:00:00,3,,continue,0,,0\r\n");
    ASSERT_EQ(odd.players.size(), 1u);
    EXPECT_EQ(odd.players[0].code, "p2");
    EXPECT_FALSE(odd.players[0].wait_for_right);
    ASSERT_EQ(odd.damaged.faults.size(), 1u);
    EXPECT_NE(odd.damaged.faults[0].find("yes"), std::string::npos) << odd.damaged.faults[0];
}

TEST(PlayersFile, KeepsEachPlayersLevelRuleAndRefusesOneItCannotRead) {
    Player adjusting = person("p1", "김영희", 7, "2027-07-14T15:10:00");
    adjusting.level_rule = LevelRule::adjusting;
    adjusting.recent_results = {{7, 2, 5}, {7, 1, 5}};
    Player fixed = person("p2", "박철수", 3);
    fixed.level_rule = LevelRule::fixed;
    fixed.fixed_level = 5;
    const std::string text = players_csv({adjusting, fixed});
    EXPECT_NE(text.find(",adjust,0,7:2/5 7:1/5,1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(",fixed,5,,1\r\n"), std::string::npos) << text;
    const PlayersText read = parse_players(text);
    EXPECT_EQ(read.fault, "");
    EXPECT_EQ(read.players, (std::vector<Player>{adjusting, fixed}));

    const std::string header =
        "code,name,colour,created_at,last_level,last_played_at,level_rule,fixed_level,"
        "recent_levels\r\n";
    const struct {
        std::string rule_columns;
        std::string fault;  // empty: read
    } cases[] = {
        {"adjust,,", ""},
        {",,", ""},  // an empty rule continues
        {"fixed,20,", ""},
        {"adjust,0,20:0/7 1:3/3", ""},
        {"auto,0,", "the level rule \"auto\" is not continue, adjust or fixed"},
        {"fixed,0,", "the fixed level \"0\" is not 1 to 20 with the fixed rule, or 0 without it"},
        {"fixed,21,", "the fixed level \"21\" is not 1 to 20 with the fixed rule, or 0 without it"},
        {"adjust,4,", "the fixed level \"4\" is not 1 to 20 with the fixed rule, or 0 without it"},
        {"adjust,0,7:6/5", "the recent levels \"7:6/5\" are not up to two of level:right/answers"},
        {"adjust,0,0:1/3", "the recent levels \"0:1/3\" are not up to two of level:right/answers"},
        {"adjust,0,7:1/0", "the recent levels \"7:1/0\" are not up to two of level:right/answers"},
        {"adjust,0,7-1/5", "the recent levels \"7-1/5\" are not up to two of level:right/answers"},
        {"adjust,0,1:1/3 2:1/3 3:1/3",
         "the recent levels \"1:1/3 2:1/3 3:1/3\" are not up to two of level:right/answers"},
    };
    for (const auto& [rule_columns, fault] : cases) {
        const PlayersText one = parse_players(header + "p1,김영희,#4e89b0,2027-07-01T10:00:00,3,," +
                                              rule_columns + "\r\n");
        EXPECT_EQ(one.damaged.faults, fault.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{"line 2: " + fault})
            << rule_columns;
        EXPECT_EQ(one.players.size(), fault.empty() ? 1u : 0u) << rule_columns;
    }
}

TEST(NextLevelStart, FollowsTheRuleAndSaysWhy) {
    const LocalTime now = at(2027, 7, 14, 15, 10);
    constexpr auto C = LevelRule::continuing;
    constexpr auto A = LevelRule::adjusting;
    constexpr auto F = LevelRule::fixed;
    const struct {
        LevelRule rule;
        int last_level;
        std::string last_played_at;
        int fixed_level;
        std::vector<LevelResult> results;  // the oldest first
        LevelStart start;
    } cases[] = {
        {C, 0, "", 0, {}, {1, StartReason::first}},
        {A, 0, "", 0, {}, {1, StartReason::first}},
        {C, 6, "2027-07-14T09:00:00", 0, {{6, 0, 5}, {6, 1, 5}}, {7, StartReason::continuing}},
        {C, 6, "2027-06-30T09:00:00", 0, {}, {6, StartReason::pause}},
        // Adjusting: the last game's level ended under half, once and twice in a row.
        {A, 7, "2027-07-14T09:00:00", 0, {{7, 2, 5}}, {7, StartReason::again}},
        {A, 7, "2027-07-14T09:00:00", 0, {{6, 5, 5}, {7, 2, 5}}, {7, StartReason::again}},
        {A, 7, "2027-07-14T09:00:00", 0, {{7, 2, 5}, {7, 1, 5}}, {6, StartReason::lower}},
        {A, 9, "2027-07-14T09:00:00", 0, {{7, 2, 5}, {6, 0, 3}}, {5, StartReason::lower}},
        {A, 1, "2027-07-14T09:00:00", 0, {{1, 1, 3}, {1, 0, 3}}, {1, StartReason::lower}},
        // Half right is not under half; the level after the last game's, not the highest.
        {A, 9, "2027-07-14T09:00:00", 0, {{7, 1, 5}, {6, 2, 4}}, {7, StartReason::continuing}},
        {A, 9, "2027-06-30T09:00:00", 0, {{6, 3, 3}}, {6, StartReason::pause}},
        // Every answer right twice in a row: one past where it would continue.
        {A, 5, "2027-07-14T09:00:00", 0, {{4, 3, 3}, {5, 3, 3}}, {7, StartReason::higher}},
        {A, 5, "2027-06-30T09:00:00", 0, {{4, 3, 3}, {5, 3, 3}}, {6, StartReason::higher}},
        {A, 5, "2027-07-14T09:00:00", 0, {{5, 3, 3}}, {6, StartReason::continuing}},
        {A, 5, "2027-07-14T09:00:00", 0, {{4, 2, 3}, {5, 3, 3}}, {6, StartReason::continuing}},
        {A, 20, "2027-07-14T09:00:00", 0, {{19, 7, 7}, {20, 7, 7}}, {20, StartReason::continuing}},
        {A, 20, "2027-07-14T09:00:00", 0, {{18, 7, 7}, {19, 7, 7}}, {20, StartReason::continuing}},
        // Fixed: the fixed level, whatever happened.
        {F, 9, "2027-06-30T09:00:00", 4, {{7, 0, 5}, {7, 0, 5}}, {4, StartReason::fixed}},
    };
    for (const auto& [rule, last_level, last_played_at, fixed_level, results, start] : cases) {
        Player player = person("p1", "김", last_level, last_played_at);
        player.level_rule = rule;
        player.fixed_level = fixed_level;
        player.recent_results = results;
        const LevelStart found = next_level_start(player, now);
        EXPECT_EQ(found.level, start.level) << level_rule_name(rule) << " " << last_level;
        EXPECT_EQ(found.reason, start.reason) << level_rule_name(rule) << " " << last_level;
        EXPECT_EQ(continue_level(player, now), start.level);
    }
}

TEST(NextLevelStart, AGameKeepsItsLastLevelAndTheCarersChangesStartAfresh) {
    const LocalTime now = at(2027, 7, 14, 15, 10);
    Player player = person("p1", "김", 0, "2027-07-14T09:00:00");
    player.level_rule = LevelRule::adjusting;
    // A game finishes levels 1 and 2; the second replaces the first as the game's result.
    note_finished_level(player, {1, 3, 3}, true);
    note_finished_level(player, {2, 1, 3}, false);
    EXPECT_EQ(player.recent_results, (std::vector<LevelResult>{{2, 1, 3}}));
    EXPECT_EQ(player.last_level, 2);
    // Three more games: two results are kept, and the highest level stays.
    note_finished_level(player, {2, 0, 3}, true);
    note_finished_level(player, {1, 0, 3}, true);
    EXPECT_EQ(player.recent_results, (std::vector<LevelResult>{{2, 0, 3}, {1, 0, 3}}));
    EXPECT_EQ(player.last_level, 2);
    EXPECT_EQ(next_level_start(player, now), (LevelStart{1, StartReason::lower}));

    // The carer fixes the level where the next game would start, and steps it.
    choose_level_rule(player, LevelRule::fixed, now);
    EXPECT_EQ(next_level_start(player, now), (LevelStart{1, StartReason::fixed}));
    EXPECT_TRUE(player.recent_results.empty());
    step_start_level(player, 1, now);
    step_start_level(player, 1, now);
    EXPECT_EQ(next_level_start(player, now), (LevelStart{3, StartReason::fixed}));
    note_finished_level(player, {3, 0, 3}, true);
    EXPECT_EQ(continue_level(player, now), 3) << "a fixed level stays";
    // Back to adjusting: the next game starts at the fixed level, the results afresh.
    choose_level_rule(player, LevelRule::adjusting, now);
    EXPECT_EQ(next_level_start(player, now), (LevelStart{3, StartReason::continuing}));
    note_finished_level(player, {3, 1, 3}, true);
    EXPECT_EQ(next_level_start(player, now), (LevelStart{3, StartReason::again}));
    // A step by the carer under adjusting starts the results afresh too.
    step_start_level(player, -1, now);
    EXPECT_EQ(next_level_start(player, now), (LevelStart{2, StartReason::continuing}));
    EXPECT_TRUE(player.recent_results.empty());
    choose_level_rule(player, LevelRule::continuing, now);
    EXPECT_EQ(next_level_start(player, now), (LevelStart{2, StartReason::continuing}));
}

class Roster : public ::testing::Test {
protected:
    TempDir folder;
    std::filesystem::path file() const { return folder.path() / "players.csv"; }
};

TEST_F(Roster, ChangesReachTheFileAndAnotherWindowsChangesStay) {
    int saves = 0;
    PlayerRoster first(folder.path(), [&saves] { ++saves; });
    PlayerRoster second(folder.path());
    EXPECT_TRUE(first.players().empty());
    ASSERT_TRUE(first.update([](auto& list) { list.push_back(person("a", "김영희")); }));
    // The second window never read a; its own change keeps a all the same.
    ASSERT_TRUE(second.update([](auto& list) { list.push_back(person("b", "박철수")); }));
    ASSERT_TRUE(first.update([](auto& list) { list[0].last_level = 3; }));
    EXPECT_EQ(saves, 2);
    const PlayersText on_disk = parse_players(read_bytes(file()));
    ASSERT_EQ(on_disk.players.size(), 2u);
    EXPECT_EQ(on_disk.players[0].last_level, 3);
    EXPECT_EQ(on_disk.players[1].name, "박철수");
    EXPECT_EQ(PlayerRoster(folder.path()).players(), on_disk.players);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "players.csv.part"));
}

TEST_F(Roster, ADamagedRowIsSetAsideAloneAndAFileThatIsNoListWhole) {
    const std::string header = "code,name,colour,created_at,last_level,last_played_at\r\n";
    const std::string bad = "p1,김영희,#4e89b0,,zwei,\r\n";
    // The last row was cut inside its name (the power lost mid-write).
    const std::string cut = "p3,\"최";
    write_bytes(file(), header + bad + "p2,박철수,#4e89b0,,4,\r\n" + cut);
    CapturedErrors errors;
    PlayerRoster roster(folder.path());
    ASSERT_EQ(roster.players().size(), 1u);
    EXPECT_EQ(roster.players()[0].last_level, 4);
    EXPECT_EQ(read_bytes(folder.path() / "players-damaged-1.csv"), header + bad + cut + "\r\n");
    // The file keeps the rows that read, and is read alike from now on.
    EXPECT_EQ(parse_players(read_bytes(file())).players, roster.players());
    EXPECT_TRUE(parse_players(read_bytes(file())).damaged.empty());
    const std::string said = errors.text();
    EXPECT_NE(said.find("line 2: the level \"zwei\""), std::string::npos) << said;
    EXPECT_NE(said.find("players-damaged-1.csv"), std::string::npos) << said;
    EXPECT_EQ(said.find("박철수"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(roster.faults().list(),
              (std::vector<FileFault>{
                  {FileFaultKind::set_aside, file(), folder.path() / "players-damaged-1.csv"}}));

    // A text that is no list at all is set aside whole, under the next name; the first stays.
    write_bytes(file(), "nonsense\r\n");
    PlayerRoster again(folder.path());
    EXPECT_TRUE(again.players().empty());
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(read_bytes(folder.path() / "players-damaged-1.csv"), header + bad + cut + "\r\n");
    EXPECT_EQ(read_bytes(folder.path() / "players-damaged-2.csv"), "nonsense\r\n");
}

TEST_F(Roster, ARefusedOrInterruptedWriteLosesNothingAndWritesNothingTwice) {
    PlayerRoster roster(folder.path());
    ASSERT_TRUE(roster.update([](auto& list) { list.push_back(person("a", "김영희")); }));
    const std::string before = read_bytes(file());
    // The disk refuses the new file: the list and the file stay as they were, and the one line
    // on standard error names the file, never a person.
    const auto part = folder.path() / "players.csv.part";
    std::filesystem::create_directories(part / "blocked");
    {
        CapturedErrors errors;
        EXPECT_FALSE(roster.update([](auto& list) { list.push_back(person("b", "박철수")); }));
        EXPECT_EQ(roster.players().size(), 2u) << "the change waits for the next save";
        EXPECT_EQ(read_bytes(file()), before);
        const std::string said = errors.text();
        EXPECT_NE(said.find("players.csv"), std::string::npos) << said;
        EXPECT_EQ(said.find("박철수"), std::string::npos) << said;
        EXPECT_EQ(said.find("김영희"), std::string::npos) << said;
    }
    // A write cut off half way (the program killed) leaves its part file: a new start reads the
    // whole old list, and the next change replaces it once.
    std::filesystem::remove_all(part);
    write_bytes(part, "code,name,colour,cre");
    PlayerRoster restarted(folder.path());
    ASSERT_EQ(restarted.players().size(), 1u);
    ASSERT_TRUE(restarted.update([](auto& list) { list.push_back(person("b", "박철수")); }));
    const PlayersText after = parse_players(read_bytes(file()));
    ASSERT_EQ(after.players.size(), 2u);
    EXPECT_EQ(after.players[1].name, "박철수");
    EXPECT_FALSE(std::filesystem::exists(part));
}

TEST_F(Roster, AnotherTabsSaveIsMergedWhenThisTabSaves) {
    PlayerRoster tab(folder.path());
    ASSERT_TRUE(tab.update([](auto& list) { list.push_back(person("a", "김영희")); }));
    // The storage already holds a player another tab added after this tab loaded.
    tab.merge_stored(players_csv({person("b", "박철수")}));
    ASSERT_EQ(tab.players().size(), 2u);
    EXPECT_EQ(tab.players()[0].code, "b");
    EXPECT_EQ(tab.players()[1].code, "a");
    EXPECT_EQ(parse_players(read_bytes(file())).players, tab.players());
    // The other tab then removes b and renames a; this tab plays as a meanwhile.
    ASSERT_TRUE(tab.update([](auto& list) { list[1].last_level = 2; }));
    Player renamed = person("a", "김영희 어르신");
    tab.merge_stored(players_csv({renamed}));
    ASSERT_EQ(tab.players().size(), 1u);
    EXPECT_EQ(tab.players()[0].name, "김영희 어르신");
    EXPECT_EQ(tab.players()[0].last_level, 2);
}

TEST(PlayerFolder, IsUnderPlayersByCode) {
    EXPECT_EQ(player_folder("/records", "p3k9"), std::filesystem::path("/records/players/p3k9"));
}

}  // namespace
