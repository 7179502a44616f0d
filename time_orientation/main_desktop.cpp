// The desktop program's entry: the command line, the staff computer's commands, and the game in a
// window until it is closed.
#include <csignal>
#include <exception>
#include <optional>

#include "command_line.h"
#include "game_sounds.h"
#include "language.h"
#include "levels.h"
#include "main_program.h"
#include "platform.h"
#include "platform_speaker.h"
#include "platform_transport.h"
#include "resource_paths.h"
#include "staff_files.h"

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

// A staff computer keeps the centre's keys in the user's own data folder, apart from the records,
// which may travel on a stick or be shared.
std::optional<std::filesystem::path> centre_keys_file() {
    if (const auto data = per_user_data_directory()) {
        return *data / "centre-keys.txt";
    }
    return std::nullopt;
}

}  // namespace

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
        output << help_text(records());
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
        return run_centre_fetch(records(), centre_keys_file(), Game::CONSTANTS.SESSION_NAME,
                                read_local_clock(), *platform_dav_transport(), output, errors);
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
        return game;
    });
}
