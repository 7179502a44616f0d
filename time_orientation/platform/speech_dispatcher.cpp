#include "speech_dispatcher.h"

#include <SDL.h>
#include <libspeechd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include "durable_file.h"
#include "platform_speaker.h"

struct SpeechDispatcherSpeaker::Shared {
    std::mutex mutex;
    std::condition_variable connected;
    bool connecting{true};  // the connecting thread has not finished
    bool closed{false};     // the speaker is gone
    // Set, with korean, once the connection is made and a Korean voice chosen; from then on only
    // the speaker's own thread uses it.
    SPDConnection* spd{nullptr};
    std::atomic<bool> korean{false};
    std::atomic<std::size_t> last_message{0};
    std::atomic<std::size_t> last_over{0};
    std::atomic<bool> speaking{false};
};

namespace {

// libspeechd's callbacks carry no pointer of ours: the state of the one speaker that reads is
// found here, the module's one mutable global, guarded by its mutex. It is never destroyed, so a
// connecting thread that finishes as the program ends still finds it.
struct CallbackSlot {
    std::mutex mutex;
    std::shared_ptr<SpeechDispatcherSpeaker::Shared> target;
};
CallbackSlot& callback_slot() {
    static auto* slot = new CallbackSlot;
    return *slot;
}

void on_message_over(std::size_t message, std::size_t, SPDNotificationType) {
    std::shared_ptr<SpeechDispatcherSpeaker::Shared> shared;
    {
        const std::lock_guard lock(callback_slot().mutex);
        shared = callback_slot().target;
    }
    if (shared) {
        shared->last_over = message;
        if (message == shared->last_message) {
            shared->speaking = false;
        }
    }
}

// Stops the callbacks reaching shared, then closes the connection; spd_close waits for
// libspeechd's reader thread, which may be inside a callback, so no lock is held meanwhile.
void close_connection(SPDConnection* spd, const SpeechDispatcherSpeaker::Shared* shared) {
    {
        const std::lock_guard lock(callback_slot().mutex);
        if (callback_slot().target.get() == shared) {
            callback_slot().target.reset();
        }
    }
    spd_cancel(spd);
    spd_close(spd);
}

// speech-dispatcher's rate runs from -100 to 100, 0 being the voice's own pace; the middle step is
// a little slower than that, for older listeners.
int rate_of(SpeechPace pace) {
    switch (pace) {
        case SpeechPace::slow:
            return -45;
        case SpeechPace::middle:
            return -25;
        case SpeechPace::fast:
            return 10;
    }
    return 0;
}

std::optional<std::string> environment(const char* name) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') {
        return std::string(value);
    }
    return std::nullopt;
}

// What the voice search's answer depends on, in one line: the output modules the server offers,
// the address asked, and when the places that change as a voice is installed or removed last
// changed: speech-dispatcher's modules and their settings, espeak-ng's and MBROLA's voice data,
// and the user's own speech-dispatcher settings.
std::string voice_fingerprint(SPDConnection* spd) {
    std::string line = "voices-1 modules=";
    if (char** modules = spd_list_modules(spd)) {
        for (char** module = modules; *module != nullptr; ++module) {
            line += *module;
            line += ',';
        }
        free_spd_modules(modules);
    }
    line += " address=" + environment("SPEECHD_ADDRESS").value_or("");
    std::vector<std::filesystem::path> places = {
        "/usr/lib/speech-dispatcher-modules", "/etc/speech-dispatcher/speechd.conf",
        "/etc/speech-dispatcher/modules", "/usr/share/espeak-ng-data", "/usr/share/mbrola"};
    // espeak-ng's data lies in the system's library folder of its architecture.
    std::error_code listing;
    for (std::filesystem::directory_iterator entry("/usr/lib", listing), end;
         !listing && entry != end; entry.increment(listing)) {
        std::error_code missing;
        if (std::filesystem::exists(entry->path() / "espeak-ng-data", missing)) {
            places.push_back(entry->path() / "espeak-ng-data");
        }
    }
    if (const auto config = environment("XDG_CONFIG_HOME")) {
        places.push_back(std::filesystem::path(*config) / "speech-dispatcher");
    } else if (const auto home = environment("HOME")) {
        places.push_back(std::filesystem::path(*home) / ".config" / "speech-dispatcher");
    }
    for (const std::filesystem::path& place : places) {
        std::error_code error;
        const auto changed = std::filesystem::last_write_time(place, error);
        line += ' ' + place.string() + '=' +
                (error ? std::string("-") : std::to_string(changed.time_since_epoch().count()));
    }
    return line;
}

bool lists_a_korean_voice(SPDConnection* spd) {
    bool korean = false;
    if (SPDVoice** voices = spd_list_synthesis_voices(spd)) {
        for (SPDVoice** voice = voices; *voice != nullptr; ++voice) {
            if ((*voice)->language != nullptr &&
                std::string_view((*voice)->language).starts_with("ko")) {
                korean = true;
                break;
            }
        }
        free_spd_voices(voices);
    }
    return korean;
}

