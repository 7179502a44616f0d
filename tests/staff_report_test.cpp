// The staff view's report over fixture logs of three players: its figures, the PDF read back as
// text with pdftotext, the command line's --report and --export-csv over a real records folder,
// and where the desktop puts the files.
#include "staff_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "command_line.h"
#include "levels.h"
#include "report_pdf.h"
#include "resource_paths.h"
#include "staff_files.h"
#include "staff_fixture.h"
#include "test_support.h"
#include "utf8.h"

namespace {

const LocalTime MADE = at(2027, 3, 31, 16, 5);

const PlayerReport& part_of(const StaffReport& report, std::string_view name) {
    for (const PlayerReport& player : report.players) {
        if (player.name == name) {
            return player;
        }
    }
    throw std::runtime_error(std::string(name) + ": no part");
}

TEST(StaffReport, SaysThePracticeWithAndWithoutTheAidAndTheLevelsChanges) {
    // Games: level 7 on 2 March, 7 again on 3 March, 6 on 5 March, 7 and 8 on 9 March, 10 on 12
    // March; a practice on 10 March, its aid seen twice, and one in February outside the range.
    std::string answers = csv_header(ANSWER_COLUMNS);
    const auto answer = [&answers](std::string_view day, int level, std::string_view kind,
                                   bool right, std::string_view aid) {
        const std::string started = std::string(day) + "T10:00:00";
        answers += csv_row({std::string(GAME), started, started, std::to_string(level), "1",
                            std::string(kind), "?", "a", right ? "a" : "b", right ? "1" : "0",
                            "900", std::string(aid)});
    };
    answer("2027-03-02", 7, "weekday", true, "");
    answer("2027-03-03", 7, "weekday", false, "");
    answer("2027-03-05", 6, "weekday", true, "");
    answer("2027-03-09", 7, "weekday", true, "");
    answer("2027-03-09", 8, "month", true, "");
    answer("2027-03-10", 8, "year", true, "1");
    answer("2027-03-10", 8, "year", false, "1");
    answer("2027-03-10", 8, "day", true, "0");
    answer("2027-03-10", 8, "year", false, "0");
    answer("2027-03-12", 10, "weekday", true, "");
    answer("2027-02-20", 3, "season", true, "1");
    const PlayerLogs logs{"p1", "김영희", "", answers};
    const StaffReport report =
        make_staff_report(std::span(&logs, 1), GAME, MARCH, date_question_kinds(), MADE, false);
    ASSERT_EQ(report.players.size(), 1U);
    const PlayerReport& kim = report.players[0];
    EXPECT_EQ(kim.practice_line,
              "맞춤 연습 1회  ·  연습한 문제: 몇 년도, 오늘 며칠  ·  도움 보고 50% (1/2)  ·  "
              "도움 없이 50% (1/2)");
    EXPECT_EQ(kim.level_changes_line,
              "단계 변화: 3월 3일 7단계 다시  ·  3월 5일 6단계로 낮춤  ·  3월 12일 10단계로 높임");

    // Six games each at level 2 after the first: five changes, the latest four named.
    std::string repeated = csv_header(EARLIER_ANSWER_COLUMNS);
    for (int day = 1; day <= 6; ++day) {
        const std::string started = "2027-03-0" + std::to_string(day) + "T10:00:00";
        repeated += csv_row(
            {std::string(GAME), started, started, "2", "1", "weekday", "?", "a", "a", "1", "900"});
    }
    const PlayerLogs again{"p3", "이순자", "", repeated};
    EXPECT_EQ(
        make_staff_report(std::span(&again, 1), GAME, MARCH, date_question_kinds(), MADE, false)
            .players.at(0)
            .level_changes_line,
        "단계 변화 5번 (최근 4번): 3월 3일 2단계 다시  ·  3월 4일 2단계 다시  ·  3월 5일 "
        "2단계 다시  ·  3월 6일 2단계 다시");

    const PlayerLogs none{"p2", "박철수", "", csv_header(EARLIER_ANSWER_COLUMNS)};
    const StaffReport quiet =
        make_staff_report(std::span(&none, 1), GAME, MARCH, date_question_kinds(), MADE, false);
    EXPECT_EQ(quiet.players.at(0).practice_line, "맞춤 연습: 없음");
    EXPECT_EQ(quiet.players.at(0).level_changes_line, "단계 변화: 없음 (마친 단계에 이어서)");
}

// One person's March as the game writes it, a session at a time: its row, then its answers, each
// a kind at a level; aid "" for a game's or a group turn's answer, "0" or "1" for a practice's.
struct History {
    std::string sessions = csv_header(SESSION_COLUMNS);
    std::string answers = csv_header(ANSWER_COLUMNS);

