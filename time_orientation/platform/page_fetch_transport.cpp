// The browser build's way to the centre's WebDAV folder: the page's fetch. The page answers only
// between frames, so a request is begun in one frame and its answer taken in a later one.
// Compiled into the browser build alone.
#include <emscripten.h>

#include "platform_transport.h"

// clang-format off
// One request to the centre's folder at a time, by the page's fetch: never redirected (a password
// must not follow), never cached, and without the site's cookies. Its answer waits in
// window.__mireloFetch until the game takes it, and wakes the game's loop.
EM_JS(void, tavlo_fetch_begin, (const char* method, const char* url, const char* headers, const char* body, int size), {
    const lines = UTF8ToString(headers).split('\n').filter((line) => line.includes(': '));
    const sent = {};
    for (const line of lines) {
        const colon = line.indexOf(': ');
        sent[line.slice(0, colon)] = line.slice(colon + 2);
    }
    const slot = window.__mireloFetch = { done: false };
    const wake = () => { if (Module._tavlo_wake) Module._tavlo_wake(); };
    try {
        fetch(UTF8ToString(url), {
            method: UTF8ToString(method), headers: sent, redirect: 'error', cache: 'no-store',
            credentials: 'omit', body: size > 0 ? HEAPU8.slice(body, body + size) : undefined,
        }).then((response) => response.arrayBuffer().then((bytes) => {
            Object.assign(slot, { done: true, status: response.status, body: new Uint8Array(bytes) });
        })).catch((error) => {
            Object.assign(slot, { done: true, status: 0, failure: String(error) });
        }).finally(wake);
    } catch (error) {
        Object.assign(slot, { done: true, status: 0, failure: String(error) });
    }
});
// The answer's status once it came, -1 before; its body's length.
EM_JS(int, tavlo_fetch_status, (), {
    const slot = window.__mireloFetch;
    return slot && slot.done ? slot.status : -1;
});
EM_JS(int, tavlo_fetch_size, (), {
    const slot = window.__mireloFetch;
    return slot && slot.body ? slot.body.length : 0;
});
// Copies the body into target and forgets the answer.
EM_JS(void, tavlo_fetch_take, (char* target), {
    const slot = window.__mireloFetch;
    if (slot && slot.body) HEAPU8.set(slot.body, target);
    window.__mireloFetch = null;
});
// clang-format on

namespace {

// The centre's folder through the page's fetch.
class PageFetchTransport final : public DavTransport {
public:
    void begin(const CentreLink& link, DavRequest request) override {
        std::string headers = "Authorization: " + basic_authorization(link) + "\n";
        for (const auto& [name, value] : request.headers) {
            headers += name + ": " + value + "\n";
        }
        tavlo_fetch_begin(request.method.c_str(), centre_url(link, request.path).c_str(),
                          headers.c_str(), request.body.data(),
                          static_cast<int>(request.body.size()));
        waiting_ = true;
    }
    std::optional<DavResponse> poll() override {
        if (!waiting_) {
            return no_answer("no request was started");
        }
        const int status = tavlo_fetch_status();
        if (status < 0) {
            return std::nullopt;
        }
        DavResponse response;
        response.status = status;
        response.body.resize(static_cast<std::size_t>(tavlo_fetch_size()));
        tavlo_fetch_take(response.body.data());
        if (status == 0) {
            response.failure = "the page's fetch failed";
        }
        waiting_ = false;
        return response;
    }

private:
    bool waiting_{false};
};

}  // namespace

std::shared_ptr<DavTransport> platform_dav_transport() {
    return std::make_shared<PageFetchTransport>();
}
