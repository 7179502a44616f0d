// A centre's own certificate authority as centre-server.sh makes one (OpenSSL, P-256), made once
// for the tests and the screenshot tour; no key of it is kept. Its fingerprint, as
// `openssl x509 -outform DER | sha256sum` gives it, grouped as the device shows it.
#pragma once

#include <string_view>

inline constexpr std::string_view TEST_AUTHORITY =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBrTCCAVOgAwIBAgIUTy8/k/xEHeGZRoIHgILT+dVv9K8wCgYIKoZIzj0EAwIw\n"
    "LDEqMCgGA1UEAwwhVGF2bG8gY2VudHJlIGF1dGhvcml0eSAyMDI3LTAxLTAyMB4X\n"
    "DTI3MDEwMjExMDQxOFoXDTM2MTIzMDExMDQxOFowLDEqMCgGA1UEAwwhVGF2bG8g\n"
    "Y2VudHJlIGF1dGhvcml0eSAyMDI3LTAxLTAyMFkwEwYHKoZIzj0CAQYIKoZIzj0D\n"
    "AQcDQgAEhrV7SBAGQzcTNEdjdkhDZIKYNn9n+OLXFT/jiRoahbAMLwP72SAW9w67\n"
    "XibXszcjE9iKs5a9aocMwJ2DCBxsPaNTMFEwHQYDVR0OBBYEFDs8t8BEXuBn79gW\n"
    "ocDdVDnNBE87MB8GA1UdIwQYMBaAFDs8t8BEXuBn79gWocDdVDnNBE87MA8GA1Ud\n"
    "EwEB/wQFMAMBAf8wCgYIKoZIzj0EAwIDSAAwRQIhAPs2uG+nQT0b3xzywad8GdNw\n"
    "BYhoZ7q2BX0AjB3pD9s3AiB9CQspJWtVc7QZSCmLtN5WYKVOFL+IaTdCFEA+BRe9\n"
    "uA==\n"
    "-----END CERTIFICATE-----\n";

inline constexpr std::string_view TEST_AUTHORITY_FINGERPRINT =
    "891E 1A00 9E17 361D A8D1 F25D 45FC 81B4 C167 81C1 897E F2F3 4D01 D265 F02A ED17";
