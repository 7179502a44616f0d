// A centre's parcel as a stranger can make it: the bytes a device's inbox folder holds are opened
// with the centre's keys, and a packed parcel is unpacked, checked and merged into a player's logs.
// A parcel that unpacks packs back alike; the merge keeps every row the logs held and, done again,
// adds nothing (a file fetched twice counts once).
#include <cstdint>
#include <string>

#include "centre_inbox.h"
#include "csv.h"
#include "fuzz_check.h"
#include "sealed_session.h"
#include "shared_session_logger.h"

namespace {

constexpr std::string_view GAME = "kelmi_34_time_orientation";

// Keys made from a fixed seed, so every run opens alike.
const CentreKeys& fuzz_keys() {
    static const CentreKeys keys = centre_keys_from_seed(CentreKeySeed{});
    return keys;
}

// The player's logs before the merge: a session and its answer, as the game writes them.
std::string existing_sessions() {
    return csv_header(SESSION_COLUMNS) +
           csv_row({std::string(GAME), "finished", "2027-03-01T10:00:00", "2027-03-01T10:05:00",
                    "300", "ko", "1", "3", "0", "0", "0", "30"});
}

std::string existing_answers() {
    return csv_header(ANSWER_COLUMNS) +
           csv_row({std::string(GAME), "2027-03-01T10:00:00", "2027-03-01T10:01:00", "1", "1",
                    "weekday", "오늘은 무슨 요일인가요?", "월요일", "월요일", "1", "4200"});
}

void check_merge(std::string_view existing, std::string_view more,
                 std::span<const std::string_view> columns,
                 std::span<const std::string_view> order) {
    const auto merged = merged_log(existing, more, columns, order);
    if (!merged) {
        return;
    }
    std::size_t from = 0;
    for (const std::string_view record : split_csv_records(existing)) {
        const std::size_t found = merged->find(record, from);
        fuzz_check(found != std::string::npos, "the merge keeps every row, in order");
        from = found + record.size();
    }
    fuzz_check(!merged_log(*merged, more, columns, order), "a second merge adds nothing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz_text(data, size);
    const OpenedText opened = open_sealed(fuzz_keys(), text);
    fuzz_check(opened.fault != OpenFault::none || text.size() >= 48, "only a whole box opens");

    const auto parcel = unpack_parcel(text);
    if (!parcel) {
        return 0;
    }
    fuzz_check(unpack_parcel(pack_parcel(*parcel)) == parcel, "a parcel packs back alike");
    const OpenedText round = open_sealed(fuzz_keys(), seal_text(fuzz_keys().public_key, text));
    fuzz_check(round.fault == OpenFault::none && round.text == text, "a sealed parcel opens");
    if (parcel_fits(*parcel, parcel->device, GAME)) {
        fuzz_check(valid_player_code(parcel->code), "a parcel that fits names a real code");
    }
    constexpr std::string_view ANSWER_ORDER[] = {"started_at", "answered_at"};
    constexpr std::string_view SESSION_ORDER[] = {"started_at"};
    check_merge(existing_sessions(), parcel->sessions_csv, SESSION_COLUMNS, SESSION_ORDER);
    check_merge(existing_answers(), parcel->answers_csv, ANSWER_COLUMNS, ANSWER_ORDER);
    // Logs a broken disk left, taking the parcel's rows.
    check_merge(parcel->answers_csv, parcel->sessions_csv, SESSION_COLUMNS, SESSION_ORDER);
    return 0;
}
