#include "records_view.h"

#include <algorithm>

#include "language.h"

std::string weekday_letter(CalendarDay day) {
    const unsigned monday_first = std::chrono::weekday{day}.iso_encoding() - 1;
    // Each weekday name starts with its one-syllable letter: three bytes of UTF-8.
    return std::string(WEEKDAYS[monday_first].substr(0, 3));
}

std::string month_and_day(CalendarDay day) {
    const std::chrono::year_month_day date{day};
    return std::to_string(static_cast<unsigned>(date.month())) + std::string(UNIT::MONTH) + " " +
           std::to_string(static_cast<unsigned>(date.day())) + std::string(UNIT::DAY);
}

std::string day_number(CalendarDay day) {
    return std::to_string(static_cast<unsigned>(std::chrono::year_month_day{day}.day()));
}

std::string share_text(const KindShare& kind) {
    const auto percent = kind.recent.percent();
    if (!percent) {
        return std::string(RECORDS_TEXT::NO_RECENT);
    }
    std::string text = std::to_string(*percent) + "%";
    if (const auto change = kind.change()) {
        text += "  " + std::string(*change >= 0 ? "+" : "") + std::to_string(*change) + "%p";
    }
    return text;
}

std::string records_sentence(const RecordSummary& summary, const std::vector<std::string>& labels) {
    return records_sentence(summary, labels, RECORDS_TEXT::DURING_LAST_30_DAYS);
}

std::string records_sentence(const RecordSummary& summary, const std::vector<std::string>& labels,
                             std::string_view during) {
    if (!summary.any_record) {
        return std::string(RECORDS_TEXT::NO_RECORD);
    }
    if (!summary.weakest_kind) {
        return std::string(RECORDS_TEXT::TOO_FEW);
    }
    for (std::size_t index = 0; index < summary.kinds.size(); ++index) {
        const KindShare& kind = summary.kinds[index];
        if (kind.kind != *summary.weakest_kind) {
            continue;
        }
        const int percent = kind.recent.percent().value_or(0);
        if (kind.recent.right == kind.recent.answered) {
            return std::string(during) + std::string(RECORDS_TEXT::ALL_RIGHT);
        }
        return std::string(during) + std::string(RECORDS_TEXT::WEAKEST_BEFORE) + labels.at(index) +
               std::string(RECORDS_TEXT::WEAKEST_MIDDLE) + std::to_string(percent) +
               std::string(RECORDS_TEXT::WEAKEST_AFTER);
    }
    return std::string(RECORDS_TEXT::TOO_FEW);
}

RecordsView make_records_view(RecordSummary summary, const std::vector<QuestionKind>& kinds) {
    RecordsView view;
    view.title = std::string(RECORDS_TEXT::TITLE);
    for (const KindShare& kind : summary.kinds) {
        const auto named =
            std::find_if(kinds.begin(), kinds.end(),
                         [&kind](const QuestionKind& known) { return known.name == kind.kind; });
        view.kind_labels.push_back(named != kinds.end() ? named->label : kind.kind);
    }
    view.period = month_and_day(summary.recent_days.front().day) + " ~ " +
                  month_and_day(summary.recent_days.back().day);
    view.sentence = records_sentence(summary, view.kind_labels);
    view.summary = std::move(summary);
    view.text_lines = records_text_lines(view);
    return view;
}

std::vector<std::string> records_text_lines(const RecordsView& view) {
    const auto& days = view.summary.recent_days;
    const auto played =
        std::count_if(days.begin(), days.end(), [](const DayCell& cell) { return cell.played; });
    std::vector<std::string> lines{view.sentence, std::string(RECORDS_TEXT::DAYS_HEADING) + " (" +
                                                      view.period + "): " + std::to_string(played) +
                                                      std::string(RECORDS_TEXT::DAYS_PLAYED_AFTER)};
    for (std::size_t index = 0; index < view.summary.kinds.size(); ++index) {
        lines.push_back(view.kind_labels.at(index) + ": " + share_text(view.summary.kinds[index]));
    }
    return lines;
}
