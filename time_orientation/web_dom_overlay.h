// The bridge between the engine and the browser page that hosts the game: the renderer's screens
// are recorded instead of drawn, the page's button actions come in one per frame, and after every
// draw the page receives the game's state as JSON text whenever that text changed.
//
// The page is reached through HostLink, looked up afresh on every call. The browser build supplies
// the link to the real page (web_host.h) and runs the frame loop (main_program.h); tests supply
// fakes. The bridge changes the game only through the rule book's page actions.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "choice_engine.h"

// What the page's consumeAction() gave back: nothing or null, a boolean, a number or a text.
using HostValue = std::variant<std::monostate, bool, double, std::string>;

// The page's window.__mireloGameUi. Any call may throw; the bridge treats that as a failed call.
class HostGameUi {
public:
    virtual ~HostGameUi() = default;
    virtual void focusCanvas() = 0;
    virtual HostValue consumeAction() = 0;
    virtual void setState(const std::string& text) = 0;
};

// Finds the page's host object; null when the page has none (yet). May throw.
class HostLink {
public:
    virtual ~HostLink() = default;
    virtual HostGameUi* find_host() = 0;
};

struct HudRecord {
    std::vector<std::string> left_lines;
    std::string center_line;
    std::vector<std::string> right_lines;
};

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

// What the renderer's operations recorded in the frame being drawn.
struct OverlayCapture {
    std::optional<HudRecord> hud;
    std::string toast;
    std::optional<ModalRecord> modal;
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
    std::vector<std::shared_ptr<const WebContentBlock>> contentBlocks;
    std::string toastText;
    ModalRecord modal;  // empty fields without a modal
    // The records screen is on the canvas; the page adds its buttons and these lines for screen
    // readers.
    bool recordsVisible{false};
    std::vector<std::string> recordsLines;
};

// A JSON string in plain ASCII: \" \\ \b \f \n \r \t, and \u with four lower-case hex digits for
// every other control character, DEL and everything beyond ASCII (UTF-16 surrogate pairs above
// U+FFFF). Bytes that are not UTF-8 travel as U+FFFD.
std::string json_string(std::string_view text);
// A number: integers in decimal, fractions in the shortest form that reads back the same.
std::string json_number(double value);
// The payload as one line of JSON: its 19 members in order, ", " and ": " between parts.
std::string encode_payload(const OverlayPayload& payload);

// The page's dialog for each screen the renderer would draw over the canvas.
ModalRecord level_complete_modal(const std::vector<std::string>& summary_lines);
ModalRecord game_complete_modal(const std::vector<std::string>& summary_lines);
ModalRecord guide_modal();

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
    HostGameUi* host();

    HostLink* link_;
    bool page_missing_{false};
};

// The bridge's steps around the game's own update and draw.
class WebDomOverlay : public FrameHooks {
public:
    WebDomOverlay(ChoiceGame& game, HostLink* link) : bridge(link), game_(game) {}

    void before_update() override;
    void before_draw() override;
    void after_draw() override;
    bool busy() const override;

    BrowserOverlayBridge bridge;
    OverlayCapture capture;

private:
    ChoiceGame& game_;
    // This frame consumed a page action: the page may hold another.
    bool had_action_{false};
};

// Fits the bridge onto the game when the game hands its texts to a page (the browser build, or a
// test that switches that behaviour on): records the renderer's screens and wraps update and draw.
// Otherwise the game is left untouched. link must outlive the game.
ChoiceGame& apply_web_dom_overlay(ChoiceGame& game, HostLink* link);

// Takes the page's action when it names one the game's state allows, then hands the keyboard
// back to the canvas; anything else is ignored.
void handle_action(ChoiceGame& game, const std::optional<std::string>& action,
                   BrowserOverlayBridge& bridge);
// The page state for the frame just drawn.
OverlayPayload build_payload(const ChoiceGame& game, const OverlayCapture& capture);
