// The rules' part of the carer's corner ("관리"): the page that shows, what the corner holds
// between presses, and the pages themselves, one file each (corner_pages.h). The rule book owns
// one, describes its page for the screen and hands it the actions of the corner's controls; what
// the corner wants of the rest of the rules it returns as an effect (corner_effects.h), which the
// rule book applies. No window, no SDL.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "actions.h"
#include "corner_effects.h"
#include "corner_state.h"
#include "people_screens.h"
#include "read_aloud.h"

class Corner {
public:
    Corner() = default;
    Corner(const Corner&) = delete;
    Corner& operator=(const Corner&) = delete;

    // The door opened: the PIN first where one is set, else the overview.
    void open(const CornerReads& reads);
    // The corner closed: its state goes (the rule book closes the staff view's logs).
    void close();
    const CornerState& state() const { return state_; }
    // The page as the screen shows it; speaker tells whether a Korean voice can read here.
    ControlScreen describe(Size screen, const Speaker& speaker, ProgramVersion program,
                           const CornerReads& reads) const;
    // One press of a control: whether the page offers it, and what it wants done. The rule book
    // applies the effect and hands what came to settle.
    CornerAnswer take(const Action& action, const CornerReads& reads);
    // What came of the effect the last press wanted: the page goes on as it said it would.
    void settle(const EffectOutcome& outcome);
    // The page has a text field: typed text goes to it.
    bool wants_text() const;
    // Text typed (into the field, or a digit of a PIN), composed, and Backspace.
    void type(const std::string& text, const CornerReads& reads);
    void compose(std::string text);
    CornerAnswer erase_back(const CornerReads& reads);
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
    // What the press wants done elsewhere, and what the page does once it was done or refused.
    void want(CornerEffect effect, Then done = {}, Then refused = {});
    // Asks for a device setting to be kept, the page saying so when the disk refuses it.
    void keep_setting(std::string_view name, std::string value);
    void toggle(CornerSwitch setting, const CornerReads& reads);
    static bool is_on(CornerSwitch setting, const CornerReads& reads);
    // The staff view's range: the last 30 days until one is chosen.
    DayRange staff_range(LocalTime now) const;
    // Asks for the players' logs to be read again, and shows the staff view once they are.
    void open_staff(const CornerReads& reads);
    // Asks for the report of all players or of the page's player to be handed on; false (nothing
    // asked) where the build has no delivery, so the page does not offer the press.
    bool deliver_report(bool all, const CornerReads& reads);
    // Opens or prints the last report handed on, where the delivery keeps one; false otherwise.
    bool use_report(ReportUse use, const CornerReads& reads);

private:
    // What a press wanted done, until it is settled.
    struct Wish {
        CornerEffect effect;
        Then done;
        Then refused;
    };

    CornerState state_;
    bool focus_reset_{false};
    std::optional<Wish> wish_;
};
