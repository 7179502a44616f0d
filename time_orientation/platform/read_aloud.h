// Reading aloud and the game's sounds, as the rules see them: a speaker that reads sentences in
// Korean without blocking, and a player of the game's two gentle sounds. The platforms give their
// own (speech-dispatcher, SAPI, the Web Speech API; SDL audio); tests give recording stand-ins.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// How fast the voice reads ("말 빠르기"); the middle pace is about 150 words a minute.
enum class SpeechPace { slow, middle, fast };
// The pace as the device's settings keep it: "slow" or "fast", and nothing for the middle one,
// which is also what any other text means.
inline SpeechPace speech_pace_from(std::string_view kept) {
    return kept == "slow"   ? SpeechPace::slow
           : kept == "fast" ? SpeechPace::fast
                            : SpeechPace::middle;
}
inline std::string_view kept_speech_pace(SpeechPace pace) {
    return pace == SpeechPace::slow ? "slow" : pace == SpeechPace::fast ? "fast" : "";
}

class Speaker {
public:
    virtual ~Speaker() = default;
    // Whether a Korean voice can read; without one nothing is read and "다시 듣기" does not show.
    virtual bool has_korean_voice() const = 0;
    // Starts reading the sentences in order, one utterance each, and returns at once; a reading
    // still going is cut off first.
    virtual void speak(const std::vector<std::string>& sentences, SpeechPace pace) = 0;
    // Cuts off the reading at once.
    virtual void stop() = 0;
    // Whether a reading is still going on.
    virtual bool speaking() const = 0;
    // One line for the carer on how to add a Korean voice on this system.
    virtual std::string_view how_to_add_voice() const = 0;
};

// A speaker for a system without speech: it has no voice and reads nothing.
class SilentSpeaker : public Speaker {
public:
    bool has_korean_voice() const override { return false; }
    void speak(const std::vector<std::string>&, SpeechPace) override {}
    void stop() override {}
    bool speaking() const override { return false; }
    std::string_view how_to_add_voice() const override { return {}; }
};

// The game's sounds: a soft two-note chime on a right answer and a short rising phrase when a level
// ends. Nothing sounds on a wrong answer.
enum class GameSound { right_answer, level_done };

// A note of a sound; a sound's notes follow one another.
struct SoundNote {
    double hertz;
    double seconds;
};
// The notes of each sound, which every platform plays its own way.
inline std::span<const SoundNote> sound_notes(GameSound sound) {
    // E5 then A5: two soft notes, up a fourth.
    static constexpr SoundNote CHIME[] = {{659.3, 0.18}, {880.0, 0.32}};
    // C5, E5, G5, C6: a short phrase that rises.
    static constexpr SoundNote PHRASE[] = {
        {523.3, 0.14}, {659.3, 0.14}, {784.0, 0.14}, {1046.5, 0.4}};
    return sound == GameSound::right_answer ? std::span<const SoundNote>(CHIME)
                                            : std::span<const SoundNote>(PHRASE);
}

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the sound and returns at once; a device without audio stays silent.
    virtual void play(GameSound sound) = 0;
};

class SilentSoundPlayer : public SoundPlayer {
public:
    void play(GameSound) override {}
};
