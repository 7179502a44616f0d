#include "game_sounds.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>

std::vector<std::int16_t> game_sound_samples(GameSound sound, int rate) {
    constexpr double VOLUME = 0.25;
    std::vector<std::int16_t> samples;
    // Each note with a 5 ms rise and an exponential fall, so nothing clicks.
    for (const SoundNote& note : sound_notes(sound)) {
        const auto count = static_cast<std::size_t>(note.seconds * rate);
        for (std::size_t at = 0; at < count; ++at) {
            const double t = static_cast<double>(at) / rate;
            const double rise = std::min(1.0, t / 0.005);
            const double fall = std::exp(-4.0 * t / note.seconds);
            // A little of the octave above makes the sine sound like a bell, not a beep.
            const double wave = std::sin(2 * std::numbers::pi * note.hertz * t) +
                                0.2 * std::sin(4 * std::numbers::pi * note.hertz * t);
            samples.push_back(
                static_cast<std::int16_t>(32767.0 * VOLUME * rise * fall * wave / 1.2));
        }
    }
    return samples;
}

SdlSoundPlayer::SdlSoundPlayer() {
    audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (audio_) {
        worker_ = std::thread([this] { _run(); });
    }
}

SdlSoundPlayer::~SdlSoundPlayer() {
    if (!audio_) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSoundPlayer::play(GameSound sound) {
    if (!audio_) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        next_ = sound;
    }
    changed_.notify_all();
}

void SdlSoundPlayer::wait_until_quiet() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !next_ && !playing_; });
}

bool SdlSoundPlayer::last_played() const {
    const std::lock_guard lock(mutex_);
    return played_;
}

void SdlSoundPlayer::_run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || next_; });
        if (stopping_) {
            return;
        }
        playing_ = true;
        SDL_AudioDeviceID device = 0;
        // Each sound in turn; one asked for while another plays cuts it off.
        while (next_ && !stopping_) {
            const GameSound sound = *next_;
            next_.reset();
            lock.unlock();
            SDL_AudioSpec wanted{};
            wanted.freq = 44100;
            wanted.format = AUDIO_S16SYS;
            wanted.channels = 1;
            wanted.samples = 1024;
            if (device == 0) {
                device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
            }
            bool played = false;
            if (device != 0) {
                const std::vector<std::int16_t> samples = game_sound_samples(sound, wanted.freq);
                SDL_ClearQueuedAudio(device);
                played =
                    SDL_QueueAudio(device, samples.data(),
                                   static_cast<Uint32>(samples.size() * sizeof(std::int16_t))) == 0;
                SDL_PauseAudioDevice(device, 0);
            }
            lock.lock();
            played_ = played;
            // Until it has played, or a new sound or the end comes.
            while (device != 0 && !next_ && !stopping_ && SDL_GetQueuedAudioSize(device) > 0) {
                changed_.wait_for(lock, std::chrono::milliseconds(50));
            }
        }
        if (device != 0) {
            lock.unlock();
            // What the device still holds (its last buffer) plays out before it closes.
            SDL_Delay(60);
            SDL_CloseAudioDevice(device);
            lock.lock();
        }
        playing_ = false;
        changed_.notify_all();
    }
}
