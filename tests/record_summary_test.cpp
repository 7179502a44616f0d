#include "record_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "csv.h"
#include "shared_session_logger.h"
#include "test_support.h"

namespace {

using std::chrono::days;

constexpr std::string_view SUMMARY_GAME = "kelmi_34_time_orientation";
constexpr std::string_view KINDS[] = {"weekday", "season", "day_part", "month",
                                      "year",    "day",    "tomorrow"};

std::string session_row(CalendarDay day, int right, int wrong,
                        std::string_view game = SUMMARY_GAME) {
    return csv_row({std::string(game), "completed", stamp_at(day), stamp_at(day, "10:20:00"),
                    "1200", "ko", "20", std::to_string(right), std::to_string(wrong), "0", "0",
                    std::to_string(right)});
}

std::string answer_row(CalendarDay day, std::string_view kind, bool correct,
                       std::string_view game = SUMMARY_GAME) {
    return csv_row({std::string(game), stamp_at(day), stamp_at(day, "10:01:00"), "1", "1",
                    std::string(kind), "오늘은, 무슨 요일인가요?", "수요일",
                    correct ? "수요일" : "화요일", correct ? "1" : "0", "2500", ""});
}

std::string headers(std::span<const std::string_view> columns) {
    return csv_row({columns.begin(), columns.end()});
}

const CalendarDay SUMMARY_TODAY = calendar_day(2027, 3, 10);

TEST(RecordSummary, EmptyLogsGiveFourteenEmptyDaysAndNoRecord) {
    for (const auto& [sessions, answers] : {std::pair<std::string, std::string>{"", ""},
                                            {headers(SESSION_COLUMNS), headers(ANSWER_COLUMNS)}}) {
        const RecordSummary summary =
            summarize_records(sessions, answers, SUMMARY_GAME, SUMMARY_TODAY, KINDS);
        ASSERT_EQ(summary.recent_days.size(), 14U);
        EXPECT_EQ(summary.recent_days.front().day, SUMMARY_TODAY - days{13});
        EXPECT_EQ(summary.recent_days.back().day, SUMMARY_TODAY);
        for (const DayCell& cell : summary.recent_days) {
            EXPECT_FALSE(cell.played);
        }
        EXPECT_FALSE(summary.any_record);
        EXPECT_TRUE(summary.daily.empty());
        EXPECT_TRUE(summary.kinds.empty());
        EXPECT_FALSE(summary.weakest_kind);
        EXPECT_EQ(summary.skipped_lines, 0);
    }
}

// A month of play on every other day, with the weekday questions going worse than the seasons.
TEST(RecordSummary, AMonthOfPlayGivesDaysSharesAndTheWeakestKind) {
    std::string sessions = headers(SESSION_COLUMNS);
    std::string answers = headers(ANSWER_COLUMNS);
    for (int back = 0; back < 30; back += 2) {
        const CalendarDay day = SUMMARY_TODAY - days{back};
        sessions += session_row(day, 3, 1);
        answers += answer_row(day, "weekday", back % 4 == 0);  // half right
        answers += answer_row(day, "season", true);
        answers += answer_row(day, "season", true);
        answers += answer_row(day, "season", back != 0);
    }
    const RecordSummary summary =
        summarize_records(sessions, answers, SUMMARY_GAME, SUMMARY_TODAY, KINDS);
    EXPECT_TRUE(summary.any_record);
    for (std::size_t index = 0; index < 14; ++index) {
        EXPECT_EQ(summary.recent_days[index].played, index % 2 == 1) << index;
    }
    ASSERT_EQ(summary.daily.size(), 15U);
    EXPECT_EQ(summary.daily.front().day, SUMMARY_TODAY - days{28});
    EXPECT_EQ(summary.daily.back().day, SUMMARY_TODAY);
    EXPECT_EQ(summary.daily.back().share, (Share{3, 4}));
    ASSERT_EQ(summary.kinds.size(), 2U);
    EXPECT_EQ(summary.kinds[0].kind, "weekday") << "the game's order, not the order of the rows";
    EXPECT_EQ(summary.kinds[0].recent, (Share{8, 15}));
    EXPECT_EQ(summary.kinds[0].recent.percent(), 53);
    EXPECT_EQ(summary.kinds[1].recent, (Share{44, 45}));
    EXPECT_FALSE(summary.kinds[0].change()) << "nothing was answered in the 30 days before";
    EXPECT_EQ(summary.weakest_kind, "weekday");
    EXPECT_EQ(summary.skipped_lines, 0);
}

TEST(RecordSummary, ComparesEachKindWithTheThirtyDaysBefore) {
    std::string answers;
    for (int index = 0; index < 10; ++index) {
        answers += answer_row(SUMMARY_TODAY - days{40}, "month", index < 5);  // 50 %
        answers += answer_row(SUMMARY_TODAY - days{29}, "month",
                              index < 8);  // 80 %, the window's first day
        answers += answer_row(SUMMARY_TODAY - days{60}, "month", false);  // past both windows
        answers += answer_row(SUMMARY_TODAY - days{45}, "year", true);    // only before
    }
    const RecordSummary summary =
        summarize_records("", answers, SUMMARY_GAME, SUMMARY_TODAY, KINDS);
    ASSERT_EQ(summary.kinds.size(), 2U);
    EXPECT_EQ(summary.kinds[0].recent, (Share{8, 10}));
    EXPECT_EQ(summary.kinds[0].earlier, (Share{5, 10}));
    EXPECT_EQ(summary.kinds[0].change(), 30);
    EXPECT_EQ(summary.kinds[1].kind, "year");
    EXPECT_EQ(summary.kinds[1].recent.answered, 0);
    EXPECT_FALSE(summary.kinds[1].change());
    EXPECT_EQ(summary.weakest_kind, "month")
        << "a kind without recent answers is never the weakest";
    EXPECT_TRUE(summary.recent_days.front().played == false);
}

TEST(RecordSummary, NamesNoWeakestKindBelowTenAnswers) {
    std::string answers;
    for (int index = 0; index < 9; ++index) {
        answers += answer_row(SUMMARY_TODAY, "day", false);
    }
    for (int index = 0; index < 10; ++index) {
        answers += answer_row(SUMMARY_TODAY, "year", index > 0);
    }
    const RecordSummary summary =
        summarize_records("", answers, SUMMARY_GAME, SUMMARY_TODAY, KINDS);
    EXPECT_EQ(summary.weakest_kind, "year");
    const RecordSummary fewer = summarize_records("", answers.substr(0, answers.find(",year,")),
                                                  SUMMARY_GAME, SUMMARY_TODAY, KINDS);
    EXPECT_FALSE(fewer.weakest_kind);
}

// What a log can hold besides this game's whole rows.
TEST(RecordSummary, PassesOverOtherGamesBrokenLinesFragmentsAndTheFuture) {
    const CalendarDay yesterday = SUMMARY_TODAY - days{1};
    const std::string fragment = session_row(yesterday, 1, 1).substr(0, 30);
    const std::string sessions =
        headers(SESSION_COLUMNS) + session_row(yesterday, 4, 0, "other_game") + fragment +
        "\r\n" +  // the line end the logger adds after one
        session_row(yesterday, 3, 1) + "not,a,row\r\n" +
        session_row(SUMMARY_TODAY + days{3}, 9, 0) +
        session_row(SUMMARY_TODAY - days{2}, 1, 1).substr(0, 50);  // unended
    const std::string answers =
        answer_row(SUMMARY_TODAY, "weekday", true, "other_game") + "\"open quote,1\r\n" +
        answer_row(SUMMARY_TODAY + days{1}, "weekday", true) +
        answer_row(SUMMARY_TODAY, "", false) +
        "kelmi_34_time_orientation,x,2027-03-10T99:00:00,1,1,day,p,a,b,1,3\r\n";
    const RecordSummary summary =
        summarize_records(sessions, answers, SUMMARY_GAME, SUMMARY_TODAY, KINDS);
    EXPECT_EQ(summary.skipped_lines, 5) << "the fragment, the short row, the unended row, the open "
                                           "quote and the impossible stamp";
    EXPECT_EQ(summary.future_rows, 2);
    EXPECT_TRUE(summary.recent_days[12].played);
    EXPECT_TRUE(summary.recent_days[13].played) << "today's answer without a kind still counts";
    EXPECT_FALSE(summary.recent_days[11].played) << "the unended row is not a session";
    ASSERT_EQ(summary.daily.size(), 2U);
    EXPECT_EQ(summary.daily[0].share, (Share{3, 4})) << "a day without answers uses its sessions";
    EXPECT_EQ(summary.daily[1].share, (Share{0, 1}));
    EXPECT_TRUE(summary.kinds.empty()) << "rows without a kind have no bar";
}

// A session stopped before its first answer is a played day without a share.
TEST(RecordSummary, ASessionWithoutAnswersFillsItsDayOnly) {
    const std::string sessions = session_row(SUMMARY_TODAY, 0, 0);
    const RecordSummary summary =
        summarize_records(sessions, "", SUMMARY_GAME, SUMMARY_TODAY, KINDS);
    EXPECT_TRUE(summary.any_record);
    EXPECT_TRUE(summary.recent_days.back().played);
    EXPECT_TRUE(summary.daily.empty());
}

TEST(RecordSummary, AnswersOfADayOutweighItsSessionCounters) {
    const std::string sessions = session_row(SUMMARY_TODAY, 10, 0);
    const std::string answers =
        answer_row(SUMMARY_TODAY, "day", false) + answer_row(SUMMARY_TODAY, "day", true);
    const RecordSummary summary =
        summarize_records(sessions, answers, SUMMARY_GAME, SUMMARY_TODAY, KINDS);
    ASSERT_EQ(summary.daily.size(), 1U);
    EXPECT_EQ(summary.daily[0].share, (Share{1, 2}));
}

// A file made by another tool: the columns in another order, one more column, and the header
// repeated further down in the logs' own order; each row is read by its header's names.
TEST(RecordSummary, ReadsColumnsByTheNamesInTheHeaderRow) {
    const CalendarDay yesterday = SUMMARY_TODAY - days{1};
    std::string answers = csv_row({"correct", "note", "answered_at", "kind", "game"});
    answers +=
        csv_row({"1", "by hand", stamp_at(SUMMARY_TODAY), "weekday", std::string(SUMMARY_GAME)});
    answers += csv_row({"0", "", stamp_at(SUMMARY_TODAY), "weekday", std::string(SUMMARY_GAME)});
    answers += csv_row({"1", "", stamp_at(SUMMARY_TODAY), "weekday", "another_game"});
    answers += headers(ANSWER_COLUMNS);
    answers += answer_row(yesterday, "season", true);
    std::string sessions = csv_row({"correct_actions", "started_at", "wrong_actions", "game"});
    sessions += csv_row({"4", stamp_at(SUMMARY_TODAY - days{2}), "1", std::string(SUMMARY_GAME)});

    const RecordSummary summary =
        summarize_records(sessions, answers, SUMMARY_GAME, SUMMARY_TODAY, KINDS);
    EXPECT_EQ(summary.skipped_lines, 0);
    ASSERT_EQ(summary.daily.size(), 3U);
    EXPECT_EQ(summary.daily[0].day, SUMMARY_TODAY - days{2});
    EXPECT_EQ(summary.daily[0].share, (Share{4, 5}));
    EXPECT_EQ(summary.daily[1].share, (Share{1, 1}));
    EXPECT_EQ(summary.daily[2].share, (Share{1, 2}));
    ASSERT_EQ(summary.kinds.size(), 2U);
    EXPECT_EQ(summary.kinds[0].kind, "weekday");
    EXPECT_EQ(summary.kinds[0].recent, (Share{1, 2}));
    EXPECT_EQ(summary.kinds[1].kind, "season");
}

TEST(StampDay, ReadsOnlyWholeValidStamps) {
    EXPECT_EQ(stamp_day("2028-02-29T23:59:59"), calendar_day(2028, 2, 29));
    for (const char* bad :
         {"2027-02-29T10:00:00", "2027-13-01T10:00:00", "2027-01-01 10:00:00",
          "2027-01-01T24:00:00", "2027-1-01T10:00:00", "", "2027-01-01T10:00:0x"}) {
        EXPECT_FALSE(stamp_day(bad)) << bad;
    }
}

TEST(Share, RoundsHalfUp) {
    EXPECT_EQ((Share{1, 2}).percent(), 50);
    EXPECT_EQ((Share{1, 8}).percent(), 13);  // 12.5
    EXPECT_EQ((Share{2, 3}).percent(), 67);
    EXPECT_EQ((Share{0, 0}).percent(), std::nullopt);
}

}  // namespace
