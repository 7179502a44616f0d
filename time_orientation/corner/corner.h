// The rules' part of the carer's corner ("관리"): the page that shows, what the corner holds
// between presses, and the pages themselves, one file each (corner_pages.h). The rule book owns
// one, describes its page for the screen and hands it the actions of the corner's controls; what
// the corner asks of the rest of the rules goes through CornerHost. No window, no SDL.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "actions.h"
#include "centre_part.h"
#include "corner_state.h"
#include "device_settings.h"
#include "help_guides.h"
#include "level_contract.h"
#include "people_screens.h"
#include "player_roster.h"
#include "read_aloud.h"
#include "staff_desk.h"

// What the corner asks of the rules around it.
class CornerHost {
public:
    virtual ~CornerHost() = default;
    virtual LocalTime now() const = 0;
    // The way back from the overview or the PIN: the corner closes.
    virtual void leave_corner() = 0;
    // The records screen of a player the staff view lists; back from it returns to the staff view.
    virtual void open_records_of(const PlayerLogs& logs) = 0;
    // The player with this code was removed: whoever played as them plays as a guest.
    virtual void player_removed(const std::string& code) = 0;
    // The kinds of question the staff view counts.
    virtual std::vector<QuestionKind> question_kinds() const = 0;
    // The name of the game's logs, which the centre's fetch files under.
    virtual std::string game_key() const = 0;
    // The program in use, for the corner's first page.
    virtual ProgramVersion program_version() const = 0;
    // Whether this device can open the carers' guide, and opening it: what to tell the carer.
    virtual bool offers_guides() const = 0;
    virtual std::string open_guide() = 0;
};

class Corner {
public:
    // records is the device's records folder.
    Corner(CornerHost& host, PlayerRoster& roster, DeviceSettings& settings, StaffDesk& staff,
           CentrePart& centre, std::filesystem::path records);
    Corner(const Corner&) = delete;
    Corner& operator=(const Corner&) = delete;

    // The door opened: the PIN first where one is set, else the overview.
    void open();
    // The corner closed: its state and the staff view's logs go.
    void close();
    const CornerState& state() const { return state_; }
    // The page as the screen shows it; speaker tells whether a Korean voice can read here.
    ControlScreen describe(Size screen, const Speaker& speaker) const;
    // One press of a control; true when the page offers it.
    bool take(const Action& action);
    // The page has a text field: typed text goes to it.
    bool wants_text() const;
    // Text typed (into the field, or a digit of a PIN), composed, and Backspace.
    void type(const std::string& text);
    void compose(std::string text);
    void erase_back();
    // Says message on the page.
    void tell(std::string message) { state_.message = std::move(message); }
    // Once after the corner went to another page or another page of its list: the keyboard's
    // focus goes to the first control.
    bool take_focus_reset() { return std::exchange(focus_reset_, false); }

    // For the pages (corner_pages.h): what they change and the steps they share.
    CornerState& page_state() { return state_; }
    // Shows another page, its field empty.
    void go(CornerPage page);
    // Back to the overview's first page of players, from any page the overview opened.
    void back_to_overview();
    void show_list_page(int page);
    // Keeps a device setting, saying so on the page when the disk refuses it.
    void keep_setting(std::string_view name, std::string value);
    void toggle(CornerSwitch setting);
    bool is_on(CornerSwitch setting) const;
    // The staff view's range: the last 30 days until one is chosen.
    DayRange staff_range() const;
    // The staff view's rows made again for its range and order.
    void refresh_staff_rows();
    // Reads the players' logs again and shows the staff view.
    void open_staff();
    // Hands on the report of all players or of the page's player; false (nothing done) where the
    // build has no delivery, so the page does not offer the press.
    bool deliver_report(bool all);

    CornerHost& host;
    PlayerRoster& roster;
    DeviceSettings& settings;
    StaffDesk& staff;
    CentrePart& centre;
    const std::filesystem::path records;

private:
    CornerState state_;
    bool focus_reset_{false};
};
