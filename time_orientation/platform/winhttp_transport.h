// The Windows build's way to the centre's WebDAV folder: WinHTTP, which comes with every Windows.
// Each request runs on a thread of its own with WinHTTP's blocking calls, and poll() only looks
// whether it has ended, so the frame loop never waits for the network. Basic authentication is
// sent with the request; redirects are never followed, so a password never goes to another
// address.
#pragma once

#include <future>

#include "centre_outbox.h"

class WinHttpTransport final : public DavTransport {
public:
    WinHttpTransport() = default;
    // Waits for a request still on its way: its thread uses the transport's answer.
    ~WinHttpTransport() override = default;
    WinHttpTransport(const WinHttpTransport&) = delete;
    WinHttpTransport& operator=(const WinHttpTransport&) = delete;

    void begin(const CentreLink& link, DavRequest request) override;
    std::optional<DavResponse> poll() override;
    void wait(std::chrono::milliseconds at_most) override;

private:
    std::future<DavResponse> answer_;
};
