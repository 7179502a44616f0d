// What the rules' tests share when they drive a rule book without a window.
#pragma once

#include "rule_book.h"

// Holds the carer's corner's door down for its two seconds, a tick a frame, as a carer would.
inline void hold_corner_open(RuleBook& rules) {
    rules.apply(intent::HoldCorner{});
    for (int frame = 0; frame < DOOR_HOLD_FRAMES; ++frame) {
        rules.tick();
    }
}
