#include "winhttp_transport.h"

#include <windows.h>
#include <winhttp.h>

#include <cassert>
#include <memory>

#include "platform_transport.h"
#include "utf8.h"

namespace {

struct HandleCloser {
    void operator()(void* handle) const { WinHttpCloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

DavResponse failure(std::string_view what) {
    return no_answer(std::string(what) + " (" + std::to_string(GetLastError()) + ")");
}

// One request from start to answer, with WinHTTP's blocking calls.
DavResponse send(const CentreLink& link, const DavRequest& request) {
    const std::wstring url = utf8_to_wide(centre_url(link, request.path));
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) {
        return failure("the address cannot be read");
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    const std::wstring path = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                              std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    const Handle session(WinHttpOpen(L"Tavlo", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                     WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
        return failure("WinHTTP cannot start");
    }
    WinHttpSetTimeouts(session.get(), 10'000, 10'000, 60'000, 60'000);
    const Handle connection(WinHttpConnect(session.get(), host.c_str(), parts.nPort, 0));
    const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    const Handle call(connection ? WinHttpOpenRequest(connection.get(),
                                                      utf8_to_wide(request.method).c_str(),
                                                      path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                                      WINHTTP_DEFAULT_ACCEPT_TYPES, secure)
                                 : nullptr);
    if (!call) {
        return failure("the request cannot be made");
    }
    DWORD never = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    WinHttpSetOption(call.get(), WINHTTP_OPTION_REDIRECT_POLICY, &never, sizeof never);

    std::string headers = "Authorization: " + basic_authorization(link) + "\r\n";
    for (const auto& [name, value] : request.headers) {
        headers += name + ": " + value + "\r\n";
    }
    const std::wstring wide_headers = utf8_to_wide(headers);
    const auto length = static_cast<DWORD>(request.body.size());
    void* body =
        request.body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data());
    if (!WinHttpSendRequest(call.get(), wide_headers.c_str(), static_cast<DWORD>(-1L), body, length,
                            length, 0) ||
        !WinHttpReceiveResponse(call.get(), nullptr)) {
        return failure("no answer came");
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    WinHttpQueryHeaders(call.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    DavResponse response;
    response.status = static_cast<int>(status);
    char buffer[8192];
    DWORD read = 0;
    while (WinHttpReadData(call.get(), buffer, sizeof buffer, &read) && read > 0) {
        response.body.append(buffer, read);
    }
    return response;
}

}  // namespace

void WinHttpTransport::begin(const CentreLink& link, DavRequest request) {
    assert(!answer_.valid() && "one request at a time: the one before is still on its way");
    answer_ = std::async(std::launch::async,
                         [link, request = std::move(request)] { return send(link, request); });
}

void WinHttpTransport::wait(std::chrono::milliseconds at_most) {
    if (answer_.valid()) {
        answer_.wait_for(at_most);
    }
}

std::optional<DavResponse> WinHttpTransport::poll() {
    if (!answer_.valid()) {
        return no_answer("no request was started");
    }
    if (answer_.wait_for(std::chrono::seconds{0}) != std::future_status::ready) {
        return std::nullopt;
    }
    return answer_.get();
}

std::shared_ptr<DavTransport> platform_dav_transport() {
    return std::make_shared<WinHttpTransport>();
}
