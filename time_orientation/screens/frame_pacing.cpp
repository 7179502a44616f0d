#include "frame_pacing.h"

void FrameClock::tick(int frames_per_second) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frame_length = frequency / static_cast<Uint64>(frames_per_second);
    Uint64 now = SDL_GetPerformanceCounter();
    if (next_frame_ == 0 || now > next_frame_ + frame_length) {
        next_frame_ = now + frame_length;
        return;
    }
    // Sleeps in whole milliseconds and never spins: the frames keep their pace on average because
    // each deadline follows the last one, not the moment the wait ended.
    while (now < next_frame_) {
        const Uint64 remaining_ms = (next_frame_ - now) * 1000 / frequency;
        if (remaining_ms == 0) {
            break;
        }
        SDL_Delay(static_cast<Uint32>(remaining_ms));
        now = SDL_GetPerformanceCounter();
    }
    next_frame_ += frame_length;
}

bool FramePacer::due(double now_ms) {
    const double period = 1000.0 / frames_per_second_;
    if (!next_due_ || now_ms > *next_due_ + period) {
        // The first frame, or one after a pause: run now and pace from here.
        next_due_ = now_ms + period;
        return true;
    }
    if (now_ms + TOLERANCE_MS < *next_due_) {
        return false;
    }
    *next_due_ += period;
    return true;
}

void FramePacer::restart() {
    next_due_.reset();
}
