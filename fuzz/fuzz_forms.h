// The forms a CSV file written by another program takes: a byte-order mark before it, and LF or
// a CR alone instead of CR LF. The fuzz targets read each and expect what the CR LF text reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// text with every CR LF written as replacement.
inline std::string with_line_ends(std::string_view text, std::string_view replacement) {
    std::string changed;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text.substr(index).starts_with("\r\n")) {
            changed += replacement;
            ++index;
        } else {
            changed += text[index];
        }
    }
    return changed;
}

// A CR LF text as a byte-order mark before it, and with LF and with CR-only line ends.
inline std::vector<std::string> line_end_forms(std::string_view text) {
    return {"\xEF\xBB\xBF" + std::string(text), with_line_ends(text, "\n"),
            with_line_ends(text, "\r"), "\xEF\xBB\xBF" + with_line_ends(text, "\r")};
}

// Whether a value holds a line break (which the forms above would change with the line ends).
inline bool holds_line_break(std::string_view value) {
    return value.find_first_of("\r\n") != std::string_view::npos;
}
