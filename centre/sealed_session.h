// One finished session as it travels from a device to the centre: the player, the session's row and
// its answer rows in the logs' own forms, packed into one text and sealed for the centre's public
// key (libsodium's sealed box), so only the staff computer, which holds the secret key, can read
// it. The device seals (the rule book), the staff computer opens (centre_inbox.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "local_clock.h"
#include "shared_session_logger.h"

// One session of one player, as the device's logs hold it.
struct SessionParcel {
    std::string device;        // the device's name at the centre (its account)
    std::string code;          // the player's code
    std::string name;          // the player's name as the device's carer typed it
    std::string sessions_csv;  // header row and the session's one row, CR LF
    std::string answers_csv;   // header row and the session's answer rows, CR LF
    friend bool operator==(const SessionParcel&, const SessionParcel&) = default;
};

// The parcel as one text: a first line naming the form, then each part after a line with its name
// and length in bytes.
std::string pack_parcel(const SessionParcel& parcel);

// A packed parcel read back; absent when the text is not one (cut short, another form).
std::optional<SessionParcel> unpack_parcel(std::string_view text);

// The parcel of a session the logger has just closed: its rows under the logs' header rows. The
// device, the code and the name are left for the caller.
SessionParcel parcel_of_finished(const FinishedSession& finished);

using CentrePublicKey = std::array<std::uint8_t, 32>;
using CentreSecretKey = std::array<std::uint8_t, 32>;

struct CentreKeys {
    CentrePublicKey public_key{};
    CentreSecretKey secret_key{};
};

// Starts libsodium; false when it cannot (no source of randomness). Every function below calls it.
bool crypto_ready();

// A new key pair from the system's randomness.
CentreKeys make_centre_keys();
// The key pair a seed always makes: for the screenshot tour, whose screens must repeat exactly.
// Never for a centre's real keys.
using CentreKeySeed = std::array<std::uint8_t, 32>;
CentreKeys centre_keys_from_seed(const CentreKeySeed& seed);

// The bytes of a sealed file: a first line naming the form, then the sealed box of text.
std::string seal_text(const CentrePublicKey& key, std::string_view text);

// Why a sealed file could not be opened.
enum class OpenFault { none, not_sealed, other_key };

struct OpenedText {
    std::string text;
    OpenFault fault{OpenFault::none};
};

// Opens a sealed file with the centre's keys: its text, or not_sealed for bytes of another form or
// cut short, other_key for a box sealed for another key or altered on the way.
OpenedText open_sealed(const CentreKeys& keys, std::string_view bytes);

// Bytes as base64 text (the standard alphabet, with padding).
std::string base64_of(std::span<const std::uint8_t> bytes);

// centre.pub as the staff computer publishes it: a first line naming the form, the key in base64.
std::string public_key_file(const CentrePublicKey& key);
std::optional<CentrePublicKey> parse_public_key_file(std::string_view text);

// The file that keeps both keys on the staff computer (and its backup), and reads it back.
std::string keys_file(const CentreKeys& keys);
std::optional<CentreKeys> parse_keys_file(std::string_view text);

// Bytes as upper-case hexadecimal digits in groups of four, separator between groups: what a carer
// reads aloud and compares.
std::string grouped_hex(std::span<const std::uint8_t> bytes, char separator);

// What the carer compares between a device and the staff computer: sixteen hexadecimal digits of
// the key's hash in four groups, "3F7A-91C2-0B4E-D5A8".
std::string key_fingerprint(const CentrePublicKey& key);

// A sealed file's name, unique by construction: the device's sequence number and 64 random bits,
// "s000042-1f2e3d4c5b6a7988.sealed". Nothing in it tells who played or when.
std::string sealed_file_name(std::uint64_t sequence);

// Whether a name is one sealed_file_name could have made.
bool valid_sealed_file_name(std::string_view name);
