// UTF-8 decoding and encoding for the family's text helpers. Bytes that are not valid UTF-8 decode
// as U+FFFD, one replacement per bad sequence, and decoding always goes on.
#pragma once

#include <string>
#include <string_view>

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view code_points);