    struct Given {
        int level;
        std::string_view kind;
        bool right;
        std::string_view aid{};
    };
    // started is "2027-03-02T10:00:00"; the answers come first_after seconds after it, a second
    // apart.
    History& session(std::string_view started, std::string_view status,
                     const std::vector<Given>& given, int first_after = 20) {
        const LocalTime start = *parse_local_stamp(started);
        int right = 0;
        std::map<int, int> question;
        for (std::size_t index = 0; index < given.size(); ++index) {
            const Given& answer = given[index];
            right += answer.right ? 1 : 0;
            const LocalTime when =
                start + std::chrono::seconds(first_after + static_cast<int>(index));
            answers +=
                csv_row({std::string(GAME), std::string(started), format_local_stamp(when),
                         std::to_string(answer.level), std::to_string(++question[answer.level]),
                         std::string(answer.kind), "?", "a", answer.right ? "a" : "b",
                         answer.right ? "1" : "0", "3000", std::string(answer.aid)});
        }
        const int wrong = static_cast<int>(given.size()) - right;
        sessions += csv_row({std::string(GAME), std::string(status), std::string(started),
                             std::string(started), "300", "ko", "0", std::to_string(right),
                             std::to_string(wrong), "0", "0", std::to_string(right)});
        return *this;
    }
};

// Games, practices and a group turn: which sessions are listed, each one's label and end, and the
// game figures with the practice's answers left out.
History mixed_history() {
    return History{}  // Level 1 finished, then back to the menu: the game writes "stopped".
        .session("2027-03-02T10:00:00", "stopped",
                 {{1, "weekday", true}, {1, "season", true}, {1, "day_part", false}})
        // Levels 2 and 3 finished, level 4 left after one question.
        .session("2027-03-03T10:00:00", "stopped",
                 {{2, "weekday", true},
                  {2, "season", true},
                  {2, "day_part", true},
                  {3, "weekday", true},
                  {3, "season", true},
                  {3, "day_part", true},
                  {4, "weekday", false}})
        // A practice gone through, its aid seen twice: every answer wrong, so it would pull the
        // game's figures down if it counted there.
        .session("2027-03-04T10:00:00", "completed",
                 {{4, "year", false, "1"},
                  {4, "year", false, "1"},
                  {4, "day", false, "0"},
                  {4, "year", false, "0"},
                  {4, "day", false, "0"}})
        // Two practices left before their first answer.
        .session("2027-03-05T10:00:00", "stopped", {})
        .session("2027-03-05T10:05:00", "stopped", {})
        // A practice left after one answer.
        .session("2027-03-06T10:00:00", "stopped", {{4, "year", false, "0"}})
        // A group turn on a day she came: opened at her first answer.
        .session("2027-03-10T14:00:00", "completed", {{4, "weekday", true}, {4, "season", false}},
                 0)
        // A game alone later that day.
        .session("2027-03-10T16:00:00", "stopped", {{4, "weekday", true}});
}

TEST(StaffReport, NamesEachSessionForWhatItWasAndHowItEnded) {
    const History history = mixed_history();
    PlayerLogs logs{"p1", "김영희", history.sessions, history.answers};
    // Marked present on the day of the group turn.
    logs.attended = {calendar_day(2027, 3, 10)};
    const StaffReport report =
        make_staff_report(std::span(&logs, 1), GAME, MARCH, date_question_kinds(), MADE, false);
    const PlayerReport& kim = report.players.at(0);
    struct Row {
        std::string day;
        std::string time;
        std::string what;
        std::string right;
        std::string end;
    };
    const Row expected[] = {
        {"2027년 3월 2일", "10:00", "게임 1단계", "2 / 3", "1단계까지 마침"},
        {"2027년 3월 3일", "10:00", "게임 2~4단계", "6 / 7", "4단계에서 멈춤"},
        {"2027년 3월 4일", "10:00", "맞춤 연습", "0 / 5", "끝까지 함"},
        {"2027년 3월 6일", "10:00", "맞춤 연습", "0 / 1", "중간에 멈춤"},
        {"2027년 3월 10일", "14:00", "함께 하기", "1 / 2", "끝까지 함"},
        {"2027년 3월 10일", "16:00", "게임 4단계", "1 / 1", "4단계에서 멈춤"},
    };
    ASSERT_EQ(kim.sessions.size(), std::size(expected)) << "the two without answers are left out";
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        const Row& row = expected[index];
        EXPECT_EQ(session_cells(kim.sessions[index]),
                  (std::vector<std::string>{row.day, row.time, row.what, row.right, row.end}))
            << index;
    }
    EXPECT_EQ(session_heads(),
              (std::vector<std::string>{"날짜", "시각", "한 것", "맞힌 수 / 답한 수", "진행"}));
    EXPECT_EQ(kim.table_heading, "기록 목록 (6회)");
    // The levels' course and changes go by the games alone.
    EXPECT_EQ(kim.levels_line, "처음 게임 1단계 → 마지막 게임 4단계  ·  가장 높은 단계 4단계");
    EXPECT_EQ(kim.level_changes_line, "단계 변화: 3월 10일 4단계 다시");
    EXPECT_EQ(kim.practice_line,
              "맞춤 연습 2회  ·  연습한 문제: 몇 년도, 오늘 며칠  ·  도움 보고 0% (0/2)  ·  "
              "도움 없이 0% (0/4)");

