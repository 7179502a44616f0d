// "맞춤 연습": a short practice made from one person's own answers. The kinds they missed most
// often over the last 30 days come first; a kind comes back after one other question, then after
// three, then after seven, until it is answered right twice in a row, and then it leaves the round.
// No window, no clock: the round is told each answer and says which kind comes next.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record_summary.h"

// The kinds a person practises, in the order they join the round: those answered in the last 30
// days, the most often missed first (the game's order between equals), then the first level's kinds
// not among them; with fewer than PRACTICE_MIN_HISTORY answers in those days, the first level's
// kinds alone, in their order.
inline constexpr int PRACTICE_MIN_HISTORY = 10;
std::vector<std::string> practice_kinds(const RecordSummary& summary,
                                        std::span<const std::string> first_level_kinds);

class PracticeRound {
public:
    // The most questions a round asks, and the fewest it asks while kinds are left to join.
    static constexpr int MOST_QUESTIONS = 10;
    static constexpr int FEWEST_QUESTIONS = 5;
    // Kinds in practice from the start. The next in line joins for a turn no kind in practice is
    // due for, and, until the round has FEWEST_QUESTIONS, when none is left in practice.
    static constexpr std::size_t IN_PRACTICE = 3;
    // Other questions between a kind's turns: after its first, its second and any later turn.
    static constexpr int GAPS[] = {1, 3, 7};

    explicit PracticeRound(std::vector<std::string> kinds);

    // The kind of the next question; absent when the round is over. Asked again before answered,
    // it names the same kind.
    std::optional<std::string> next();
    // The answer to the question next() named.
    void answered(bool correct);
    int asked() const { return asked_; }
    // The kinds still in practice, in the order they joined.
    std::vector<std::string> in_practice() const;

private:
    struct Turn {
        std::string kind;
        int turns{0};
        int right_in_row{0};
        int due{0};  // the question number (0-based) from which it may come again
    };
    void _join(int due);

    std::vector<std::string> waiting_;  // kinds yet to join, next first at the back
    std::vector<Turn> practising_;
    std::optional<std::size_t> current_;
    int asked_{0};
};
