// A centre's own certificate authority, as a device trusts it on first use: the carer compares
// the fingerprint the device shows with the one the staff computer printed, and the device keeps
// the authority's certificate (PEM) to trust beside the system's authorities from then on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The last certificate of a PEM text that holds a chain (the server's own first, its authority
// last), with its BEGIN and END lines; absent when the text holds none.
std::optional<std::string> last_pem_certificate(std::string_view pem);

// The SHA-256 of a PEM certificate's DER bytes in sixteen groups of four hexadecimal digits,
// "3F7A 91C2 ... D5A8", as centre-server.sh prints it; absent for a text that holds none.
std::optional<std::string> certificate_fingerprint(std::string_view pem);

// Whether an address goes over plain HTTP, where a password can be read on the network.
bool plain_http_address(std::string_view address);