    // Without the day marked present, the turn reads as a game.
    logs.attended.clear();
    const StaffReport unmarked =
        make_staff_report(std::span(&logs, 1), GAME, MARCH, date_question_kinds(), MADE, false);
    EXPECT_EQ(session_cells(unmarked.players.at(0).sessions.at(4))[2], "게임 4단계");
}

TEST(StaffReport, LeavesThePracticesAnswersOutOfTheGameFigures) {
    const History history = mixed_history();
    PlayerLogs logs{"p1", "김영희", history.sessions, history.answers};
    logs.attended = {calendar_day(2027, 3, 10)};
    const StaffReport report =
        make_staff_report(std::span(&logs, 1), GAME, MARCH, date_question_kinds(), MADE, true);
    // Games and the group turn: 4 sessions, 13 answers, 10 right.
    const OverviewRow& row = report.overview.at(0);
    EXPECT_EQ(row.sessions, 4);
    EXPECT_EQ(row.answers, 13);
    EXPECT_EQ(row.share, (Share{10, 13}));
    EXPECT_EQ(staff_overview(std::span(&logs, 1), GAME, MARCH).at(0).share, (Share{10, 13}))
        << "the staff view's list as well";
    const PlayerReport& kim = report.players.at(0);
    EXPECT_EQ(kim.figures_line,
              "마지막으로 한 날 3월 10일  ·  4회  ·  13문제  ·  맞힌 비율 77% (10/13)");
    std::vector<std::string> kinds;
    for (const KindShare& kind : kim.view.summary.kinds) {
        kinds.push_back(kind.kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"weekday", "season", "day_part"}))
        << "no year or day: only the practice asked them";
    EXPECT_EQ(kim.view.summary.kinds.at(0).recent, (Share{5, 6}));
    EXPECT_EQ(kim.days_played, 3) << "the 2nd, the 3rd and the 10th; the practices' days are not";
    for (const DayShare& day : kim.view.summary.daily) {
        EXPECT_NE(day.day, calendar_day(2027, 3, 4)) << "the practice's day has no game share";
    }
}

