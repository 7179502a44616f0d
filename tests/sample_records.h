// Realistic logs of this game for screenshots and measurements: sessions on some of the days before
// a given day, each answering the level plan's questions, with kinds that go better and worse as
// a real player's do (the day of the month and the year slip first), and a slow gain over time.
#pragma once

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "constants.h"
#include "csv.h"
#include "record_summary.h"
#include "shared_session_logger.h"

struct SampleRecords {
    std::string sessions;
    std::string answers;
    int session_count{0};
    int answer_count{0};
};

// days_back days ending with today; a day is played with the given chance; each session plays the
// plan's first levels, from fewest_levels to most_levels of them (a whole game is 20).
inline SampleRecords make_sample_records(CalendarDay today, int days_back, double play_chance,
                                         int fewest_levels, int most_levels, unsigned seed = 7) {
    constexpr std::string_view GAME = "kelmi_34_time_orientation";
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto stamp = [](CalendarDay day, int seconds) {
        const std::chrono::year_month_day date{day};
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d",
                      static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), seconds / 3600 % 24, seconds / 60 % 60,
                      seconds % 60);
        return std::string(text);
    };
    const auto accuracy = [](const std::string& kind) {
        if (kind == "day") {
            return 0.55;
        }
        if (kind == "year") {
            return 0.68;
        }
        if (kind == "tomorrow") {
            return 0.76;
        }
        if (kind == "month") {
            return 0.84;
        }
        return kind == "season" ? 0.96 : 0.9;
    };
    SampleRecords records;
    records.sessions = csv_row({std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS)});
    records.answers = csv_header(EARLIER_ANSWER_COLUMNS);  // as an earlier version wrote them
    for (int back = days_back - 1; back >= 0; --back) {
        if (unit(random) >= play_chance) {
            continue;
        }
        const CalendarDay day = today - std::chrono::days{back};
        // Practice helps a little: up to 10 points more over the period.
        const double gain = 0.1 * (days_back - back) / days_back;
        const int start = 10 * 3600 + static_cast<int>(unit(random) * 3600);
        int clock = start;
        const std::string started = stamp(day, clock);
        int right = 0;
        int wrong = 0;
        const int levels =
            fewest_levels + static_cast<int>(unit(random) * (most_levels - fewest_levels + 1));
        for (int level = 0; level < levels; ++level) {
            const LevelConfig plan = get_level_config(level);
            for (std::size_t question = 0; question < plan.kinds.size(); ++question) {
                const std::string& kind = plan.kinds[question];
                const bool correct = unit(random) < std::min(0.99, accuracy(kind) + gain);
                const int response = 1500 + static_cast<int>(unit(random) * 6000);
                clock += response / 1000 + 2;
                (correct ? right : wrong) += 1;
                records.answers += csv_row({std::string(GAME), started, stamp(day, clock),
                                            std::to_string(level + 1), std::to_string(question + 1),
                                            kind, "질문", "답", correct ? "답" : "다른 답",
                                            correct ? "1" : "0", std::to_string(response)});
                records.answer_count += 1;
            }
        }
        const bool whole = levels >= TOTAL_LEVELS;
        records.sessions += csv_row(
            {std::string(GAME), whole ? "completed" : "stopped", started, stamp(day, clock + 5),
             std::to_string(clock + 5 - start), "ko", std::to_string(whole ? levels : levels - 1),
             std::to_string(right), std::to_string(wrong), "0", "0", std::to_string(right)});
        records.session_count += 1;
    }
    return records;
}
