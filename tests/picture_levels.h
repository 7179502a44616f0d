// A question generator with the engine's picture and study features, which this game's own
// questions never use: the study tests and the screenshot tour fill in its trials and screens.
#pragma once

#include <vector>

#include "level_contract.h"

class PictureLevels : public LevelManagerContract {
public:
    std::vector<Trial> level_trials;

    void start_level(int level_index) override {
        current_level = level_index;
        trial_index_ = 0;
    }
    const Trial& get_current_trial() const override {
        return level_trials[static_cast<std::size_t>(trial_index_)];
    }
    bool check_answer(int option_index) override {
        return option_index == get_current_trial().correct_index;
    }
    bool next_trial() override {
        if (trial_index_ + 1 < static_cast<int>(level_trials.size())) {
            ++trial_index_;
            return true;
        }
        return false;
    }
    bool is_last_level() const override { return true; }
    void next_level() override { ++current_level; }
    LevelInfo get_level_info() const override {
        return {current_level + 1, trial_index_ + 1, static_cast<int>(level_trials.size()), 0};
    }

private:
    int trial_index_{0};
};
