// A frame as the list of drawing operations that make it, with their arguments. The engine records
// each frame and paints it only when the record differs from the last one painted, so a frame's
// pixels can depend on nothing but what its record holds: whatever is drawn goes through a record.
//
// The engine records the same frame for the desktop and the page. In the browser the page draws the
// texts over the canvas: its bridge turns the question's texts into page texts and marks the
// renderer's screens as the page's (which it shows from their arguments and nobody paints) before
// the frame is painted. The desktop paints a record; the page bridge reads it.
//
// The part of a record before its layer mark is the frame's still layer (the question screen but
// for the focus ring and the toast); the engine keeps its pixels and paints it again only when that
// part of the record changes.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "font.h"
#include "geometry.h"
#include "people_screens.h"
#include "records_view.h"
#include "ui.h"

namespace draw_op {
struct Fill {
    Colour colour;
    friend bool operator==(const Fill&, const Fill&) = default;
};
struct Panel {
    Rect rect;
    Colour fill;
    Colour border;
    int radius{20};
    int border_width{2};
    friend bool operator==(const Panel&, const Panel&) = default;
};
struct Button {
    Rect rect;
    std::string label;
    const Font* font{nullptr};  // fonts live as long as the engine
    Colour fill;
    Colour border;
    Colour text;
    friend bool operator==(const Button&, const Button&) = default;
};
struct WrappedText {
    Rect rect;
    std::string text;
    const Font* font{nullptr};
    Colour colour;
    int font_weight{800};  // the page's weight for it; the desktop's font has its own
    // The question's text where its picture could not be loaded; the page leaves the board empty.
    bool stands_in_for_picture{false};
    friend bool operator==(const WrappedText&, const WrappedText&) = default;
};
struct Image {
    SDL_Surface* image{nullptr};  // a cached picture that lives for the program
    Point position;
    friend bool operator==(const Image&, const Image&) = default;
};
struct FocusRing {
    Rect rect;
    Colour colour;
    friend bool operator==(const FocusRing&, const FocusRing&) = default;
};
// A line along the inside of a button's edge: the right answer after a wrong one.
struct Outline {
    Rect rect;
    Colour colour;
    int width{5};
    friend bool operator==(const Outline&, const Outline&) = default;
};
// A text of the question screen that the browser page shows over the canvas, centred in rect; never
// painted.
struct PageText {
    Rect rect;
    std::string text;
    int font_size{0};
    int font_weight{800};
    Colour colour;
    int padding_x{0};
    int padding_y{0};
    double line_height{1.25};
    friend bool operator==(const PageText&, const PageText&) = default;
};
// The renderer's screens, painted by the renderer from these arguments alone.
struct Menu {
    MenuView view;
    friend bool operator==(const Menu&, const Menu&) = default;
};
// Today's board, as the clock shows it while the frame is recorded.
struct Today {
    std::vector<std::string> lines;
    friend bool operator==(const Today&, const Today&) = default;
};
// The picker or a page of the corner; a page is made anew whenever it changes.
struct Controls {
    std::shared_ptr<const ControlScreen> page;
    std::optional<int> focus;
    int door_percent{-1};
    bool door_hint{false};
    friend bool operator==(const Controls&, const Controls&) = default;
};
struct Guide {
    int scroll_offset{0};
    friend bool operator==(const Guide&, const Guide&) = default;
};
struct Toast {
    std::string text;
    Colour colour;
    // Where its centre goes instead of the bottom of the screen: above a right answer it would
    // cover.
    std::optional<int> center_y;
    friend bool operator==(const Toast&, const Toast&) = default;
};
struct LevelSummary {
    std::vector<std::string> lines;
    bool is_last_level{false};
    SummaryButtons buttons;  // "다음 단계로" and "처음 화면으로"
    friend bool operator==(const LevelSummary&, const LevelSummary&) = default;
};
struct GameSummary {
    std::vector<std::string> lines;
    std::string title;       // the game's own title when empty
    SummaryButtons buttons;  // "처음 화면으로"
    friend bool operator==(const GameSummary&, const GameSummary&) = default;
};
struct TopBar {
    std::vector<std::string> left_lines;
    std::optional<std::string> center_line;
    std::optional<std::vector<std::string>> right_lines;
    friend bool operator==(const TopBar&, const TopBar&) = default;
};
// The records screen; a view is made once per visit, so the same view paints the same pixels.
struct Records {
    std::shared_ptr<const RecordsView> view;
    bool page_buttons{false};
    friend bool operator==(const Records&, const Records&) = default;
};
}  // namespace draw_op

using DrawOp = std::variant<draw_op::Fill, draw_op::Panel, draw_op::Button, draw_op::WrappedText,
                            draw_op::Image, draw_op::FocusRing, draw_op::Outline, draw_op::PageText,
                            draw_op::Menu, draw_op::Guide, draw_op::Toast, draw_op::LevelSummary,
                            draw_op::GameSummary, draw_op::TopBar, draw_op::Records,
                            draw_op::Controls, draw_op::Today>;

struct FrameRecord {
    std::vector<DrawOp> ops;
    // How many of the first ops make the still layer; 0 for a frame without one.
    std::size_t layer_size{0};
    // The browser page shows the renderer's screens but the records and the page texts.
    bool texts_on_page{false};

    void add(DrawOp op) { ops.push_back(std::move(op)); }
    // Everything recorded so far is the still layer.
    void mark_layer() { layer_size = ops.size(); }
    void clear() {
        ops.clear();
        layer_size = 0;
        texts_on_page = false;
    }
    friend bool operator==(const FrameRecord&, const FrameRecord&) = default;
};

// Whether the page shows op instead of the painter: page texts always, and the renderer's screens
// (but the records) in a record made for the page.
bool shown_by_page(const DrawOp& op, bool texts_on_page);

// The area of the frame that painting op can touch: empty for an op the page shows; absent when
// that is not known or is the whole frame (a fill, a whole screen of the renderer, a wrapped text
// that may run past its rectangle).
std::optional<Rect> painted_area(const DrawOp& op, bool texts_on_page, const UIRenderer& renderer);

// Where a frame recorded as after can differ from one painted from before: the painted areas of the
// ops that differ between them, index by index, and of the ops only one of them has. Absent when
// one of those areas is not known: the frames can differ anywhere.
std::optional<std::vector<Rect>> areas_that_differ(const FrameRecord& before,
                                                   const FrameRecord& after,
                                                   const UIRenderer& renderer);

// Paints the record's ops [first, last) onto screen, in order, but those the page shows; the
// renderer paints its screens.
void paint_ops(const FrameRecord& record, std::size_t first, std::size_t last, SDL_Surface* screen,
               UIRenderer& renderer);
