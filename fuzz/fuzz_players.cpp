// players.csv as a stranger or a broken disk can leave it: a list that reads is written back to
// the same list (with a byte-order mark, LF or CR-only line ends alike), its damaged rows are named
// by their lines, its codes name folders inside the records, its levels stay in the game whatever
// rule the carer chooses, and a merge of it with itself changes nothing.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fuzz_check.h"
#include "fuzz_forms.h"
#include "player_roster.h"
#include "shared_session_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PlayersText read = parse_players(fuzz_text(data, size));
    if (!read.fault.empty()) {
        fuzz_check(read.players.empty() && read.damaged.empty(),
                   "a list with a fault holds no players");
        return 0;
    }
    for (const std::string& fault : read.damaged.faults) {
        fuzz_check(fault.starts_with("line "), "a damaged row names its line");
    }
    const std::string written = players_csv(read.players);
    const PlayersText again = parse_players(written);
    fuzz_check(again.fault.empty() && again.damaged.empty() && again.players == read.players,
               "a list reads back alike once written");
    const bool plain = std::none_of(read.players.begin(), read.players.end(),
                                    [](const Player& one) { return holds_line_break(one.name); });
    if (plain) {
        for (const std::string& form : line_end_forms(written)) {
            const PlayersText other = parse_players(form);
            fuzz_check(other.fault.empty() && other.players == read.players,
                       "a byte-order mark and any line ends read alike");
        }
    }
    const LocalTime now = *parse_local_stamp("2027-03-02T10:00:00");
    const std::filesystem::path records = "/records";
    for (const Player& player : read.players) {
        fuzz_check(valid_player_code(player.code), "every code is one the program makes");
        fuzz_check(player_folder(records, player.code).parent_path() == records / "players",
                   "a player's folder lies in the records");
        const int level = continue_level(player, now);
        fuzz_check(level >= 1 && level <= PLAYER_LAST_LEVEL, "the next level is a level");
        for (const LevelRule rule :
             {LevelRule::continuing, LevelRule::adjusting, LevelRule::fixed}) {
            Player changed = player;
            choose_level_rule(changed, rule, now);
            // As near as the rules allow: after a long pause the last level is one lower.
            fuzz_check(std::abs(continue_level(changed, now) - level) <= 1,
                       "another rule keeps the next level");
            step_start_level(changed, -1, now);
            const int stepped = continue_level(changed, now);
            fuzz_check(stepped >= 1 && stepped <= PLAYER_LAST_LEVEL, "a step stays in the game");
        }
        check_player_name(player.name);
    }
    fuzz_check(merge_players(read.players, read.players, read.players) == read.players,
               "a merge without a change keeps the list");
    return 0;
}
