#include "main_program.h"

#include <exception>

#include "language.h"
#include "platform_utils.h"

std::string startup_banner() {
    const std::string rule(60, '=');
    return rule + "\n" + std::string(GAME_TITLE) + "\n" + std::string(GAME_SUBTITLE) + "\n" + rule +
           "\n" + "현재 플랫폼: " + get_platform() + "\n";
}

int run_desktop_main(std::ostream& output, std::ostream& errors,
                     const std::function<std::unique_ptr<Game>()>& make_game) {
    output << startup_banner() << std::flush;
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
        game->_finish_session("stopped");
        game->shutdown_media();
    }
    SDL_Quit();
    return status;
}
