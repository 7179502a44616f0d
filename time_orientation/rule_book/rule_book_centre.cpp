// The rule book's side of a centre's records: the way to the centre given, the centre's part
// moved on every frame, and when the rules next want to look.
#include "rule_book.h"

void RuleBook::use_centre(std::shared_ptr<DavTransport> transport,
                          std::optional<std::filesystem::path> keys_file) {
    centre_.use(std::move(transport), std::move(keys_file));
    // What a kill or a power cut kept from the outbox goes now, once.
    centre_.seal_unsent(people_.roster(), session_logger_->game_key, false);
    _refresh_corner();
}

void RuleBook::_pump_centre() {
    const CentreNews news = centre_.pump(in_play());
    if (news.key_arrived) {
        // Joined before the staff computer was ready: what was played meanwhile goes now.
        centre_.seal_unsent(people_.roster(), session_logger_->game_key, false);
    }
    // A staff computer merges what a scheduled fetch kept for it while it held the records.
    if (!in_play() && centre_.merge_kept(people_.roster(), session_logger_->game_key, now())) {
        people_.roster().reload();
        _refresh_corner();
    }
    // The corner's "기관 연결" page shows how many wait and why, and what the centre answered.
    if (state_.screen != GameState::corner || corner_.state().page != CornerPage::centre) {
        return;
    }
    if (news.join_answer) {
        corner_.tell(*news.join_answer);
        _show_corner();
    } else if (news.outbox_changed) {
        _refresh_controls();
    }
}

std::optional<int> RuleBook::ms_until_look() const {
    std::optional<int> look =
        follows_clock() ? level_manager_->ms_until_today_changes() : std::nullopt;
    const std::optional<int> centre = centre_.ms_until_due();
    if (centre && (!look || *centre < *look)) {
        look = centre;
    }
    return look;
}
