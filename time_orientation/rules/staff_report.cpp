#include "staff_report.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "constants.h"
#include "csv.h"
#include "language.h"
#include "shared_session_logger.h"

namespace {

// "4.2" for 4,150 ms: tenths of a second, rounded half up.
std::string tenths_text(int ms) {
    const long long tenths = (static_cast<long long>(ms) + 50) / 100;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

// Each kind's middle time to answer in the range and in the range before.
std::vector<KindTime> kind_times(std::string_view answers_csv, std::string_view game_key,
                                 DayRange range, const std::vector<KindShare>& kinds) {
    std::map<std::string, std::pair<std::vector<int>, std::vector<int>>, std::less<>> times;
    const DayRange before = range.before();
    constexpr std::string_view READ[] = {"game", "answered_at", "kind", "response_ms"};
    for_each_csv_row(answers_csv, ANSWER_COLUMNS, READ, [&](const CsvRow& row) {
        const auto day = ::stamp_day(row["answered_at"]);
        const auto ms = csv_count(row["response_ms"]);
        // A practice's answers are counted apart, never in the game's figures.
        if (row["game"] != game_key || !day || !ms || !row["aid"].empty()) {
            return true;
        }
        if (range.contains(*day)) {
            times[row["kind"]].first.push_back(*ms);
        } else if (before.contains(*day)) {
            times[row["kind"]].second.push_back(*ms);
        }
        return true;
    });
    std::vector<KindTime> found;
    for (const KindShare& kind : kinds) {
        KindTime time{kind.kind, std::nullopt, std::nullopt};
        if (const auto listed = times.find(kind.kind); listed != times.end()) {
            time.recent_ms = median_ms(listed->second.first);
            time.earlier_ms = median_ms(listed->second.second);
        }
        found.push_back(std::move(time));
    }
    return found;
}

std::string time_figures(const KindTime& time) {
    if (!time.recent_ms) {
        return std::string(STAFF_TEXT::NONE);
    }
    std::string text = seconds_text(*time.recent_ms);
    if (time.earlier_ms) {
        text += "  ·  " + std::string(STAFF_TEXT::BEFORE) + seconds_text(*time.earlier_ms);
        const int change = *time.recent_ms - *time.earlier_ms;
        // Within a tenth of a second it is the same time as shown.
        if (change <= -50 || change >= 50) {
            text += "  ·  " + tenths_text(change < 0 ? -change : change) +
                    std::string(change < 0 ? STAFF_TEXT::FASTER : STAFF_TEXT::SLOWER);
        }
    }
    return text;
}

// "1~3단계" of a session, or its one level.
std::string levels_of(int lowest, int highest) {
    return std::to_string(lowest) +
           (lowest == highest ? std::string() : "~" + std::to_string(highest)) +
           std::string(STAFF_TEXT::LEVELS);
}

// What a session's answers show: the levels they reached, how many were given at the highest,
// whether they carry the aid (a practice), and when the first was given.
struct SessionAnswers {
    int lowest{0};
    int highest{0};
    int at_highest{0};
    bool practice{false};
    std::string first_answered_at;
};

// Each session's answers, by the session's started_at.
std::map<std::string, SessionAnswers, std::less<>> answers_by_session(std::string_view answers_csv,
                                                                      std::string_view game_key) {
    std::map<std::string, SessionAnswers, std::less<>> sessions;
    constexpr std::string_view READ[] = {"game", "started_at", "answered_at", "level"};
    for_each_csv_row(answers_csv, ANSWER_COLUMNS, READ, [&](const CsvRow& row) {
        const auto level = csv_count(row["level"]);
        if (row["game"] != game_key || !level) {
            return true;
        }
        const auto [found, added] = sessions.try_emplace(row["started_at"]);
        SessionAnswers& answers = found->second;
        if (added) {
            answers = {*level, *level, 0, false, row["answered_at"]};
        }
        answers.lowest = std::min(answers.lowest, *level);
        if (*level > answers.highest) {
            answers.highest = *level;
            answers.at_highest = 0;
        }
        answers.at_highest += *level == answers.highest ? 1 : 0;
        answers.practice = answers.practice || row["aid"] == "0" || row["aid"] == "1";
        return true;
    });
    return sessions;
}

// The kind of a session with answers; see SessionKind.
SessionKind kind_of(const std::string& started_at, const SessionAnswers& answers,
                    const PlayerLogs& player, CalendarDay day) {
    if (answers.practice) {
        return SessionKind::practice;
    }
    const bool present =
        std::find(player.attended.begin(), player.attended.end(), day) != player.attended.end();
    return present && answers.first_answered_at == started_at ? SessionKind::group_turn
                                                              : SessionKind::game;
}

// The practice's answers over the range: its sessions, its kinds in the order first asked, and the
// shares with and without the aid. A practice's answers are those whose aid column is filled.
std::string practice_line(std::string_view answers_csv, std::string_view game_key, DayRange range,
                          const std::vector<QuestionKind>& kinds) {
    std::vector<std::string> sessions;
    std::vector<std::string> practised;
    Share with_aid;
    Share without_aid;
    constexpr std::string_view READ[] = {"game", "started_at", "answered_at", "kind", "correct"};
    for_each_csv_row(answers_csv, ANSWER_COLUMNS, READ, [&](const CsvRow& row) {
        const std::string& aid = row["aid"];
        const auto day = ::stamp_day(row["answered_at"]);
        if (row["game"] != game_key || (aid != "0" && aid != "1") || !day ||
            !range.contains(*day)) {
            return true;
        }
        if (std::find(sessions.begin(), sessions.end(), row["started_at"]) == sessions.end()) {
            sessions.push_back(row["started_at"]);
        }
        if (std::find(practised.begin(), practised.end(), row["kind"]) == practised.end()) {
            practised.push_back(row["kind"]);
        }
        Share& share = aid == "1" ? with_aid : without_aid;
        share.answered += 1;
        share.right += row["correct"] == "1" ? 1 : 0;
        return true;
    });
    if (sessions.empty()) {
        return std::string(STAFF_TEXT::PRACTICE_NONE);
    }
    std::string labels;
    for (const std::string& kind : practised) {
        labels += (labels.empty() ? "" : ", ") + kind_label(kind, kinds);
    }
    return std::string(STAFF_TEXT::PRACTICE_TIMES) + std::to_string(sessions.size()) +
           std::string(STAFF_TEXT::TIMES_AFTER) + "  ·  " +
           std::string(STAFF_TEXT::PRACTICE_KINDS) + labels + "  ·  " +
           std::string(STAFF_TEXT::WITH_AID) + counted_share(with_aid) + "  ·  " +
           std::string(STAFF_TEXT::WITHOUT_AID) + counted_share(without_aid);
}

// The most level changes a line names.
constexpr std::size_t LEVEL_CHANGES_NAMED = 4;

// The games in the range that did not go on after the level the game before them reached: asked
// that level again, or started lower or more than one higher. Practices and group turns, which
// never move a level, are no games here. answers are every session's, the range's and those
// before it, in the order of their started_at.
std::string level_changes_line(const std::map<std::string, SessionAnswers, std::less<>>& answers,
                               const PlayerLogs& player, DayRange range) {
    struct Game {
        CalendarDay day;
        const SessionAnswers* answers;
    };
    std::vector<Game> games;
    for (const auto& [started_at, given] : answers) {
        const auto day = ::stamp_day(started_at);
        if (day && kind_of(started_at, given, player, *day) == SessionKind::game) {
            games.push_back({*day, &given});
        }
    }
    std::vector<std::string> changes;
    for (std::size_t index = 1; index < games.size(); ++index) {
        const int before = games[index - 1].answers->highest;
        const int start = games[index].answers->lowest;
        const CalendarDay day = games[index].day;
        if (!range.contains(day) || start == before + 1) {
            continue;
        }
        const std::string_view how = start == before  ? STAFF_TEXT::LEVEL_AGAIN
                                     : start < before ? STAFF_TEXT::LEVEL_LOWER
                                                      : STAFF_TEXT::LEVEL_HIGHER;
        changes.push_back(month_and_day(day) + " " + std::to_string(start) + std::string(how));
    }
    if (changes.empty()) {
        return std::string(STAFF_TEXT::LEVEL_CHANGES_NONE);
    }
    // Many changes are counted, and the latest named.
    std::string text =
        changes.size() > LEVEL_CHANGES_NAMED
            ? std::string(STAFF_TEXT::LEVEL_CHANGES_COUNT) + std::to_string(changes.size()) +
                  std::string(STAFF_TEXT::LEVEL_CHANGES_LATEST) +
                  std::to_string(LEVEL_CHANGES_NAMED) + std::string(STAFF_TEXT::LEVEL_CHANGES_AFTER)
            : std::string(STAFF_TEXT::LEVEL_CHANGES);
    const std::size_t first = changes.size() - std::min(changes.size(), LEVEL_CHANGES_NAMED);
    for (std::size_t index = first; index < changes.size(); ++index) {
        text += (index == first ? "" : "  ·  ") + changes[index];
    }
    return text;
}

// The sessions of the range with answers, oldest first, each with its kind and levels; answers are
// the player's sessions' answers.
std::vector<ReportSession> sessions_of(
    const PlayerLogs& player, const std::map<std::string, SessionAnswers, std::less<>>& answers,
    std::string_view game_key, DayRange range) {
    std::vector<ReportSession> sessions;
    constexpr std::string_view READ[] = {"game", "status", "started_at", METRICS::CORRECT_ACTIONS,
                                         METRICS::WRONG_ACTIONS};
    for_each_csv_row(player.sessions_csv, SESSION_COLUMNS, READ, [&](const CsvRow& row) {
        if (row["game"] != game_key) {
            return true;
        }
        const auto moment = parse_local_stamp(row["started_at"]);
        const auto right = csv_count(row[METRICS::CORRECT_ACTIONS]);
        const auto wrong = csv_count(row[METRICS::WRONG_ACTIONS]);
        if (!moment || !right || !wrong) {
            return false;
        }
        const CalendarDay day = std::chrono::floor<std::chrono::days>(*moment);
        if (!range.contains(day)) {
            return true;
        }
        ReportSession session{day,
                              format_local_stamp(*moment).substr(11, 5),
                              {},
                              Share{*right, *right + *wrong},
                              row["status"] == "completed"};
        if (const auto found = answers.find(row["started_at"]); found != answers.end()) {
            const SessionAnswers& given = found->second;
            session.levels = levels_of(given.lowest, given.highest);
            session.highest_level = given.highest;
            session.kind = kind_of(row["started_at"], given, player, day);
            const int questions = static_cast<int>(
                get_level_config(std::clamp(given.highest, 1, TOTAL_LEVELS) - 1).kinds.size());
            session.highest_finished = given.at_highest >= questions;
        } else if (session.share.answered == 0) {
            return true;  // left before its first answer: nothing to list
        }
        sessions.push_back(std::move(session));
        return true;
    });
    std::stable_sort(sessions.begin(), sessions.end(),
                     [](const ReportSession& a, const ReportSession& b) {
                         return a.day != b.day ? a.day < b.day : a.time < b.time;
                     });
    return sessions;
}

PlayerReport player_report(const PlayerLogs& player, std::string_view game_key, DayRange range,
                           const std::vector<QuestionKind>& kinds) {
    std::vector<std::string_view> kind_order;
    for (const QuestionKind& kind : kinds) {
        kind_order.push_back(kind.name);
    }
    const RecordSummary whole =
        summarize_range(player.sessions_csv, player.answers_csv, game_key, range, range.length(),
                        kind_order, Counted::games_only);
    PlayerReport report;
    report.name = player.name;
    report.figures = staff_overview({&player, 1}, game_key, range).front();
    report.days_played =
        static_cast<int>(std::count_if(whole.recent_days.begin(), whole.recent_days.end(),
                                       [](const DayCell& cell) { return cell.played; }));
    RecordSummary shown = whole;
    if (shown.recent_days.size() > static_cast<std::size_t>(REPORT_DAY_CELLS)) {
        shown.recent_days.erase(shown.recent_days.begin(),
                                shown.recent_days.end() - REPORT_DAY_CELLS);
    }
    const bool any_in_range = report.days_played > 0;
    report.view = make_records_view(std::move(shown), kinds);
    report.view.title = player.name;
    report.view.title += STAFF_TEXT::RECORDS_OF;
    report.view.period = range_text(range);
    report.view.sentence =
        any_in_range
            ? records_sentence(report.view.summary, report.view.kind_labels, STAFF_TEXT::DURING)
            : std::string(STAFF_TEXT::NO_RECORD);
    const auto answers = answers_by_session(player.answers_csv, game_key);
    report.sessions = sessions_of(player, answers, game_key, range);

    report.figures_line =
        last_played_text(report.figures) + "  ·  " + overview_detail(report.figures, kinds);
    report.days_heading = std::string(STAFF_TEXT::DAYS_HEADING) + ": " +
                          std::to_string(range.length()) + std::string(STAFF_TEXT::DAYS_OF) +
                          std::to_string(report.days_played) + std::string(STAFF_TEXT::DAYS_SUFFIX);
    if (report.figures.days_attended) {
        report.days_heading += "  ·  " + std::string(STAFF_TEXT::ATTENDED_HEADING) + ": " +
                               std::to_string(*report.figures.days_attended) +
                               std::string(STAFF_TEXT::DAYS_SUFFIX);
    }
    for (const KindShare& kind : report.view.summary.kinds) {
        std::string figures = counted_share(kind.recent);
        if (const auto before = kind.earlier.percent()) {
            figures +=
                "  ·  " + change_words(kind.change()) + " (" + std::to_string(*before) + "%)";
        }
        report.kind_figures.push_back(std::move(figures));
    }
    for (const KindTime& time :
         kind_times(player.answers_csv, game_key, range, report.view.summary.kinds)) {
        report.kind_times.push_back(time_figures(time));
    }
    // The levels' course: the first and the last game with answers, and the highest reached.
    const auto with_levels = [](const ReportSession& session) { return game_with_levels(session); };
    const auto first = std::find_if(report.sessions.begin(), report.sessions.end(), with_levels);
    const auto last = std::find_if(report.sessions.rbegin(), report.sessions.rend(), with_levels);
    if (first != report.sessions.end()) {
        int top = 0;
        for (const ReportSession& session : report.sessions) {
            top = game_with_levels(session) ? std::max(top, session.highest_level) : top;
        }
        report.levels_line = std::string(STAFF_TEXT::LEVELS_FROM) + first->levels +
                             std::string(STAFF_TEXT::LEVELS_TO) + last->levels + "  ·  " +
                             std::string(STAFF_TEXT::LEVELS_TOP) + std::to_string(top) +
                             std::string(STAFF_TEXT::LEVELS);
    } else {
        report.levels_line = std::string(RECORDS_TEXT::NO_ANSWERS);
    }
    report.practice_line = practice_line(player.answers_csv, game_key, range, kinds);
    report.level_changes_line = level_changes_line(answers, player, range);
    report.table_heading = std::string(STAFF_TEXT::TABLE_HEADING) + " (" +
                           std::to_string(report.sessions.size()) +
                           std::string(STAFF_TEXT::TIMES_AFTER) + ")";
    return report;
}

}  // namespace

std::optional<int> median_ms(std::vector<int> times) {
    if (times.empty()) {
        return std::nullopt;
    }
    const std::size_t middle = times.size() / 2;
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(middle),
                     times.end());
    const int upper = times[middle];
    if (times.size() % 2 == 1) {
        return upper;
    }
    const int lower =
        *std::max_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(middle));
    return static_cast<int>((static_cast<long long>(lower) + upper + 1) / 2);
}

