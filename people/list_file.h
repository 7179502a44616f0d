// The device's lists beside the records (players.csv, settings.csv): each is written whole and
// safely, and a damaged one is set aside rather than lost. Used by the roster and the settings.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Keeps a damaged file under a name no later save takes ("stem-damaged-N.csv"), and says so in one
// line on standard error.
void set_aside(const std::filesystem::path& path, std::string_view stem, const std::string& fault);

// Writes one of the device's lists whole into the records folder, then runs saved; false (named
// on standard error) when the disk refused it. An owner_only file can be read by its owner alone.
bool save_list(const std::filesystem::path& path, std::string_view text, bool owner_only,
               const std::function<void()>& saved);
