// The browser build's reach into the host page: window.__mireloGameUi for the bridge and
// window.__mireloCanvasMetrics for pointer positions, both looked up afresh at every use. Every
// call is guarded in the page's own language, so a missing or throwing page object only means "no
// answer". Compiled into the browser build alone.
#include <emscripten.h>

#include <cmath>
#include <cstdlib>

#include "web_host.h"

#include "../utf8.h"

// clang-format off
EM_JS(int, tavlo_host_present, (), {
    try { return (typeof window !== 'undefined' && window.__mireloGameUi) ? 1 : 0; } catch (e) { return 0; }
});
EM_JS(void, tavlo_host_focus_canvas, (), {
    try { window.__mireloGameUi.focusCanvas(); } catch (e) {}
});
EM_JS(char*, tavlo_host_consume_action, (), {
    try {
        const action = window.__mireloGameUi.consumeAction();
        if (!action) return 0;
        return allocateUTF8(String(action));
    } catch (e) { return 0; }
});
EM_JS(void, tavlo_host_set_state, (const char* text), {
    try { window.__mireloGameUi.setState(UTF8ToString(text)); } catch (e) {}
});
EM_JS(double, tavlo_canvas_metric, (const char* name), {
    try {
        const metrics = window.__mireloCanvasMetrics;
        if (!metrics) return NaN;
        const value = metrics[UTF8ToString(name)];
        return (typeof value === 'number') ? value : NaN;
    } catch (e) { return NaN; }
});
// Counts what reaches the canvas in window.__tavloPresented, for the browser tests.
EM_JS(void, tavlo_put_canvas_areas, (const void* pixels, int pitch, const int* areas, int count), {
    const canvas = Module['canvas'];
    if (!canvas) return;
    if (!Module.tavloContext) Module.tavloContext = canvas.getContext('2d');
    const context = Module.tavloContext;
    const stats = window.__tavloPresented || (window.__tavloPresented = { frames: 0, pixels: 0, last: 0 });
    let copied = 0;
    for (let index = 0; index < count; ++index) {
        const base = (areas >> 2) + 4 * index;
        const x = HEAP32[base], y = HEAP32[base + 1], w = HEAP32[base + 2], h = HEAP32[base + 3];
        if (w <= 0 || h <= 0) continue;
        const image = context.createImageData(w, h);
        const target = new Uint32Array(image.data.buffer);
        for (let row = 0; row < h; ++row) {
            const source = new Uint32Array(HEAPU8.buffer, pixels + (y + row) * pitch + x * 4, w);
            const offset = row * w;
            for (let column = 0; column < w; ++column) {
                // 0x00RRGGBB in, the canvas's bytes R, G, B, A out.
                const pixel = source[column];
                target[offset + column] = 0xFF000000 | ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
            }
        }
        context.putImageData(image, x, y);
        copied += w * h;
    }
    stats.frames += 1;
    stats.pixels += copied;
    stats.last = copied;
});
EM_JS(void, tavlo_note_frame_ms, (double ms), {
    const stats = window.__tavloPresented || (window.__tavloPresented = { frames: 0, pixels: 0, last: 0 });
    stats.frameMs = ms;
});
EM_JS(int, tavlo_canvas_metrics_present, (), {
    try { return window.__mireloCanvasMetrics ? 1 : 0; } catch (e) { return 0; }
});
// Mounts the browser's IndexedDB storage on the records folder and loads it, then calls
// tavlo_records_opened(). Saving runs one sync at a time: a save asked for during one runs after
// it. Where storage is refused the game still plays, and the page hears of it once through the
// "tavlo-records-refused" event.
EM_JS(void, tavlo_open_records, (const char* folder), {
    const directory = UTF8ToString(folder);
    let refused = false;
    const refuse = (reason) => {
        if (refused) return;
        refused = true;
        console.warn('records are not kept on this device: ' + reason);
        window.dispatchEvent(new CustomEvent('tavlo-records-refused'));
    };
    let busy = false;
    let again = false;
    // The storage copies a file whose time stamp differs from its stored one; a clock that stands
    // still (or two appends within a millisecond) must not hide an append, so each save moves the
    // logs' stamps forward.
    let stamp = 0;
    const touch = () => {
        stamp = Math.max(Date.now(), stamp + 1);
        for (const path of Module.tavloRecordFiles || []) {
            try { FS.utime(path, stamp, stamp); } catch (e) {}
        }
    };
    const save = () => {
        if (refused) return;
        if (busy) { again = true; return; }
        busy = true;
        touch();
        FS.syncfs(false, (error) => {
            busy = false;
            if (error) { refuse(error); return; }
            if (again) { again = false; save(); }
        });
    };
    Module.tavloSaveRecords = save;
    Module.tavloReadRecord = (path) => {
        try { return FS.readFile(path); } catch (e) { return null; }
    };
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'hidden') save();
    });
    window.addEventListener('pagehide', (event) => {
        // A page that is really going away closes its session first.
        if (!event.persisted) _tavlo_page_closing();
        save();
    });
    try {
        FS.mkdirTree(directory);
        FS.mount(IDBFS, {}, directory);
    } catch (e) {
        refuse(e);
        _tavlo_records_opened();
        return;
    }
    FS.syncfs(true, (error) => {
        if (error) refuse(error);
        _tavlo_records_opened();
    });
});
EM_JS(void, tavlo_save_records, (), {
    if (Module.tavloSaveRecords) Module.tavloSaveRecords();
});
EM_JS(void, tavlo_name_record_files, (const char* sessions, const char* answers), {
    Module.tavloRecordFiles = [UTF8ToString(sessions), UTF8ToString(answers)];
});
// clang-format on

namespace {

class PageGameUi final : public HostGameUi {
public:
    void focusCanvas() override { tavlo_host_focus_canvas(); }
    HostValue consumeAction() override {
        char* action = tavlo_host_consume_action();
        if (action == nullptr) {
            return std::monostate{};
        }
        std::string text(action);
        std::free(action);
        return text;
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

void name_browser_record_files(const std::filesystem::path& sessions,
                               const std::filesystem::path& answers) {
    tavlo_name_record_files(path_to_utf8(sessions).c_str(), path_to_utf8(answers).c_str());
}

const CanvasMetricsSource& browser_canvas_metrics() {
    static const PageCanvasMetrics metrics;
    return metrics;
}
