// The built-in Korean font's TrueType bytes, compiled into the program by the build
// (cmake/embed_file.cmake writes the definitions). The platform utilities open it when no other
// font can be found.
#pragma once

#include <cstddef>

extern const unsigned char default_font_data[];
extern const std::size_t default_font_size;
