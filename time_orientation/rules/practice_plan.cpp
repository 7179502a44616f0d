#include "practice_plan.h"

#include <algorithm>

std::vector<std::string> practice_kinds(const RecordSummary& summary,
                                        std::span<const std::string> first_level_kinds) {
    int answered = 0;
    for (const KindShare& kind : summary.kinds) {
        answered += kind.recent.answered;
    }
    if (answered < PRACTICE_MIN_HISTORY) {
        return {first_level_kinds.begin(), first_level_kinds.end()};
    }
    std::vector<const KindShare*> recent;
    for (const KindShare& kind : summary.kinds) {
        if (kind.recent.answered > 0) {
            recent.push_back(&kind);
        }
    }
    std::stable_sort(recent.begin(), recent.end(), [](const KindShare* a, const KindShare* b) {
        return a->recent.answered - a->recent.right > b->recent.answered - b->recent.right;
    });
    std::vector<std::string> kinds;
    for (const KindShare* kind : recent) {
        kinds.push_back(kind->kind);
    }
    // The first level's kinds come last, so a round has kinds enough for its fewest questions.
    for (const std::string& kind : first_level_kinds) {
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

PracticeRound::PracticeRound(std::vector<std::string> kinds)
    : waiting_(kinds.rbegin(), kinds.rend()) {
    for (int due = 0; due < static_cast<int>(IN_PRACTICE) && !waiting_.empty(); ++due) {
        _join(due);
    }
}

void PracticeRound::_join(int due) {
    practising_.push_back({waiting_.back(), 0, 0, due});
    waiting_.pop_back();
}

std::optional<std::string> PracticeRound::next() {
    if (current_) {
        return practising_[*current_].kind;
    }
    if (asked_ >= MOST_QUESTIONS) {
        return std::nullopt;
    }
    const auto soonest = [this] {
        return std::min_element(practising_.begin(), practising_.end(),
                                [](const Turn& a, const Turn& b) { return a.due < b.due; });
    };
    // A kind yet to join fills a turn no kind in practice is due for, and every turn while none is
    // left in practice, until the round has its fewest questions.
    const bool none_due = practising_.empty() || soonest()->due > asked_;
    if (none_due && !waiting_.empty() && (!practising_.empty() || asked_ < FEWEST_QUESTIONS)) {
        _join(asked_);
    }
    if (practising_.empty()) {
        return std::nullopt;
    }
    current_ = static_cast<std::size_t>(soonest() - practising_.begin());
    return practising_[*current_].kind;
}

void PracticeRound::answered(bool correct) {
    if (!current_) {
        return;
    }
    Turn& turn = practising_[*current_];
    current_.reset();
    asked_ += 1;
    turn.turns += 1;
    turn.right_in_row = correct ? turn.right_in_row + 1 : 0;
    if (turn.right_in_row >= 2) {
        practising_.erase(practising_.begin() + (&turn - practising_.data()));
        return;
    }
    turn.due =
        asked_ +
        GAPS[std::min<std::size_t>(static_cast<std::size_t>(turn.turns - 1), std::size(GAPS) - 1)];
}

std::vector<std::string> PracticeRound::in_practice() const {
    std::vector<std::string> kinds;
    for (const Turn& turn : practising_) {
        kinds.push_back(turn.kind);
    }
    return kinds;
}