std::string seconds_text(int ms) {
    return tenths_text(ms) + std::string(STAFF_TEXT::SECONDS);
}

std::string counted_share(const Share& share) {
    const auto percent = share.percent();
    if (!percent) {
        return std::string(STAFF_TEXT::NONE);
    }
    return std::to_string(*percent) + "% (" + std::to_string(share.right) + "/" +
           std::to_string(share.answered) + ")";
}

std::string change_cell(std::optional<int> change) {
    if (!change) {
        return std::string(STAFF_TEXT::NONE);
    }
    if (*change == 0) {
        return std::string(STAFF_TEXT::SAME);
    }
    return std::to_string(*change > 0 ? *change : -*change) +
           std::string(*change > 0 ? STAFF_TEXT::POINTS_HIGHER : STAFF_TEXT::POINTS_LOWER);
}

std::string change_words(std::optional<int> change) {
    if (!change) {
        return {};
    }
    if (*change == 0) {
        return std::string(STAFF_TEXT::SAME_AS_BEFORE);
    }
    return std::string(STAFF_TEXT::THAN_BEFORE) + change_cell(change);
}

std::vector<std::string> session_heads() {
    return {std::string(STAFF_TEXT::DATE), std::string(STAFF_TEXT::TIME),
            std::string(STAFF_TEXT::WHAT), std::string(STAFF_TEXT::RIGHT_OF),
            std::string(STAFF_TEXT::STATUS)};
}

