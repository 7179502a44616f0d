// A WebDAV server's listing as a hostile or broken server can send it: the names taken from it
// lie directly below the folder asked about, so a fetch never reaches another folder through a
// name ("..", "a/b") or writes a path with a control character in it.
#include <cstdint>
#include <string>

#include "centre_inbox.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto hrefs = multistatus_hrefs(fuzz_text(data, size));
    for (const std::string_view folder : {"/centre/inbox/", "/centre/inbox/tab1/", "/"}) {
        for (const std::string& name : names_below(hrefs, folder)) {
            const std::string_view bare =
                std::string_view(name).substr(0, name.size() - (name.ends_with('/') ? 1 : 0));
            fuzz_check(!bare.empty() && bare != "." && bare != "..", "a name is not a step");
            fuzz_check(bare.find('/') == std::string_view::npos, "a name lies directly below");
            for (const char byte : name) {
                fuzz_check(static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7f,
                           "a name holds no control character");
            }
        }
    }
    return 0;
}
