// The browser build's way to the centre's WebDAV folder: the page's fetch. The page answers only
// between frames, so a request is begun in one frame and its answer taken in a later one.
// Compiled into the browser build alone.
#include "platform_transport.h"

// The page's side: page_fetch.js beside this file, linked with --js-library.
extern "C" {
void tavlo_fetch_begin(const char* method, const char* url, const char* headers, const char* body,
                       int size);
// The answer's status once it came, -1 before; its body's length.
int tavlo_fetch_status();
int tavlo_fetch_size();
// Copies the body into target and forgets the answer.
void tavlo_fetch_take(char* target);
}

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
