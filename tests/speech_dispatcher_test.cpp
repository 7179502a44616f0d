// The Linux speaker against a real speech-dispatcher with espeak-ng (tests/speech_server.sh, whose
// socket SPEECHD_ADDRESS names): closing never waits for the voice search, the search's answer is
// kept so the next start does not list the voices again, and a server that stops answering never
// holds the caller.
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "durable_file.h"
#include "speech_dispatcher.h"
#include "test_support.h"

// libspeechd reads a voice list with strstr over the whole reply again and again, and
// AddressSanitizer's checking strstr measures the reply each time: a few seconds would become
// hours. The sanitizer reads these options before its environment's. What libspeechd itself leaks
// when it cannot connect is passed over by its library's name, as in every sanitized program
// (cmake/lsan-suppressions.txt); libspeechd keeps no frame pointers, so only the full unwinder
// finds its name in the allocation's stack.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "intercept_strstr=0:fast_unwind_on_malloc=0";
}

namespace {

using namespace std::chrono_literals;

bool has_server() {
    const char* address = std::getenv("SPEECHD_ADDRESS");
    return address != nullptr && std::string_view(address).starts_with("unix_socket:");
}

// A gate the connecting thread waits at, so a test can act while the search is under way.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool reached{false};
    bool open{false};

