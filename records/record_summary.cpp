#include "record_summary.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "csv.h"
#include "shared_session_logger.h"

namespace {

using std::chrono::days;

// The totals the rows give each day.
struct DayTotals {
    bool played{false};
    Share from_answers;
    Share from_sessions;
};

class Tally {
public:
    Tally(std::string_view game_key, DayRange range) : game_key_(game_key), range_(range) {}

    // Each whole row of this game in text, read by the names in the file's header row; counts what
    // it passes over.
    template <typename Take>
    void read(std::string_view text, std::span<const std::string_view> log_columns,
              std::span<const std::string_view> wanted, Take take) {
        summary.skipped_lines += for_each_csv_row(
            text, log_columns, wanted,
            [this, &take](const CsvRow& row) { return row["game"] != game_key_ || take(row); });
    }

    // The day a row of this game is dated; false leaves the row out (it is in the future).
    bool within_reach(CalendarDay day) {
        summary.any_record = true;
        if (day > range_.to) {
            summary.future_rows += 1;
            return false;
        }
        return true;
    }

    // In the range, or in the range of the same length before it.
    bool recent(CalendarDay day) const { return range_.contains(day); }
    bool earlier(CalendarDay day) const { return range_.before().contains(day); }

    RecordSummary summary;
    std::map<CalendarDay, DayTotals> days_seen;
    std::map<std::string, KindShare, std::less<>> kinds;

private:
    std::string_view game_key_;
    DayRange range_;
};

}  // namespace

std::optional<int> Share::percent() const {
    if (answered <= 0) {
        return std::nullopt;
    }
    return (200 * right + answered) / (2 * answered);
}

std::optional<int> Share::change_since(const Share& before) const {
    const auto now = percent();
    const auto then = before.percent();
    if (!now || !then) {
        return std::nullopt;
    }
    return *now - *then;
}

std::optional<int> KindShare::change() const {
    return recent.change_since(earlier);
}

std::optional<CalendarDay> stamp_day(std::string_view stamp) {
    const auto moment = parse_local_stamp(stamp);
    if (!moment) {
        return std::nullopt;
    }
    return std::chrono::floor<days>(*moment);
}

DayRange last_days(CalendarDay today, int count) {
    return {today - days{std::max(1, count) - 1}, today};
}

RecordSummary summarize_records(std::string_view sessions_csv, std::string_view answers_csv,
                                std::string_view game_key, CalendarDay today,
                                std::span<const std::string_view> kind_order, Counted counted) {
    return summarize_range(sessions_csv, answers_csv, game_key,
                           last_days(today, RecordSummary::WINDOW_DAYS), RecordSummary::DAY_CELLS,
                           kind_order, counted);
}

std::map<std::string, bool, std::less<>> answered_sessions(std::string_view answers_csv,
                                                           std::string_view game_key) {
    std::map<std::string, bool, std::less<>> sessions;
    constexpr std::string_view READ[] = {"game", "started_at"};
    for_each_csv_row(answers_csv, ANSWER_COLUMNS, READ, [&](const CsvRow& row) {
        if (row["game"] == game_key) {
            const std::string& aid = row["aid"];
            sessions[row["started_at"]] |= aid == "0" || aid == "1";
        }
        return true;
    });
    return sessions;
}

RecordSummary summarize_range(std::string_view sessions_csv, std::string_view answers_csv,
                              std::string_view game_key, DayRange range, int day_cells,
                              std::span<const std::string_view> kind_order, Counted counted) {
    Tally tally(game_key, range);
    tally.summary.today = range.to;
    const bool games_only = counted == Counted::games_only;
    const auto answered = games_only ? answered_sessions(answers_csv, game_key)
                                     : std::map<std::string, bool, std::less<>>{};
    // With the games alone, a practice's row is passed over, and so is a session left before its
    // first answer.
    const auto passed_over = [&answered, games_only](const std::string& started_at, int answers) {
        const auto found = answered.find(started_at);
        return games_only && (found != answered.end() ? found->second : answers == 0);
    };

    constexpr std::string_view SESSION_READ[] = {"game", "started_at", METRICS::CORRECT_ACTIONS,
                                                 METRICS::WRONG_ACTIONS};
    tally.read(sessions_csv, SESSION_COLUMNS, SESSION_READ,
               [&tally, &passed_over](const CsvRow& row) {
                   const auto day = stamp_day(row["started_at"]);
                   const auto right = csv_count(row[METRICS::CORRECT_ACTIONS]);
                   const auto wrong = csv_count(row[METRICS::WRONG_ACTIONS]);
                   if (!day || !right || !wrong) {
                       return false;
                   }
                   if (passed_over(row["started_at"], *right + *wrong)) {
                       return true;
                   }
                   if (tally.within_reach(*day) && tally.recent(*day)) {
                       DayTotals& totals = tally.days_seen[*day];
                       totals.played = true;
                       totals.from_sessions.right += *right;
                       totals.from_sessions.answered += *right + *wrong;
                   }
                   return true;
               });

    constexpr std::string_view ANSWER_READ[] = {"game", "answered_at", "correct", "kind"};
    tally.read(answers_csv, ANSWER_COLUMNS, ANSWER_READ, [&tally, games_only](const CsvRow& row) {
        const auto day = stamp_day(row["answered_at"]);
        const std::string& correct = row["correct"];
        if (!day || (correct != "0" && correct != "1")) {
            return false;
        }
        if (games_only && !row["aid"].empty()) {
            return true;
        }
        if (!tally.within_reach(*day) || !(tally.recent(*day) || tally.earlier(*day))) {
            return true;
        }
        const int right = correct == "1" ? 1 : 0;
        const bool recent = tally.recent(*day);
        if (recent) {
            DayTotals& totals = tally.days_seen[*day];
            totals.played = true;
            totals.from_answers.right += right;
            totals.from_answers.answered += 1;
        }
        const std::string& kind = row["kind"];
        if (!kind.empty()) {
            auto found = tally.kinds.find(kind);
            if (found == tally.kinds.end()) {
                found = tally.kinds.emplace(kind, KindShare{kind, {}, {}}).first;
            }
            Share& share = recent ? found->second.recent : found->second.earlier;
            share.right += right;
            share.answered += 1;
        }
        return true;
    });

    RecordSummary summary = std::move(tally.summary);
    for (int back = std::min(day_cells, range.length()) - 1; back >= 0; --back) {
        const CalendarDay day = range.to - days{back};
        const auto found = tally.days_seen.find(day);
        summary.recent_days.push_back(
            {day, found != tally.days_seen.end() && found->second.played});
    }
    for (const auto& [day, totals] : tally.days_seen) {
        const Share& share =
            totals.from_answers.answered > 0 ? totals.from_answers : totals.from_sessions;
        if (share.answered > 0) {
            summary.daily.push_back({day, share});
        }
    }
    for (const std::string_view kind : kind_order) {
        const auto found = tally.kinds.find(kind);
        if (found != tally.kinds.end()) {
            summary.kinds.push_back(found->second);
            tally.kinds.erase(found);
        }
    }
    for (auto& [kind, share] : tally.kinds) {
        summary.kinds.push_back(std::move(share));
    }
    const KindShare* weakest = nullptr;
    for (const KindShare& kind : summary.kinds) {
        if (kind.recent.answered < RecordSummary::WEAKEST_MIN_ANSWERS) {
            continue;
        }
        if (weakest == nullptr || kind.recent.below(weakest->recent)) {
            weakest = &kind;
        }
    }
    if (weakest != nullptr) {
        summary.weakest_kind = weakest->kind;
    }
    return summary;
}
