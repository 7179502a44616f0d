/*
 * Builds the start-up banner text: title and subtitle between two rules, then the platform line.
 */
#include "main_program.h"

#include "language.h"
#include "platform.h"

std::string startup_banner() {
    const std::string rule(60, '=');
    return rule + "\n" + std::string(GAME_TITLE) + "\n" + std::string(GAME_SUBTITLE) + "\n" + rule +
           "\n" + std::string(CONSOLE_TEXT::PLATFORM) + get_platform() + "\n";
}
