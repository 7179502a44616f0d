// The program's entry point: computes the settings, then runs the desktop game, or in the browser
// build hands the frame loop to the browser (both print the banner first).
#include <cstdlib>
#include <iostream>

#include "constants.h"
#include "main_program.h"

int main(int /*argc*/, char* /*argv*/[]) {
    // The screen size is chosen before the game object exists.
    load_settings();
#ifdef __EMSCRIPTEN__
    run_web(std::cout);
    return 0;
#else
    return run_desktop_main(std::cout, std::cerr, [] {
        EngineOptions options;
        // TAVLO_RECORDS_DIR names another records folder, e.g. one a carer backs up.
        if (const char* folder = std::getenv("TAVLO_RECORDS_DIR"); folder != nullptr && *folder) {
            options.log_dir = std::filesystem::path(folder);
        }
        return std::make_unique<Game>(std::move(options));
    });
#endif
}
