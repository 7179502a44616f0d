// The browser build's reach into the host page: window.__mireloGameUi for the bridge and
// window.__mireloCanvasMetrics for pointer positions, both looked up afresh at every use. Every
// call is guarded on the page's side (the JavaScript libraries in library/), so a missing or
// throwing page object only means "no answer". Compiled into the browser build alone.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "web_host.h"

#include "language.h"
#include "platform_speaker.h"
#include "utf8.h"

// The page's side of each call, linked with --js-library. Texts handed back were allocated on the
// program's heap; null is none.
extern "C" {
// library/host_page.js
int tavlo_host_present();
void tavlo_host_focus_canvas();
char* tavlo_host_consume_action();
void tavlo_host_set_state(const char* text);
char* tavlo_site_build();
int tavlo_site_waiting();
// library/page_canvas.js
double tavlo_canvas_metric(const char* name);
int tavlo_canvas_metrics_present();
void tavlo_put_canvas_areas(const void* pixels, int pitch, const int* areas, int count);
void tavlo_note_frame_ms(double ms);
// library/page_speech.js
int tavlo_speech_has_korean();
void tavlo_speech_speak(const char* lines, int pace);
void tavlo_speech_stop();
int tavlo_speech_speaking();
void tavlo_play_notes(const double* notes, int count);
// library/page_files.js
void tavlo_files_download(const char* name, const char* bytes, int size, const char* type);
void tavlo_files_print(const char* html);
void tavlo_page_open(const char* address);
// library/records_store.js
void tavlo_open_records(const char* folder);
void tavlo_save_records();
}

namespace {

// A text the page allocated on the program's heap (allocateUTF8), freed once copied; absent for
// none.
std::optional<std::string> taken_text(char* allocated) {
    if (allocated == nullptr) {
        return std::nullopt;
    }
    std::string text(allocated);
    std::free(allocated);
    return text;
}

class PageGameUi final : public HostGameUi {
public:
    void focusCanvas() override { tavlo_host_focus_canvas(); }
    HostValue consumeAction() override {
        std::optional<std::string> action = taken_text(tavlo_host_consume_action());
        if (!action) {
            return std::monostate{};
        }
        return std::move(*action);
    }
    void setState(const std::string& text) override { tavlo_host_set_state(text.c_str()); }
};

class PageLink final : public HostLink {
public:
    HostGameUi* find_host() override { return tavlo_host_present() != 0 ? &page_ : nullptr; }

private:
    PageGameUi page_;
};

class PageCanvasMetrics final : public CanvasMetricsSource {
public:
    std::optional<CanvasMetrics> read_canvas_metrics() const override {
        if (tavlo_canvas_metrics_present() == 0) {
            return std::nullopt;
        }
        const auto field = [](const char* name) -> std::optional<double> {
            const double value = tavlo_canvas_metric(name);
            return std::isnan(value) ? std::nullopt : std::optional<double>(value);
        };
        CanvasMetrics metrics;
        metrics.left = field("left");
        metrics.top = field("top");
        metrics.width = field("width");
        metrics.height = field("height");
        metrics.clientX = field("clientX");
        metrics.clientY = field("clientY");
        metrics.viewportWidth = field("viewportWidth");
        metrics.viewportHeight = field("viewportHeight");
        return metrics;
    }
};

}  // namespace

HostLink& browser_host_link() {
    static PageLink link;
    return link;
}

void put_canvas_areas(SDL_Surface* frame, const std::vector<Rect>& areas) {
    if (areas.empty()) {
        return;
    }
    // Rect is four ints, x, y, w and h, laid out as the page's code reads them.
    static_assert(sizeof(Rect) == 4 * sizeof(int));
    tavlo_put_canvas_areas(frame->pixels, frame->pitch, &areas.front().x,
                           static_cast<int>(areas.size()));
}

void note_frame_time(double milliseconds) {
    tavlo_note_frame_ms(milliseconds);
}

void open_browser_records(const std::filesystem::path& folder) {
    tavlo_open_records(path_to_utf8(folder).c_str());
}

void save_browser_records() {
    tavlo_save_records();
}

const CanvasMetricsSource& browser_canvas_metrics() {
    static const PageCanvasMetrics metrics;
    return metrics;
}

const CanvasMetricsSource* web_canvas_metrics_source() {
    return &browser_canvas_metrics();
}

namespace {

// The page's voice: sentences go over one per line, the pace as 0, 1 or 2.
class PageSpeaker : public Speaker {
public:
    bool has_korean_voice() const override { return tavlo_speech_has_korean() != 0; }
    void speak(const std::vector<std::string>& sentences, SpeechPace pace) override {
        std::string lines;
        for (const std::string& sentence : sentences) {
            lines += sentence;
            lines += '\n';
        }
        tavlo_speech_speak(lines.c_str(), static_cast<int>(pace));
    }
    void stop() override { tavlo_speech_stop(); }
    bool speaking() const override { return tavlo_speech_speaking() != 0; }
    std::string_view how_to_add_voice() const override { return SPEECH_TEXT::ADD_VOICE_BROWSER; }
};

class PageSounds : public SoundPlayer {
public:
    void play(GameSound sound) override {
        // The notes as hertz and seconds, one pair after another.
        std::vector<double> pairs;
        for (const SoundNote& note : sound_notes(sound)) {
            pairs.push_back(note.hertz);
            pairs.push_back(note.seconds);
        }
        tavlo_play_notes(pairs.data(), static_cast<int>(pairs.size() / 2));
    }
};

}  // namespace

std::shared_ptr<Speaker> browser_speaker() {
    return std::make_shared<PageSpeaker>();
}

std::shared_ptr<Speaker> platform_speaker() {
    return browser_speaker();
}

std::shared_ptr<SoundPlayer> browser_sounds() {
    return std::make_shared<PageSounds>();
}

void page_download(std::string_view name, std::string_view text, std::string_view type) {
    tavlo_files_download(std::string(name).c_str(), text.data(), static_cast<int>(text.size()),
                         std::string(type).c_str());
}

void page_print(std::string_view html) {
    tavlo_files_print(std::string(html).c_str());
}

std::string page_site_build() {
    return taken_text(tavlo_site_build()).value_or(std::string());
}

bool page_site_newer_waiting() {
    return tavlo_site_waiting() != 0;
}

void page_open(std::string_view address) {
    tavlo_page_open(std::string(address).c_str());
}
