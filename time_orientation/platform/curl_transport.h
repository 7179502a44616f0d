// The desktop's way to the centre's WebDAV folder: libcurl's multi interface, which moves a request
// on a little each time it is polled, so the frame loop never waits for the network. Basic
// authentication with the link's user and password; no request follows a redirect, so a password
// never goes to another address.
#pragma once

#include <memory>

#include "centre_outbox.h"

class CurlTransport final : public DavTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void begin(const CentreLink& link, DavRequest request) override;
    std::optional<DavResponse> poll() override;

private:
    struct Handles;
    // Made with the first request.
    std::unique_ptr<Handles> handles_;
};