bool game_with_levels(const ReportSession& session) {
    return session.kind == SessionKind::game && session.highest_level > 0;
}

namespace {

std::string session_label(const ReportSession& session) {
    switch (session.kind) {
        case SessionKind::game:
            return std::string(STAFF_TEXT::GAME_SESSION) +
                   (session.levels.empty() ? std::string() : " " + session.levels);
        case SessionKind::practice:
            return std::string(STAFF_TEXT::PRACTICE_SESSION);
        case SessionKind::group_turn:
            return std::string(STAFF_TEXT::GROUP_SESSION);
    }
    return {};
}

std::string session_end(const ReportSession& session) {
    // A game is "completed" only after the last level; one left at a level's summary has finished
    // that level, and one left at a question stopped within it.
    if (session.completed || session.kind != SessionKind::game || session.highest_level == 0) {
        return std::string(session.completed ? STAFF_TEXT::COMPLETED : STAFF_TEXT::STOPPED);
    }
    return std::to_string(session.highest_level) + std::string(session.highest_finished
                                                                   ? STAFF_TEXT::LEVEL_FINISHED
                                                                   : STAFF_TEXT::LEVEL_STOPPED);
}

}  // namespace

std::vector<std::string> session_cells(const ReportSession& session) {
    return {long_day(session.day), session.time, session_label(session),
            std::to_string(session.share.right) + " / " + std::to_string(session.share.answered),
            session_end(session)};
}

