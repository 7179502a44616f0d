// The interface font: the file shipped with the game, else the installed Korean family (through
// fontconfig where it is, Windows's Fonts folder on Windows), else the built-in default font.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "font.h"
#include "resource_paths.h"

#ifdef _WIN32
inline constexpr std::string_view FONT_RELATIVE_PATH = "assets\\fonts\\malgun.ttf";
#else
inline constexpr std::string_view FONT_RELATIVE_PATH = "assets/fonts/malgun.ttf";
#endif

// The installed font family asked for by its reduced name (lower case, no spaces): "malgungothic"
// on Windows, "applegothic" on macOS, "notosanscjkkr" elsewhere.
std::string get_font_name();

// The first font candidate that exists below base: assets/fonts/malgun.ttf, then malgun.ttf and
// NotoSansKR-VF.ttf directly in base.
std::optional<std::string> find_font_candidate(const std::filesystem::path& base);
// The first font candidate below the resource base directory.
std::optional<std::string> get_font_path();

// An installed font face: its file and its face index within the file.
struct InstalledFont {
    std::string file;
    int index{0};
};
// The regular face of the installed family whose name, lower-cased without spaces, equals
// reduced_name; absent when none is installed or the lookup fails. Looked up once per name.
std::optional<InstalledFont> find_installed_family(std::string_view reduced_name);

// The face of the family whose reduced name is given, in a folder of font files named as the
// family ships them (malgun.ttf for "malgungothic"); absent when the file is not there. This is the
// lookup for systems without fontconfig, in Windows's Fonts folder.
std::optional<InstalledFont> find_family_in_folder(const std::filesystem::path& folder,
                                                   std::string_view reduced_name);

// Where load_ui_font looks; tests point it elsewhere.
struct FontLookup {
    std::filesystem::path base_directory{resource_base_directory()};
    std::string family{get_font_name()};
};

// The interface font at size pixels: the first existing candidate file; when it cannot be opened
// or has no glyphs for the game's Hangul, the installed family, on the same terms; then the
// built-in Korean default font, which always opens. Throws
// std::runtime_error only if even the built-in font fails, which means the program itself is
// broken.
Font load_ui_font(int size, const FontLookup& lookup = {});
// The built-in default font at size pixels.
Font open_default_font(int size);
