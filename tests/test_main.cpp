// The main of every test program: tests never open a real display and never play sound, whatever
// the environment they are started from.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
#ifdef TAVLO_TEST_FONTCONFIG_FILE
    // This program runs with fontconfig pointed at a configuration of its own.
    setenv("FONTCONFIG_FILE", TAVLO_TEST_FONTCONFIG_FILE, 1);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