std::string long_day(CalendarDay day) {
    const std::chrono::year_month_day date{day};
    return std::to_string(static_cast<int>(date.year())) + std::string(UNIT::YEAR) + " " +
           month_and_day(day);
}

std::string range_text(DayRange range) {
    return long_day(range.from) + " ~ " + long_day(range.to) + " (" +
           std::to_string(range.length()) + std::string(STAFF_TEXT::DAYS_SUFFIX) + ")";
}

std::string kind_label(std::string_view kind, const std::vector<QuestionKind>& kinds) {
    const auto named = std::find_if(kinds.begin(), kinds.end(), [kind](const QuestionKind& known) {
        return known.name == kind;
    });
    return named != kinds.end() ? named->label : std::string(kind);
}

std::vector<std::string> overview_heads() {
    return {std::string(STAFF_TEXT::NAME),         std::string(STAFF_TEXT::LAST_SHORT),
            std::string(STAFF_TEXT::SESSIONS),     std::string(STAFF_TEXT::ANSWERS),
            std::string(STAFF_TEXT::SHARE),        std::string(STAFF_TEXT::CHANGE),
            std::string(STAFF_TEXT::WEAKEST_SHORT)};
}

std::vector<std::string> overview_cells(const OverviewRow& row,
                                        const std::vector<QuestionKind>& kinds) {
    return {
        row.name,
        row.last_played ? month_and_day(*row.last_played) : std::string(STAFF_TEXT::NEVER),
        std::to_string(row.sessions),
        std::to_string(row.answers),
        counted_share(row.share),
        change_cell(row.change()),
        row.weakest_kind ? kind_label(*row.weakest_kind, kinds) : std::string(STAFF_TEXT::NONE)};
}

