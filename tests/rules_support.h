// What the rules' tests share when they drive a rule book without a window.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "levels.h"
#include "rule_book.h"
#include "test_support.h"

// How one test's rule book differs from another's.
struct RuleBookSetup {
    // The logs' name, which is also the game's session name; it must outlive the rule book.
    std::string_view game_key{"rules_test"};
    Size screen{1440, 900};
    std::uint64_t seed{7};
    int toast_frames{3};
    ElapsedClock elapsed{steady_elapsed};
};

// A rule book over a records folder, with this game's questions on a pinned clock, as a start of
// the program makes one.
inline std::unique_ptr<RuleBook> make_rule_book(const std::filesystem::path& records,
                                                const ManualClock& clock,
                                                RuleBookSetup setup = {}) {
    return std::make_unique<RuleBook>(
        GameConstants{"Tavlo", setup.game_key, 2}, settings_for_screen(setup.screen),
        std::make_unique<LevelManager>(clock.reader(), setup.seed),
        SessionLogger(std::string(setup.game_key), records, clock.reader()), setup.toast_frames,
        std::move(setup.elapsed));
}

// Plays the level on screen to its summary with right answers, toast_frames ticks after each.
inline void play_level_right(RuleBook& rules, int toast_frames) {
    while (rules.in_play()) {
        rules.apply(intent::PressOption{rules.level_manager().get_current_trial().correct_index});
        for (int frame = 0; frame < toast_frames; ++frame) {
            rules.tick();
        }
    }
}

// Holds the carer's corner's door down for its two seconds, a tick a frame, as a carer would.
inline void hold_corner_open(RuleBook& rules) {
    rules.apply(intent::HoldCorner{});
    for (int frame = 0; frame < DOOR_HOLD_FRAMES; ++frame) {
        rules.tick();
    }
}
