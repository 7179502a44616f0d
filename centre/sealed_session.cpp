#include "sealed_session.h"

#include <sodium.h>

#include <cassert>
#include <charconv>
#include <cstdio>
#include <span>
#include <tuple>
#include <vector>

#include "csv.h"
#include "shared_session_logger.h"

namespace {

constexpr std::string_view PARCEL_FORM = "tavlo-session 1\r\n";
constexpr std::string_view SEALED_FORM = "tavlo-sealed 1\n";
constexpr std::string_view PUBLIC_KEY_FORM = "tavlo-centre-key 1\n";
constexpr std::string_view KEYS_FORM = "tavlo-centre-keys 1\n";
constexpr std::string_view PLAYER_COLUMNS_OF_PARCEL[] = {"device", "code", "name"};

void add_part(std::string& text, std::string_view name, std::string_view part) {
    text += name;
    text += ' ';
    text += std::to_string(part.size());
    text += "\r\n";
    text += part;
}

// Takes "<name> <length>\r\n<bytes>" from the front of text.
std::optional<std::string_view> take_part(std::string_view& text, std::string_view name) {
    if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != ' ') {
        return std::nullopt;
    }
    text.remove_prefix(name.size() + 1);
    const std::size_t line_end = text.find("\r\n");
    if (line_end == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + line_end, length);
    if (error != std::errc{} || end != text.data() + line_end || line_end == 0) {
        return std::nullopt;
    }
    text.remove_prefix(line_end + 2);
    if (length > text.size()) {
        return std::nullopt;
    }
    const std::string_view part = text.substr(0, length);
    text.remove_prefix(length);
    return part;
}

template <std::size_t N>
bool from_base64(std::string_view text, std::array<std::uint8_t, N>& bytes) {
    std::size_t length = 0;
    return sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                             nullptr, sodium_base64_VARIANT_ORIGINAL) == 0 &&
           length == N;
}

// The lines of a small key file after its form line, line ends LF or CR LF.
std::optional<std::vector<std::string_view>> key_lines(std::string_view text,
                                                       std::string_view form) {
    if (!text.starts_with(form)) {
        return std::nullopt;
    }
    text.remove_prefix(form.size());
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

}  // namespace

std::string base64_of(std::span<const std::uint8_t> bytes) {
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.find('\0'));
    return text;
}

std::string pack_parcel(const SessionParcel& parcel) {
    std::string text(PARCEL_FORM);
    add_part(
        text, "player",
        csv_header(PLAYER_COLUMNS_OF_PARCEL) + csv_row({parcel.device, parcel.code, parcel.name}));
    add_part(text, "sessions", parcel.sessions_csv);
    add_part(text, "answers", parcel.answers_csv);
    return text;
}

std::optional<SessionParcel> unpack_parcel(std::string_view text) {
    if (!text.starts_with(PARCEL_FORM)) {
        return std::nullopt;
    }
    text.remove_prefix(PARCEL_FORM.size());
    const auto player = take_part(text, "player");
    const auto sessions = player ? take_part(text, "sessions") : std::nullopt;
    const auto answers = sessions ? take_part(text, "answers") : std::nullopt;
    if (!answers || !text.empty()) {
        return std::nullopt;
    }
    SessionParcel parcel;
    int rows = 0;
    for_each_csv_row(*player, PLAYER_COLUMNS_OF_PARCEL, PLAYER_COLUMNS_OF_PARCEL,
                     [&](const CsvRow& row) {
                         parcel.device = row["device"];
                         parcel.code = row["code"];
                         parcel.name = row["name"];
                         ++rows;
                         return true;
                     });
    if (rows != 1) {
        return std::nullopt;
    }
    parcel.sessions_csv = *sessions;
    parcel.answers_csv = *answers;
    return parcel;
}

SessionParcel parcel_of_finished(const FinishedSession& finished) {
    SessionParcel parcel;
    parcel.sessions_csv = csv_header(SESSION_COLUMNS) + finished.session_row;
    parcel.answers_csv = csv_header(ANSWER_COLUMNS);
    for (const std::string& row : finished.answer_rows) {
        parcel.answers_csv += row;
    }
    return parcel;
}

bool crypto_ready() {
    // Safe to call again: libsodium starts once and says so with 1.
    return sodium_init() >= 0;
}

CentreKeys make_centre_keys() {
    [[maybe_unused]] const bool ready = crypto_ready();
    assert(ready && "libsodium could not start: the system gives no randomness");
    CentreKeys keys;
    crypto_box_keypair(keys.public_key.data(), keys.secret_key.data());
    return keys;
}

