#include "speech_dispatcher.h"

#include <SDL.h>
#include <libspeechd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "durable_file.h"
#include "language.h"
#include "platform_speaker.h"

// A reading or a stop asked of the speaker's thread; only the latest one asked is kept.
struct SpeechRequest {
    bool speak{false};  // else a stop
    std::vector<std::string> sentences;
    SpeechPace pace{SpeechPace::middle};
    std::chrono::steady_clock::time_point asked;
};

struct SpeechDispatcherSpeaker::Shared {
    std::mutex mutex;
    std::condition_variable changed;  // a request, the close, or the thread's end
    bool connecting{true};            // the thread has not finished connecting
    bool closed{false};               // the speaker is gone
    bool finished{false};             // the thread has closed its connection and returns
    std::optional<SpeechRequest> pending;
    std::atomic<bool> korean{false};
    std::atomic<std::size_t> last_message{0};
    std::atomic<std::size_t> last_over{0};
    std::atomic<bool> speaking{false};
    // When the thread began the call to the server it is in, in steady-clock nanoseconds; zero
    // while it waits for a request.
    std::atomic<std::int64_t> busy_since{0};

    // Whether the server has left a call unanswered too long to be waited for.
    bool stuck() const {
        const std::int64_t since = busy_since;
        return since != 0 && std::chrono::steady_clock::now().time_since_epoch().count() - since >
                                 std::chrono::nanoseconds(SPEECH_SERVER_PATIENCE).count();
    }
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

namespace {

// One call to the server, timed: while it lasts the speaker can tell a server that stopped
// answering from one that is slow.
template <typename Call>
void timed(SpeechDispatcherSpeaker::Shared& shared, Call call) {
    shared.busy_since = std::chrono::steady_clock::now().time_since_epoch().count();
    call();
    shared.busy_since = 0;
}

// Carries out one request on the speaker's own thread; cut_off says whether a reading may still
// be going on.
void carry_out(SPDConnection* spd, SpeechDispatcherSpeaker::Shared& shared,
               const SpeechRequest& request, bool cut_off) {
    // Whatever still reads is cut off first: messages of priority "message" would queue behind it.
    if (cut_off) {
        timed(shared, [&] { spd_cancel(spd); });
    }
    // A reading asked for while the server kept the thread waiting belongs to a screen long gone.
    if (!request.speak || request.sentences.empty() ||
        std::chrono::steady_clock::now() - request.asked > SPEECH_SERVER_PATIENCE) {
        shared.speaking = false;
        return;
    }
    int last = -1;
    timed(shared, [&] {
        spd_set_voice_rate(spd, rate_of(request.pace));
        for (const std::string& sentence : request.sentences) {
            // One message a sentence, of priority "message": speech-dispatcher queues them and
            // reads them in order, where one "text" would cut off the one before.
            if (const int message = spd_say(spd, SPD_MESSAGE, sentence.c_str()); message > 0) {
                last = message;
            }
        }
    });
    if (last <= 0) {
        shared.speaking = false;
        return;
    }
    shared.last_message = static_cast<std::size_t>(last);
    if (shared.last_over == shared.last_message) {
        shared.speaking = false;  // it ended before its number came back
    }
}

// Connects, finds the Korean voice, then carries out the speaker's requests until it is closed.
// Only this thread talks to the server: a server that stops answering holds this thread, never
// the game's.
void serve(const std::shared_ptr<SpeechDispatcherSpeaker::Shared>& shared,
           const SpeechDispatcherOptions& options) {
    char* error = nullptr;
    SPDConnection* spd =
        spd_open2("tavlo", "reading", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    std::free(error);
    // Never another language's voice reading Hangul: without Korean nothing is read. The calls
    // to the server are made with no lock held, so the game's calls never wait on them.
    bool korean = spd != nullptr && knows_korean(spd, options);
    if (korean) {
        {
            const std::lock_guard callbacks(callback_slot().mutex);
            callback_slot().target = shared;
        }
        spd->callback_end = on_message_over;
        spd->callback_cancel = on_message_over;
        spd_set_notification_on(spd, SPD_END);
        spd_set_notification_on(spd, SPD_CANCEL);
        korean = spd_set_language(spd, "ko") == 0;
    }
    std::unique_lock lock(shared->mutex);
    shared->connecting = false;
    if (korean && !shared->closed) {
        shared->korean = true;
        // The window may be asleep on a question: it wakes to show "다시 듣기".
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
    shared->changed.notify_all();
    while (shared->korean && !shared->closed) {
        shared->changed.wait(lock, [&] { return shared->closed || shared->pending.has_value(); });
        if (shared->closed) {
            break;
        }
        const SpeechRequest request = std::move(*shared->pending);
        shared->pending.reset();
        // Taken with the request, so the speaker never looks idle between the two. No end is
        // taken for the reading's last message until its number is known.
        const bool cut_off = shared->speaking;
        shared->last_message = 0;
        shared->speaking = request.speak;
        lock.unlock();
        carry_out(spd, *shared, request, cut_off);
        lock.lock();
    }
    lock.unlock();
    if (spd != nullptr) {
        close_connection(spd, shared.get());
    }
    lock.lock();
    shared->finished = true;
    shared->changed.notify_all();
}

}  // namespace

SpeechDispatcherSpeaker::SpeechDispatcherSpeaker(SpeechDispatcherOptions options)
    : shared_(std::make_shared<Shared>()) {
    worker_ =
        std::thread([shared = shared_, options = std::move(options)] { serve(shared, options); });
}

SpeechDispatcherSpeaker::~SpeechDispatcherSpeaker() {
    std::unique_lock lock(shared_->mutex);
    shared_->closed = true;
    shared_->korean = false;
    shared_->pending.reset();
    shared_->changed.notify_all();
    // An idle thread closes its connection in a moment; one still connecting, searching or held
    // by a server that does not answer is let go, and closes what it opened when it is done.
    const bool waiting_on_server = shared_->connecting || shared_->stuck();
    const bool finished =
        !waiting_on_server && shared_->changed.wait_for(lock, SPEECH_SERVER_PATIENCE,
                                                        [this] { return shared_->finished; });
    lock.unlock();
    if (finished) {
        worker_.join();
    } else {
        worker_.detach();
    }
}

void SpeechDispatcherSpeaker::wait_until_connected() {
    std::unique_lock lock(shared_->mutex);
    shared_->changed.wait(lock, [this] { return !shared_->connecting; });
}

bool SpeechDispatcherSpeaker::has_korean_voice() const {
    return shared_->korean && !shared_->stuck();
}

bool SpeechDispatcherSpeaker::speaking() const {
    if (shared_->stuck()) {
        return false;
    }
    const std::lock_guard lock(shared_->mutex);
    return shared_->pending ? shared_->pending->speak : shared_->speaking.load();
}

void SpeechDispatcherSpeaker::speak(const std::vector<std::string>& sentences, SpeechPace pace) {
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->korean) {
        return;
    }
    shared_->pending = SpeechRequest{true, sentences, pace, std::chrono::steady_clock::now()};
    shared_->changed.notify_all();
}

void SpeechDispatcherSpeaker::stop() {
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->korean || (!shared_->pending && !shared_->speaking)) {
        return;
    }
    shared_->pending =
        SpeechRequest{false, {}, SpeechPace::middle, std::chrono::steady_clock::now()};
    shared_->changed.notify_all();
}

std::string_view SpeechDispatcherSpeaker::how_to_add_voice() const {
    return SPEECH_TEXT::ADD_VOICE_LINUX;
}

std::shared_ptr<Speaker> platform_speaker() {
    SpeechDispatcherOptions options;
    options.answer_file = default_voice_answer_file();
    return std::make_shared<SpeechDispatcherSpeaker>(std::move(options));
}
