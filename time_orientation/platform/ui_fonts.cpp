#include "ui_fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#ifdef TAVLO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

#include "default_font_data.h"
#include "language.h"
#include "platform.h"
#include "utf8.h"

std::string get_font_name() {
    if (is_windows()) {
        return "malgungothic";
    }
    if (is_macos()) {
        return "applegothic";
    }
    return "notosanscjkkr";
}

std::optional<std::string> find_font_candidate(const std::filesystem::path& base) {
    const std::filesystem::path candidates[] = {std::filesystem::path(FONT_RELATIVE_PATH),
                                                "malgun.ttf", "NotoSansKR-VF.ttf"};
    for (const auto& candidate : candidates) {
        const std::filesystem::path full = base / candidate;
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(full, error))) {
            return path_to_utf8(full);
        }
    }
    return std::nullopt;
}

std::optional<std::string> get_font_path() {
    return find_font_candidate(resource_base_directory());
}

namespace {

#ifdef TAVLO_HAVE_FONTCONFIG
std::string reduce_family_name(std::string_view name) {
    std::string reduced;
    for (const char character : name) {
        if (character != ' ') {
            reduced.push_back(
                static_cast<char>(std::tolower(static_cast<unsigned char>(character))));
        }
    }
    return reduced;
}

std::optional<InstalledFont> query_fontconfig(const std::string& reduced_name) {
    // A configuration of our own, released after the one lookup, so nothing stays allocated.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fonts = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    std::optional<InstalledFont> best;
    std::tuple<int, std::string, int> best_rank;
    for (int font = 0; fonts != nullptr && font < fonts->nfont; ++font) {
        FcPattern* face = fonts->fonts[font];
        bool named = false;
        FcChar8* family = nullptr;
        for (int name = 0; FcPatternGetString(face, FC_FAMILY, name, &family) == FcResultMatch;
             ++name) {
            named =
                named || reduce_family_name(reinterpret_cast<const char*>(family)) == reduced_name;
        }
        FcChar8* file = nullptr;
        if (!named || FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        int index = 0;
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(face, FC_INDEX, 0, &index);
        FcPatternGetInteger(face, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(face, FC_SLANT, 0, &slant);
        // The upright regular face first; among equals the first file name, for a stable choice.
        std::tuple<int, std::string, int> rank{
            std::abs(weight - FC_WEIGHT_REGULAR) + (slant == FC_SLANT_ROMAN ? 0 : 1000),
            reinterpret_cast<const char*>(file), index};
        if (!best || rank < best_rank) {
            best = InstalledFont{reinterpret_cast<const char*>(file), index};
            best_rank = rank;
        }
    }
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    if (objects != nullptr) {
        FcObjectSetDestroy(objects);
    }
    if (pattern != nullptr) {
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return best;
}
#endif

// Whether the face has the Hangul that the game's screens show on every visit.
bool shows_hangul(const Font& font) {
    const std::u32string sample = decode_utf8(HANGUL_SAMPLE);
    return std::all_of(sample.begin(), sample.end(),
                       [&font](char32_t code_point) { return font.has_glyph(code_point); });
}

// Opens a face with SDL_ttf initialised for it; the Font releases both. Absent when it fails or
// when a face other than the built-in one cannot show the game's Hangul.
std::optional<Font> open_face(int size, Font::Origin origin, const auto& open) {
    if (TTF_Init() != 0) {
        return std::nullopt;
    }
    if (TTF_Font* face = open()) {
        Font font(face, size, origin);
        if (origin == Font::Origin::built_in || shows_hangul(font)) {
            return font;
        }
        return std::nullopt;  // the Font gives the face and its initialisation back
    }
    TTF_Quit();
    return std::nullopt;
}

}  // namespace

std::optional<InstalledFont> find_family_in_folder(const std::filesystem::path& folder,
                                                   std::string_view reduced_name) {
    // The file names the families ship under on the systems that have them.
    struct KnownFamily {
        std::string_view name;
        std::string_view file;
    };
    constexpr KnownFamily KNOWN_FAMILIES[] = {{"malgungothic", "malgun.ttf"}};
    for (const auto& family : KNOWN_FAMILIES) {
        if (family.name != reduced_name) {
            continue;
        }
        const std::filesystem::path file = folder / family.file;
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return InstalledFont{path_to_utf8(file), 0};
        }
    }
    return std::nullopt;
}

namespace {

#ifdef _WIN32
// Where Windows keeps its fonts: Fonts in the Windows directory (%WINDIR%\Fonts).
std::optional<std::filesystem::path> windows_fonts_folder() {
    wchar_t directory[MAX_PATH];
    const UINT length = ::GetWindowsDirectoryW(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return std::nullopt;
    }
    return std::filesystem::path(directory) / "Fonts";
}
#endif

}  // namespace

std::optional<InstalledFont> find_installed_family(std::string_view reduced_name) {
    static std::map<std::string, std::optional<InstalledFont>, std::less<>> found;
    if (const auto known = found.find(reduced_name); known != found.end()) {
        return known->second;
    }
    std::optional<InstalledFont> result;
#ifdef TAVLO_HAVE_FONTCONFIG
    result = query_fontconfig(std::string(reduced_name));
#elif defined(_WIN32)
    if (const auto folder = windows_fonts_folder()) {
        result = find_family_in_folder(*folder, reduced_name);
    }
#endif
    found.emplace(std::string(reduced_name), result);
    return result;
}

Font open_default_font(int size) {
    auto font = open_face(size, Font::Origin::built_in, [size] {
        SDL_RWops* bytes =
            SDL_RWFromConstMem(default_font_data, static_cast<int>(default_font_size));
        return bytes != nullptr ? TTF_OpenFontRW(bytes, 1, size) : nullptr;
    });
    if (!font) {
        throw std::runtime_error(std::string("cannot open the built-in font: ") + TTF_GetError());
    }
    return std::move(*font);
}

Font load_ui_font(int size, const FontLookup& lookup) {
    if (const auto path = find_font_candidate(lookup.base_directory)) {
        // Only the first existing candidate is tried; when it cannot be opened or shows no Hangul,
        // the installed family is next.
        if (auto font = open_face(size, Font::Origin::candidate_file,
                                  [&] { return TTF_OpenFont(path->c_str(), size); })) {
            return std::move(*font);
        }
    }
    if (const auto installed = find_installed_family(lookup.family)) {
        if (auto font = open_face(size, Font::Origin::installed_family, [&] {
                return TTF_OpenFontIndex(installed->file.c_str(), size, installed->index);
            })) {
            return std::move(*font);
        }
    }
    return open_default_font(size);
}
