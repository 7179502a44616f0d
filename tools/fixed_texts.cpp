// Prints every text the game can show, one per line: the whole text catalogue, the banner, and
// every question and option over a whole leap year of days and hours (numbers joined to the
// catalogue's units). The browser build cuts its font down to these characters
// (scripts/build-web.sh).
#include <chrono>
#include <iostream>

#include "language.h"
#include "levels.h"
#include "main_program.h"

int main() {
    for_each_catalogue_text([](std::string_view text) { std::cout << text << '\n'; });
    // The digits and signs the screens join to the texts, and "#" for a name or an address that
    // holds one.
    std::cout << startup_banner() << "0123456789 / %p+-~·():'#\n";
    using namespace std::chrono;
    const LocalTime first{local_days{year{2028} / January / 1}.time_since_epoch()};
    LevelManager levels([first] { return first; }, 1);
    for (int day = 0; day < 366; ++day) {
        const LocalDateParts parts = split_local_time(first + days{day} + hours{day % 24});
        for (const QuestionKindText& kind : QUESTION_KINDS) {
            const Trial trial = levels._make_trial(std::string(kind.key), parts);
            std::cout << trial.prompt << '\n';
            for (const std::string& option : trial.options) {
                std::cout << option << '\n';
            }
        }
    }
    // A list the build could not write whole (a full disk) would cut glyphs out of the page's
    // font: it must stop the build instead.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "fixed_texts: the texts could not be written\n";
        return 1;
    }
    return 0;
}
