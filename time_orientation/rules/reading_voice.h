// The voice that reads the screens aloud and the player of the game's sounds, with the device's
// reading settings as the corner set them ("자동 읽기", "말 빠르기", "소리"). Silent ones until the
// platform gives its own. The rule book's parts share one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "device_settings.h"
#include "read_aloud.h"

class ReadingVoice {
public:
    explicit ReadingVoice(const DeviceSettings& settings) : settings_(settings) {}

    // The platform's speaker and sound player; null ones are silent.
    void use(std::shared_ptr<Speaker> speaker, std::shared_ptr<SoundPlayer> sounds);

    bool auto_read() const { return settings_.is_on(AUTO_READ_SETTING); }
    SpeechPace pace() const { return speech_pace_from(settings_.get(SPEECH_PACE_SETTING)); }
    bool sound_on() const { return settings_.is_on(SOUND_SETTING); }

    const Speaker& speaker() const { return *speaker_; }
    bool has_korean_voice() const { return speaker_->has_korean_voice(); }
    bool speaking() const { return speaker_->speaking(); }
    // Reads the shown lines aloud, as spoken text, cutting off any reading before; nothing
    // without a Korean voice.
    void read(const std::vector<std::string>& shown_lines);
    void stop() { speaker_->stop(); }
    // A sound, where "소리" is on.
    void sound(GameSound sound);

private:
    const DeviceSettings& settings_;
    std::shared_ptr<Speaker> speaker_{std::make_shared<SilentSpeaker>()};
    std::shared_ptr<SoundPlayer> sounds_{std::make_shared<SilentSoundPlayer>()};
};
