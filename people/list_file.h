// The device's lists beside the records (players.csv, settings.csv): each is written whole and
// safely, and a damaged one is set aside rather than lost. Used by the roster and the settings.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rows of a list that could not be read: why each could not ("line 3: an empty name"), and
// the list's header row and those rows as the file held them, to keep them in a file of their own.
struct DamagedRows {
    std::vector<std::string> faults;
    std::string header;
    std::string text;
    bool empty() const { return faults.empty(); }
    // Notes one more row: its line number, why, and the record as it was (a line end added to a
    // row cut short).
    void add(std::size_t line, const std::string& why, std::string_view record);
};

// Keeps a damaged file under a name no later save takes ("stem-damaged-N.csv"), and says so in one
// line on standard error; the name it now has, absent when it could not be moved (it then stays).
std::optional<std::filesystem::path> set_aside(const std::filesystem::path& path,
                                               std::string_view stem, const std::string& fault);
// Keeps the damaged rows of the list at path in a file of their own beside it, under such a name,
// and says so in one line on standard error; that file's path, absent when it could not be written.
std::optional<std::filesystem::path> set_aside_rows(const std::filesystem::path& path,
                                                    std::string_view stem, const DamagedRows& rows);

// Writes one of the device's lists whole into the records folder, then runs saved; false (named
// on standard error) when the disk refused it. An owner_only file can be read by its owner alone.
bool save_list(const std::filesystem::path& path, std::string_view text, bool owner_only,
               const std::function<void()>& saved);
