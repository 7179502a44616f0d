#include "curl_transport.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cassert>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform_transport.h"

// libcurl's functions, from the library opened with the first request: libcurl and the TLS,
// Kerberos and LDAP libraries it stands on cost a game that never sends a session several
// megabytes of memory when the program loads them at start.
struct CurlLibrary {
    CURLcode (*global_init)(long){nullptr};
    void (*global_cleanup)(){nullptr};
    CURLM* (*multi_init)(){nullptr};
    CURLMcode (*multi_cleanup)(CURLM*){nullptr};
    CURLMcode (*multi_add_handle)(CURLM*, CURL*){nullptr};
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*){nullptr};
    CURLMcode (*multi_perform)(CURLM*, int*){nullptr};
    CURLMsg* (*multi_info_read)(CURLM*, int*){nullptr};
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd*, unsigned int, int, int*){nullptr};
    CURL* (*easy_init)(){nullptr};
    void (*easy_cleanup)(CURL*){nullptr};
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...){nullptr};
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...){nullptr};
    const char* (*easy_strerror)(CURLcode){nullptr};
    curl_slist* (*slist_append)(curl_slist*, const char*){nullptr};
    void (*slist_free_all)(curl_slist*){nullptr};
};

namespace {

template <typename Function>
bool find(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// The first of names that opens and has every function; absent when none does.
std::optional<CurlLibrary> open_curl(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // Never closed once it serves: libcurl's TLS library may keep handlers for the process's
        // end.
        void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            continue;
        }
        CurlLibrary library;
        if (find(handle, "curl_global_init", library.global_init) &&
            find(handle, "curl_global_cleanup", library.global_cleanup) &&
            find(handle, "curl_multi_init", library.multi_init) &&
            find(handle, "curl_multi_cleanup", library.multi_cleanup) &&
            find(handle, "curl_multi_add_handle", library.multi_add_handle) &&
            find(handle, "curl_multi_remove_handle", library.multi_remove_handle) &&
            find(handle, "curl_multi_perform", library.multi_perform) &&
            find(handle, "curl_multi_info_read", library.multi_info_read) &&
            find(handle, "curl_multi_poll", library.multi_poll) &&
            find(handle, "curl_easy_init", library.easy_init) &&
            find(handle, "curl_easy_cleanup", library.easy_cleanup) &&
            find(handle, "curl_easy_setopt", library.easy_setopt) &&
            find(handle, "curl_easy_getinfo", library.easy_getinfo) &&
            find(handle, "curl_easy_strerror", library.easy_strerror) &&
            find(handle, "curl_slist_append", library.slist_append) &&
            find(handle, "curl_slist_free_all", library.slist_free_all)) {
            return library;
        }
        dlclose(handle);
    }
    return std::nullopt;
}

// The system's certificate authorities as one PEM text; empty where none is found.
std::string system_authorities() {
    for (const char* path : {"/etc/ssl/certs/ca-certificates.crt",
                             "/etc/pki/tls/certs/ca-bundle.crt", "/etc/ssl/cert.pem"}) {
        std::ifstream file(path, std::ios::binary);
        if (file) {
            return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        }
    }
    return {};
}

// The last certificate (PEM) of the chain the finished handshake showed; empty for none.
std::string last_certificate(const CurlLibrary& curl, CURL* easy) {
    curl_certinfo* chain = nullptr;
    if (curl.easy_getinfo(easy, CURLINFO_CERTINFO, &chain) != CURLE_OK || chain == nullptr ||
        chain->num_of_certs <= 0) {
        return {};
    }
    for (const curl_slist* field = chain->certinfo[chain->num_of_certs - 1]; field != nullptr;
         field = field->next) {
        const std::string_view data(field->data);
        if (data.starts_with("Cert:")) {
            return std::string(data.substr(5));
        }
    }
    return {};
}

