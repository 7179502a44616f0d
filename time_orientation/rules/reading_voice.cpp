#include "reading_voice.h"

#include "spoken_text.h"

void ReadingVoice::use(std::shared_ptr<Speaker> speaker, std::shared_ptr<SoundPlayer> sounds) {
    speaker_->stop();
    speaker_ = speaker ? std::move(speaker) : std::make_shared<SilentSpeaker>();
    sounds_ = sounds ? std::move(sounds) : std::make_shared<SilentSoundPlayer>();
}

void ReadingVoice::read(const std::vector<std::string>& shown_lines) {
    speaker_->stop();
    if (!speaker_->has_korean_voice()) {
        return;
    }
    std::vector<std::string> sentences;
    for (const std::string& line : shown_lines) {
        if (!line.empty()) {
            sentences.push_back(spoken_text(line));
        }
    }
    speaker_->speak(sentences, pace());
}

void ReadingVoice::sound(GameSound sound) {
    if (sound_on()) {
        sounds_->play(sound);
    }
}
