/*
 * Reduces a PEM text to a fingerprint that people can compare by eye: the last certificate is cut
 * out, its base64 body decoded with libsodium and the bytes hashed with SHA-256. A failure on the
 * way gives an absent value.
 */
#include "centre_certificate.h"

#include <sodium.h>

#include <array>
#include <vector>

#include "sealed_session.h"

namespace {

constexpr std::string_view BEGIN = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view END = "-----END CERTIFICATE-----";

}  // namespace

std::optional<std::string> last_pem_certificate(std::string_view pem) {
    const std::size_t begin = pem.rfind(BEGIN);
    if (begin == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t end = pem.find(END, begin + BEGIN.size());
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(pem.substr(begin, end + END.size() - begin)) + "\n";
}

std::optional<std::string> certificate_fingerprint(std::string_view pem) {
    const auto certificate = last_pem_certificate(pem);
    if (!certificate || !crypto_ready()) {
        return std::nullopt;
    }
    // The final 1 is the line end last_pem_certificate appended; what remains is the base64 text
    // between the two marker lines.
    const std::string_view body =
        std::string_view(*certificate)
            .substr(BEGIN.size(), certificate->size() - BEGIN.size() - END.size() - 1);
    if (body.empty()) {
        return std::nullopt;
    }
    // Four base64 characters carry three bytes, so the body's own size is always room enough.
    std::vector<unsigned char> der(body.size());
    std::size_t length = 0;
    // Line breaks and blanks are skipped; with no end pointer given, any other stray character
    // makes the decoding fail.
    if (sodium_base642bin(der.data(), der.size(), body.data(), body.size(), " \r\n\t", &length,
                          nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length == 0) {
        return std::nullopt;
    }
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), der.data(), length);
    return grouped_hex(hash, ' ');
}

bool plain_http_address(std::string_view address) {
    return address.starts_with("http://");
}
