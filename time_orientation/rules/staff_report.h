// What the staff view's report holds, made from the players' logs and a range of days: for each
// player the records screen's parts over the range (days played, share per day, share per kind
// against the range before, the sentence) and a table of the sessions; for all players, the
// overview's rows first. Text and numbers only: the PDF writer and the page lay them out.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "level_contract.h"
#include "local_clock.h"
#include "records_view.h"
#include "staff_overview.h"

// What a session was. A practice's answers carry the aid column; a group turn is opened at the
// person's first answer (its first answer is stamped the second it started), on a day she was
// marked present; every other session is a game.
enum class SessionKind { game, practice, group_turn };

// One session of the range in the report's table: only sessions with answers are listed.
struct ReportSession {
    CalendarDay day;
    std::string time;    // "10:15"
    std::string levels;  // "3단계" or "3~5단계" from its answers; empty without answer rows
    Share share;         // from the session's own counters
    bool completed{false};
    int highest_level{0};  // the highest level its answers reached; 0 without answer rows
    SessionKind kind{SessionKind::game};
    // Every question of its highest level was answered: the level was finished, whatever came
    // after (a game is "completed" only after the last level).
    bool highest_finished{false};
};

// The middle time to answer a kind of question, in the range and the range before, in
// milliseconds; absent where no answer carried a time.
struct KindTime {
    std::string kind;
    std::optional<int> recent_ms;
    std::optional<int> earlier_ms;
};

struct PlayerReport {
    std::string name;
    // The summary over the range: one day cell per day of it (its last REPORT_DAY_CELLS days
    // at most), the share per kind against the range before, and the sentence about the weakest.
    RecordsView view;
    OverviewRow figures;                  // the player's row of the overview
    int days_played{0};                   // over the whole range
    std::vector<ReportSession> sessions;  // oldest first
    // The texts both layouts show: the figures in one line, the days' heading ("게임을 한 날:
    // 30일 중 12일"), each kind's figures ("62% (18/29) · 지난 기간보다 5%p 높음 (57%)") and
    // middle time ("4.2초 · 지난 기간 5.0초 · 0.8초 빨라짐"), one per summary kind, the levels'
    // course ("처음 게임 1~3단계 → 마지막 게임 4~5단계 · 가장 높은 단계 5단계") and the
    // table's heading ("기록 목록 (13회)").
    std::string figures_line;
    std::string days_heading;
    std::vector<std::string> kind_figures;
    std::vector<std::string> kind_times;
    std::string levels_line;
    // The practice over the range ("맞춤 연습 2회  ·  연습한 문제: ...  ·  도움 보고 75% (3/4)  ·
    // 도움 없이 50% (4/8)") and the games that did not go on after the last one's level, with
    // their days ("단계 변화: 12월 3일 7단계 다시  ·  12월 5일 6단계로 낮춤").
    std::string practice_line;
    std::string level_changes_line;
    std::string table_heading;
};

struct StaffReport {
    std::string title;  // "김영희 님의 기록" for one player, "기관 현황 보고서" for all
    DayRange range;
    std::string made_at;                // "2026년 12월 16일 10:15"
    std::vector<OverviewRow> overview;  // a report of all players opens with their rows
    std::vector<PlayerReport> players;
};

// The day cells a report draws at most: about three months.
inline constexpr int REPORT_DAY_CELLS = 93;

// The report of one player, or of all given when all is true (the overview's rows first, then a
// part per player, by name).
StaffReport make_staff_report(std::span<const PlayerLogs> players, std::string_view game_key,
                              DayRange range, const std::vector<QuestionKind>& kinds,
                              LocalTime made, bool all);

// "2026년 11월 17일 ~ 2026년 12월 16일 (30일)".
std::string range_text(DayRange range);
// "2026년 12월 16일".
std::string long_day(CalendarDay day);
// "29% (7/24)", or "-" without answers.
std::string counted_share(const Share& share);
// A change in percentage points said in words: "지난 기간보다 5%p 낮음", "지난 기간과 같음";
// empty for none.
std::string change_words(std::optional<int> change);
// The same under a head that says "지난 기간보다": "5%p 낮음", "같음"; "-" for none.
std::string change_cell(std::optional<int> change);
// The middle of the times, the mean of the two middle ones for an even count; absent for none.
std::optional<int> median_ms(std::vector<int> times);
// "4.2초".
std::string seconds_text(int ms);
// The table of sessions' heads, and a session's cells: date, time, what it was ("게임 1~3단계",
// "맞춤 연습", "함께 하기"), right / answered and how it ended ("끝까지 함", "3단계까지 마침",
// "3단계에서 멈춤", "중간에 멈춤").
std::vector<std::string> session_heads();
std::vector<std::string> session_cells(const ReportSession& session);
// A game whose answers give its levels: those the levels' course and its bars are drawn from.
bool game_with_levels(const ReportSession& session);
// The label of a kind: the generator's name for it, else its own.
std::string kind_label(std::string_view kind, const std::vector<QuestionKind>& kinds);

// An overview row's figures as the report's table shows them, one text per column:
// name, last play, sessions, answers, share with its counts, change in words, weakest kind.
std::vector<std::string> overview_cells(const OverviewRow& row,
                                        const std::vector<QuestionKind>& kinds);
// The table's column heads, in the same order.
std::vector<std::string> overview_heads();
// "마지막으로 한 날 12월 15일", or "... 없음" for one who never played.
std::string last_played_text(const OverviewRow& row);
// An overview row's figures in one line, under the name on the staff page:
// "12회 · 60문제 · 맞힌 비율 78% (47/60) · 지난 기간보다 5%p 높음 · 어려워하는 문제: 어느 계절".
std::string overview_detail(const OverviewRow& row, const std::vector<QuestionKind>& kinds);

// What the staff view does with a report already written: open it in the system's viewer, or
// print it.
enum class ReportUse { open, print };

// Where the staff view's files go: the desktop writes them into a folder, the browser hands them
// to its own print and downloads. Each returns the line the page shows: where they went, or why
// they did not.
class StaffDelivery {
public:
    virtual ~StaffDelivery() = default;
    // Whether the last report handed on is kept where the system's viewer and printer can take it
    // (the desktop's folder; the browser's print opens at once, and keeps none).
    virtual bool holds_report() const { return false; }
    // Opens or prints that report; the line the page shows.
    virtual std::string use_report(ReportUse /*use*/) { return {}; }
    virtual std::string deliver_report(const StaffReport& report,
                                       const std::vector<QuestionKind>& kinds,
                                       const std::string& file_stem) = 0;
    virtual std::string deliver_tables(const ExportTables& tables,
                                       const std::string& file_stem) = 0;
    // A copy of the centre's keys, to keep somewhere safe: without them no file sealed for the
    // centre can be opened again. Only its owner can read the copy.
    virtual std::string deliver_key_backup(const std::string& keys_text) = 0;
};
