// The corner's staff view ("기관 현황") through the rules alone, over a records folder of three
// players: its rows and orders, its range, a row opening that player's records, and the report
// and tables handed to the device's delivery.
#include <gtest/gtest.h>

#include <cstdlib>

#include "levels.h"
#include "resource_paths.h"
#include "rule_book.h"
#include "rules_support.h"
#include "staff_files.h"
#include "staff_fixture.h"
#include "test_support.h"
#include "utf8.h"

namespace {

// Keeps what it is handed and answers with a line that names it.
class RecordingDelivery : public StaffDelivery {
public:
    std::string deliver_report(const StaffReport& report, const std::vector<QuestionKind>&,
                               const std::string& file_stem) override {
        reports.push_back(report);
        stems.push_back(file_stem);
        return answer.empty() ? "report " + file_stem : answer;
    }
    std::string deliver_tables(const ExportTables& given, const std::string& file_stem) override {
        tables.push_back(given);
        stems.push_back(file_stem);
        return "tables " + file_stem;
    }
    std::string deliver_key_backup(const std::string& keys_text) override {
        backups.push_back(keys_text);
        return "backup";
    }
    std::vector<StaffReport> reports;
    std::vector<ExportTables> tables;
    std::vector<std::string> backups;
    std::vector<std::string> stems;
    std::string answer;  // the line to answer a report with, when set
};

class StaffViewTest : public ::testing::Test {
protected:
    TempDir temp;
    ManualClock clock{at(2027, 3, 31, 15)};
    std::shared_ptr<RecordingDelivery> delivery = std::make_shared<RecordingDelivery>();
    std::unique_ptr<RuleBook> rules;

    void SetUp() override {
        write_records_folder(temp.path(), three_players());
        rules = make_rule_book(temp.path(), clock, {GAME});
        rules->use_staff_delivery(delivery);
        hold_corner_open(*rules);
        ASSERT_TRUE(rules->take(action::OpenStaff{}));
        ASSERT_EQ(rules->corner().page, CornerPage::staff);
    }

