// The browser build's entry: the frame loop the browser calls, the page's calls into the game,
// and the browser's own delivery of the staff view's files.
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <exception>
#include <optional>

#include "command_line.h"
#include "durable_file.h"
#include "frame_pacing.h"
#include "help_guides.h"
#include "main_program.h"
#include "platform_speaker.h"
#include "platform_transport.h"
#include "report_html.h"
#include "web_dom_overlay.h"
#include "web_host.h"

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

// The site's carers' guide, in a new tab: guides/ beside the page. A tab opened without an opener
// says nothing of whether it opened.
class PageGuides : public HelpOpener {
public:
    std::string open() override {
        page_open("guides/" + std::string(CARERS_GUIDE_PAGE));
        return std::string(PEOPLE_TEXT::GUIDE_OPENED);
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
        show_on_page(options);
        options.after_append = save_browser_records;
        options.canvas = put_canvas_areas;
        options.speaker = platform_speaker();
        options.sounds = browser_sounds();
        loop.game = std::make_unique<Game>(std::move(options));
        loop.game->rules().use_staff_delivery(std::make_shared<PageStaffDelivery>());
        // A tablet sends its sessions to the centre; fetching them is the staff computer's.
        loop.game->rules().use_centre(platform_dav_transport());
        loop.game->rules().use_help(std::make_shared<PageGuides>());
        loop.game->rules().use_version([] {
            ProgramVersion program = program_version();
            program.build = page_site_build();
            program.newer_waiting = page_site_newer_waiting();
            return program;
        });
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

// A newer build of the site came to wait: the corner says so.
extern "C" EMSCRIPTEN_KEEPALIVE void tavlo_site_changed() {
    WebLoop& loop = web_loop();
    if (loop.game) {
        loop.game->rules().version_changed();
    }
}

// The browser is online again: the outbox tries now.
extern "C" EMSCRIPTEN_KEEPALIVE void tavlo_network_back() {
    WebLoop& loop = web_loop();
    if (loop.game) {
        loop.game->rules().network_returned();
    }
}

// Another tab takes the records: this one's game ends, its open session closed with its row.
extern "C" EMSCRIPTEN_KEEPALIVE void tavlo_records_taken() {
    end_web_loop();
}

void run_web(std::ostream& output) {
    output << startup_banner() << std::flush;
    // The game starts once the records are loaded, so its first session is appended to them.
    open_browser_records(std::filesystem::path(WEB_RECORDS_FOLDER));
}
