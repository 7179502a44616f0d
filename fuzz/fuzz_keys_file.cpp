// The staff computer's keys file and a centre's centre.pub as a stranger or a broken disk can
// leave them: keys that read are a pair that opens what is sealed for them, and read back alike.
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "sealed_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_text(data, size);
    if (const auto keys = parse_keys_file(text)) {
        const auto again = parse_keys_file(keys_file(*keys));
        fuzz_check(
            again && again->public_key == keys->public_key && again->secret_key == keys->secret_key,
            "keys read back alike once written");
        const OpenedText opened = open_sealed(*keys, seal_text(keys->public_key, "parcel"));
        fuzz_check(opened.fault == OpenFault::none && opened.text == "parcel",
                   "the keys open what is sealed for them");
        fuzz_check(key_fingerprint(keys->public_key).size() == 19, "a fingerprint's form");
    }
    if (const auto key = parse_public_key_file(text)) {
        fuzz_check(parse_public_key_file(public_key_file(*key)) == key,
                   "a public key reads back alike once written");
    }
    return 0;
}