    void wait_here() {
        std::unique_lock lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait_for(lock, 30s, [this] { return open; });
    }
    bool wait_until_reached() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 30s, [this] { return reached; });
    }
    void let_through() {
        const std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

TEST(SpeechDispatcherSpeaker, ClosingDuringTheVoiceSearchReturnsAtOnce) {
    ASSERT_TRUE(has_server()) << "SPEECHD_ADDRESS names no socket of tests/speech_server.sh";
    TempDir temp;
    const auto answer_file = temp.path() / "voice.txt";
    auto gate = std::make_shared<Gate>();
    auto speaker = std::make_unique<SpeechDispatcherSpeaker>(
        SpeechDispatcherOptions{answer_file, [gate] { gate->wait_here(); }});
    ASSERT_TRUE(gate->wait_until_reached()) << "the speaker never began its voice search";

    const auto before = std::chrono::steady_clock::now();
    speaker.reset();
    const auto closing = std::chrono::steady_clock::now() - before;
    EXPECT_LT(closing, 1s) << "closing waited "
                           << std::chrono::duration_cast<std::chrono::milliseconds>(closing).count()
                           << " ms for the search";

    // The search let go of finishes on its own, keeps its answer and closes its connection. The
    // server's listing takes seconds, and far longer on a busy machine: the wait is generous.
    gate->let_through();
    const auto deadline = std::chrono::steady_clock::now() + 10min;
    while (!std::filesystem::exists(answer_file) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(read_whole_file(answer_file).ends_with("\nko\n")) << read_whole_file(answer_file);
}

TEST(SpeechDispatcherSpeaker, KeepsTheSearchsAnswerAndListsAgainOnlyWhenItNoLongerHolds) {
    ASSERT_TRUE(has_server()) << "SPEECHD_ADDRESS names no socket of tests/speech_server.sh";
    TempDir temp;
    const auto answer_file = temp.path() / "cache" / "voice.txt";
    const auto start = [&](std::atomic<int>& listings) {
        SpeechDispatcherSpeaker speaker(SpeechDispatcherOptions{answer_file, [&] { ++listings; }});
        speaker.wait_until_connected();
        return speaker.has_korean_voice();
    };

    std::atomic<int> first{0};
    EXPECT_TRUE(start(first)) << "espeak-ng speaks Korean";
    EXPECT_EQ(first, 1);
    const std::string kept = read_whole_file(answer_file);
    EXPECT_TRUE(kept.ends_with("\nko\n")) << kept;

    std::atomic<int> second{0};
    EXPECT_TRUE(start(second));
    EXPECT_EQ(second, 0) << "the kept answer holds: no listing";

    // An answer kept for another server (another module list, another address) is not taken.
    ASSERT_TRUE(replace_file(answer_file, "voices-1 modules=other address=elsewhere\nnone\n"));
    std::atomic<int> third{0};
    EXPECT_TRUE(start(third));
    EXPECT_EQ(third, 1);
    EXPECT_EQ(read_whole_file(answer_file), kept);
}

// The test server's process, from the pid file speech_server.sh leaves beside its socket.
pid_t server_pid() {
    const std::string_view address = std::getenv("SPEECHD_ADDRESS");
    const std::filesystem::path socket(address.substr(std::string_view("unix_socket:").size()));
    std::ifstream file(socket.parent_path() / "server.pid");
    pid_t pid = 0;
    file >> pid;
    return pid;
}

// Whether call returns within a few seconds; one that does not is left running on its own thread.
bool returns_soon(std::function<void()> call) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([call = std::move(call), done] {
        call();
        done->set_value();
    }).detach();
    return returned.wait_for(5s) == std::future_status::ready;
}

template <typename Condition>
bool comes_true(Condition condition, std::chrono::seconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// speech-dispatcher 0.11 can deadlock between its own threads when a reading is cut off as it
// starts, and then answers nobody; a server held with SIGSTOP answers nobody in the same way.
TEST(SpeechDispatcherSpeaker, AServerThatStopsAnsweringNeverHoldsTheCaller) {
    ASSERT_TRUE(has_server()) << "SPEECHD_ADDRESS names no socket of tests/speech_server.sh";
    const pid_t server = server_pid();
    ASSERT_GT(server, 0);
    TempDir temp;
    auto speaker = std::make_shared<SpeechDispatcherSpeaker>(
        SpeechDispatcherOptions{temp.path() / "voice.txt", {}});
    speaker->wait_until_connected();
    ASSERT_TRUE(speaker->has_korean_voice());

    ASSERT_EQ(kill(server, SIGSTOP), 0);
    struct Resume {
        pid_t server;
        ~Resume() { kill(server, SIGCONT); }
    } resume{server};
    const std::vector<std::string> question = {"오늘은 무슨 요일인가요?", "1. 월요일"};
    EXPECT_TRUE(returns_soon([speaker, question] {
        speaker->speak(question, SpeechPace::middle);
        speaker->stop();
        speaker->speak(question, SpeechPace::slow);
        speaker->speak(question, SpeechPace::fast);
    })) << "reading waited for a server that does not answer";
    // Past the speaker's patience the server counts as no voice: no "다시 듣기", and no reading
    // for the question's answer time to wait on.
    EXPECT_TRUE(
        comes_true([&] { return !speaker->has_korean_voice(); }, SPEECH_SERVER_PATIENCE + 10s));
    EXPECT_FALSE(speaker->speaking());

    // Answering again, it is a voice again, and the readings asked for meanwhile are not read
    // late.
    ASSERT_EQ(kill(server, SIGCONT), 0);
    EXPECT_TRUE(comes_true([&] { return speaker->has_korean_voice(); }, 60s));
    EXPECT_TRUE(comes_true([&] { return !speaker->speaking(); }, 60s));
    speaker->speak(question, SpeechPace::middle);
    EXPECT_TRUE(speaker->speaking());

    // Closing while the server is held again returns at once.
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    EXPECT_TRUE(returns_soon([speaker] { speaker->stop(); }));
    EXPECT_TRUE(returns_soon([last = std::move(speaker)]() mutable { last.reset(); }))
        << "closing waited for a server that does not answer";
}

TEST(SpeechDispatcherSpeaker, WithoutAServerHasNoVoiceAndClosesAtOnce) {
    TempDir temp;
    const std::string address = "unix_socket:" + (temp.path() / "none.sock").string();
    const char* before = std::getenv("SPEECHD_ADDRESS");
    const std::string previous = before != nullptr ? before : "";
    setenv("SPEECHD_ADDRESS", address.c_str(), 1);
    {
        SpeechDispatcherSpeaker speaker(SpeechDispatcherOptions{temp.path() / "voice.txt", {}});
        speaker.wait_until_connected();
        EXPECT_FALSE(speaker.has_korean_voice());
        speaker.speak({"오늘은 무슨 요일인가요?"}, SpeechPace::middle);
        EXPECT_FALSE(speaker.speaking());
    }
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "voice.txt"))
        << "no answer is kept without a server to ask";
    if (before != nullptr) {
        setenv("SPEECHD_ADDRESS", previous.c_str(), 1);
    } else {
        unsetenv("SPEECHD_ADDRESS");
    }
}

}  // namespace
