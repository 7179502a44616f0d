// Prints every text the game can show, one per line: the catalogue, the guide, the banner, the
// summary lines, the page's dialogs and every question and option over a whole leap year of days
// and hours. The browser build cuts its font down to these characters (scripts/build-web.sh).
#include <chrono>
#include <iostream>

#include "language.h"
#include "levels.h"
#include "main_program.h"
#include "records_view.h"
#include "web_dom_overlay.h"

int main() {
    std::cout << GAME_TITLE << '\n'
              << GAME_SUBTITLE << '\n'
              << PAPER_BASIS << '\n'
              << GUIDE_TEXT << startup_banner() << "이번 단계 점수 전체 점수 0123456789 / \n";
    for (const auto& [key, text] : TRANSLATIONS) {
        std::cout << text << '\n';
    }
    for (const ModalRecord& modal :
         {level_complete_modal({}), game_complete_modal({}), guide_modal()}) {
        std::cout << modal.modalKicker << '\n'
                  << modal.modalTitle << '\n'
                  << modal.modalBody << '\n'
                  << modal.primaryLabel << '\n'
                  << modal.secondaryLabel << '\n';
    }
    // The records screen, drawn on the canvas: its texts, the kinds' labels, dates and percents.
    for (const std::string_view text :
         {RECORDS_TEXT::TITLE, RECORDS_TEXT::OPEN, RECORDS_TEXT::BACK, RECORDS_TEXT::DOWNLOAD,
          RECORDS_TEXT::DAYS_HEADING, RECORDS_TEXT::DAYS_LEGEND, RECORDS_TEXT::DAILY_HEADING,
          RECORDS_TEXT::KINDS_HEADING, RECORDS_TEXT::NO_ANSWERS, RECORDS_TEXT::NO_RECENT,
          RECORDS_TEXT::THIRTY_DAYS_AGO, RECORDS_TEXT::TODAY, RECORDS_TEXT::NO_RECORD,
          RECORDS_TEXT::TOO_FEW, RECORDS_TEXT::ALL_RIGHT, RECORDS_TEXT::WEAKEST_BEFORE,
          RECORDS_TEXT::WEAKEST_MIDDLE, RECORDS_TEXT::WEAKEST_AFTER}) {
        std::cout << text << '\n';
    }
    std::cout << "0123456789 %p+-~·():'월일 게임을 했습니다.\n";
    for (const QuestionKind& kind : LevelManager().question_kinds()) {
        std::cout << kind.label << '\n';
    }
    using namespace std::chrono;
    const LocalTime first{local_days{year{2028} / January / 1}.time_since_epoch()};
    LevelManager levels([first] { return first; }, 1);
    for (int day = 0; day < 366; ++day) {
        const LocalDateParts parts = split_local_time(first + days{day} + hours{day % 24});
        for (const std::string kind :
             {"weekday", "season", "day_part", "month", "year", "day", "tomorrow"}) {
            const Trial trial = levels._make_trial(kind, parts);
            std::cout << trial.prompt << '\n';
            for (const std::string& option : trial.options) {
                std::cout << option << '\n';
            }
        }
    }
    return 0;
}
