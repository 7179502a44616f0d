// A short, stable name for some texts: sixteen hex digits of 64-bit FNV-1a over each part, each
// followed by the byte 0xff, so ("ab", "c") and ("a", "bc") differ. The same texts give the same
// digest in every build and on every system; it tells texts apart, it does not keep them secret.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

std::string text_digest(std::initializer_list<std::string_view> parts);
