// A certificate chain as a server shows it (PEM, read by the device to ask the carer about the
// authority at its top): the last certificate read is a whole one of the text, and its
// fingerprint is sixteen groups of four hexadecimal digits.
#include <cctype>
#include <cstdint>
#include <string>

#include "centre_certificate.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_text(data, size);
    if (const auto last = last_pem_certificate(text)) {
        fuzz_check(last->starts_with("-----BEGIN CERTIFICATE-----") &&
                       last->ends_with("-----END CERTIFICATE-----\n"),
                   "the last certificate is whole");
        fuzz_check(text.find(std::string_view(*last).substr(0, last->size() - 1)) !=
                       std::string_view::npos,
                   "the last certificate is the text's own");
    }
    if (const auto fingerprint = certificate_fingerprint(text)) {
        fuzz_check(fingerprint->size() == 16 * 4 + 15, "sixteen groups of four");
        for (std::size_t index = 0; index < fingerprint->size(); ++index) {
            const char digit = (*fingerprint)[index];
            fuzz_check(index % 5 == 4
                           ? digit == ' '
                           : std::isxdigit(static_cast<unsigned char>(digit)) != 0 &&
                                 std::toupper(static_cast<unsigned char>(digit)) == digit,
                       "upper-case hexadecimal digits in groups");
        }
    }
    plain_http_address(text);
    return 0;
}
