// The desktop program's entry: the command line, the staff computer's commands, and the game in a
// window until it is closed.
#include <csignal>
#include <exception>
#include <optional>

#include <SDL.h>

#include "command_line.h"
#include "game_sounds.h"
#include "help_guides.h"
#include "language.h"
#include "levels.h"
#include "main_program.h"
#include "platform.h"
#include "platform_speaker.h"
#include "platform_transport.h"
#include "resource_paths.h"
#include "senior_helpers.h"
#include "staff_files.h"
#include "ui_fonts.h"
#include "utf8.h"

namespace {

#ifdef SIGHUP
// A closed terminal sends SIGHUP, which would end the process on the spot and lose the open
// session's row. SDL turns SIGTERM into a quit event, as a window close is; the hang-up becomes
// one. raise() is safe inside a signal handler.
void hang_up(int /*signal*/) {
    std::raise(SIGTERM);
}

// Ends the game like a window close on SIGHUP while it runs; the previous handling comes back
// after.
class HangUpAsQuit {
public:
    HangUpAsQuit() : previous_(std::signal(SIGHUP, hang_up)) {}
    ~HangUpAsQuit() { std::signal(SIGHUP, previous_); }
    HangUpAsQuit(const HangUpAsQuit&) = delete;
    HangUpAsQuit& operator=(const HangUpAsQuit&) = delete;

private:
    void (*previous_)(int);
};
#else
// Windows has no hang-up signal.
struct HangUpAsQuit {};
#endif

}  // namespace

int run_desktop_main(std::ostream& output, std::ostream& errors,
                     const std::function<std::unique_ptr<Game>()>& make_game) {
    output << startup_banner() << std::flush;
    [[maybe_unused]] const HangUpAsQuit hang_up_as_quit;
    std::unique_ptr<Game> game;
    int status = 0;
    try {
        game = make_game();
        game->run();
    } catch (const std::exception& failure) {
        errors << "Tavlo: " << failure.what() << '\n';
        status = 1;
    } catch (...) {
        errors << "Tavlo: unknown failure\n";
        status = 1;
    }
    if (game) {
        game->stop();
    }
    // The game releases its window and SDL's subsystems as it goes.
    game.reset();
    return status;
}

namespace {

// A small window of the game's own look with one line and "확인", open until the player closes it
// (a press, Enter, Space, Escape or the window's close). SDL's own message box draws with the X
// server's core fonts, which have no Hangul. Nothing shows where no display can be reached.
void show_notice(const std::string& line) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return;
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_Window* window =
        driver == "dummy" || driver == "offscreen"
            ? nullptr
            : SDL_CreateWindow(std::string(GAME_TITLE).c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, 1000, 360, SDL_WINDOW_SHOWN);
    if (window != nullptr) {
        const Font font = load_ui_font(34);
        const Rect button{500 - 120, 360 - 40 - 90, 240, 90};
        bool open = true;
        while (open) {
            if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
                // A frame of its own, where no window manager draws one.
                draw_panel(surface, {0, 0, 1000, 360}, COLORS.BACKGROUND, COLORS.HEADER_INK, 0, 4);
                draw_wrapped_text(surface, line, font, COLORS.BLACK, {40, 30, 920, 190}, 8);
                draw_button(surface, button, CONSOLE_TEXT::ALREADY_OPEN_CLOSE, font,
                            COLORS.HEADER_INK, COLORS.HEADER_INK, COLORS.WHITE);
                SDL_UpdateWindowSurface(window);
            }
            SDL_Event event;
            if (SDL_WaitEvent(&event) == 0) {
                break;
            }
            const bool key =
                event.type == SDL_KEYDOWN &&
                (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ||
                 event.key.keysym.sym == SDLK_SPACE || event.key.keysym.sym == SDLK_ESCAPE);
            const bool closed =
                event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
            open =
                !(key || closed || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_FINGERUP);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A staff computer keeps the centre's keys in the user's own data folder, apart from the records,
// which may travel on a stick or be shared.
std::optional<std::filesystem::path> centre_keys_file() {
    if (const auto data = per_user_data_directory()) {
        return *data / "centre-keys.txt";
    }
    return std::nullopt;
}

}  // namespace

std::optional<FolderLock> hold_records(const std::filesystem::path& records, std::ostream& errors,
                                       bool with_screen) {
    FolderLock lock = FolderLock::take(records);
    if (lock.state() != FolderLockState::elsewhere) {
        return lock;
    }
    std::string line(CONSOLE_TEXT::ALREADY_OPEN);
    line += path_to_utf8(records);
    errors << "Tavlo: " << line << '\n';
    if (with_screen) {
        show_notice(line);
    }
    return std::nullopt;
}

int desktop_entry(const std::vector<std::string>& arguments, std::ostream& output,
                  std::ostream& errors) {
    const auto chosen_folder = environment_text(RECORDS_DIR_VARIABLE);
    const CommandLine line =
        parse_command_line(arguments, chosen_folder ? chosen_folder->c_str() : nullptr);
    if (!line.error.empty()) {
        errors << "Tavlo: " << line.error << '\n' << CONSOLE_TEXT::SEE_HELP << '\n';
        return 2;
    }
    const auto records = [&line] {
        return records_folder_for({line.records_dir, portable_records_folder(), runs_installed(),
                                   family_log_dir(), per_user_data_directory});
    };
    if (line.help) {
        output << help_text(records(), guides_directory());
        return 0;
    }
    if (line.version) {
        output << version_text();
        return 0;
    }
    if (line.staff) {
        return run_staff_command(*line.staff, records(), Game::CONSTANTS.SESSION_NAME,
                                 date_question_kinds(), read_local_clock(), output, errors);
    }
    if (line.fetch_centre) {
        // Beside an open game too: the fetch keeps what it took for the game to merge.
        return run_centre_fetch(records(), centre_keys_file(), Game::CONSTANTS.SESSION_NAME,
                                read_local_clock(), *platform_dav_transport(), output, errors);
    }
    // One copy of the game per records folder; the recovery of a cut-off session runs under it.
    const auto held = hold_records(records(), errors, true);
    if (!held) {
        return 3;
    }
    return run_desktop_main(output, errors, [&records, &line] {
        // The screen size is chosen before the game object exists.
        load_settings();
        EngineOptions options;
        options.log_dir = records();
        options.fullscreen = line.fullscreen;
        auto game = std::make_unique<Game>(std::move(options));
        // The voice and the sounds once the window exists: a start without a display ends before
        // it waits for speech-dispatcher.
        game->rules().use_voice(platform_speaker(), std::make_shared<SdlSoundPlayer>());
        // SDL 2 offers no folder dialog: the files go to the Documents folder, and the corner
        // says where.
        game->rules().use_staff_delivery(std::make_shared<FolderDelivery>(desktop_reports_folder));
        game->rules().use_centre(platform_dav_transport(), centre_keys_file());
        game->rules().use_version(program_version);
        game->rules().use_help(std::make_shared<FolderGuides>(guides_directory(), open_in_browser));
        return game;
    });
}
