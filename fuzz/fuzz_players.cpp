// players.csv as a stranger or a broken disk can leave it: a list that reads is written back to
// the same list, its codes name folders inside the records, its levels stay in the game whatever
// rule the carer chooses, and a merge of it with itself changes nothing.
#include <cstdint>
#include <cstdlib>

#include "fuzz_check.h"
#include "player_roster.h"
#include "shared_session_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const PlayersText read = parse_players(fuzz_text(data, size));
    if (!read.fault.empty()) {
        fuzz_check(read.players.empty(), "a list with a fault holds no players");
        return 0;
    }
    const PlayersText again = parse_players(players_csv(read.players));
    fuzz_check(again.fault.empty() && again.players == read.players,
               "a list reads back alike once written");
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
