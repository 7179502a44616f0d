#include "main_program.h"

#include <csignal>
#include <exception>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include "durable_file.h"
#include "report_html.h"
#include "web_dom_overlay.h"
#include "web_host.h"
#endif

#include "command_line.h"
#include "game_sounds.h"
#include "language.h"
#include "platform.h"
#include "platform_speaker.h"
#include "platform_transport.h"
#include "resource_paths.h"
#ifdef TAVLO_HAVE_PDF
#include "levels.h"
#include "staff_files.h"
#endif

std::string startup_banner() {
    const std::string rule(60, '=');
    return rule + "\n" + std::string(GAME_TITLE) + "\n" + std::string(GAME_SUBTITLE) + "\n" + rule +
           "\n" + std::string(CONSOLE_TEXT::PLATFORM) + get_platform() + "\n";
}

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
#ifdef TAVLO_HAVE_PDF
    if (line.staff) {
        return run_staff_command(*line.staff, records(), Game::CONSTANTS.SESSION_NAME,
                                 date_question_kinds(), read_local_clock(), output, errors);
    }
    if (line.fetch_centre) {
        return run_centre_fetch(records(), centre_keys_file(), Game::CONSTANTS.SESSION_NAME,
                                read_local_clock(), *platform_dav_transport(), output, errors);
    }
#endif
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
#ifdef TAVLO_HAVE_PDF
        // SDL 2 offers no folder dialog: the files go to the Documents folder, and the corner
        // says where.
        game->rules().use_staff_delivery(std::make_shared<FolderDelivery>(desktop_reports_folder));
#endif
        game->rules().use_centre(platform_dav_transport(), centre_keys_file());
        return game;
    });
}

#ifdef __EMSCRIPTEN__
extern "C" void tavlo_wake();

namespace {

// The one game of the page, alive between the browser's calls into the frame function.
struct WebLoop {
    std::unique_ptr<Game> game;
    std::unique_ptr<WebDomOverlay> page;
    FramePacer pacer;
    // The browser's loop is paused while nothing moves; the page wakes it, or a timer when the
    // screen follows the clock.
    bool asleep{false};
    std::optional<long> clock_timer;
};

WebLoop& web_loop() {
    static WebLoop loop;
    return loop;
}

void end_web_loop() {
    WebLoop& loop = web_loop();
    if (loop.clock_timer) {
        emscripten_clear_timeout(*loop.clock_timer);
        loop.clock_timer.reset();
    }
    if (loop.game) {
        loop.game->stop();
        loop.game.reset();
    }
    loop.page.reset();
    emscripten_cancel_main_loop();
}

void web_frame() {
    WebLoop& loop = web_loop();
    const double started = emscripten_get_now();
    if (!loop.pacer.due(started)) {
        return;
    }
    try {
        const bool running = loop.game->handle_events();
        loop.page->take_action(*loop.game);
        loop.game->update();
        loop.game->draw();
        loop.page->hand_over(*loop.game);
        if (loop.game->copied_pixels() > 0) {
            note_frame_time(emscripten_get_now() - started);
        }
        if (!running) {
            end_web_loop();
        } else if (loop.game->still() && !loop.page->busy()) {
            // No more animation frames until the page reports input or an action, or until today's
            // board may read differently.
            emscripten_pause_main_loop();
            loop.asleep = true;
            if (const std::optional<int> look = loop.game->rules().ms_until_look()) {
                loop.clock_timer = emscripten_set_timeout(
                    [](void*) {
                        web_loop().clock_timer.reset();
                        tavlo_wake();
                    },
                    *look, nullptr);
            }
        }
    } catch (...) {
        end_web_loop();
        throw;
    }
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tavlo_wake() {
    WebLoop& loop = web_loop();
    if (loop.clock_timer) {
        emscripten_clear_timeout(*loop.clock_timer);
        loop.clock_timer.reset();
    }
    if (loop.asleep && loop.game) {
        loop.asleep = false;
        loop.pacer.restart();
        emscripten_resume_main_loop();
    }
}

namespace {

// The browser's delivery: the tables are downloaded, the report goes to the browser's print.
class PageStaffDelivery : public StaffDelivery {
public:
    std::string deliver_report(const StaffReport& report, const std::vector<QuestionKind>& kinds,
                               const std::string&) override {
        page_print(report_html(report, kinds));
        return std::string(STAFF_TEXT::PRINTING);
    }
    std::string deliver_tables(const ExportTables& tables, const std::string& file_stem) override {
        page_download(file_stem + "_sessions.csv", tables.sessions, "text/csv;charset=utf-8");
        page_download(file_stem + "_answers.csv", tables.answers, "text/csv;charset=utf-8");
        return std::string(STAFF_TEXT::DOWNLOADED);
    }
    std::string deliver_key_backup(const std::string& keys_text) override {
        page_download(std::string(CENTRE_TEXT::BACKUP_FILE), keys_text, "text/plain");
        return std::string(STAFF_TEXT::DOWNLOADED);
    }
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tavlo_records_opened() {
    WebLoop& loop = web_loop();
    if (loop.game) {
        return;
    }
    try {
        EngineOptions options;
        options.log_dir = std::filesystem::path(WEB_RECORDS_FOLDER);
        options.after_append = save_browser_records;
        options.canvas = put_canvas_areas;
        options.speaker = platform_speaker();
        options.sounds = browser_sounds();
        loop.game = std::make_unique<Game>(std::move(options));
        loop.game->rules().use_staff_delivery(std::make_shared<PageStaffDelivery>());
        // A tablet sends its sessions to the centre; fetching them is the staff computer's.
        loop.game->rules().use_centre(platform_dav_transport());
        loop.page = std::make_unique<WebDomOverlay>(&browser_host_link());
    } catch (...) {
        end_web_loop();
        throw;
    }
    emscripten_set_main_loop(web_frame, 0, 0);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tavlo_merge_players() {
    const std::filesystem::path folder(WEB_RECORDS_FOLDER);
    const std::filesystem::path stored = folder / "players.csv.stored";
    const std::string text = read_whole_file(stored);
    std::error_code ignored;
    std::filesystem::remove(stored, ignored);
    WebLoop& loop = web_loop();
    if (loop.game) {
        loop.game->rules().merge_stored_players(text);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void tavlo_page_closing() {
    WebLoop& loop = web_loop();
    if (loop.game) {
        loop.game->stop();
    }
}

void run_web(std::ostream& output) {
    output << startup_banner() << std::flush;
    // The game starts once the records are loaded, so its first session is appended to them.
    open_browser_records(std::filesystem::path(WEB_RECORDS_FOLDER));
}
#endif
