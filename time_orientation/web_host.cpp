// The browser build's reach into the host page: window.__mireloGameUi for the bridge and
// window.__mireloCanvasMetrics for pointer positions, both looked up afresh at every use. Every
// call is guarded in the page's own language, so a missing or throwing page object only means "no
// answer". Compiled into the browser build alone.
#include <emscripten.h>

#include <cmath>
#include <cstdlib>

#include "web_host.h"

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
EM_JS(int, tavlo_canvas_metrics_present, (), {
    try { return window.__mireloCanvasMetrics ? 1 : 0; } catch (e) { return 0; }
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

const CanvasMetricsSource& browser_canvas_metrics() {
    static const PageCanvasMetrics metrics;
    return metrics;
}
