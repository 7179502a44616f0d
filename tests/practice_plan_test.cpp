// "맞춤 연습": which kinds a person practises, from their own answers, and the order a round asks
// them in as the answers come.
#include "practice_plan.h"

#include <gtest/gtest.h>

#include "play_part.h"

namespace {

const std::vector<std::string> FIRST_LEVEL{"weekday", "season", "day_part"};
constexpr std::string_view KIND_ORDER[] = {"weekday", "season", "day_part", "month",
                                           "year",    "day",    "tomorrow"};

// An answer log with count answers of kind on a day, right ones first.
std::string answers(std::initializer_list<std::tuple<std::string, std::string, int, int>> rows) {
    std::string text =
        "game,started_at,answered_at,level,question,kind,prompt,answer,chosen,correct,"
        "response_ms\r\n";
    for (const auto& [day, kind, count, right] : rows) {
        for (int index = 0; index < count; ++index) {
            text += "g," + day + "T10:00:00," + day + "T10:00:0" + std::to_string(index % 10) +
                    ",8,1," + kind + ",p,a,b," + (index < right ? "1" : "0") + ",900\r\n";
        }
    }
    return text;
}

TEST(PracticeKinds, TheMostMissedOfTheLastThirtyDaysComeFirst) {
    const CalendarDay today = std::chrono::local_days{std::chrono::year{2027} / 7 / 14};
    const struct {
        std::string log;
        std::vector<std::string> kinds;
    } cases[] = {
        // Nine answers in the last 30 days are too few: the first level's kinds.
        {answers({{"2027-07-10", "day", 9, 0}}), FIRST_LEVEL},
        // Days missed most, then months; the first level's kinds not answered follow.
        {answers({{"2027-07-10", "month", 4, 2},
                  {"2027-07-12", "day", 5, 1},
                  {"2027-07-13", "weekday", 3, 3}}),
         {"day", "month", "weekday", "season", "day_part"}},
        // Equal misses keep the game's order; answers older than 30 days count for nothing.
        {answers({{"2027-05-01", "season", 20, 0},
                  {"2027-07-10", "year", 5, 3},
                  {"2027-07-11", "month", 6, 4},
                  {"2027-07-12", "weekday", 2, 2}}),
         {"month", "year", "weekday", "season", "day_part"}},
    };
    for (const auto& [log, kinds] : cases) {
        const RecordSummary summary = summarize_records("", log, "g", today, KIND_ORDER);
        EXPECT_EQ(practice_kinds(summary, FIRST_LEVEL), kinds) << log;
    }
}

// The kinds a round asks, answered in turn as given.
std::vector<std::string> asked(std::vector<std::string> kinds, const std::vector<bool>& rights) {
    PracticeRound round(std::move(kinds));
    std::vector<std::string> sequence;
    for (const bool right : rights) {
        const auto kind = round.next();
        if (!kind) {
            break;
        }
        EXPECT_EQ(round.next(), kind) << "asked again before the answer, the same kind";
        sequence.push_back(*kind);
        round.answered(right);
    }
    EXPECT_EQ(round.next(), std::nullopt) << "the round is over";
    return sequence;
}

TEST(PracticeRound, AMissedKindComesBackAtGrowingGapsUntilRightTwiceInARow) {
    const bool W = false;
    const bool R = true;
    const struct {
        std::vector<std::string> kinds;
        std::vector<bool> rights;  // the answers, in the order asked
        std::vector<std::string> asked;
    } cases[] = {
        // Every answer right: each kind twice, one other question between, and the round ends.
        {FIRST_LEVEL,
         {R, R, R, R, R, R, R},
         {"weekday", "season", "weekday", "day_part", "season", "day_part"}},
        // Months always missed: back after one other question, then three; its next gap of seven
        // runs past the round's tenth question, and the kinds waiting fill the turns between.
        {{"month", "day", "weekday", "year", "season"},
         {W, R, W, R, R, R, W, R, R, R, R},
         {"month", "day", "month", "weekday", "day", "weekday", "month", "year", "season", "year"}},
        // A miss after a right starts the count of rights again, not the gaps: days come back
        // after one question, then after three (turns 3 to 5).
        {{"day", "month", "weekday", "year"},
         {R, R, W, R, R, W, R, R, R, R, R},
         {"day", "month", "day", "weekday", "month", "weekday", "day", "year", "weekday", "year"}},
    };
    for (const auto& [kinds, rights, expected] : cases) {
        EXPECT_EQ(asked(kinds, rights), expected) << kinds.front();
    }
}

TEST(PracticeRound, AKindJoinsWhenNoneIsDueAndTheRoundNeverAsksMoreThanTen) {
    PracticeRound round({"month", "day", "weekday", "year", "season", "day_part", "tomorrow"});
    EXPECT_EQ(round.in_practice(), (std::vector<std::string>{"month", "day", "weekday"}));
    int questions = 0;
    while (const auto kind = round.next()) {
        round.answered(false);
        questions += 1;
    }
    EXPECT_EQ(questions, PracticeRound::MOST_QUESTIONS);
    EXPECT_EQ(round.asked(), 10);
    // An answer with no question asked changes nothing.
    round.answered(true);
    EXPECT_EQ(round.asked(), 10);
}

TEST(AidLines, SayWhatTheAidShowsForEachKind) {
    // Sunday 31 December 2028, 21:10 (weekday counts from Monday = 0).
    const LocalDateParts at{2028, 12, 31, 6, 21, 10, 0};
    const struct {
        std::string_view kind;
        std::string line;
    } cases[] = {
        {"weekday", "오늘은 2028년 12월 31일 일요일입니다."},
        {"day", "오늘은 2028년 12월 31일 일요일입니다."},
        {"tomorrow", "오늘은 2028년 12월 31일 일요일입니다."},
        {"month", "오늘은 2028년 12월 31일 일요일입니다."},
        {"year", "올해는 2028년입니다."},
        {"day_part", "지금은 밤입니다."},
        {"season", "지금은 12월, 겨울입니다."},
    };
    for (const auto& [kind, line] : cases) {
        EXPECT_EQ(aid_lines(kind, at), std::vector<std::string>{line}) << kind;
    }
    EXPECT_EQ(aid_lines("day_part", {2028, 7, 14, 4, 11, 0, 0}),
              std::vector<std::string>{"지금은 낮입니다."});
}

}  // namespace
