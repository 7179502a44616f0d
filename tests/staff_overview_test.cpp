// The staff view's figures from fixture logs of three players.
#include "staff_overview.h"

#include <gtest/gtest.h>

#include <string>

#include "csv.h"
#include "shared_session_logger.h"
#include "staff_fixture.h"
#include "test_support.h"

namespace {

using std::chrono::days;

TEST(StaffOverview, GivesEachPlayersFiguresForTheRange) {
    const std::vector<PlayerLogs> players = three_players();
    const std::vector<OverviewRow> rows = staff_overview(players, GAME, MARCH);
    ASSERT_EQ(rows.size(), 3U);

    const OverviewRow& kim = rows[0];
    EXPECT_EQ(kim.name, "김영희");
    EXPECT_EQ(kim.last_played, calendar_day(2027, 3, 21));
    EXPECT_EQ(kim.sessions, 3);
    EXPECT_EQ(kim.answers, 30);
    EXPECT_EQ(kim.share, (Share{23, 30}));
    EXPECT_EQ(kim.share.percent(), 77);
    EXPECT_EQ(kim.share_before, (Share{5, 10})) << "February's answers fall in the range before";
    EXPECT_EQ(kim.change(), 27);
    EXPECT_EQ(kim.weakest_kind, "month");

    const OverviewRow& park = rows[1];
    EXPECT_EQ(park.last_played, calendar_day(2027, 3, 5)) << "another game's day does not count";
    EXPECT_EQ(park.sessions, 1);
    EXPECT_EQ(park.answers, 10);
    EXPECT_EQ(park.change(), -40);
    EXPECT_EQ(park.weakest_kind, "season");

    const OverviewRow& lee = rows[2];
    EXPECT_EQ(lee.last_played, std::nullopt);
    EXPECT_EQ(lee.sessions, 0);
    EXPECT_EQ(lee.share.percent(), std::nullopt);
    EXPECT_EQ(lee.change(), std::nullopt);
    EXPECT_EQ(lee.weakest_kind, std::nullopt);
}

TEST(StaffOverview, TheRangeAppliesToEveryFigure) {
    const std::vector<PlayerLogs> players = three_players();
    // The first week of March only: 김영희's 2 March session, and the week before it.
    const DayRange first_week{calendar_day(2027, 3, 1), calendar_day(2027, 3, 7)};
    EXPECT_EQ(first_week.before(),
              (DayRange{calendar_day(2027, 2, 22), calendar_day(2027, 2, 28)}));
    const OverviewRow kim = staff_overview(players, GAME, first_week)[0];
    EXPECT_EQ(kim.sessions, 1);
    EXPECT_EQ(kim.share, (Share{9, 10}));
    EXPECT_EQ(kim.share_before, Share{}) << "10 February is before the week before";
    EXPECT_EQ(kim.last_played, calendar_day(2027, 3, 2)) << "nothing after the range's end";
    EXPECT_EQ(kim.weakest_kind, "weekday");
    // A range of February alone finds no answers of March.
    const OverviewRow park =
        staff_overview(players, GAME, {calendar_day(2027, 2, 1), calendar_day(2027, 2, 28)})[1];
    EXPECT_EQ(park.share, (Share{9, 10}));
    EXPECT_EQ(park.last_played, calendar_day(2027, 2, 3));
}

TEST(StaffOverview, SortsByNameByLastPlayAndByShare) {
    const std::vector<PlayerLogs> players = three_players();
    const auto names = [](const std::vector<OverviewRow>& rows) {
        std::vector<std::string> order;
        for (const OverviewRow& row : rows) {
            order.push_back(row.name);
        }
        return order;
    };
    const struct {
        OverviewOrder order;
        std::vector<std::string> names;
    } cases[] = {
        {OverviewOrder::name, {"김영희", "박철수", "이순자"}},
        {OverviewOrder::last_played, {"김영희", "박철수", "이순자"}},
        {OverviewOrder::share, {"박철수", "김영희", "이순자"}},
    };
    for (const auto& [order, expected] : cases) {
        std::vector<OverviewRow> rows = staff_overview(players, GAME, MARCH);
        std::reverse(rows.begin(), rows.end());
        sort_overview(rows, order);
        EXPECT_EQ(names(rows), expected);
    }
}

}  // namespace

namespace {

TEST(StaffExport, TablesHoldTheRangesRowsOfEachPlayerWithAByteOrderMark) {
    const std::vector<PlayerLogs> players = three_players();
    const DayRange first_week{calendar_day(2027, 3, 1), calendar_day(2027, 3, 7)};
    const ExportTables tables = export_tables(players, GAME, first_week);
    const std::string mark = "\xEF\xBB\xBF";
    ASSERT_TRUE(tables.sessions.starts_with(mark + "player,player_code,game,status,started_at"));
    ASSERT_TRUE(tables.answers.starts_with(mark + "player,player_code,game,started_at"));
    const std::vector<std::string_view> sessions = split_csv_records(tables.sessions);
    // The header, 김영희's 2 March and 박철수's 5 March; not another game's 6 March.
    ASSERT_EQ(sessions.size(), 3U);
    EXPECT_TRUE(
        sessions[1].starts_with("김영희,p1,kelmi_34_time_orientation,completed,2027-03-02"));
    EXPECT_TRUE(sessions[2].starts_with("박철수,p2,"));
    EXPECT_TRUE(sessions[2].ends_with("\r\n"));
    const std::vector<std::string_view> answers = split_csv_records(tables.answers);
    EXPECT_EQ(answers.size(), 1U + 10 + 10);
    const auto fields = parse_csv_record(answers[1]);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->size(), 2 + std::size(ANSWER_COLUMNS));
    EXPECT_EQ(fields->at(8), "오늘은 무슨 요일인가요?") << "the prompt, in its own column";
}

TEST(StaffExport, FileNamesAreSafeOnEverySystem) {
    const struct {
        std::string_view name;
        std::string_view safe;
    } cases[] = {
        {"김영희", "김영희"},
        {"../x", "_x"},
        {"a/b", "a_b"},
        {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
        {"CON", "_CON"},
        {"con.txt", "_con.txt"},
        {"LPT9", "_LPT9"},
        {"COM0", "COM0"},
        {"  . ", "_"},
        {"", "_"},
        {"tab\there", "tab_here"},
    };
    for (const auto& [name, safe] : cases) {
        EXPECT_EQ(safe_file_name(name), safe) << name;
    }
    // Twenty Hangul letters are 60 bytes and stay whole; a longer name is cut at a whole letter.
    const std::string twenty = [] {
        std::string name;
        for (int letter = 0; letter < 20; ++letter) {
            name += "가";
        }
        return name;
    }();
    EXPECT_EQ(safe_file_name(twenty), twenty);
    const std::string cut = safe_file_name(twenty + twenty);
    EXPECT_EQ(cut.size(), 78U) << "26 letters of 3 bytes";
    EXPECT_EQ(report_file_stem("../박철수", {calendar_day(2027, 3, 1), calendar_day(2027, 3, 31)}),
              "_박철수_2027-03-01_2027-03-31");
}

}  // namespace
