#include "utf8.h"

namespace {

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const auto lead = static_cast<unsigned char>(text[index]);
        std::size_t length = 0;
        char32_t code_point = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            result.push_back(lead);
            ++index;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code_point = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code_point = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code_point = lead & 0x07;
            minimum = 0x10000;
        } else {
            result.push_back(REPLACEMENT_CHARACTER);
            ++index;
            continue;
        }
        std::size_t consumed = 1;
        while (consumed < length && index + consumed < text.size() &&
               is_continuation(static_cast<unsigned char>(text[index + consumed]))) {
            code_point =
                (code_point << 6) | (static_cast<unsigned char>(text[index + consumed]) & 0x3F);
            ++consumed;
        }
        const bool complete = consumed == length;
        const bool valid = complete && code_point >= minimum && code_point <= 0x10FFFF &&
                           !(code_point >= 0xD800 && code_point <= 0xDFFF);
        result.push_back(valid ? code_point : REPLACEMENT_CHARACTER);
        index += consumed;
    }
    return result;
}

std::string encode_utf8(std::u32string_view code_points) {
    std::string result;
    for (char32_t code_point : code_points) {
        if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
            code_point = REPLACEMENT_CHARACTER;
        }
        if (code_point < 0x80) {
            result.push_back(static_cast<char>(code_point));
        } else if (code_point < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
            result.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
        } else if (code_point < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
            result.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
            result.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
        }
    }
    return result;
}

std::wstring utf8_to_wide(std::string_view text) {
    std::wstring wide;
    for (const char32_t letter : decode_utf8(text)) {
        if constexpr (sizeof(wchar_t) == 2) {
            if (letter > 0xFFFF) {
                const char32_t beyond = letter - 0x10000;
                wide += static_cast<wchar_t>(0xD800 + (beyond >> 10));
                wide += static_cast<wchar_t>(0xDC00 + (beyond & 0x3FF));
                continue;
            }
        }
        wide += static_cast<wchar_t>(letter);
    }
    return wide;
}

std::string path_to_utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::filesystem::path utf8_to_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string percent_encoded(std::string_view text, std::string_view also_plain) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char character : text) {
        const auto value = static_cast<unsigned char>(character);
        const bool plain = (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z') ||
                           (value >= '0' && value <= '9') || value == '-' || value == '_' ||
                           value == '.' || value == '~' ||
                           also_plain.find(character) != std::string_view::npos;
        if (plain) {
            encoded += character;
        } else {
            encoded += '%';
            encoded += HEX[value >> 4];
            encoded += HEX[value & 15];
        }
    }
    return encoded;
}
