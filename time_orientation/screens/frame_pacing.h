// The frame rate's two keepers: the desktop loop's clock, which sleeps until the next frame is due,
// and the browser's pacer, which picks the animation-frame callbacks that run a frame.
#pragma once

#include <SDL.h>

#include <optional>

#include "constants.h"

// Waits so that at most a given number of frames run per second.
class FrameClock {
public:
    // Sleeps until the next frame is due; a late frame restarts the pace instead of racing to catch
    // up.
    void tick(int frames_per_second);

private:
    Uint64 next_frame_{0};
};

// Decides which of the browser's animation-frame callbacks run a game frame. The callbacks come at
// the display's rate (60 to 144 a second or more); frames run when due by a running deadline that
// advances by one frame's length each time, so the game keeps 60 frames a second on average at any
// display rate instead of dropping to the nearest divisor.
class FramePacer {
public:
    explicit FramePacer(int frames_per_second = FPS) : frames_per_second_(frames_per_second) {}

    // Whether a callback at now_ms (the browser's clock, in milliseconds) runs a frame.
    bool due(double now_ms);
    // Forgets the deadline: the next callback runs a frame (after the loop slept).
    void restart();

    // A callback this early is still on time: the browser's clock jitters.
    static constexpr double TOLERANCE_MS = 2.0;

private:
    int frames_per_second_;
    std::optional<double> next_due_;
};
