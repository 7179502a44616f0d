// What a carer reads from a game's two logs: which of the last 14 days were played, the share of
// right answers on each played day of the last 30, and the share per kind of question against the
// 30 days before. A pure function of the logs' texts and today's date, so it can be checked with
// fixtures and costs nothing but the parsing.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using CalendarDay = std::chrono::local_days;

// The days from and to, both included.
struct DayRange {
    CalendarDay from;
    CalendarDay to;

    int length() const { return static_cast<int>((to - from).count()) + 1; }
    bool contains(CalendarDay day) const { return from <= day && day <= to; }
    // The range of the same length just before this one.
    DayRange before() const {
        return {from - std::chrono::days{length()}, from - std::chrono::days{1}};
    }
    friend bool operator==(const DayRange&, const DayRange&) = default;
};
// The last count days up to today: the staff view's range until one is chosen.
DayRange last_days(CalendarDay today, int count = 30);

// One of the last 14 days.
struct DayCell {
    CalendarDay day;
    bool played{false};
    friend bool operator==(const DayCell&, const DayCell&) = default;
};

// Right answers out of those given; the percent rounds half up.
struct Share {
    int right{0};
    int answered{0};
    std::optional<int> percent() const;
    // Whether right / answered is below other's, compared without rounding.
    bool below(const Share& other) const {
        return static_cast<long long>(right) * other.answered <
               static_cast<long long>(other.right) * answered;
    }
    // Percentage points gained since before, when both have answers.
    std::optional<int> change_since(const Share& before) const;
    friend bool operator==(const Share&, const Share&) = default;
};

// A played day of the last 30 with at least one answer.
struct DayShare {
    CalendarDay day;
    Share share;
    friend bool operator==(const DayShare&, const DayShare&) = default;
};

// One kind of question: the last 30 days, and the 30 before them.
struct KindShare {
    std::string kind;
    Share recent;
    Share earlier;
    // Percentage points gained since the earlier 30 days, when both have answers.
    std::optional<int> change() const;
    friend bool operator==(const KindShare&, const KindShare&) = default;
};

struct RecordSummary {
    CalendarDay today;                 // the range's last day
    std::vector<DayCell> recent_days;  // the range's last days, oldest first, today last
    std::vector<DayShare> daily;       // oldest first
    std::vector<KindShare>
        kinds;  // kinds answered in the range or the one before, in the game's order
    // The kind with the lowest recent share among those with at least WEAKEST_MIN_ANSWERS.
    std::optional<std::string> weakest_kind;
    bool any_record{false};  // some row of this game, of any date
    int skipped_lines{0};    // lines that are not a whole row: fragments, broken quoting
    int future_rows{0};      // rows stamped after today (the range's end), left out

    static constexpr int DAY_CELLS = 14;
    static constexpr int WINDOW_DAYS = 30;
    static constexpr int WEAKEST_MIN_ANSWERS = 10;
};

// Which answers a summary counts: every one (what the practice chooses its kinds from), or the
// games' alone: a practice's answers (those with the aid column filled) and its session row are
// left out, so a practice never swells a game's figures.
enum class Counted { all_answers, games_only };

// The sessions of game_key that have answers in answers_csv, by their started_at stamp, each true
// where it was a practice (its answers carry the aid column).
std::map<std::string, bool, std::less<>> answered_sessions(std::string_view answers_csv,
                                                           std::string_view game_key);

// The summary of the session log's and the answer log's texts for game_key on the day today.
// Rows of other games and header lines are passed over; a day's share comes from its answer rows,
// or from its sessions' counters where no answer of that day was logged. kind_order lists the
// game's kinds in display order; other kinds follow by name; the empty kind is left out.
RecordSummary summarize_records(std::string_view sessions_csv, std::string_view answers_csv,
                                std::string_view game_key, CalendarDay today,
                                std::span<const std::string_view> kind_order = {},
                                Counted counted = Counted::all_answers);

// The same over any range of days: each kind's recent share is the range's, its earlier share the
// range of the same length before; the day cells are the range's last day_cells days (all of them
// when it is shorter).
RecordSummary summarize_range(std::string_view sessions_csv, std::string_view answers_csv,
                              std::string_view game_key, DayRange range, int day_cells,
                              std::span<const std::string_view> kind_order = {},
                              Counted counted = Counted::all_answers);

// The calendar day of a stamp "YYYY-MM-DDTHH:MM:SS"; absent for anything else.
std::optional<CalendarDay> stamp_day(std::string_view stamp);
