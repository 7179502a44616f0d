// The program's entry point: runs the desktop program with its command line, or in the browser
// build computes the settings and hands the frame loop to the browser.
#include <iostream>
#include <string>
#include <vector>

#include "choice_engine.h"
#include "main_program.h"
#include "platform.h"

int main([[maybe_unused]] int argc, [[maybe_unused]] char* argv[]) {
#ifdef __EMSCRIPTEN__
    // The screen size is chosen before the game object exists.
    load_settings();
    run_web(std::cout);
    return 0;
#else
    connect_console_output();
    return desktop_entry(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
#endif
}
