// Reading aloud on Windows through SAPI 5 (ISpVoice) with a voice whose language is Korean (0x412),
// spoken asynchronously and purged when a new reading starts.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "read_aloud.h"

class SapiSpeaker : public Speaker {
public:
    // Finds a Korean voice among the desktop and the OneCore voices; without one it reads nothing.
    SapiSpeaker();
    ~SapiSpeaker() override;
    SapiSpeaker(const SapiSpeaker&) = delete;
    SapiSpeaker& operator=(const SapiSpeaker&) = delete;

    bool has_korean_voice() const override { return korean_; }
    void speak(const std::vector<std::string>& sentences, SpeechPace pace) override;
    void stop() override;
    bool speaking() const override;
    std::string_view how_to_add_voice() const override;

private:
    // The COM voice, kept out of this header with Windows's own.
    struct Voice;
    std::unique_ptr<Voice> voice_;
    bool korean_{false};
};