CentreKeys centre_keys_from_seed(const CentreKeySeed& seed) {
    [[maybe_unused]] const bool ready = crypto_ready();
    assert(ready && "libsodium could not start: the system gives no randomness");
    static_assert(crypto_box_SEEDBYTES == std::tuple_size_v<CentreKeySeed>);
    CentreKeys keys;
    crypto_box_seed_keypair(keys.public_key.data(), keys.secret_key.data(), seed.data());
    return keys;
}

std::string seal_text(const CentrePublicKey& key, std::string_view text) {
    [[maybe_unused]] const bool ready = crypto_ready();
    assert(ready && "libsodium could not start: the system gives no randomness");
    std::string sealed(SEALED_FORM);
    const std::size_t start = sealed.size();
    sealed.resize(start + crypto_box_SEALBYTES + text.size());
    crypto_box_seal(reinterpret_cast<unsigned char*>(sealed.data() + start),
                    reinterpret_cast<const unsigned char*>(text.data()), text.size(), key.data());
    return sealed;
}

OpenedText open_sealed(const CentreKeys& keys, std::string_view bytes) {
    if (!crypto_ready() || !bytes.starts_with(SEALED_FORM) ||
        bytes.size() < SEALED_FORM.size() + crypto_box_SEALBYTES) {
        return {{}, OpenFault::not_sealed};
    }
    bytes.remove_prefix(SEALED_FORM.size());
    std::string text(bytes.size() - crypto_box_SEALBYTES, '\0');
    if (crypto_box_seal_open(reinterpret_cast<unsigned char*>(text.data()),
                             reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                             keys.public_key.data(), keys.secret_key.data()) != 0) {
        return {{}, OpenFault::other_key};
    }
    return {std::move(text), OpenFault::none};
}

std::string public_key_file(const CentrePublicKey& key) {
    return std::string(PUBLIC_KEY_FORM) + base64_of(key) + "\n";
}

std::optional<CentrePublicKey> parse_public_key_file(std::string_view text) {
    const auto lines = key_lines(text, PUBLIC_KEY_FORM);
    CentrePublicKey key{};
    if (!lines || lines->size() != 1 || !crypto_ready() || !from_base64(lines->front(), key)) {
        return std::nullopt;
    }
    return key;
}

std::string keys_file(const CentreKeys& keys) {
    return std::string(KEYS_FORM) + "public " + base64_of(keys.public_key) + "\nsecret " +
           base64_of(keys.secret_key) + "\n";
}

std::optional<CentreKeys> parse_keys_file(std::string_view text) {
    const auto lines = key_lines(text, KEYS_FORM);
    CentreKeys keys;
    if (!lines || lines->size() != 2 || !crypto_ready() || !(*lines)[0].starts_with("public ") ||
        !(*lines)[1].starts_with("secret ") ||
        !from_base64((*lines)[0].substr(7), keys.public_key) ||
        !from_base64((*lines)[1].substr(7), keys.secret_key)) {
        return std::nullopt;
    }
    // A public key that does not belong to the secret one would seal files nobody can open.
    CentrePublicKey derived{};
    crypto_scalarmult_base(derived.data(), keys.secret_key.data());
    if (derived != keys.public_key) {
        return std::nullopt;
    }
    return keys;
}

std::string grouped_hex(std::span<const std::uint8_t> bytes, char separator) {
    std::string text;
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        if (index > 0 && index % 2 == 0) {
            text += separator;
        }
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", bytes[index]);
        text += digits;
    }
    return text;
}

std::string key_fingerprint(const CentrePublicKey& key) {
    [[maybe_unused]] const bool ready = crypto_ready();
    std::array<std::uint8_t, crypto_generichash_BYTES> hash{};
    crypto_generichash(hash.data(), hash.size(), key.data(), key.size(), nullptr, 0);
    return grouped_hex(std::span(hash).first(8), '-');
}

std::string sealed_file_name(std::uint64_t sequence) {
    [[maybe_unused]] const bool ready = crypto_ready();
    std::uint64_t random = 0;
    randombytes_buf(&random, sizeof random);
    char name[64];
    std::snprintf(name, sizeof name, "s%06llu-%016llx.sealed",
                  static_cast<unsigned long long>(sequence),
                  static_cast<unsigned long long>(random));
    return name;
}

bool valid_sealed_file_name(std::string_view name) {
    constexpr std::string_view suffix = ".sealed";
    if (name.size() < 1 + 6 + 1 + 16 + suffix.size() || name.front() != 's' ||
        !name.ends_with(suffix)) {
        return false;
    }
    name.remove_prefix(1);
    name.remove_suffix(suffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || dash < 6 || name.size() - dash - 1 != 16) {
        return false;
    }
    for (std::size_t index = 0; index < name.size(); ++index) {
        const char character = name[index];
        const bool digit = character >= '0' && character <= '9';
        const bool hex = digit || (character >= 'a' && character <= 'f');
        if (index != dash && !(index < dash ? digit : hex)) {
            return false;
        }
    }
    return true;
}