TEST(StaffReport, HoldsEachPlayersRangeWithTheOverviewFirst) {
    const std::vector<PlayerLogs> players = three_players();
    const StaffReport report =
        make_staff_report(players, GAME, MARCH, date_question_kinds(), MADE, true);
    EXPECT_EQ(report.title, "기관 현황 보고서");
    EXPECT_EQ(report.made_at, "2027년 3월 31일 16:05");
    ASSERT_EQ(report.overview.size(), 3U);
    // By name: 김, 박, 이.
    EXPECT_EQ(overview_cells(report.overview[0], date_question_kinds()),
              (std::vector<std::string>{"김영희", "3월 21일", "3", "30", "77% (23/30)", "27%p 높음",
                                        "몇 월"}));
    EXPECT_EQ(overview_cells(report.overview[2], date_question_kinds()),
              (std::vector<std::string>{"이순자", "없음", "0", "0", "-", "-", "-"}));

    const PlayerReport& kim = part_of(report, "김영희");
    EXPECT_EQ(kim.view.title, "김영희 님의 기록");
    EXPECT_EQ(kim.view.period, "2027년 3월 1일 ~ 2027년 3월 31일 (31일)");
    EXPECT_EQ(kim.days_played, 3);
    EXPECT_EQ(kim.view.summary.recent_days.size(), 31U) << "a cell for every day of the range";
    EXPECT_EQ(kim.view.summary.recent_days.front().day, calendar_day(2027, 3, 1));
    EXPECT_EQ(kim.view.sentence,
              "이 기간 동안 가장 어려워하신 문제는 '몇 월' 문제입니다 (맞힌 비율 40%).");
    ASSERT_EQ(kim.view.kind_labels, (std::vector<std::string>{"오늘 무슨 요일", "몇 월"}));
    EXPECT_EQ(
        kim.kind_figures,
        (std::vector<std::string>{"95% (19/20)  ·  지난 기간보다 45%p 높음 (50%)", "40% (4/10)"}));
    EXPECT_EQ(kim.kind_times, (std::vector<std::string>{"2.5초  ·  지난 기간 2.5초", "2.5초"}))
        << "the same time before is not called a change";
    EXPECT_EQ(kim.levels_line, "처음 게임 1단계 → 마지막 게임 1단계  ·  가장 높은 단계 1단계");
    EXPECT_EQ(kim.view.summary.kinds[0].recent, (Share{19, 20}));
    EXPECT_EQ(kim.view.summary.kinds[0].earlier, (Share{5, 10})) << "February, the range before";
    ASSERT_EQ(kim.sessions.size(), 3U);
    EXPECT_EQ(kim.sessions[1].day, calendar_day(2027, 3, 20));
    EXPECT_EQ(kim.sessions[1].time, "10:00");
    EXPECT_EQ(kim.sessions[1].levels, "1단계");
    EXPECT_EQ(kim.sessions[1].share, (Share{4, 10}));
    EXPECT_TRUE(kim.sessions[1].completed);

    const PlayerReport& lee = part_of(report, "이순자");
    EXPECT_EQ(lee.view.sentence, "이 기간에는 기록이 없습니다.");
    EXPECT_TRUE(lee.sessions.empty());

    const StaffReport one =
        make_staff_report({&players[1], 1}, GAME, MARCH, date_question_kinds(), MADE, false);
    EXPECT_EQ(one.title, "박철수 님의 기록");
    EXPECT_TRUE(one.overview.empty());
    ASSERT_EQ(one.players.size(), 1U);
    EXPECT_EQ(one.players[0].sessions.size(), 1U) << "the other game's session is not listed";
}