    // The rows' cells, in the page's order.
    std::vector<std::vector<std::string>> rows() const {
        std::vector<std::vector<std::string>> found;
        for (const Control& control : rules->state().controls->controls) {
            if (holds_action<action::StaffPlayer>(control.action)) {
                std::vector<std::string> cells;
                for (const Cell& cell : control.cells) {
                    cells.push_back(cell.text);
                }
                found.push_back(std::move(cells));
            }
        }
        return found;
    }
    std::vector<std::string> heads() const {
        std::vector<std::string> found;
        for (const Cell& head : rules->state().controls->heads) {
            found.push_back(head.text);
        }
        return found;
    }
    bool offers(const Action& action) const {
        for (const Control& control : rules->state().controls->controls) {
            if (control.action == action) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(StaffViewTest, ListsEveryPlayersFiguresInTheChosenOrder) {
    const ControlScreen& page = *rules->state().controls;
    EXPECT_EQ(page.title, "기관 현황");
    EXPECT_EQ(page.lines.front(), "기간: 2027년 3월 2일 ~ 2027년 3월 31일 (30일)");
    EXPECT_EQ(page.controls.front().action, Action{action::Report{}})
        << "the keyboard starts on the report";
    // A line each, under heads; the change said in words, the share with its counts.
    EXPECT_EQ(heads(), (std::vector<std::string>{"이름", "마지막 날", "횟수", "맞힌 비율",
                                                 "지난 기간보다", "어려운 문제"}));
    using Cells = std::vector<std::string>;
    EXPECT_EQ(rows(),
              (std::vector<Cells>{
                  {"김영희", "3월 21일", "3회 · 30문제", "77% (23/30)", "27%p 높음", "몇 월"},
                  {"박철수", "3월 5일", "1회 · 10문제", "50% (5/10)", "40%p 낮음", "어느 계절"},
                  {"이순자", "없음", "아직 기록 없음"}}));
    // Each cell stands under its head.
    for (const Control& control : page.controls) {
        for (std::size_t column = 0;
             column + 1 < control.cells.size() && control.cells.size() == page.heads.size();
             ++column) {
            EXPECT_EQ(control.cells[column].x, page.heads[column].x);
        }
    }

    ASSERT_TRUE(rules->take(action::Sort{OverviewOrder::share}));
    EXPECT_EQ(rows().at(0).at(0), "박철수") << "the lowest share first";
    EXPECT_EQ(rows().at(2).at(0), "이순자") << "no answers last";
    ASSERT_TRUE(rules->take(action::Sort{OverviewOrder::last_played}));
    EXPECT_EQ(rows().at(0).at(0), "김영희");
    EXPECT_EQ(action_from_text("sort:colour"), std::nullopt);
}

TEST_F(StaffViewTest, TheNamedPeriodsSetTheRangeAndApplyToEveryFigure) {
    // Today is Wednesday 31 March 2027.
    const auto chosen = [this] {
        std::vector<std::string> found;
        for (const Control& control : rules->state().controls->controls) {
            if (holds_action<action::Period>(control.action) && control.chosen) {
                found.push_back(control.label);
            }
        }
        return found;
    };
    EXPECT_EQ(chosen(), std::vector<std::string>{"최근 30일"}) << "the range until one is chosen";
    struct Case {
        StaffPeriod period;
        std::string line;
        std::string label;
    };
    for (const Case& step : {
             Case{StaffPeriod::this_week, "기간: 2027년 3월 29일 ~ 2027년 3월 31일 (3일)",
                  "이번 주"},
             Case{StaffPeriod::last_week, "기간: 2027년 3월 22일 ~ 2027년 3월 28일 (7일)",
                  "지난주"},
             Case{StaffPeriod::this_month, "기간: 2027년 3월 1일 ~ 2027년 3월 31일 (31일)",
                  "이번 달"},
             Case{StaffPeriod::last_month, "기간: 2027년 2월 1일 ~ 2027년 2월 28일 (28일)",
                  "지난달"},
             Case{StaffPeriod::last_30, "기간: 2027년 3월 2일 ~ 2027년 3월 31일 (30일)",
                  "최근 30일"},
         }) {
        ASSERT_TRUE(rules->take(action::Period{step.period}));
        EXPECT_EQ(rules->state().controls->lines.front(), step.line);
        EXPECT_EQ(chosen(), std::vector<std::string>{step.label});
    }
    // Last month: Kim's one February session, against the 28 days before it (none).
    ASSERT_TRUE(rules->take(action::Period{StaffPeriod::last_month}));
    EXPECT_EQ(rows().at(0), (std::vector<std::string>{"김영희", "2월 10일", "1회 · 10문제",
                                                      "50% (5/10)", "오늘 무슨 요일"}))
        << "no change without answers in the range before, and March's sessions fall after it";
    EXPECT_EQ(rules->corner().staff_range,
              (DayRange{calendar_day(2027, 2, 1), calendar_day(2027, 2, 28)}));
    EXPECT_EQ(action_from_text("from:-7"), std::nullopt) << "no more sums of days";
}

TEST_F(StaffViewTest, TheRangeCanBeChosenOnACalendarInEitherOrder) {
    const auto days_offered = [this] {
        std::vector<CalendarDay> found;
        for (const Control& control : rules->state().controls->controls) {
            if (const auto* day = action_if<action::PickDay>(control.action)) {
                found.push_back(day->day);
            }
        }
        return found;
    };
    ASSERT_TRUE(rules->take(action::ChooseDays{}));
    ASSERT_EQ(rules->corner().page, CornerPage::staff_days);
    const ControlScreen& page = *rules->state().controls;
    EXPECT_EQ(page.title, "기간 고르기");
    EXPECT_EQ(page.lines.at(1), "2027년 3월");
    EXPECT_EQ(heads(), (std::vector<std::string>{"월", "화", "수", "목", "금", "토", "일"}));
    EXPECT_EQ(days_offered().size(), 31U) << "March up to today, the 31st";
    EXPECT_FALSE(rules->take(action::StepMonth{1})) << "no month after today's";
    EXPECT_FALSE(rules->take(action::PickDay{calendar_day(2027, 4, 1)}));

    ASSERT_TRUE(rules->take(action::PickDay{calendar_day(2027, 3, 20)}));
    EXPECT_EQ(rules->state().controls->lines.front(),
              "고른 기간: 2027년 3월 20일 ~ 2027년 3월 20일 (1일)");
    ASSERT_TRUE(rules->take(action::StepMonth{-1}));
    EXPECT_EQ(days_offered().size(), 28U) << "February 2027";
    EXPECT_FALSE(rules->take(action::PickDay{calendar_day(2027, 3, 2)})) << "not on this page";
    ASSERT_TRUE(rules->take(action::PickDay{calendar_day(2027, 2, 10)}));
    EXPECT_EQ(rules->state().controls->lines.front(),
              "고른 기간: 2027년 2월 10일 ~ 2027년 3월 20일 (39일)")
        << "the days pressed in either order";
    ASSERT_TRUE(rules->take(action::ShowDays{}));
    EXPECT_EQ(rules->corner().page, CornerPage::staff);
    EXPECT_EQ(rules->corner().staff_range,
              (DayRange{calendar_day(2027, 2, 10), calendar_day(2027, 3, 20)}));
    for (const Control& control : rules->state().controls->controls) {
        if (holds_action<action::Period>(control.action)) {
            EXPECT_FALSE(control.chosen) << control.label;
        }
        if (holds_action<action::ChooseDays>(control.action)) {
            EXPECT_TRUE(control.chosen) << "days of one's own";
        }
    }
    // A third press starts again; cancelling keeps the range shown.
    ASSERT_TRUE(rules->take(action::ChooseDays{}));
    ASSERT_TRUE(rules->take(action::PickDay{calendar_day(2027, 3, 1)}));
    ASSERT_TRUE(rules->take(action::Back{}));
    EXPECT_EQ(rules->corner().staff_range,
              (DayRange{calendar_day(2027, 2, 10), calendar_day(2027, 3, 20)}));

    EXPECT_EQ(action_text(action::PickDay{calendar_day(2027, 3, 5)}), "day:2027-03-05");
    EXPECT_EQ(action_from_text("day:2027-03-05"),
              std::optional<Action>(action::PickDay{calendar_day(2027, 3, 5)}));
    for (const std::string_view bad : {"day:2027-02-30", "day:2027-3-5", "day:", "day:yesterday"}) {
        EXPECT_EQ(action_from_text(bad), std::nullopt) << bad;
    }
}

TEST_F(StaffViewTest, ARowOpensThatPersonsFiguresThenTheirRecordsAndBackReturnsToTheView) {
    ASSERT_TRUE(rules->take(action::Sort{OverviewOrder::share}));
    ASSERT_TRUE(rules->take(action::StaffPlayer{"p1"}));
    ASSERT_EQ(rules->state().screen, GameState::corner);
    ASSERT_EQ(rules->corner().page, CornerPage::staff_person);
    const ControlScreen& person = *rules->state().controls;
    EXPECT_EQ(person.title, "김영희 님");
    // The figures, the days, the levels' course, their changes and the practice, over the range.
    ASSERT_EQ(person.lines.size(), 5U);
    EXPECT_EQ(person.lines[1], "게임을 한 날: 30일 중 3일");
    EXPECT_TRUE(person.lines[3].starts_with("단계 변화: ")) << person.lines[3];
    EXPECT_EQ(person.lines[4], "맞춤 연습: 없음");
    ASSERT_TRUE(rules->take(action::Records{}));
    ASSERT_EQ(rules->state().screen, GameState::records);
    EXPECT_EQ(rules->state().records->title, "김영희 님의 기록");
    EXPECT_EQ(rules->state().records->summary.daily.size(), 3U);
    rules->apply(intent::Back{});
    EXPECT_EQ(rules->state().screen, GameState::corner);
    EXPECT_EQ(rules->corner().page, CornerPage::staff_person) << "back to the person";
    rules->apply(intent::Back{});
    EXPECT_EQ(rules->corner().page, CornerPage::staff);
    EXPECT_EQ(rows().at(0).at(0), "박철수") << "the order chosen stays";
    EXPECT_FALSE(rules->take(action::StaffPlayer{"nobody"}));
    // The menu's own records are the player's again, and back goes to the menu.
    rules->apply(intent::Back{});
    rules->apply(intent::Back{});
    ASSERT_EQ(rules->state().screen, GameState::picker);
}

TEST_F(StaffViewTest, HandsTheReportAndTablesOfTheRangeToTheDelivery) {
    ASSERT_TRUE(rules->take(action::Report{}));
    ASSERT_EQ(delivery->reports.size(), 1U);
    EXPECT_EQ(delivery->reports[0].title, "기관 현황 보고서");
    EXPECT_EQ(delivery->reports[0].overview.size(), 3U);
    EXPECT_EQ(delivery->stems.back(), "모든 사람_2027-03-02_2027-03-31");
    EXPECT_EQ(rules->state().controls->message, "report 모든 사람_2027-03-02_2027-03-31");

    ASSERT_TRUE(rules->take(action::Export{}));
    ASSERT_EQ(delivery->tables.size(), 1U);
    EXPECT_NE(delivery->tables[0].answers.find("박철수,p2,"), std::string::npos);

    // One player's report from their page in the corner, for the staff view's range.
    ASSERT_TRUE(rules->take(action::Period{StaffPeriod::last_week}));
    rules->apply(intent::Back{});
    ASSERT_TRUE(rules->take(action::ShowPlayer{"p2"}));
    ASSERT_TRUE(rules->take(action::ReportPlayer{}));
    ASSERT_EQ(delivery->reports.size(), 2U);
    EXPECT_EQ(delivery->reports[1].title, "박철수 님의 기록");
    EXPECT_TRUE(delivery->reports[1].overview.empty());
    EXPECT_EQ(delivery->stems.back(), "박철수_2027-03-22_2027-03-28");
}

TEST_F(StaffViewTest, ALongAnswerTakesTwoLinesAndTheButtonsMoveBelowIt) {
    const auto range_top = [this] {
        for (const Control& control : rules->state().controls->controls) {
            if (control.action == Action{action::Period{StaffPeriod::this_week}}) {
                return control.rect.y;
            }
        }
        return -1;
    };
    const int alone = range_top();
    ASSERT_TRUE(rules->take(action::Report{}));
    EXPECT_EQ(range_top(), alone) << "a short answer fits the line kept for it";
    delivery->answer =
        "저장했습니다: /home/김영희/문서/Tavlo 보고서 (모든 사람_2027-03-02_2027-03-31.pdf)";
    ASSERT_TRUE(rules->take(action::Report{}));
    EXPECT_EQ(rules->state().controls->message, delivery->answer);
    EXPECT_GT(range_top(), alone + 40) << "the second line of the answer is kept clear";
}

TEST_F(StaffViewTest, WithoutADeliveryNothingIsOffered) {
    EXPECT_TRUE(offers(action::Report{}));
    rules->use_staff_delivery(nullptr);
    EXPECT_FALSE(offers(action::Report{}));
    EXPECT_FALSE(offers(action::Export{}));
    EXPECT_FALSE(rules->take(action::Report{}));
    EXPECT_EQ(rows().size(), 3U);
}

// The staff desk alone, without a rule book: what it read for a visit stays until it is opened
// again, and the report of one player is read afresh.
TEST(StaffDesk, ReadsTheLogsOnceAVisitAndReportsAllOrOne) {
    TempDir records;
    write_records_folder(records.path(), three_players());
    PlayerRoster roster(records.path());
    StaffDesk desk(records.path(), std::string(GAME));
    auto delivery = std::make_shared<RecordingDelivery>();
    EXPECT_FALSE(desk.delivers());
    desk.use(delivery);

    desk.open(roster);
    desk.make_rows(MARCH, OverviewOrder::name);
    std::vector<std::string> names;
    for (const OverviewRow& row : desk.rows()) {
        names.push_back(row.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"김영희", "박철수", "이순자"}));
    ASSERT_NE(desk.logs_of("p2"), nullptr);
    EXPECT_EQ(desk.logs_of("p2")->name, "박철수");
    EXPECT_EQ(desk.logs_of("p9"), nullptr);

    // A session written after the visit began is not in its rows until it is opened again.
    const Logs later = Logs{}.played(calendar_day(2027, 3, 30), "year", 3, 0);
    const std::filesystem::path folder = player_folder(records.path(), "p3");
    // Written as appends, as GCC 12 for Windows misreads a joined file name.
    std::string sessions_file(GAME);
    sessions_file += "_sessions.csv";
    std::string answers_file(GAME);
    answers_file += "_answers.csv";
    write_bytes(folder / sessions_file, later.sessions);
    write_bytes(folder / answers_file, later.answers);
    desk.make_rows(MARCH, OverviewOrder::name);
    EXPECT_EQ(desk.rows().back().sessions, 0);

    const auto kinds = std::vector<QuestionKind>{};
    std::string told = "report ";
    told += report_file_stem(STAFF_TEXT::ALL_FILE, MARCH);
    EXPECT_EQ(desk.deliver_report(roster, true, {}, MARCH, kinds, at(2027, 3, 31, 12, 0, 0)), told);
    EXPECT_EQ(delivery->reports.back().players.size(), 3U);
    EXPECT_TRUE(desk.deliver_report(roster, false, "p3", MARCH, kinds, at(2027, 3, 31, 12, 0, 0)));
    ASSERT_EQ(delivery->reports.back().players.size(), 1U);
    EXPECT_EQ(delivery->reports.back().players.front().sessions.size(), 1U)
        << "one player's report is read now";
    EXPECT_FALSE(desk.deliver_report(roster, false, "p9", MARCH, kinds, at(2027, 3, 31, 12, 0, 0)))
        << "nobody to report on";
}

TEST(FolderDelivery, WritesIntoTheChosenFolderAndSaysWhereInWords) {
    TempDir temp;
    const std::filesystem::path folder = temp.path() / utf8_to_path("문서/Tavlo 보고서");
    FolderDelivery delivery([&folder] { return folder; });
    const std::vector<PlayerLogs> players = three_players();
    const StaffReport report =
        make_staff_report(players, GAME, MARCH, date_question_kinds(), at(2027, 3, 31, 9), true);
    EXPECT_EQ(delivery.deliver_report(report, date_question_kinds(), "모든 사람_2027-03-01"),
              "보고서를 '문서' 폴더 안 'Tavlo 보고서' 폴더에 저장했습니다.");
    EXPECT_TRUE(read_bytes(folder / utf8_to_path("모든 사람_2027-03-01.pdf")).starts_with("%PDF"));
    EXPECT_EQ(delivery.deliver_tables(export_tables(players, GAME, MARCH), "표"),
              "표 두 개(CSV)를 '문서' 폴더 안 'Tavlo 보고서' 폴더에 저장했습니다.");
    EXPECT_TRUE(std::filesystem::exists(folder / utf8_to_path("표_answers.csv")));

    FolderDelivery nowhere([] { return std::nullopt; });
    EXPECT_EQ(nowhere.deliver_tables({}, "표"), "저장할 폴더를 찾지 못했습니다.");
}

// The report just written, handed to the system's viewer and printer through the page's buttons;
// the opener records what it was given and answers as the system would.
TEST_F(StaffViewTest, OpensAndPrintsTheReportJustWritten) {
    const std::filesystem::path folder = temp.path() / utf8_to_path("문서/Tavlo 보고서");
    std::vector<std::pair<std::filesystem::path, ReportUse>> handed;
    bool system_takes = true;
    rules->use_staff_delivery(std::make_shared<FolderDelivery>(
        [&folder] { return folder; }, FolderDelivery::ChooseFolder{},
        [&handed, &system_takes](const std::filesystem::path& file, ReportUse use) {
            handed.emplace_back(file, use);
            return system_takes;
        }));
    EXPECT_FALSE(offers(action::OpenReport{})) << "nothing written yet";
    EXPECT_FALSE(rules->take(action::OpenReport{}));

    const auto list_top = [this] {
        for (const Control& control : rules->state().controls->controls) {
            if (holds_action<action::StaffPlayer>(control.action)) {
                return control.rect.y;
            }
        }
        return -1;
    };
    const int alone = list_top();
    ASSERT_TRUE(rules->take(action::Report{}));
    EXPECT_EQ(rules->state().controls->message,
              "보고서를 '문서' 폴더 안 'Tavlo 보고서' 폴더에 저장했습니다.");
    EXPECT_EQ(list_top(), alone) << "the line fits the room kept for it: the list stays put";
    EXPECT_TRUE(offers(action::OpenReport{}));
    EXPECT_TRUE(offers(action::PrintReport{}));
    const std::filesystem::path pdf = folder / utf8_to_path("모든 사람_2027-03-02_2027-03-31.pdf");
    struct Case {
        Action action;
        bool takes;
        ReportUse use;
        std::string told;
    };
    const Case cases[] = {
        {action::OpenReport{}, true, ReportUse::open, "보고서를 보기 프로그램에 열었습니다."},
        {action::PrintReport{}, true, ReportUse::print, "보고서를 프린터로 보냈습니다."},
        {action::OpenReport{}, false, ReportUse::open,
         "보고서를 열 프로그램을 찾지 못했습니다. 저장한 폴더에서 파일을 직접 여세요."},
        {action::PrintReport{}, false, ReportUse::print,
         "인쇄하지 못했습니다. 프린터를 확인하거나 '보고서 열기'로 연 뒤 그 프로그램에서 "
         "인쇄하세요."},
    };
    for (const Case& given : cases) {
        system_takes = given.takes;
        ASSERT_TRUE(rules->take(given.action));
        ASSERT_FALSE(handed.empty());
        EXPECT_EQ(handed.back(), std::pair(pdf, given.use));
        EXPECT_EQ(rules->state().controls->message, given.told);
    }

    // A person's own report, from their page: the buttons there hand on that one.
    ASSERT_TRUE(rules->take(action::StaffPlayer{"p2"}));
    ASSERT_TRUE(rules->take(action::ReportPlayer{}));
    ASSERT_TRUE(offers(action::PrintReport{}));
    ASSERT_TRUE(rules->take(action::PrintReport{}));
    EXPECT_EQ(handed.back().first.filename(), utf8_to_path("박철수_2027-03-02_2027-03-31.pdf"));

    // The file gone (moved away in the file manager): nothing is offered.
    std::filesystem::remove(handed.back().first);
    rules->apply(intent::Back{});
    EXPECT_FALSE(offers(action::OpenReport{}));
    EXPECT_FALSE(rules->take(action::OpenReport{}));
}

#ifndef _WIN32
// The system's printer on Linux: lp is run with the file and waited for, and its status is the
// answer. A stand-in lp on the PATH keeps what it was given.
TEST(SystemPrinter, HandsTheFileToLpAndTellsItsAnswer) {
    TempDir temp;
    const std::filesystem::path bin = temp.path() / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path given = temp.path() / "given.txt";
    const std::filesystem::path lp = bin / "lp";
    write_bytes(lp, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + path_to_utf8(given) +
                        "'\nexit \"${LP_STATUS:-0}\"\n");
    std::filesystem::permissions(lp, std::filesystem::perms::owner_all);
    const std::filesystem::path pdf = temp.path() / utf8_to_path("김영희 보고서.pdf");
    write_bytes(pdf, "%PDF-1.4\n");
    const char* path = std::getenv("PATH");
    const std::string kept = path != nullptr ? path : "";
    setenv("PATH", path_to_utf8(bin).c_str(), 1);
    const bool printed = print_with_system(pdf);
    setenv("LP_STATUS", "1", 1);
    const bool refused = print_with_system(pdf);
    unsetenv("LP_STATUS");
    setenv("PATH", path_to_utf8(temp.path() / "nowhere").c_str(), 1);
    const bool without_lp = print_with_system(pdf);
    setenv("PATH", kept.c_str(), 1);
    EXPECT_TRUE(printed);
    EXPECT_EQ(read_bytes(given), "--\n" + path_to_utf8(pdf) + "\n");
    EXPECT_FALSE(refused) << "lp's refusal (no printer) is told";
    EXPECT_FALSE(without_lp);
}
#endif

}  // namespace
