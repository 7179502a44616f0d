// This device's settings, kept beside players.csv in settings.csv ("setting,value" rows), which
// only its owner can read: every key the program keeps there, with what an unset one means, and the
// one type that reads and writes them. Damaged rows, a damaged file, a file that cannot be read and
// a write the disk refuses are taken as the players' list takes them (player_roster.h).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "file_faults.h"
#include "list_file.h"

inline constexpr std::string_view DEVICE_SETTINGS_FILE = "settings.csv";

// The carer's corner: its PIN, none when unset.
inline constexpr std::string_view CORNER_PIN_SETTING = "corner_pin";
// "말 빠르기": "slow", "fast", or unset for the middle pace.
inline constexpr std::string_view SPEECH_PACE_SETTING = "speech_pace";
// The centre this device sends its sessions to ("기관 연결"): the folder's address, the device's
// account, its password, the centre's public key as its centre.pub held it, and the number of the
// last sealed file; each empty when unset.
inline constexpr std::string_view CENTRE_ADDRESS_SETTING = "centre_address";
inline constexpr std::string_view CENTRE_USER_SETTING = "centre_user";
inline constexpr std::string_view CENTRE_PASSWORD_SETTING = "centre_password";
inline constexpr std::string_view CENTRE_KEY_SETTING = "centre_key";
inline constexpr std::string_view CENTRE_SEQUENCE_SETTING = "centre_sequence";
// When the centre last took a file, and since when the oldest waiting file waits, as local stamps
// ("2027-03-02T10:15:00"); each empty when unknown or, for the wait, when nothing waits.
inline constexpr std::string_view CENTRE_SENT_SETTING = "centre_last_sent";
inline constexpr std::string_view CENTRE_WAITING_SINCE_SETTING = "centre_waiting_since";
// The centre's own certificate authority (PEM) the carer confirmed on joining an https:// folder;
// unset for none.
inline constexpr std::string_view CENTRE_AUTHORITY_SETTING = "centre_authority";
// When this device joined its centre, a local stamp: sessions started before it are the device's
// older records, sent only when the carer asks ("지난 기록도 보내기").
inline constexpr std::string_view CENTRE_JOINED_SETTING = "centre_joined_at";
// Since when the device waits for the centre's key (its folder had no centre.pub yet when the
// carer joined): a local stamp, unset once the key came or the link was changed.
inline constexpr std::string_view CENTRE_AWAITING_KEY_SETTING = "centre_awaiting_key";

// A setting that is on or off, as the file writes each state; unset reads as its default.
struct ChoiceSetting {
    std::string_view key;
    std::string_view on;   // the value kept when on ("" removes the row)
    std::string_view off;  // the value kept when off
    bool unset_is_on;
};
// A wrong answer waits for a press on the right one ("정답을 눌러 보고 넘어가기"): off by default.
inline constexpr ChoiceSetting WAIT_FOR_RIGHT_SETTING{"press_right_answer", "1", "", false};
// "자동 읽기" reads every new question and the toast: off by default.
inline constexpr ChoiceSetting AUTO_READ_SETTING{"auto_read", "1", "", false};
// "소리", the chime and the phrase: on by default.
inline constexpr ChoiceSetting SOUND_SETTING{"sound", "", "0", true};

using SettingValues = std::map<std::string, std::string, std::less<>>;

// A settings file's text read: the values of its rows that read (a later row of a setting wins)
// and the rows that do not ("line 3: not a setting"); or, for a text whose first row is not the
// header, what makes it none (no values then). A byte-order mark and CR LF, LF or CR-only line
// ends are taken.
struct SettingsText {
    SettingValues values;
    std::string fault;
    DamagedRows damaged;
};
SettingsText parse_settings(std::string_view text);
// The text of a settings file holding values, header first, one row each, CR LF.
std::string settings_csv(const SettingValues& values);

class DeviceSettings {
public:
    explicit DeviceSettings(std::filesystem::path records, std::function<void()> saved = {});

    // The setting's value; empty when unset.
    std::string get(std::string_view name) const;
    // Sets a value (an empty one removes the setting) and replaces the file; false when it could
    // not be written (or, having been unreadable, still cannot be read): the setting then holds
    // all the same, and waits for the next set or save_waiting.
    bool set(std::string_view name, std::string value);
    // Writes settings that wait for the disk; true when none waits (any more).
    bool save_waiting();
    // At a close, the settings the disk still refuses are kept in folder (owner-only, as the
    // file is), for take_kept_from at the next start; false when some wait and cannot be kept.
    bool keep_waiting_in(const std::filesystem::path& folder) const;
    // At a start, the settings an earlier close kept in folder are laid over the file's and
    // written; once the file holds them they leave folder.
    void take_kept_from(const std::filesystem::path& folder);
    // What went wrong with settings.csv since these settings were made.
    const FileFaults& faults() const { return faults_; }

    // Whether a choice is on: its kept value, or its default when unset.
    bool is_on(const ChoiceSetting& choice) const;
    // The value that keeps a choice on or off, for set().
    static std::string value_of(const ChoiceSetting& choice, bool on) {
        return std::string(on ? choice.on : choice.off);
    }

private:
    // The file's settings, damaged rows set aside, or a damaged file set aside whole (none then);
    // absent when it cannot be read, or its damaged rows could not be kept elsewhere.
    std::optional<SettingValues> _read_file();

    std::filesystem::path records_;
    std::filesystem::path path_;
    std::function<void()> saved_;
    SettingValues values_;
    // The file was read (or is not there): a save may replace it.
    bool read_{false};
    // The settings set since the file last took them.
    std::set<std::string, std::less<>> waiting_;
    FileFaults faults_;
};
