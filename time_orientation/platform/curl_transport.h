// The desktop's way to the centre's WebDAV folder: libcurl's multi interface, which moves a request
// on a little each time it is polled, so the frame loop never waits for the network. Basic
// authentication with the link's user and password; no request follows a redirect, so a password
// never goes to another address. Over https the system's authorities are trusted, with the
// centre's own when the carer confirmed it; a certificate none of them vouches for ends the
// request, and a second handshake that sends nothing reads the authority it shows. libcurl is
// loaded with the first request, not with the program.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "centre_outbox.h"

class CurlTransport final : public DavTransport {
public:
    // library_names: the files tried in turn for libcurl (Debian's OpenSSL build, then its GnuTLS
    // build). When none loads, every request fails with a message saying so.
    explicit CurlTransport(std::vector<std::string> library_names = {"libcurl.so.4",
                                                                     "libcurl-gnutls.so.4"});
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void begin(const CentreLink& link, DavRequest request) override;
    std::optional<DavResponse> poll() override;
    void wait(std::chrono::milliseconds at_most) override;

private:
    // Starts the handshake that reads the chain of a certificate the request did not trust.
    void _probe_certificate();

    struct Handles;
    std::vector<std::string> library_names_;
    // Made with the first request.
    std::unique_ptr<Handles> handles_;
    // No library of library_names_ could be loaded.
    bool missing_{false};
};
