// What the records screen ("기록") shows, made once when it opens: the summary of the game's two
// logs with the generator's labels for the kinds of question, and one plain sentence for the
// carer. Everything here is text and numbers; the renderer lays it out.
#pragma once

#include <string>
#include <vector>

#include "../record_summary.h"
#include "level_contract.h"

struct RecordsView {
    RecordSummary summary;
    std::vector<std::string> kind_labels;  // one per summary.kinds entry
    std::string period;                    // the 14 days, e.g. "12월 3일 ~ 12월 16일"
    std::string sentence;
    std::vector<std::string> text_lines;  // records_text_lines of this view
};

// The view of a summary; a kind the generator does not name is shown by its own name.
RecordsView make_records_view(RecordSummary summary, const std::vector<QuestionKind>& kinds);

// The sentence under the charts: the weakest kind when one has enough answers, a friendly word
// when there is no record yet.
std::string records_sentence(const RecordSummary& summary, const std::vector<std::string>& labels);

// The screen as plain lines for a screen reader: the sentence, the days played of the last 14,
// and each kind's share.
std::vector<std::string> records_text_lines(const RecordsView& view);

// "월" for Monday and so on, for a calendar day.
std::string weekday_letter(CalendarDay day);
// "12월 3일".
std::string month_and_day(CalendarDay day);
// "3" for the 3rd of any month.
std::string day_number(CalendarDay day);
// "62%" and, with a change, "  +5%p" or "  -5%p" after it.
std::string share_text(const KindShare& kind);

// The screen's fixed texts.
namespace RECORDS_TEXT {
inline constexpr std::string_view TITLE = "기록";
inline constexpr std::string_view OPEN = "기록 보기";
inline constexpr std::string_view BACK = "돌아가기";
inline constexpr std::string_view DOWNLOAD = "기록 내려받기";
inline constexpr std::string_view DAYS_HEADING = "최근 14일";
inline constexpr std::string_view DAYS_LEGEND = "색칠된 날은 게임을 한 날입니다";
inline constexpr std::string_view DAILY_HEADING = "날마다 맞힌 비율 (최근 30일)";
inline constexpr std::string_view KINDS_HEADING = "문제 종류별 맞힌 비율 (최근 30일)";
inline constexpr std::string_view NO_ANSWERS = "아직 답한 기록이 없습니다";
inline constexpr std::string_view NO_RECENT = "최근 답 없음";
inline constexpr std::string_view THIRTY_DAYS_AGO = "30일 전";
inline constexpr std::string_view TODAY = "오늘";
inline constexpr std::string_view NO_RECORD =
    "아직 기록이 없습니다. 게임을 한 번 하시면 여기에 기록이 보입니다.";
inline constexpr std::string_view TOO_FEW =
    "문제 종류마다 답이 10개 이상 쌓이면 가장 어려워하신 문제를 알려 드립니다.";
inline constexpr std::string_view ALL_RIGHT = "최근 30일 동안 모든 종류의 문제를 다 맞히셨습니다.";
// Before and after the weakest kind's label and its percent.
inline constexpr std::string_view WEAKEST_BEFORE = "최근 30일 동안 가장 어려워하신 문제는 '";
inline constexpr std::string_view WEAKEST_MIDDLE = "' 문제입니다 (맞힌 비율 ";
inline constexpr std::string_view WEAKEST_AFTER = "%).";
}  // namespace RECORDS_TEXT
