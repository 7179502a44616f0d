#include "curl_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>

#include "platform_transport.h"

namespace {

std::size_t take_received(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

struct CurlTransport::Handles {
    CURLM* multi{nullptr};
    CURL* easy{nullptr};
    curl_slist* headers{nullptr};
    DavRequest request;
    std::string received;

    void end_request() {
        if (easy != nullptr) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            easy = nullptr;
        }
        curl_slist_free_all(headers);
        headers = nullptr;
    }
};

CurlTransport::CurlTransport() = default;

CurlTransport::~CurlTransport() {
    if (handles_) {
        handles_->end_request();
        curl_multi_cleanup(handles_->multi);
        curl_global_cleanup();
    }
}

void CurlTransport::begin(const CentreLink& link, DavRequest request) {
    // libcurl and its TLS library start with the first request: a device that never sends to a
    // centre never pays for them.
    if (!handles_) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        handles_ = std::make_unique<Handles>();
        handles_->multi = curl_multi_init();
    }
    Handles& handles = *handles_;
    assert(handles.easy == nullptr && "one request at a time: the one before is still on its way");
    handles.request = std::move(request);
    handles.received.clear();
    CURL* easy = curl_easy_init();
    handles.easy = easy;
    const std::string url = centre_url(link, handles.request.path);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, handles.request.method.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(easy, CURLOPT_USERNAME, link.user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, link.password.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, take_received);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &handles.received);
    if (handles.request.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // The body, empty for most requests, goes as it is; curl adds no form type of its own.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, handles.request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(handles.request.body.size()));
        const bool typed =
            std::any_of(handles.request.headers.begin(), handles.request.headers.end(),
                        [](const auto& header) { return header.first == "Content-Type"; });
        if (!typed) {
            handles.headers = curl_slist_append(handles.headers, "Content-Type:");
        }
    }
    handles.headers = curl_slist_append(handles.headers, "Expect:");
    for (const auto& [name, value] : handles.request.headers) {
        handles.headers = curl_slist_append(handles.headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles.headers);
    curl_multi_add_handle(handles.multi, easy);
}

std::optional<DavResponse> CurlTransport::poll() {
    if (!handles_ || handles_->easy == nullptr) {
        return DavResponse{0, {}, "no request was started"};
    }
    Handles& handles = *handles_;
    int running = 0;
    curl_multi_perform(handles.multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(handles.multi, &left)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != handles.easy) {
            continue;
        }
        DavResponse response;
        if (message->data.result == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(handles.easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
            response.body = std::move(handles.received);
        } else {
            response.failure = curl_easy_strerror(message->data.result);
        }
        handles.end_request();
        return response;
    }
    return std::nullopt;
}

std::shared_ptr<DavTransport> platform_dav_transport() {
    return std::make_shared<CurlTransport>();
}
