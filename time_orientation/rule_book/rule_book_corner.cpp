// The rule book's side of the carer's corner: the corner opened and closed, what it reads of the
// other parts lent for each call, and the effects its pages want applied to the players' list,
// the device's settings, the staff desk, the centre link and the screens around it.
#include "file_notice.h"
#include "overloaded.h"
#include "rule_book.h"

// Opening the corner ends the running session and clears the other screens, and from then on each
// answer of a page passes through _take_in_corner. That method applies the answer's effect, hands
// the outcome back to the corner and only then draws the page again. The pages change nothing
// outside the corner themselves: they ask by an effect, and _apply is where the roster, settings,
// staff desk and centre are touched. What a page may read is put together anew for each call, so a
// drawing after an effect sees its result. Leaving closes the corner and the staff desk before the
// way home is chosen.
CornerReads RuleBook::_corner_reads() const {
    return {people_.roster(),
            device_settings_,
            staff_,
            centre_,
            now(),
            question_kinds(),
            help_ != nullptr,
            records_dir_,
            file_fault_line(faults_shown_, records_dir_)};
}

void RuleBook::_open_corner() {
    _finish_session("stopped");
    _clear_screens();
    state_.screen = GameState::corner;
    // Emptied before the corner reads it, so a visit starts without the faults of the last one.
    // _refresh_controls fills it as the first page is drawn, and it then lasts for the visit.
    faults_shown_ = {};
    // The list is read again before _corner_reads lends it, so the first page is built from the
    // reloaded people.
    people_.roster().reload();
    corner_.open(_corner_reads());
    _show_corner();
}

void RuleBook::_leave_corner() {
    corner_.close();
    staff_.close();
    // The person playing may have been removed or renamed meanwhile.
    if (player() == nullptr) {
        // An empty code means the guest. If the guest was playing already, the folder is the same
        // and _choose_player keeps the logger.
        _choose_player({});
    }
    // Comes last because it looks at the roster as the carer left it: the menu for an empty list,
    // the picker otherwise.
    _go_home();
}

bool RuleBook::_take_in_corner(const CornerAnswer& answer) {
    if (answer.effect) {
        // Settled before the drawing below, so the page can show the outcome. After LeaveCorner
        // the screen is already the menu or the picker, and _show_corner then returns without
        // drawing.
        corner_.settle(_apply(*answer.effect));
    }
    if (answer.taken) {
        _show_corner();
    }
    return answer.taken;
}

// Runs one effect and tells how it went: the first value of the outcome is false when the change
// failed, the second is a text for the carer. Effects that answer in words pass true and leave the
// result to the text. std::visit needs a handler for each kind of effect, and all must return
// EffectOutcome.
EffectOutcome RuleBook::_apply(const CornerEffect& effect) {
    PlayerRoster& roster = people_.roster();
    // The desk is opened on the roster before its rows are made. Callers reload the roster first,
    // or the rows would come from the older list.
    const auto rows_for = [this](DayRange range, OverviewOrder order) {
        staff_.open(people_.roster());
        staff_.make_rows(range, order);
    };
    return std::visit(
        Overloaded{
            [&roster](const corner_effect::ChangePlayer& changed) {
                return EffectOutcome{roster.update_player(changed.code, [&changed](Player& listed) {
                    change_player(listed, changed.change);
                })};
            },
            [&roster](const corner_effect::AddPlayer& added) {
                return EffectOutcome{roster.update([&added](std::vector<Player>& players) {
                    add_new_player(players, added.name, added.stamp);
                })};
            },
            [this, &roster](const corner_effect::RemovePlayer& removed) {
                const std::string& code = removed.code;
                if (!roster.update([&code](std::vector<Player>& players) {
                        std::erase_if(
                            players, [&code](const Player& listed) { return listed.code == code; });
                    })) {
                    // Returns before the player is switched: when the list could not be changed,
                    // the person is still on it and goes on as the one playing.
                    return EffectOutcome{false};
                }
                // Whoever played as them plays as a guest.
                if (people_.playing() == code) {
                    // Also ends their session and moves the logger to the guest's folder, while
                    // the corner stays open.
                    _choose_player({});
                }
                return EffectOutcome{};
            },
            [this](const corner_effect::KeepSettings& kept) {
                for (const auto& [name, value] : kept.settings) {
                    // Settings are set one at a time and the first failure stops the loop. With
                    // three settings and a failure at the second, the first stays set and the
                    // third is not tried.
                    if (!device_settings_.set(name, value)) {
                        return EffectOutcome{false};
                    }
                }
                return EffectOutcome{};
            },
            [this](const corner_effect::LeaveCorner&) {
                _leave_corner();
                return EffectOutcome{};
            },
            [this](const corner_effect::OpenGuide&) {
                // Without a help opener the text is empty and the outcome still counts as done.
                return EffectOutcome{true, help_ ? help_->open() : std::string()};
            },
            [this](const corner_effect::OpenRecords& shown) {
                if (const PlayerLogs* found = staff_.logs_of(shown.code)) {
                    open_records_of(*found);
                }
                return EffectOutcome{};
            },
            [&roster, &rows_for](const corner_effect::OpenStaff& opened) {
                roster.reload();
                rows_for(opened.range, opened.order);
                return EffectOutcome{};
            },
            [this](const corner_effect::MakeStaffRows& made) {
                staff_.make_rows(made.range, made.order);
                return EffectOutcome{};
            },
            [this](const corner_effect::SortStaff& sorted) {
                staff_.sort(sorted.order);
                return EffectOutcome{};
            },
            [this](const corner_effect::DeliverReport& report) {
                return EffectOutcome{
                    true, staff_.deliver_report(people_.roster(), report.all, report.code,
                                                report.range, question_kinds(), now())};
            },
            [this](const corner_effect::UseReport& used) {
                return EffectOutcome{true, staff_.use_report(used.use)};
            },
            [this](const corner_effect::DeliverTables& tables) {
                return EffectOutcome{true, staff_.deliver_tables(tables.range)};
            },
            [this](const corner_effect::BackUpKeys&) {
                // The centre makes the backup text and the staff desk's delivery takes it away;
                // the callback joins them without either holding the other.
                return EffectOutcome{true, centre_.back_up_keys([this](const std::string& text) {
                                         return staff_.delivery().deliver_key_backup(text);
                                     })};
            },
            [this, &roster, &rows_for](const corner_effect::FetchCentre& fetched) {
                // The answer is kept first because the list and the rows must be renewed after the
                // fetch, which is given the roster to work on.
                std::string told = centre_.fetch(roster, game_key(), now());
                roster.reload();
                rows_for(fetched.range, fetched.order);
                return EffectOutcome{true, std::move(told)};
            },
            [this](const corner_effect::ForgetAuthority&) {
                centre_.forget_asked_authority();
                return EffectOutcome{};
            },
            [this](const corner_effect::TrustAuthority&) {
                return EffectOutcome{true, centre_.trust_authority()};
            },
            [this](const corner_effect::JoinCentre&) {
                return EffectOutcome{true, centre_.join()};
            },
            [this](const corner_effect::SendNow&) {
                centre_.send_now();
                return EffectOutcome{true, std::string()};
            },
            [this, &roster](const corner_effect::SendOlder&) {
                return EffectOutcome{
                    true, sent_older_text(centre_.seal_unsent(roster, game_key(), true))};
            },
            [this](const corner_effect::LeaveCentre&) { return EffectOutcome{centre_.leave()}; },
        },
        effect);
}
