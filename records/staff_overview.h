// The staff view's figures: one row per player over a range of days, made from each player's own
// two logs. A pure function of the logs' texts and the range, so fixture logs check it, and the
// range applies to every figure, so a programme's first and last weeks can be set side by side.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "player_roster.h"
#include "record_summary.h"

// One player's logs as the records folder keeps them.
struct PlayerLogs {
    std::string code;
    std::string name;
    std::string sessions_csv;
    std::string answers_csv;
    // The days the player came to a group round ("오늘 오신 분"), oldest first.
    std::vector<CalendarDay> attended{};
};

// Each player's two logs of game_key from their folder under records, and the days the device's
// attendance list holds for them; a file that cannot be read counts as empty.
std::vector<PlayerLogs> read_players_logs(const std::filesystem::path& records,
                                          const std::vector<Player>& players,
                                          std::string_view game_key);

struct OverviewRow {
    std::string code;
    std::string name;
    // The last day with a row of the game, up to the range's end; none for one who never played.
    std::optional<CalendarDay> last_played;
    // The games alone: a practice's session and answers are left out, and so is a session left
    // before its first answer.
    int sessions{0};     // games started in the range
    int answers{0};      // answers given in the range's games
    Share share;         // right answers in the range's games
    Share share_before;  // the same for the range of the same length before
    // The kind with the lowest share in the range among those with enough answers
    // (RecordSummary::WEAKEST_MIN_ANSWERS).
    std::optional<std::string> weakest_kind;
    // The days in the range the player came to a group round; absent for one never marked present.
    std::optional<int> days_attended{};

    // Percentage points gained against the range before, when both have answers.
    std::optional<int> change() const;
};

// A row per player, in the order given; rows of other games and lines that are not whole rows are
// passed over.
std::vector<OverviewRow> staff_overview(std::span<const PlayerLogs> players,
                                        std::string_view game_key, DayRange range);

enum class OverviewOrder {
    name,         // by name
    last_played,  // the latest first, those who never played last
    share,        // the lowest share first (who is slipping), those without answers last
};
// Sorts the rows; rows that compare equal keep their names' order.
void sort_overview(std::vector<OverviewRow>& rows, OverviewOrder order);

// The tables a spreadsheet opens: the sessions and the answers of the players given that lie in the
// range, each row led by the player's name and code, in the logs' own columns after them. UTF-8
// with a byte-order mark (so the spreadsheets carers use read the Hangul), rows ended by CR LF, as
// the logs are. A separate export: the logs themselves keep their format.
struct ExportTables {
    std::string sessions;
    std::string answers;
};
ExportTables export_tables(std::span<const PlayerLogs> players, std::string_view game_key,
                           DayRange range);

// The staff view's ranges, named as a care worker says them. Weeks run Monday to Sunday, and a
// range that holds today ends today.
enum class StaffPeriod {
    this_week,   // "이번 주": this week's Monday to today
    last_week,   // "지난주": last week, Monday to Sunday
    this_month,  // "이번 달": the 1st to today
    last_month,  // "지난달": last month, whole
    last_30,     // "최근 30일": the 30 days up to today
};
DayRange period_range(StaffPeriod period, CalendarDay today);

// A file name that every system takes, made from a player's name or any text: no slashes,
// backslashes, colons, wildcards, quotes, angle brackets, bars or control characters (each becomes
// "_"), no leading or trailing dots or spaces, none of Windows's reserved names (CON, PRN, AUX,
// NUL, COM1-9, LPT1-9, with any extension), at most 80 bytes cut at a whole letter, and "_" for
// an empty result.
std::string safe_file_name(std::string_view text);
// "<name>_<from>_<to>": the name made safe, then the range as YYYY-MM-DD.
std::string report_file_stem(std::string_view name, DayRange range);
