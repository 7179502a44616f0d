// The browser page's objects as the game reaches them: window.__mireloGameUi behind HostGameUi,
// found through a HostLink, and window.__mireloCanvasMetrics behind CanvasMetricsSource. The
// browser build links the real page (web_host.h); tests link fakes.
#pragma once

#include <optional>
#include <string>
#include <variant>

// What the page's consumeAction() gave back: nothing or null, a boolean, a number or a text.
using HostValue = std::variant<std::monostate, bool, double, std::string>;

// The page's window.__mireloGameUi. Any call may throw; the bridge treats that as a failed call.
class HostGameUi {
public:
    virtual ~HostGameUi() = default;
    virtual void focusCanvas() = 0;
    virtual HostValue consumeAction() = 0;
    virtual void setState(const std::string& text) = 0;
};

// Finds the page's host object; null when the page has none (yet). May throw.
class HostLink {
public:
    virtual ~HostLink() = default;
    virtual HostGameUi* find_host() = 0;
};

// The host page's canvas geometry and last pointer position, in page client coordinates; any field
// may be missing.
struct CanvasMetrics {
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> clientX;
    std::optional<double> clientY;
    std::optional<double> viewportWidth;
    std::optional<double> viewportHeight;
};

// Where the canvas metrics come from: the host page in the browser build, a fake page in tests.
class CanvasMetricsSource {
public:
    virtual ~CanvasMetricsSource() = default;
    // The page's metrics object, read afresh; absent when the page has none or reaching it failed.
    virtual std::optional<CanvasMetrics> read_canvas_metrics() const = 0;
};

// The page of the browser build; absent on the desktop, where no page exists. Each build links its
// own: the browser's is in web_host.cpp, the desktop's in pointer_input.cpp.
const CanvasMetricsSource* web_canvas_metrics_source();
