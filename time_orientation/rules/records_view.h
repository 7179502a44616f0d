// What the records screen ("기록") shows, made once when it opens: the summary of the game's two
// logs with the generator's labels for the kinds of question, and one plain sentence for the
// carer. Everything here is text and numbers; the renderer lays it out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level_contract.h"
#include "record_summary.h"

struct RecordsView {
    std::string title;  // "기록", or "김영희 님의 기록" for a player
    RecordSummary summary;
    std::vector<std::string> kind_labels;  // one per summary.kinds entry
    std::string period;                    // the 14 days, e.g. "12월 3일 ~ 12월 16일"
    std::string sentence;
    std::vector<std::string> text_lines;  // records_text_lines of this view
};

// The view of a summary; a kind the generator does not name is shown by its own name.
RecordsView make_records_view(RecordSummary summary, const std::vector<QuestionKind>& kinds);

// The sentence under the charts: the weakest kind when one has enough answers, a friendly word
// when there is no record yet. during names the period it speaks of, "최근 30일 동안" unless given.
std::string records_sentence(const RecordSummary& summary, const std::vector<std::string>& labels);
std::string records_sentence(const RecordSummary& summary, const std::vector<std::string>& labels,
                             std::string_view during);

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
