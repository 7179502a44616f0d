// UTF-8 decoding and encoding for the family's text helpers. Bytes that are not valid UTF-8 decode
// as U+FFFD, one replacement per bad sequence, and decoding always goes on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view code_points);
// UTF-8 text as the system's wide characters, for Windows's own calls: UTF-16 where wchar_t has 16
// bits (a letter beyond the first plane takes two), one letter each where it has 32.
std::wstring utf8_to_wide(std::string_view text);

// A path as UTF-8 text, and UTF-8 text as a path. Windows keeps paths in UTF-16 and would turn them
// into the system's code page through path::string(), losing Hangul on most machines; these keep
// every character on every system.
std::string path_to_utf8(const std::filesystem::path& path);
std::filesystem::path utf8_to_path(std::string_view text);

// The text as an address's path needs it: every byte outside the unreserved characters (letters,
// digits, "-", ".", "_", "~") and also_plain written as %XX, so Hangul goes as its UTF-8 bytes.
std::string percent_encoded(std::string_view text, std::string_view also_plain);
