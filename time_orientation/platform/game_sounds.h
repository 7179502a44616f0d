// The game's two gentle sounds, made by the program itself (no sound files) and played through
// SDL's audio: a soft two-note chime on a right answer and a short rising phrase when a level ends.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "read_aloud.h"

// The sound's samples: 16-bit mono at the given rate, each note a soft sine that rises in a few
// milliseconds and dies away, never louder than a quarter of full scale.
std::vector<std::int16_t> game_sound_samples(GameSound sound, int rate);

// Plays the sounds on the default audio device, from a thread of its own: the device is opened for
// a sound and closed once it has played, so a still game keeps no audio running and the frame loop
// never waits for the device. Without one (no audio hardware, no driver) it stays silent and the
// game plays on.
class SdlSoundPlayer : public SoundPlayer {
public:
    SdlSoundPlayer();
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    // A new sound cuts off the one still playing; returns at once.
    void play(GameSound sound) override;
    // Whether SDL's audio could start at all.
    bool has_audio() const { return audio_; }
    // Waits until every sound asked for has been played and the device closed (for tests).
    void wait_until_quiet();
    // Whether the last sound reached an audio device.
    bool last_played() const;

private:
    void _run();

    bool audio_{false};
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<GameSound> next_;
    bool playing_{false};
    bool played_{false};
    bool stopping_{false};
    std::thread worker_;
};