std::size_t take_received(char* data, std::size_t size, std::size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

struct CurlTransport::Handles {
    CurlLibrary curl;
    CURLM* multi{nullptr};
    CURL* easy{nullptr};
    curl_slist* headers{nullptr};
    DavRequest request;
    std::string received;
    // The request failed on the server's certificate: a second handshake, without the password and
    // without checking, reads the chain the server shows, so the carer can be asked about its
    // authority. failure is the first one's.
    bool probing{false};
    std::string failure;
    std::string probe_url;  // the folder's address, where the certificate is read from
    // The system's authorities with the centre's own, made once for the authority they were made
    // with: the system's bundle is read once, not with every request.
    std::string authority;
    std::string authorities;

    void end_request() {
        if (easy != nullptr) {
            curl.multi_remove_handle(multi, easy);
            curl.easy_cleanup(easy);
            easy = nullptr;
        }
        curl.slist_free_all(headers);
        headers = nullptr;
    }
};

CurlTransport::CurlTransport(std::vector<std::string> library_names)
    : library_names_(std::move(library_names)) {}

CurlTransport::~CurlTransport() {
    if (handles_) {
        handles_->end_request();
        handles_->curl.multi_cleanup(handles_->multi);
        handles_->curl.global_cleanup();
        // The library stays loaded: libcurl's TLS library may keep handlers of its own for the
        // process's end.
    }
}

void CurlTransport::begin(const CentreLink& link, DavRequest request) {
    // libcurl and its TLS library are loaded and start with the first request: a device that
    // never sends to a centre never pays for them.
    if (!handles_ && !missing_) {
        if (auto curl = open_curl(library_names_)) {
            curl->global_init(CURL_GLOBAL_DEFAULT);
            handles_ = std::make_unique<Handles>();
            handles_->curl = *curl;
            handles_->multi = curl->multi_init();
        } else {
            missing_ = true;
        }
    }
    if (!handles_) {
        return;
    }
    Handles& handles = *handles_;
    assert(handles.easy == nullptr && "one request at a time: the one before is still on its way");
    handles.request = std::move(request);
    handles.received.clear();
    const CurlLibrary& curl = handles.curl;
    CURL* easy = curl.easy_init();
    handles.easy = easy;
    const std::string url = centre_url(link, handles.request.path);
    handles.probe_url = link.address;
    curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, handles.request.method.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl.easy_setopt(easy, CURLOPT_USERNAME, link.user.c_str());
    curl.easy_setopt(easy, CURLOPT_PASSWORD, link.password.c_str());
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 10L);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT, 60L);
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, take_received);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, &handles.received);
    if (handles.request.method == "GET") {
        curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // The body, empty for most requests, goes as it is; curl adds no form type of its own.
        curl.easy_setopt(easy, CURLOPT_POSTFIELDS, handles.request.body.data());
        curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(handles.request.body.size()));
        const bool typed =
            std::any_of(handles.request.headers.begin(), handles.request.headers.end(),
                        [](const auto& header) { return header.first == "Content-Type"; });
        if (!typed) {
            handles.headers = curl.slist_append(handles.headers, "Content-Type:");
        }
    }
    if (!link.authority.empty()) {
        // The centre's own authority is trusted beside the system's, never instead of them.
        if (handles.authority != link.authority) {
            handles.authority = link.authority;
            handles.authorities = system_authorities() + "\n" + link.authority;
        }
        curl_blob blob{handles.authorities.data(), handles.authorities.size(), CURL_BLOB_COPY};
        curl.easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    handles.headers = curl.slist_append(handles.headers, "Expect:");
    for (const auto& [name, value] : handles.request.headers) {
        handles.headers = curl.slist_append(handles.headers, (name + ": " + value).c_str());
    }
    curl.easy_setopt(easy, CURLOPT_HTTPHEADER, handles.headers);
    curl.multi_add_handle(handles.multi, easy);
}

void CurlTransport::_probe_certificate() {
    Handles& handles = *handles_;
    const CurlLibrary& curl = handles.curl;
    CURL* easy = curl.easy_init();
    handles.easy = easy;
    handles.probing = true;
    curl.easy_setopt(easy, CURLOPT_URL, handles.probe_url.c_str());
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl.easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    curl.easy_setopt(easy, CURLOPT_CERTINFO, 1L);
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 10L);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT, 20L);
    curl.multi_add_handle(handles.multi, easy);
}

void CurlTransport::wait(std::chrono::milliseconds at_most) {
    if (!handles_ || handles_->easy == nullptr) {
        return;
    }
    // Returns as soon as the connection has something to read or write.
    int ready = 0;
    handles_->curl.multi_poll(handles_->multi, nullptr, 0, static_cast<int>(at_most.count()),
                              &ready);
}

std::optional<DavResponse> CurlTransport::poll() {
    if (missing_) {
        return no_answer("libcurl cannot be loaded");
    }
    if (!handles_ || handles_->easy == nullptr) {
        return no_answer("no request was started");
    }
    Handles& handles = *handles_;
    const CurlLibrary& curl = handles.curl;
    int running = 0;
    curl.multi_perform(handles.multi, &running);
    int left = 0;
    while (CURLMsg* message = curl.multi_info_read(handles.multi, &left)) {
        if (message->msg != CURLMSG_DONE || message->easy_handle != handles.easy) {
            continue;
        }
        if (handles.probing) {
            DavResponse response = no_answer(handles.failure);
            response.untrusted_certificate = true;
            response.authority = last_certificate(curl, handles.easy);
            handles.probing = false;
            handles.end_request();
            return response;
        }
        if (message->data.result == CURLE_PEER_FAILED_VERIFICATION) {
            handles.failure = curl.easy_strerror(message->data.result);
            handles.end_request();
            _probe_certificate();
            return std::nullopt;
        }
        DavResponse response;
        if (message->data.result == CURLE_OK) {
            long status = 0;
            curl.easy_getinfo(handles.easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
            response.body = std::move(handles.received);
        } else {
            response.failure = curl.easy_strerror(message->data.result);
        }
        handles.end_request();
        return response;
    }
    return std::nullopt;
}

std::shared_ptr<DavTransport> platform_dav_transport() {
    return std::make_shared<CurlTransport>();
}