TEST(StaffReport, SaysChangesAndTimesInWords) {
    struct Case {
        std::optional<int> change;
        std::string words;
        std::string cell;
    };
    for (const Case& given : {Case{5, "지난 기간보다 5%p 높음", "5%p 높음"},
                              Case{-12, "지난 기간보다 12%p 낮음", "12%p 낮음"},
                              Case{0, "지난 기간과 같음", "같음"}, Case{std::nullopt, "", "-"}}) {
        EXPECT_EQ(change_words(given.change), given.words);
        EXPECT_EQ(change_cell(given.change), given.cell);
    }
    struct Times {
        std::vector<int> times;
        std::optional<int> median;
    };
    for (const Times& given :
         {Times{{}, std::nullopt}, Times{{4000}, 4000}, Times{{9000, 1000, 3000}, 3000},
          Times{{1000, 4000, 2000, 9000}, 3000}, Times{{1000, 2001}, 1501}}) {
        EXPECT_EQ(median_ms(given.times), given.median) << given.times.size() << " times";
    }
    EXPECT_EQ(seconds_text(4150), "4.2초");
    EXPECT_EQ(seconds_text(0), "0.0초");
    EXPECT_EQ(seconds_text(61'049), "61.0초");
    // A report's times: each kind's middle time, against the range before.
    const std::vector<PlayerLogs> quicker{
        Logs{}
            .played(calendar_day(2027, 2, 10), "month", 3, 1, GAME, 5000)
            .played(calendar_day(2027, 3, 10), "month", 4, 0, GAME, 4200)
            .played(calendar_day(2027, 3, 11), "season", 1, 1, GAME, 3000)
            .of("p1", "김영희")};
    const StaffReport report =
        make_staff_report(quicker, GAME, MARCH, date_question_kinds(), MADE, false);
    EXPECT_EQ(report.players.at(0).kind_times,
              (std::vector<std::string>{"3.0초", "4.2초  ·  지난 기간 5.0초  ·  0.8초 빨라짐"}));
    EXPECT_EQ(counted_share({7, 24}), "29% (7/24)");
    EXPECT_EQ(counted_share({}), "-");
}

TEST(StaffReport, ShowsTheLastThreeMonthsOfDaysOfALongerRange) {
    const std::vector<PlayerLogs> players = three_players();
    const DayRange year{calendar_day(2026, 4, 1), TODAY};
    const StaffReport report =
        make_staff_report(players, GAME, year, date_question_kinds(), MADE, false);
    const PlayerReport& kim = report.players.front();
    EXPECT_EQ(kim.days_played, 4) << "days played count over the whole range";
    ASSERT_EQ(kim.view.summary.recent_days.size(), static_cast<std::size_t>(REPORT_DAY_CELLS));
    EXPECT_EQ(kim.view.summary.recent_days.back().day, TODAY);
}

// What one of poppler's tools (pdftotext, pdfinfo) prints for a PDF, given its options before
// the file and "-" after it for those that want a place to write; absent where poppler's tools are
// not installed (the Windows tests under Wine: the test script reads the PDF that build writes on
// Linux).
std::optional<std::string> poppler(std::string_view tool, const std::filesystem::path& pdf,
                                   std::string_view after = "") {
#ifdef _WIN32
    // Under Wine the system's shell has no poppler and no /dev/null: its redirections would leave
    // an empty text that reads as a report without its words.
    (void)tool;
    (void)pdf;
    (void)after;
    return std::nullopt;
#else
    const std::filesystem::path text = pdf.parent_path() / "poppler.txt";
    std::string command(tool);
    command += " \"";
    command += path_to_utf8(pdf);
    command += "\" ";
    command += after;
    command += " > \"";
    command += path_to_utf8(text);
    command += "\" 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        return std::nullopt;
    }
    return read_bytes(text);
#endif
}

// pdftotext's text of a PDF.
std::optional<std::string> pdf_text(const std::filesystem::path& pdf) {
    return poppler("pdftotext -enc UTF-8", pdf, "-");
}

TEST(ReportPdf, HoldsTheNamesRangeFiguresAndSentencesAsText) {
    const std::vector<PlayerLogs> players = three_players();
    const StaffReport report =
        make_staff_report(players, GAME, MARCH, date_question_kinds(), MADE, true);
    const PdfOutcome pdf = report_pdf(report, date_question_kinds());
    ASSERT_EQ(pdf.error, "");
    ASSERT_TRUE(pdf.bytes.starts_with("%PDF-1.")) << pdf.bytes.substr(0, 16);
    EXPECT_NE(pdf.bytes.find("%%EOF"), std::string::npos);

    TempDir temp;
    const std::filesystem::path path = temp.path() / "report.pdf";
    write_bytes(path, pdf.bytes);
    const auto text = pdf_text(path);
    if (!text) {
        GTEST_SKIP() << "pdftotext is not installed here";
    }
    for (const std::string_view expected : {"기관 현황 보고서",
                                            "김영희 님의 기록",
                                            "박철수 님의 기록",
                                            "이순자 님의 기록",
                                            "2027년 3월 1일 ~ 2027년 3월 31일 (31일)",
                                            "가장 어려워하신 문제는 '몇 월' 문제입니다",
                                            "맞힌 비율 40%",
                                            "이 기간에는 기록이 없습니다.",
                                            "오늘 무슨 요일",
                                            "95% (19/20)",
                                            "45%p 높음",
                                            "77% (23/30)",
                                            "2027년 3월 20일",
                                            "4 / 10",
                                            "5 / 10",
                                            "진단이 아니며",
                                            "읽는 법",
                                            "2.5초",
                                            "처음 게임 1단계",
                                            "작성일: 2027년 3월 31일 16:05",
                                            "끝까지 함",
                                            "답하는 데 걸린 시간"}) {
        EXPECT_NE(text->find(expected), std::string::npos) << expected << "\n" << *text;
    }
}

TEST(ReportPdf, RunsOnToMorePagesForALongTable) {
    Logs logs;
    for (unsigned day = 1; day <= 31; ++day) {
        logs.played(calendar_day(2027, 3, day), "weekday", 3, 2)
            .played(calendar_day(2027, 3, day), "season", 4, 1);
    }
    const std::vector<PlayerLogs> players{logs.of("p1", "김영희")};
    const PdfOutcome pdf =
        report_pdf(make_staff_report(players, GAME, MARCH, date_question_kinds(), MADE, false),
                   date_question_kinds());
    ASSERT_EQ(pdf.error, "");
    TempDir temp;
    write_bytes(temp.path() / "long.pdf", pdf.bytes);
    const auto text = pdf_text(temp.path() / "long.pdf");
    if (!text) {
        GTEST_SKIP() << "pdftotext is not installed here";
    }
    EXPECT_NE(text->find("(다음 쪽에 이어집니다)"), std::string::npos);
    // pdftotext may close up the small footer's spaces.
    std::string squeezed = *text;
    std::erase(squeezed, ' ');
    EXPECT_NE(squeezed.find("3/3"), std::string::npos) << "the last page's number";
    EXPECT_NE(text->find("2027년 3월 31일"), std::string::npos) << "the table's last row";
}

// The value of name="..." in a piece of pdfinfo's or pdftotext -bbox's output.
float attribute(std::string_view tag, std::string_view name) {
    const std::string key = std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    return at == std::string_view::npos ? -1.0F
                                        : std::stof(std::string(tag.substr(at + key.size())));
}

TEST(ReportPdf, EveryPageCarriesTheDisclaimerAndNoLineLeavesItsPage) {
    // Continuation pages: a person's table of a session a day, a change of level each day, a name
    // with no space to break at, and the overview before them.
    Logs daily;
    for (unsigned day = 1; day <= 31; ++day) {
        daily.played(calendar_day(2027, 3, day), "weekday", 3, 2);
    }
    const History history = mixed_history();
    std::vector<PlayerLogs> players = three_players();
    players.push_back(daily.of("p4", "김영희할머니의아주아주긴이름입니다"));
    players.push_back({"p5", "최말순", history.sessions, history.answers});
    const StaffReport report =
        make_staff_report(players, GAME, MARCH, date_question_kinds(), MADE, true);
    ASSERT_TRUE(part_of(report, "김영희할머니의아주아주긴이름입니다")
                    .level_changes_line.starts_with("단계 변화 30번"));
    const PdfOutcome pdf = report_pdf(report, date_question_kinds());
    ASSERT_EQ(pdf.error, "");
    TempDir temp;
    const std::filesystem::path path = temp.path() / "report.pdf";
    write_bytes(path, pdf.bytes);
    const auto info = poppler("pdfinfo", path);
    if (!info) {
        GTEST_SKIP() << "poppler's tools are not installed here";
    }
    EXPECT_NE(info->find("Title:           기관 현황 보고서\n"), std::string::npos)
        << "the title in Hangul\n"
        << *info;
    const std::size_t pages_at = info->find("Pages:");
    ASSERT_NE(pages_at, std::string::npos);
    const int pages = std::stoi(info->substr(pages_at + 6));
    EXPECT_GE(pages, 6) << "the overview, five people, and a table that runs on";
    for (int page = 1; page <= pages; ++page) {
        const std::string number = std::to_string(page);
        const auto text = poppler("pdftotext -enc UTF-8 -f " + number + " -l " + number, path, "-");
        ASSERT_TRUE(text.has_value());
        std::string squeezed = *text;
        std::erase(squeezed, '\n');
        EXPECT_NE(squeezed.find("진단이 아니며"), std::string::npos) << "page " << page;
    }
    // Every word inside the page's margins.
    const auto boxes = poppler("pdftotext -bbox -enc UTF-8", path, "-");
    ASSERT_TRUE(boxes.has_value());
    constexpr float MARGIN = 48.0F;
    float width = 0;
    int words = 0;
    for (std::size_t at = boxes->find('<'); at != std::string::npos;
         at = boxes->find('<', at + 1)) {
        const std::string_view tag = std::string_view(*boxes).substr(at, boxes->find('>', at) - at);
        if (tag.starts_with("<page ")) {
            width = attribute(tag, "width");
        } else if (tag.starts_with("<word ")) {
            ++words;
            const std::size_t end = boxes->find("</word>", at);
            const std::string word = boxes->substr(at + tag.size() + 1, end - at - tag.size() - 1);
            EXPECT_GE(attribute(tag, "xMin"), MARGIN - 0.5F) << word;
            EXPECT_LE(attribute(tag, "xMax"), width - MARGIN + 0.5F) << word;
        }
    }
    EXPECT_GT(words, 1000);

    // One person's report is titled with her name.
    const PdfOutcome one = report_pdf(
        make_staff_report({&players[0], 1}, GAME, MARCH, date_question_kinds(), MADE, false),
        date_question_kinds());
    write_bytes(path, one.bytes);
    EXPECT_NE(poppler("pdfinfo", path)->find("Title:           김영희 님의 기록\n"),
              std::string::npos);
}

// A records folder with players.csv and each player's logs where the game keeps them.
std::filesystem::path records_of(const TempDir& temp, const std::vector<PlayerLogs>& players) {
    const std::filesystem::path records = temp.path() / utf8_to_path("기록");
    write_records_folder(records, players);
    return records;
}

struct CommandRun {
    int status;
    std::string output;
    std::string errors;
};
CommandRun run(const std::vector<std::string>& arguments, const std::filesystem::path& records) {
    const CommandLine line = parse_command_line(arguments, nullptr);
    EXPECT_EQ(line.error, "");
    std::ostringstream output;
    std::ostringstream errors;
    const int status =
        run_staff_command(*line.staff, records, GAME, date_question_kinds(), MADE, output, errors);
    return {status, output.str(), errors.str()};
}

TEST(StaffCommand, WritesTheReportAndTheTablesOfTheRecordsFolder) {
    TempDir temp;
    const std::filesystem::path records = records_of(temp, three_players());
    const std::filesystem::path pdf = temp.path() / utf8_to_path("보고서/박철수.pdf");
    const CommandRun report = run({"--report", path_to_utf8(pdf), "--player", "박철수"}, records);
    EXPECT_EQ(report.status, 0) << report.errors;
    EXPECT_EQ(report.output, path_to_utf8(pdf) + "\n");
    EXPECT_TRUE(read_bytes(pdf).starts_with("%PDF-"));
    if (const auto text = pdf_text(pdf)) {
        EXPECT_NE(text->find("박철수 님의 기록"), std::string::npos);
        EXPECT_NE(text->find("2027년 3월 2일 ~ 2027년 3월 31일 (30일)"), std::string::npos)
            << "the last 30 days by default\n"
            << *text;
        EXPECT_EQ(text->find("김영희"), std::string::npos) << "one player's report";
    }

    const std::filesystem::path tables = temp.path() / "tables";
    const CommandRun exported = run(
        {"--export-csv", path_to_utf8(tables), "--from=2027-03-01", "--to=2027-03-31"}, records);
    EXPECT_EQ(exported.status, 0) << exported.errors;
    const std::filesystem::path sessions =
        tables / utf8_to_path("모든 사람_2027-03-01_2027-03-31_sessions.csv");
    EXPECT_EQ(exported.output,
              path_to_utf8(sessions) + "\n" +
                  path_to_utf8(tables / utf8_to_path("모든 사람_2027-03-01_2027-03-31_"
                                                     "answers.csv")) +
                  "\n");
    const std::string table = read_bytes(sessions);
    EXPECT_TRUE(table.starts_with("\xEF\xBB\xBFplayer,player_code,game,status,"));
    EXPECT_NE(table.find("김영희,p1,"), std::string::npos);
    EXPECT_NE(table.find("박철수,p2,"), std::string::npos);
}

TEST(StaffCommand, SaysInOneKoreanLineWhatIsWrong) {
    TempDir temp;
    const std::filesystem::path records = records_of(temp, three_players());
    const CommandRun unknown =
        run({"--report", path_to_utf8(temp.path() / "x.pdf"), "--player", "최말순"}, records);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.errors, "Tavlo: 그런 이름의 사람이 없습니다: 최말순\n");
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "x.pdf"));

    // A file stands where the folder would go.
    write_bytes(temp.path() / "taken", "x");
    const CommandRun blocked = run({"--export-csv", path_to_utf8(temp.path() / "taken")}, records);
    EXPECT_EQ(blocked.status, 1);
    EXPECT_TRUE(blocked.errors.starts_with("Tavlo: 파일을 쓰지 못했습니다: ")) << blocked.errors;
    EXPECT_EQ(blocked.output, "");
}

