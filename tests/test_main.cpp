// The main of every test program: tests never open a real display and never play sound, whatever
// the environment they are started from.
#include <SDL.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
#ifdef TAVLO_TEST_FONTCONFIG_FILE
    // This program runs with fontconfig pointed at a configuration of its own.
    SDL_setenv("FONTCONFIG_FILE", TAVLO_TEST_FONTCONFIG_FILE, 1);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
