// The bridge between the engine and the browser page that hosts the game: the page's button
// actions come in one per frame, and after every draw the page receives the game's state as JSON
// text whenever that text changed. That text is made from the rule book's state and the frame's
// record alone.
//
// The page is reached through HostLink (page_link.h), looked up afresh on every call. The browser
// build supplies the link to the real page (web_host.h) and runs the frame loop (main_program.h);
// tests supply fakes. The bridge changes the game only through the rule book's page actions.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "choice_engine.h"
#include "page_link.h"

struct ModalRecord {
    std::string modalKicker;
    std::string modalTitle;
    std::string modalBody;
    std::vector<std::string> modalLines;
    std::string primaryAction;
    std::string primaryLabel;
    std::string secondaryAction;
    std::string secondaryLabel;
};

// The page state, member for member as the page receives it.
struct OverlayPayload {
    bool menuVisible{false};
    bool hudVisible{false};
    bool modalVisible{false};
    bool blockPointer{false};
    std::vector<std::string> leftLines;
    std::vector<std::string> rightLines;
    std::string centerLine;
    std::vector<draw_op::PageText> contentBlocks;
    std::string toastText;
    // The toast's colour as the desktop draws it ("#2e7d4f"); empty without a toast.
    std::string toastColor;
    ModalRecord modal;  // empty fields without a modal
    // The records screen is on the canvas; the page adds its buttons and these lines for screen
    // readers.
    bool recordsVisible{false};
    std::vector<std::string> recordsLines;
    // The records screen's title: "기록", or the player's.
    std::string recordsTitle;
    // The menu's lines for whoever plays, and its buttons that only a player's menu offers.
    std::string menuPlayer;
    std::string menuLevel;
    bool menuLevelOne{false};
    bool menuSwitch{false};
    bool menuPractice{false};
    // The action of the menu button or control the keyboard's ring is on; empty while the keys
    // are not in use.
    std::string focusAction;
    // What a press on the page's ground (beside its buttons, or on the bars beside the stage)
    // and the page's "돌아가기" send on the screen that shows, as the screens' rules say; empty
    // for none.
    std::string groundAction;
    std::string backAction;
    // How far the corner's door has been held by the keyboard, in percent; -1 while it is not.
    int doorPercent{-1};
    // Today's board while it shows: the date, the weekday, the season and part of the day.
    std::vector<std::string> todayLines;
    // The guide's text while it shows, one line each as the desktop's guide has them (its blank
    // lines included); the page sets it in large type and scrolls it.
    std::vector<std::string> guideLines;
    // The picker or a page of the corner, which the page draws at the controls' places.
    std::shared_ptr<const ControlScreen> controls;
    // The buttons the menu shows now, in the menu's order, each with its place on it; empty
    // while the menu does not show.
    std::vector<MenuButton> menuButtons;
    // The menu's quiet line of the device's file faults, until the carer has seen them in the
    // corner; empty for none and off the menu.
    std::string menuFileLine;
    // The summary's buttons as the rules placed them, which the page's dialog puts at their
    // rectangles; empty while no summary shows.
    std::vector<Control> summaryControls;
};

// A JSON string in plain ASCII: \" \\ \b \f \n \r \t, and \u with four lower-case hex digits for
// every other control character, DEL and everything beyond ASCII (UTF-16 surrogate pairs above
// U+FFFF). Bytes that are not UTF-8 travel as U+FFFD.
std::string json_string(std::string_view text);
// A number: integers in decimal, fractions in the shortest form that reads back the same.
std::string json_number(double value);
// The payload as one line of JSON: its members in order, ", " and ": " between parts. The picker
// and the corner travel as "controlsVisible", "controlsTitle", "controlsLines", "controlsMessage",
// "controlsLinesTop", "controls" (each with action, label, detail, look, colour, x, y, w, h,
// chosen, hold, big, cells, toggles, sendsField, edge and large) and "field" (label, text, x, y, w,
// h; null without one). The menu's buttons travel after them, as "menuButtons" (each with action,
// label, place and hold), its line of file faults as "menuFileLine", and the summary's buttons
// last, as "summaryControls" (as "controls").
std::string encode_payload(const OverlayPayload& payload);

// The page's dialog for each screen the renderer would draw over the canvas.
ModalRecord level_complete_modal(const std::vector<std::string>& summary_lines);
ModalRecord game_complete_modal(const std::vector<std::string>& summary_lines);

class BrowserOverlayBridge {
public:
    explicit BrowserOverlayBridge(HostLink* link) : link_(link) {}

    // Asks the page to give the canvas the keyboard focus.
    void focus();
    // One pending page action as text; absent when none is pending or the page cannot be asked.
    std::optional<std::string> consume_action();
    // Hands the payload's JSON text to the page when it differs from the last text handed over.
    void sync(const OverlayPayload& payload);
    // The last sync found no page to hand the state to.
    bool page_missing() const { return page_missing_; }

    // The text last handed over (or offered: a failed hand-over is not offered again).
    std::optional<std::string> _cache;

private:
    HostGameUi* _host();

    HostLink* link_;
    bool page_missing_{false};
};

// The page's part of each frame in the browser loop: one pending page action between the game's
// events and its update, and the page state after its draw.
class WebDomOverlay {
public:
    explicit WebDomOverlay(HostLink* link) : bridge(link) {}

    // Takes the page's action when it names one the game's state allows (a page action, or a
    // control of the menu, the picker or the corner), then hands the keyboard back to the canvas
    // unless a name is being typed in the page's field; anything else is ignored.
    void take_action(ChoiceGame& game);
    // Hands the page the state of the frame just drawn.
    void hand_over(const ChoiceGame& game);
    // The page may have more for the next frame (a page action came in, or the page could not be
    // reached), so the loop must not sleep.
    bool busy() const;

    BrowserOverlayBridge bridge;

private:
    // This frame consumed a page action: the page may hold another.
    bool had_action_{false};
};

// What the page shows itself of a frame the engine recorded: the question's texts (wrapped texts
// and the buttons' labels) become page texts, the renderer's screens and the records' buttons are
// the page's. The still layer keeps its ops.
void move_texts_to_page(FrameRecord& record, const Settings& settings);
// A game whose page shows its own texts: each frame goes through move_texts_to_page, and the toast
// is shorter, as the page's fades out on its own after a second.
void show_on_page(EngineOptions& options);

// A colour as the page writes it: "#" and six lower-case hexadecimal digits.
std::string css_color(Colour colour);
// The page state for a frame: what the rule book's state shows and what the frame's record holds.
OverlayPayload build_payload(const RuleState& state, const FrameRecord& record);
