// Reading aloud on Linux through speech-dispatcher (libspeechd), in Korean: Debian's espeak-ng
// speaks it through the speech-dispatcher-espeak-ng module.
//
// Whether a Korean voice exists is found once and kept: listing speech-dispatcher's voices brings
// espeak-ng's whole list (thousands of voices and variants), which costs most of a second of CPU.
// The answer is kept in a small file with what it depends on (the output modules, the installed
// packages, the user's speech-dispatcher settings, the address asked), and asked again only when
// one of them changes. The speaker never makes its owner wait: only its own thread talks to the
// server, reading the latest request it was given, and a speaker closed while that thread still
// connects or searches, or while the server leaves it unanswered, lets it go; the thread closes
// what it opened when it is done. A server that leaves a call unanswered longer than
// SPEECH_SERVER_PATIENCE counts as no voice until it answers again.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "read_aloud.h"

// How long a call to speech-dispatcher may go unanswered before the speaker stops counting on it.
inline constexpr std::chrono::seconds SPEECH_SERVER_PATIENCE{3};

struct SpeechDispatcherOptions {
    // The file that keeps the voice search's answer between runs; absent, it is not kept.
    std::optional<std::filesystem::path> answer_file;
    // Called on the connecting thread just before the voices are listed (tests close the speaker
    // while the search goes on).
    std::function<void()> before_listing;
};

// The per-user cache file for the answer: $XDG_CACHE_HOME/tavlo, else ~/.cache/tavlo; absent
// without either.
std::optional<std::filesystem::path> default_voice_answer_file();

class SpeechDispatcherSpeaker : public Speaker {
public:
    // Connects to the user's speech-dispatcher, starting it when none runs, on a thread of its own,
    // and finds the Korean voice there. Until then, and without speech-dispatcher or a Korean
    // voice, the speaker reads nothing and says it has no voice.
    explicit SpeechDispatcherSpeaker(SpeechDispatcherOptions options = {});
    // Returns at once, whatever the connecting thread is doing.
    ~SpeechDispatcherSpeaker() override;
    SpeechDispatcherSpeaker(const SpeechDispatcherSpeaker&) = delete;
    SpeechDispatcherSpeaker& operator=(const SpeechDispatcherSpeaker&) = delete;

    bool has_korean_voice() const override;
    // Waits until the connection is made or has failed (for tests and tools).
    void wait_until_connected();
    void speak(const std::vector<std::string>& sentences, SpeechPace pace) override;
    void stop() override;
    bool speaking() const override;
    std::string_view how_to_add_voice() const override;

    // What the speaker and its thread share; the thread may outlive the speaker.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};