TEST(CommandLine, ReadsTheStaffCommands) {
    const CommandLine line =
        parse_command_line({"--records-dir", "/r", "--report", "월간 보고서.pdf", "--player",
                            "김영희", "--from", "2027-02-01", "--to", "2027-02-28"},
                           nullptr);
    ASSERT_EQ(line.error, "");
    ASSERT_TRUE(line.staff.has_value());
    EXPECT_EQ(line.staff->kind, StaffCommand::Kind::report);
    EXPECT_EQ(path_to_utf8(line.staff->target), "월간 보고서.pdf");
    EXPECT_EQ(line.staff->player, "김영희");
    EXPECT_EQ(line.staff->from, calendar_day(2027, 2, 1));
    EXPECT_EQ(line.staff->to, calendar_day(2027, 2, 28));
    EXPECT_EQ(parse_command_line({"--export-csv=/out"}, nullptr).staff->kind,
              StaffCommand::Kind::export_csv);
    EXPECT_FALSE(parse_command_line({"--fullscreen"}, nullptr).staff.has_value());
    EXPECT_TRUE(parse_command_line({"--fetch-centre"}, nullptr).fetch_centre);

    struct Wrong {
        std::vector<std::string> arguments;
        std::string_view error;
    };
    const Wrong wrongs[] = {
        {{"--report"}, "--report 뒤에 파일이나 폴더를 적어 주세요."},
        {{"--report", "a.pdf", "--from", "2027-02-30"},
         "--from 뒤에는 있는 날짜를 YYYY-MM-DD 꼴로 적어 주세요: 2027-02-30"},
        {{"--report", "a.pdf", "--to", "27-02-01"},
         "--to 뒤에는 있는 날짜를 YYYY-MM-DD 꼴로 적어 주세요: 27-02-01"},
        {{"--report", "a.pdf", "--to=2027-1-1"},
         "--to 뒤에는 있는 날짜를 YYYY-MM-DD 꼴로 적어 주세요: 2027-1-1"},
        {{"--player", "김영희"}, "--player는 --report나 --export-csv와 함께 씁니다."},
        {{"--report", "a.pdf", "--export-csv", "b"},
         "--report와 --export-csv는 한 번에 하나만 씁니다."},
        {{"--export-csv", "b", "--from", "2027-03-02", "--to", "2027-03-01"},
         "--from 날짜가 --to 날짜보다 늦습니다."},
        {{"--export-csv", "b", "--player"}, "--player 뒤에 이름을 적어 주세요."},
        {{"--fetch-centre", "--report", "a.pdf"},
         "--fetch-centre는 --report나 --export-csv와 함께 쓰지 않습니다."},
    };
    for (const Wrong& wrong : wrongs) {
        EXPECT_EQ(parse_command_line(wrong.arguments, nullptr).error, wrong.error)
            << wrong.arguments.front();
    }
}

