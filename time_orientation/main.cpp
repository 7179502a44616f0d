// The program's entry point: computes the settings, then runs the desktop game, or in the browser
// build hands the frame loop to the browser (both print the banner first).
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
    return run_desktop_main(std::cout, std::cerr, [] { return std::make_unique<Game>(); });
#endif
}
