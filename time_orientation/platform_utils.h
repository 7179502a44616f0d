// Everything that depends on the system the game runs on: the platform's name, the process set-up
// before the window opens, the resource files, the interface font with its fallbacks, and turning
// mouse and touch presses into screen pixels (in the browser build with the canvas geometry the
// host page publishes).
//
// Limits: the installed-family lookup uses fontconfig where fontconfig is (Linux and the BSDs), and
// Windows's Fonts folder on Windows; elsewhere the font candidates and the built-in default font
// serve.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "../font.h"
#include "../geometry.h"
#include "constants.h"
#include "page_link.h"

// The platform identifier, fixed when the program is built.
#if defined(__EMSCRIPTEN__)
inline constexpr std::string_view PLATFORM_ID = "emscripten";
#elif defined(_WIN32)
inline constexpr std::string_view PLATFORM_ID = "win32";
#elif defined(__APPLE__)
inline constexpr std::string_view PLATFORM_ID = "darwin";
#elif defined(__linux__)
inline constexpr std::string_view PLATFORM_ID = "linux";
#elif defined(__FreeBSD__)
inline constexpr std::string_view PLATFORM_ID = "freebsd";
#elif defined(__OpenBSD__)
inline constexpr std::string_view PLATFORM_ID = "openbsd";
#elif defined(__NetBSD__)
inline constexpr std::string_view PLATFORM_ID = "netbsd";
#else
inline constexpr std::string_view PLATFORM_ID = "unknown";
#endif

inline constexpr bool IS_WEB_PLATFORM = PLATFORM_ID == "emscripten";

#ifdef _WIN32
inline constexpr std::string_view FONT_RELATIVE_PATH = "assets\\fonts\\malgun.ttf";
#else
inline constexpr std::string_view FONT_RELATIVE_PATH = "assets/fonts/malgun.ttf";
#endif

// The display name for a platform identifier: "Windows", "macOS", "Linux", or the identifier
// itself.
std::string platform_name(std::string_view identifier);
std::string get_platform();
bool is_windows();
bool is_macos();
bool is_linux();

// Prepares the process before SDL opens the window: declares display-scaling awareness on Windows;
// on Linux chooses the pulseaudio sound driver unless SDL_AUDIODRIVER is present, even empty.
void setup_platform_environment();

// Sends standard output and errors of a windowed Windows program to the console it was started
// from, when it has no other place for them; does nothing elsewhere.
void connect_console_output();

// The installed font family asked for by its reduced name (lower case, no spaces): "malgungothic"
// on Windows, "applegothic" on macOS, "notosanscjkkr" elsewhere.
std::string get_font_name();

// Where the program's resources are for a program in program_dir: program_dir itself when its
// assets/ folder is beside it (a build, or a copy moved with its assets), else ../share/tavlo when
// that holds them (an installed program, in any prefix), else program_dir.
struct ResourceBase {
    std::filesystem::path directory;
    bool installed{false};  // found under ../share/tavlo
};
ResourceBase find_resource_base(const std::filesystem::path& program_dir);

// The directory of the program's own files, found at run time from the program's own location, so
// the program can be moved together with its resources.
std::filesystem::path resource_base_directory();
// Whether this program runs installed (its resources under ../share/tavlo).
bool runs_installed();
// The player's own data folder that SDL names for the game ("Tavlo" under ~/.local/share, or
// XDG_DATA_HOME, on Linux; under %APPDATA% on Windows), made if missing; absent in the browser or
// when it cannot be made.
std::optional<std::filesystem::path> per_user_data_directory();

// session_logs/ beside the program in program_dir when that folder exists: a portable copy, whose
// records travel with it (on a USB stick, say).
std::optional<std::filesystem::path> portable_records_folder(
    const std::filesystem::path& program_dir);
// The same for this program.
std::optional<std::filesystem::path> portable_records_folder();

// The places the records may go to, most wanted first.
struct RecordsPlaces {
    std::optional<std::filesystem::path> chosen;  // the command line's, else the environment's
    std::optional<std::filesystem::path> beside_program;  // portable_records_folder()
    bool installed{false};                                // runs_installed()
    std::optional<std::filesystem::path> checkout;  // family_log_dir(): a build from a checkout
    // per_user_data_directory(), asked only when it is the place: SDL makes the folder it names.
    std::function<std::optional<std::filesystem::path>()> per_user;
};
// The folder the records go to: the one chosen, else the portable folder beside the program, else
// the checkout's for a program that is not installed, else session_logs/ in the player's data
// folder, else session_logs/ of the working directory.
std::filesystem::path records_folder_for(const RecordsPlaces& places);

// An environment variable's value as UTF-8, or absent when unset.
std::optional<std::string> environment_text(const char* name);

// The base directory joined with relative_path; nothing on disk is examined.
std::string get_resource_path(std::string_view relative_path);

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

// A pointer press in our own small vocabulary: a mouse press carries a pixel position, a finger
// press a position normalised to 0..1.
struct PointerEvent {
    std::optional<Point> pos;
    std::optional<double> x;
    std::optional<double> y;
};

// The page of the browser build; absent on the desktop, where no page exists.
const CanvasMetricsSource* web_canvas_metrics_source();

// The metrics object of the page, or absent.
std::optional<CanvasMetrics> get_web_canvas_metrics(const CanvasMetricsSource* page);

// A point in page client coordinates mapped onto the screen's pixels; points outside the canvas go
// to its nearest edge. Absent without usable canvas geometry (no left or top, or a zero width or
// height).
std::optional<Point> map_web_client_to_screen(Size screen, double client_x, double client_y,
                                              const CanvasMetricsSource* page);

// The screen position of a press, or absent when none can be made out. screen is the current size
// of the drawing surface in pixels.
std::optional<Point> get_touch_pos(const PointerEvent& event, Size screen,
                                   const CanvasMetricsSource* page = web_canvas_metrics_source());

// Where the logical frame lies in a window of another size: scaled to fit with its aspect kept and
// centred, the rest of the window left as bars.
Rect letterbox_area(Size window, Size logical);
// A window pixel mapped back to the logical frame shown in area.
Point window_to_logical(Point window_point, Rect area, Size logical);