TEST(CommandLine, GivesTheStaffCommandsRangeFromWhatIsGiven) {
    const CalendarDay today = calendar_day(2027, 3, 31);
    const auto range = [today](std::optional<CalendarDay> from, std::optional<CalendarDay> to) {
        StaffCommand command;
        command.from = from;
        command.to = to;
        return staff_command_range(command, today);
    };
    EXPECT_EQ(range({}, {}), (DayRange{calendar_day(2027, 3, 2), today}));
    EXPECT_EQ(range(calendar_day(2027, 1, 1), {}), (DayRange{calendar_day(2027, 1, 1), today}));
    EXPECT_EQ(range(calendar_day(2027, 3, 20), {}),
              (DayRange{calendar_day(2027, 3, 20), calendar_day(2027, 4, 18)}))
        << "thirty days even when they end after today";
    EXPECT_EQ(range({}, calendar_day(2027, 2, 28)),
              (DayRange{calendar_day(2027, 1, 30), calendar_day(2027, 2, 28)}));
    EXPECT_EQ(parse_iso_day("2028-02-29"), calendar_day(2028, 2, 29));
    EXPECT_EQ(parse_iso_day("2027-02-29"), std::nullopt);
    EXPECT_EQ(parse_iso_day("2027-13-01"), std::nullopt);
    EXPECT_EQ(parse_iso_day("2027-03-1x"), std::nullopt);
}

TEST(DocumentsFolder, ReadsTheUserDirsFile) {
    const std::filesystem::path home = "/home/kim";
    struct Case {
        std::string_view text;
        std::optional<std::filesystem::path> found;
    };
    const Case cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/문서\"\n",
         home / utf8_to_path("문서")},
        {"XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", std::filesystem::path("/srv/docs")},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", std::nullopt},
        {"XDG_DOCUMENTS_DIR=$HOME/Documents\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& item : cases) {
        EXPECT_EQ(xdg_documents_in(item.text, home), item.found) << item.text;
    }
}

}  // namespace
