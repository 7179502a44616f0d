// Fixture logs for the staff view's tests: a session's row and its answers' rows, and three players
// of March 2027 (one who plays often, one slipping, one who never played).
#pragma once

#include <string>
#include <vector>

#include "csv.h"
#include "player_roster.h"
#include "shared_session_logger.h"
#include "staff_overview.h"
#include "test_support.h"

inline constexpr std::string_view GAME = "kelmi_34_time_orientation";

// Logs built a session at a time: a session's row and its answers' rows, each answer of a kind.
struct Logs {
    std::string sessions = csv_row({std::begin(SESSION_COLUMNS), std::end(SESSION_COLUMNS)});
    // Answers in the columns of an earlier version: they read as ever.
    std::string answers = csv_header(EARLIER_ANSWER_COLUMNS);

    Logs& played(CalendarDay day, std::string_view kind, int right, int wrong,
                 std::string_view game = GAME, int response_ms = 2500) {
        sessions += csv_row({std::string(game), "completed", stamp_at(day),
                             stamp_at(day, "10:20:00"), "1200", "ko", "20", std::to_string(right),
                             std::to_string(wrong), "0", "0", std::to_string(right)});
        for (int answer = 0; answer < right + wrong; ++answer) {
            const bool correct = answer < right;
            answers += csv_row({std::string(game), stamp_at(day), stamp_at(day, "10:01:00"), "1",
                                "1", std::string(kind), "오늘은 무슨 요일인가요?", "수요일",
                                correct ? "수요일" : "화요일", correct ? "1" : "0",
                                std::to_string(response_ms)});
        }
        return *this;
    }
    PlayerLogs of(std::string code, std::string name) const {
        return {std::move(code), std::move(name), sessions, answers};
    }
};

inline const CalendarDay TODAY = calendar_day(2027, 3, 31);
inline const DayRange MARCH = last_days(TODAY, 31);  // 1 to 31 March

inline std::vector<PlayerLogs> three_players() {
    return {
        // Played often; weaker on months this March, better than in February.
        Logs{}
            .played(calendar_day(2027, 2, 10), "weekday", 5, 5)
            .played(calendar_day(2027, 3, 2), "weekday", 9, 1)
            .played(calendar_day(2027, 3, 20), "month", 4, 6)
            .played(calendar_day(2027, 3, 21), "weekday", 10, 0)
            .of("p1", "김영희"),
        // Slipping: right less often than in February; rows of another game do not count.
        Logs{}
            .played(calendar_day(2027, 2, 3), "season", 9, 1)
            .played(calendar_day(2027, 3, 5), "season", 5, 5)
            .played(calendar_day(2027, 3, 6), "season", 1, 1, "other_game")
            .of("p2", "박철수"),
        // Never played.
        Logs{}.of("p3", "이순자"),
    };
}

// A records folder as the game keeps it: players.csv listing the players, and each one's logs in
// their own folder.
inline void write_records_folder(const std::filesystem::path& records,
                                 const std::vector<PlayerLogs>& players) {
    std::vector<Player> list;
    for (const PlayerLogs& logs : players) {
        list.push_back({logs.code, logs.name, "#4e89b0", "2027-01-01T10:00:00", 0, ""});
        const std::filesystem::path folder = player_folder(records, logs.code);
        std::filesystem::create_directories(folder);
        // Each name made whole before the path takes it: GCC 12 misreads the inlined copy of a
        // temporary's characters into a path as out of bounds.
        for (const auto& [log, text] : {std::pair{"_sessions.csv", &logs.sessions_csv},
                                        std::pair{"_answers.csv", &logs.answers_csv}}) {
            const std::filesystem::path name = std::string(GAME).append(log);
            write_bytes(folder / name, *text);
        }
    }
    write_bytes(records / "players.csv", players_csv(list));
}