// The kept answer when it was found under the same fingerprint, else the search's, which is kept.
bool knows_korean(SPDConnection* spd, const SpeechDispatcherOptions& options) {
    const std::string fingerprint = voice_fingerprint(spd);
    if (options.answer_file) {
        const std::string kept = read_whole_file(*options.answer_file);
        if (kept == fingerprint + "\nko\n") {
            return true;
        }
        if (kept == fingerprint + "\nnone\n") {
            return false;
        }
    }
    if (options.before_listing) {
        options.before_listing();
    }
    const bool korean = lists_a_korean_voice(spd);
    if (options.answer_file) {
        std::error_code ignored;
        std::filesystem::create_directories(options.answer_file->parent_path(), ignored);
        // A cache: a file that cannot be written only means searching again next time.
        replace_file(*options.answer_file, fingerprint + (korean ? "\nko\n" : "\nnone\n"));
    }
    return korean;
}

}  // namespace

std::optional<std::filesystem::path> default_voice_answer_file() {
    std::filesystem::path folder;
    if (const auto cache = environment("XDG_CACHE_HOME")) {
        folder = *cache;
    } else if (const auto home = environment("HOME")) {
        folder = std::filesystem::path(*home) / ".cache";
    } else {
        return std::nullopt;
    }
    return folder / "tavlo" / "korean-voice.txt";
}

SpeechDispatcherSpeaker::SpeechDispatcherSpeaker(SpeechDispatcherOptions options)
    : shared_(std::make_shared<Shared>()) {
    connecting_ = std::thread([shared = shared_, options = std::move(options)] {
        char* error = nullptr;
        SPDConnection* spd =
            spd_open2("tavlo", "reading", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
        std::free(error);
        const bool korean = spd != nullptr && knows_korean(spd, options);
        std::unique_lock lock(shared->mutex);
        shared->connecting = false;
        // Never another language's voice reading Hangul: without Korean nothing is read.
        if (korean && !shared->closed) {
            {
                const std::lock_guard callbacks(callback_slot().mutex);
                callback_slot().target = shared;
            }
            spd->callback_end = on_message_over;
            spd->callback_cancel = on_message_over;
            spd_set_notification_on(spd, SPD_END);
            spd_set_notification_on(spd, SPD_CANCEL);
            if (spd_set_language(spd, "ko") == 0) {
                shared->spd = std::exchange(spd, nullptr);
                shared->korean = true;
                // The window may be asleep on a question: it wakes to show "다시 듣기".
                SDL_Event wake{};
                wake.type = SDL_USEREVENT;
                SDL_PushEvent(&wake);
            }
        }
        lock.unlock();
        shared->connected.notify_all();
        if (spd != nullptr) {
            close_connection(spd, shared.get());
        }
    });
}

SpeechDispatcherSpeaker::~SpeechDispatcherSpeaker() {
    SPDConnection* spd = nullptr;
    bool finished = false;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->closed = true;
        shared_->korean = false;
        spd = std::exchange(shared_->spd, nullptr);
        finished = !shared_->connecting;
    }
    if (spd != nullptr) {
        close_connection(spd, shared_.get());
    }
    // A thread still connecting or listing is let go: it closes its own connection when done.
    if (finished) {
        connecting_.join();
    } else {
        connecting_.detach();
    }
}

void SpeechDispatcherSpeaker::wait_until_connected() {
    std::unique_lock lock(shared_->mutex);
    shared_->connected.wait(lock, [this] { return !shared_->connecting; });
}

bool SpeechDispatcherSpeaker::has_korean_voice() const {
    return shared_->korean;
}

bool SpeechDispatcherSpeaker::speaking() const {
    return shared_->speaking;
}

void SpeechDispatcherSpeaker::speak(const std::vector<std::string>& sentences, SpeechPace pace) {
    stop();
    if (!shared_->korean || sentences.empty()) {
        return;
    }
    SPDConnection* spd = shared_->spd;
    spd_set_voice_rate(spd, rate_of(pace));
    // No end is taken for the last message until its number is known.
    shared_->last_message = 0;
    shared_->speaking = true;
    int last = -1;
    for (const std::string& sentence : sentences) {
        // One message a sentence, of priority "message": speech-dispatcher queues them and reads
        // them in order, where one "text" would cut off the one before.
        if (const int message = spd_say(spd, SPD_MESSAGE, sentence.c_str()); message > 0) {
            last = message;
        }
    }
    if (last <= 0) {
        shared_->speaking = false;
        return;
    }
    shared_->last_message = static_cast<std::size_t>(last);
    if (shared_->last_over == shared_->last_message) {
        shared_->speaking = false;  // it ended before its number came back
    }
}

void SpeechDispatcherSpeaker::stop() {
    if (shared_->korean && shared_->speaking) {
        spd_cancel(shared_->spd);
    }
    shared_->speaking = false;
}

std::string_view SpeechDispatcherSpeaker::how_to_add_voice() const {
    return "터미널에서 sudo apt install speech-dispatcher-espeak-ng 를 실행하면 한국어 음성이 "
           "생깁니다.";
}

std::shared_ptr<Speaker> platform_speaker() {
    SpeechDispatcherOptions options;
    options.answer_file = default_voice_answer_file();
    return std::make_shared<SpeechDispatcherSpeaker>(std::move(options));
}
