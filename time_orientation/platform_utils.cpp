#include "platform_utils.h"

#include "../shared_session_logger.h"
#include "../utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#ifdef TAVLO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#endif

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <tuple>

#include "default_font_data.h"
#ifdef __EMSCRIPTEN__
#include "web_host.h"
#endif

namespace {

// value kept between minimum and maximum; a value that is not a number gives maximum.
double clamp_between(double value, double minimum, double maximum) {
    return std::max(minimum, std::min(maximum, value));
}

}  // namespace

std::string platform_name(std::string_view identifier) {
    if (identifier.starts_with("win")) {
        return "Windows";
    }
    if (identifier.starts_with("darwin")) {
        return "macOS";
    }
    if (identifier.starts_with("linux")) {
        return "Linux";
    }
    return std::string(identifier);
}

std::string get_platform() {
    return platform_name(PLATFORM_ID);
}
bool is_windows() {
    return PLATFORM_ID.starts_with("win");
}
bool is_macos() {
    return PLATFORM_ID.starts_with("darwin");
}
bool is_linux() {
    return PLATFORM_ID.starts_with("linux");
}

void setup_platform_environment() {
    if (is_windows()) {
        // Looked up at run time so that a system without the call simply goes without it.
        void* user32 = SDL_LoadObject("user32.dll");
        if (user32 == nullptr) {
            return;
        }
#ifdef _WIN32
        using DpiAwareFunction = int(__stdcall*)();
#else
        using DpiAwareFunction = int (*)();
#endif
        if (auto* declare_aware = reinterpret_cast<DpiAwareFunction>(
                SDL_LoadFunction(user32, "SetProcessDPIAware"))) {
            declare_aware();
        }
        SDL_UnloadObject(user32);
        return;
    }
    if (is_linux() && !IS_WEB_PLATFORM && SDL_getenv("SDL_AUDIODRIVER") == nullptr) {
        SDL_setenv("SDL_AUDIODRIVER", "pulseaudio", 0);
    }
}

void connect_console_output() {
#ifdef _WIN32
    // A windowed program starts without a console, so Explorer opens none for it. Started from a
    // command prompt, it writes to that prompt's console; output sent to a file or a pipe stays
    // there.
    const auto usable = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE;
    };
    const bool output_usable = usable(STD_OUTPUT_HANDLE);
    const bool errors_usable = usable(STD_ERROR_HANDLE);
    if ((!output_usable || !errors_usable) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!output_usable) {
            std::freopen("CONOUT$", "w", stdout);
        }
        if (!errors_usable) {
            std::freopen("CONOUT$", "w", stderr);
        }
    }
    // The texts are UTF-8, which a console shows as Hangul only in that code page; files and pipes
    // take the bytes as they are, and without a console the call does nothing.
    ::SetConsoleOutputCP(CP_UTF8);
#endif
}

std::string get_font_name() {
    if (is_windows()) {
        return "malgungothic";
    }
    if (is_macos()) {
        return "applegothic";
    }
    return "notosanscjkkr";
}

ResourceBase find_resource_base(const std::filesystem::path& program_dir) {
    std::error_code error;
    if (std::filesystem::is_directory(program_dir / "assets", error)) {
        return {program_dir, false};
    }
    const std::filesystem::path shared =
        (program_dir / ".." / "share" / "tavlo").lexically_normal();
    if (std::filesystem::is_directory(shared / "assets", error)) {
        return {shared, true};
    }
    return {program_dir, false};
}

namespace {

const std::filesystem::path& program_directory() {
    static const std::filesystem::path directory = [] {
        std::error_code ignored;
        if (char* found = SDL_GetBasePath()) {
            std::filesystem::path base = utf8_to_path(found);
            SDL_free(found);
            return std::filesystem::absolute(base, ignored);
        }
        return std::filesystem::current_path(ignored);
    }();
    return directory;
}

const ResourceBase& resource_base() {
    static const ResourceBase base = find_resource_base(program_directory());
    return base;
}

}  // namespace

std::filesystem::path resource_base_directory() {
    return resource_base().directory;
}

bool runs_installed() {
    return resource_base().installed;
}

