// This game's question generator: builds every level's questions from the local date and time, so
// the right answers change from day to day and hour to hour. The choice engine drives it through
// the level-manager contract.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "level_contract.h"
#include "local_clock.h"
#include "practice_plan.h"

using RandomEngine = std::mt19937_64;

// A seed drawn from the system's entropy source.
std::uint64_t random_seed();

// The option texts of the "day" question on a day of the month: the day moved by -7, -3, -1, 0, 1,
// 3 and 7, kept within 1..28, without duplicates, sorted as texts.
std::vector<std::string> day_option_pool(int day_of_month);

// The right answer of the kind of question named key at a moment; empty for an unknown key.
std::string answer_of_kind(std::string_view key, const LocalDateParts& now);

// Today's board at a moment: "2027년 7월 14일", "수요일" and "여름 · 낮".
std::vector<std::string> today_board_lines(const LocalDateParts& now);
// How long until the board may read differently after now: until the next full hour, where the
// date and the parts of the day change, but never more than a minute, so a clock set by hand or a
// computer woken from sleep shows within a minute. A few milliseconds more, to land past the hour.
int ms_until_board_may_change(LocalTime now);

// Whether a question asked at before could have another answer at after: another date, or another
// part of the day.
bool answers_may_differ(const LocalDateParts& before, const LocalDateParts& after);

class LevelManager final : public LevelManagerContract {
public:
    explicit LevelManager(LocalClock clock = read_local_clock, std::uint64_t seed = random_seed());

    // Reads the clock and makes the level's questions from that moment.
    void start_level(int level_index) override;
    // The questions of a practice round, each made from the clock when it comes; the level is over
    // when the round is, and it is the last.
    bool start_practice(const std::vector<std::string>& kinds, int level_index) override;
    bool practising() const { return practice_.has_value(); }
    // A question of one of the level's kinds at random, another than after where it can be.
    std::optional<Trial> round_question(int level_index, const std::string& after) override;
    std::optional<int> right_option_now(const Trial& trial) const override;
    std::vector<std::string> today_board() const override;
    std::optional<int> ms_until_today_changes() const override;
    const Trial& get_current_trial() const override;
    // The answer shown as right, or the option that is right at the moment of the press (the clock
    // may have crossed a boundary while the question was on screen).
    bool check_answer(int option_index) override;
    // Reads the clock again: when a question's answer may have changed since the questions were
    // made, the remaining ones are made afresh from the new moment, in the same kinds and order.
    bool next_trial() override;
    bool is_last_level() const override;
    void next_level() override;
    LevelInfo get_level_info() const override;
    std::vector<QuestionKind> question_kinds() const override;

    // The question of one kind for the given moment.
    Trial _make_trial(const std::string& key, const LocalDateParts& now);
    // Up to three decoys drawn from the pool, plus the answer, in random order; the second value is
    // the answer's position.
    std::pair<std::vector<std::string>, int> _pick_options(const std::string& answer,
                                                           const std::vector<std::string>& pool);

    int current_trial_index{0};
    int score{0};  // right answers in the running level
    std::vector<Trial> trials;
    std::optional<Trial> current_trial;

private:
    LocalClock clock_;
    RandomEngine random_engine_;
    std::vector<std::string> kinds_;  // the running level's kinds, in the order asked
    LocalDateParts made_at_;          // the moment the remaining questions were made from
    std::optional<PracticeRound> practice_;
};

// The kinds of date question with the labels the records screen shows, in the levels' order.
std::vector<QuestionKind> date_question_kinds();
