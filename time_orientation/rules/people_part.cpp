#include "people_part.h"

#include <algorithm>

#include "people_screens.h"
#include "shared_session_logger.h"

PeoplePart::PeoplePart(const std::filesystem::path& records, std::function<void()> after_write)
    : roster_(records, std::move(after_write)) {}

void PeoplePart::note_menu(LocalTime now) {
    const Player* listed = player();
    next_start_ = listed != nullptr ? next_level_start(*listed, now) : LevelStart{};
    continue_from_ = next_start_.level;
}

void PeoplePart::note_level(const LevelInfo& finished, LocalTime now) {
    if (playing_.empty() || player() == nullptr) {
        return;
    }
    const std::string stamp = format_local_stamp(now);
    const LevelResult result{finished.level, finished.score, finished.total_questions};
    const bool first = first_of_game_;
    // A list the disk refuses keeps the level all the same, and the next save writes it.
    roster_.update_player(playing_, [&](Player& listed) {
        note_finished_level(listed, result, first);
        listed.last_played_at = stamp;
    });
    first_of_game_ = false;
}

void PeoplePart::note_played(LocalTime now) {
    if (!playing_.empty()) {
        note_played(playing_, now);
    }
}

void PeoplePart::note_played(std::string_view code, LocalTime now) {
    if (roster_.find(code) == nullptr) {
        return;
    }
    const std::string stamp = format_local_stamp(now);
    roster_.update_player(code, [&stamp](Player& listed) { listed.last_played_at = stamp; });
}

void PeoplePart::show_picker_page(int page) {
    picker_page_ = page;
}

ControlScreen PeoplePart::picker(Size screen) {
    picker_page_ = std::clamp(picker_page_, 0, picker_pages(roster_.players().size()) - 1);
    return picker_screen(screen, roster_.players(), picker_page_);
}
