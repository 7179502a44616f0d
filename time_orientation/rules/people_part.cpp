#include "people_part.h"

#include <algorithm>

#include "people_screens.h"
#include "shared_session_logger.h"

PeoplePart::PeoplePart(const std::filesystem::path& records, std::function<void()> after_write)
    : roster_(records, std::move(after_write)) {}

void PeoplePart::note_menu(LocalTime now) {
    const Player* listed = player();
    continue_from_ = listed != nullptr ? continue_level(*listed, now) : 1;
}

void PeoplePart::note_play(int finished_level, LocalTime now) {
    if (playing_.empty() || player() == nullptr) {
        return;
    }
    const std::string stamp = format_local_stamp(now);
    roster_.update_player(playing_, [&stamp, finished_level](Player& listed) {
        listed.last_level =
            std::max(listed.last_level, std::min(finished_level, PLAYER_LAST_LEVEL));
        listed.last_played_at = stamp;
    });
}

void PeoplePart::show_picker_page(int page) {
    picker_page_ = page;
}

ControlScreen PeoplePart::picker(Size screen) {
    picker_page_ = std::clamp(picker_page_, 0, picker_pages(roster_.players().size()) - 1);
    return picker_screen(screen, roster_.players(), picker_page_);
}