std::optional<std::filesystem::path> portable_records_folder(
    const std::filesystem::path& program_dir) {
    std::error_code error;
    const std::filesystem::path folder = program_dir / "session_logs";
    if (std::filesystem::is_directory(folder, error)) {
        return folder;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> portable_records_folder() {
    return portable_records_folder(program_directory());
}

std::filesystem::path records_folder_for(const RecordsPlaces& places) {
    if (places.chosen) {
        return *places.chosen;
    }
    if (places.beside_program) {
        return *places.beside_program;
    }
    if (!places.installed && places.checkout) {
        return *places.checkout;
    }
    if (places.per_user) {
        if (const auto data = places.per_user()) {
            return *data / "session_logs";
        }
    }
    std::error_code ignored;
    return std::filesystem::current_path(ignored) / "session_logs";
}

std::optional<std::string> environment_text(const char* name) {
#ifdef _WIN32
    // The narrow environment is in the system's code page; the wide one holds every character.
    const std::filesystem::path wide_name(utf8_to_path(name));
    const wchar_t* value = ::_wgetenv(wide_name.c_str());
    if (value == nullptr) {
        return std::nullopt;
    }
    return path_to_utf8(std::filesystem::path(value));
#else
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
#endif
}

std::optional<std::filesystem::path> per_user_data_directory() {
    if (IS_WEB_PLATFORM) {
        return std::nullopt;
    }
    char* found = SDL_GetPrefPath("", "Tavlo");
    if (found == nullptr) {
        return std::nullopt;
    }
    // SDL gives UTF-8, which a Windows path holds as UTF-16.
    std::filesystem::path directory = utf8_to_path(found);
    SDL_free(found);
    return directory;
}

std::string get_resource_path(std::string_view relative_path) {
    return path_to_utf8(resource_base_directory() / utf8_to_path(relative_path));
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

// Hangul that the game's screens show on every visit: the level, question and score words, the
// answers' endings and the feedback. A face without them would draw Korean as empty boxes.
constexpr std::u32string_view HANGUL_SAMPLE = U"가단계문항점수오늘요일지금맞았습니다괜찮";

bool shows_hangul(const Font& font) {
    return std::all_of(HANGUL_SAMPLE.begin(), HANGUL_SAMPLE.end(),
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

const CanvasMetricsSource* web_canvas_metrics_source() {
#ifdef __EMSCRIPTEN__
    return &browser_canvas_metrics();
#else
    return nullptr;
#endif
}

std::optional<CanvasMetrics> get_web_canvas_metrics(const CanvasMetricsSource* page) {
    if (page == nullptr) {
        return std::nullopt;
    }
    return page->read_canvas_metrics();
}

namespace {

bool present_and_nonzero(const std::optional<double>& value) {
    return value && *value != 0.0;
}

Point scale_fraction(double relative_x, double relative_y, Size screen) {
    return {static_cast<int>(relative_x * screen.width),
            static_cast<int>(relative_y * screen.height)};
}

}  // namespace

std::optional<Point> map_web_client_to_screen(Size screen, double client_x, double client_y,
                                              const CanvasMetricsSource* page) {
    const auto metrics = get_web_canvas_metrics(page);
    if (!metrics || !metrics->left || !metrics->top || !present_and_nonzero(metrics->width) ||
        !present_and_nonzero(metrics->height)) {
        return std::nullopt;
    }
    const double relative_x = (client_x - *metrics->left) / *metrics->width;
    const double relative_y = (client_y - *metrics->top) / *metrics->height;
    // Checked before clamping, which would take a NaN to the canvas's far edge: a page that
    // reports no number presses nothing.
    if (std::isnan(relative_x) || std::isnan(relative_y)) {
        return std::nullopt;
    }
    return scale_fraction(clamp_between(relative_x, 0.0, 1.0), clamp_between(relative_y, 0.0, 1.0),
                          screen);
}

std::optional<Point> get_touch_pos(const PointerEvent& event, Size screen,
                                   const CanvasMetricsSource* page) {
    if (event.pos) {
        return event.pos;
    }
    const bool has_finger_point = event.x && event.y;
    if (const auto metrics = get_web_canvas_metrics(page)) {
        if (metrics->clientX && metrics->clientY) {
            if (auto mapped =
                    map_web_client_to_screen(screen, *metrics->clientX, *metrics->clientY, page)) {
                return mapped;
            }
        }
        if (has_finger_point && present_and_nonzero(metrics->viewportWidth) &&
            present_and_nonzero(metrics->viewportHeight)) {
            if (auto mapped = map_web_client_to_screen(screen, *event.x * *metrics->viewportWidth,
                                                       *event.y * *metrics->viewportHeight, page)) {
                return mapped;
            }
        }
    }
    if (has_finger_point && !std::isnan(*event.x) && !std::isnan(*event.y)) {
        return scale_fraction(clamp_between(*event.x, 0.0, 1.0), clamp_between(*event.y, 0.0, 1.0),
                              screen);
    }
    return std::nullopt;
}

Rect letterbox_area(Size window, Size logical) {
    if (window.width <= 0 || window.height <= 0 || logical.width <= 0 || logical.height <= 0) {
        return {0, 0, logical.width, logical.height};
    }
    const double scale = std::min(static_cast<double>(window.width) / logical.width,
                                  static_cast<double>(window.height) / logical.height);
    const int width =
        std::clamp(static_cast<int>(std::lround(logical.width * scale)), 1, window.width);
    const int height =
        std::clamp(static_cast<int>(std::lround(logical.height * scale)), 1, window.height);
    return {(window.width - width) / 2, (window.height - height) / 2, width, height};
}

Point window_to_logical(Point window_point, Rect area, Size logical) {
    if (area.w <= 0 || area.h <= 0) {
        return window_point;
    }
    const auto map_axis = [](int value, int start, int length, int logical_length) {
        return static_cast<int>(
            std::floor(static_cast<double>(value - start) * logical_length / length));
    };
    return {map_axis(window_point.x, area.x, area.w, logical.width),
            map_axis(window_point.y, area.y, area.h, logical.height)};
}
