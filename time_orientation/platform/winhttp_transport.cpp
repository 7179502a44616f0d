#include "winhttp_transport.h"

#include <windows.h>
// After windows.h, which they stand on.
#include <wincrypt.h>
#include <winhttp.h>

#include <algorithm>
#include <cassert>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The DER bytes of a PEM certificate; empty when it holds none.
std::vector<BYTE> der_of(const std::string& pem) {
    DWORD size = 0;
    if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr,
                              nullptr)) {
        return {};
    }
    std::vector<BYTE> der(size);
    if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr,
                              nullptr)) {
        return {};
    }
    der.resize(size);
    return der;
}

// A certificate as PEM text.
std::string pem_of(const CERT_CONTEXT* certificate) {
    DWORD size = 0;
    CryptBinaryToStringA(certificate->pbCertEncoded, certificate->cbCertEncoded,
                         CRYPT_STRING_BASE64HEADER, nullptr, &size);
    std::string text(size, '\0');
    CryptBinaryToStringA(certificate->pbCertEncoded, certificate->cbCertEncoded,
                         CRYPT_STRING_BASE64HEADER, text.data(), &size);
    text.resize(size);
    return text;
}

// What the server's certificate chain says: trusted by the system, or through the centre's own
// authority, and the certificate at its top.
struct ChainVerdict {
    bool trusted{false};
    std::string top;  // PEM
};

ChainVerdict judge_chain(const CERT_CONTEXT* server, const std::string& authority) {
    ChainVerdict verdict;
    const std::vector<BYTE> own = der_of(authority);
    HCERTSTORE extra = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
    if (extra != nullptr && !own.empty()) {
        CertAddEncodedCertificateToStore(extra, X509_ASN_ENCODING, own.data(),
                                         static_cast<DWORD>(own.size()), CERT_STORE_ADD_ALWAYS,
                                         nullptr);
    }
    // The certificates the server sent with its own, so the chain reaches the authority it shows
    // (which is trusted only by the system's roots or by being the centre's own).
    if (extra != nullptr && server->hCertStore != nullptr) {
        for (const CERT_CONTEXT* sent = CertEnumCertificatesInStore(server->hCertStore, nullptr);
             sent != nullptr; sent = CertEnumCertificatesInStore(server->hCertStore, sent)) {
            CertAddCertificateContextToStore(extra, sent, CERT_STORE_ADD_USE_EXISTING, nullptr);
        }
    }
    CERT_CHAIN_PARA parameters{};
    parameters.cbSize = sizeof parameters;
    const CERT_CHAIN_CONTEXT* chain = nullptr;
    if (CertGetCertificateChain(nullptr, server, nullptr, extra, &parameters, 0, nullptr, &chain) &&
        chain->cChain > 0 && chain->rgpChain[0]->cElement > 0) {
        const CERT_SIMPLE_CHAIN* simple = chain->rgpChain[0];
        const CERT_CONTEXT* top = simple->rgpElement[simple->cElement - 1]->pCertContext;
        verdict.top = pem_of(top);
        const DWORD errors = chain->TrustStatus.dwErrorStatus &
                             ~static_cast<DWORD>(CERT_TRUST_REVOCATION_STATUS_UNKNOWN |
                                                 CERT_TRUST_IS_OFFLINE_REVOCATION);
        const bool ours = !own.empty() && top->cbCertEncoded == own.size() &&
                          std::equal(own.begin(), own.end(), top->pbCertEncoded);
        // The system's own roots vouch for it, or the one unknown root is the centre's authority.
        verdict.trusted =
            errors == 0 ||
            (ours && (errors & ~static_cast<DWORD>(CERT_TRUST_IS_UNTRUSTED_ROOT)) == 0);
        CertFreeCertificateChain(chain);
    }
    if (extra != nullptr) {
        CertCloseStore(extra, 0);
    }
    return verdict;
}

// Lets a handshake through a root the system does not know; the chain is judged afterwards, before
// anything is sent with the password. The name and the dates are still checked by WinHTTP.
void allow_unknown_root(HINTERNET call) {
    DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
    WinHttpSetOption(call, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof flags);
}

// Over https, a HEAD without the password on the connection the request will use: the chain the
// server shows is judged first; absent when it is trusted, else the answer to give.
std::optional<DavResponse> check_server(HINTERNET connection, const std::wstring& path,
                                        const CentreLink& link) {
    const Handle probe(WinHttpOpenRequest(connection, L"HEAD", path.c_str(), nullptr,
                                          WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                          WINHTTP_FLAG_SECURE));
    if (!probe) {
        return failure("the request cannot be made");
    }
    allow_unknown_root(probe.get());
    if (!WinHttpSendRequest(probe.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                            0, 0, 0) ||
        !WinHttpReceiveResponse(probe.get(), nullptr)) {
        return failure("no answer came");
    }
    const CERT_CONTEXT* server = nullptr;
    DWORD size = sizeof server;
    if (!WinHttpQueryOption(probe.get(), WINHTTP_OPTION_SERVER_CERT_CONTEXT, &server, &size) ||
        server == nullptr) {
        return failure("the server's certificate cannot be read");
    }
    const ChainVerdict verdict = judge_chain(server, link.authority);
    CertFreeCertificateContext(server);
    if (verdict.trusted) {
        return std::nullopt;
    }
    DavResponse untrusted = no_answer("the server's certificate is not trusted");
    untrusted.untrusted_certificate = true;
    untrusted.authority = verdict.top;
    return untrusted;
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
    const bool https = parts.nScheme == INTERNET_SCHEME_HTTPS;
    if (connection && https) {
        if (auto refused = check_server(connection.get(), path, link)) {
            return std::move(*refused);
        }
    }
    const Handle call(
        connection
            ? WinHttpOpenRequest(connection.get(), utf8_to_wide(request.method).c_str(),
                                 path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                 WINHTTP_DEFAULT_ACCEPT_TYPES, https ? WINHTTP_FLAG_SECURE : 0)
            : nullptr);
    if (!call) {
        return failure("the request cannot be made");
    }
    if (https) {
        // The chain was judged on this connection a moment ago.
        allow_unknown_root(call.get());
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