std::string last_played_text(const OverviewRow& row) {
    return std::string(STAFF_TEXT::LAST) + " " +
           (row.last_played ? month_and_day(*row.last_played) : std::string(STAFF_TEXT::NEVER));
}

std::string overview_detail(const OverviewRow& row, const std::vector<QuestionKind>& kinds) {
    if (row.answers == 0) {
        return std::string(STAFF_TEXT::NO_ANSWERS_YET);
    }
    std::string detail = std::to_string(row.sessions) + std::string(STAFF_TEXT::TIMES_AFTER) +
                         "  ·  " + std::to_string(row.answers) +
                         std::string(STAFF_TEXT::ANSWERS_AFTER) + "  ·  " +
                         std::string(STAFF_TEXT::SHARE) + " " + counted_share(row.share);
    if (const auto change = row.change()) {
        detail += "  ·  " + change_words(change);
    }
    if (row.weakest_kind) {
        detail += "  ·  " + std::string(STAFF_TEXT::WEAKEST) + ": " +
                  kind_label(*row.weakest_kind, kinds);
    }
    return detail;
}

StaffReport make_staff_report(std::span<const PlayerLogs> players, std::string_view game_key,
                              DayRange range, const std::vector<QuestionKind>& kinds,
                              LocalTime made, bool all) {
    StaffReport report;
    report.range = range;
    report.made_at = long_day(std::chrono::floor<std::chrono::days>(made)) + " " +
                     format_local_stamp(made).substr(11, 5);
    std::vector<const PlayerLogs*> ordered;
    for (const PlayerLogs& player : players) {
        ordered.push_back(&player);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const PlayerLogs* a, const PlayerLogs* b) { return a->name < b->name; });
    for (const PlayerLogs* player : ordered) {
        report.players.push_back(player_report(*player, game_key, range, kinds));
    }
    if (all) {
        report.title = std::string(STAFF_TEXT::ALL_TITLE);
        // Each part's figures are the overview's rows, already in the order of names.
        for (const PlayerReport& part : report.players) {
            report.overview.push_back(part.figures);
        }
    } else if (!report.players.empty()) {
        report.title = report.players.front().view.title;
    }
    return report;
}
