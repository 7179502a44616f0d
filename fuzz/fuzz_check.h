// What a fuzz target uses to say a property failed: a message and an abort, which libFuzzer keeps
// as a crash with its input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

inline void fuzz_check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

inline std::string_view fuzz_text(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
