// The screen renderer: the start menu, the top bar above the question board, the feedback toast,
// the level and game summaries over a white veil, the scrollable guide screen and the records
// screen. The engine builds one at start; the frame painter (frame_record.h) calls it for the
// screens a frame's record names, and the engine asks it where its buttons and toast lie.
//
// Every position follows from the screen size and the fonts' line sizes; the arithmetic lives in
// the pure layout functions below so it can be checked without fonts.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "constants.h"
#include "font.h"
#include "geometry.h"
#include "language.h"
#include "people_screens.h"
#include "records_view.h"

// The line sizes of the renderer's three fonts: L, M and S.
struct LineSizes {
    int large{0};
    int medium{0};
    int small{0};
};

// Vertical centres of the menu's texts, the gap between them, and its buttons.
struct MenuLayout {
    int gap{0};
    int title_y{0};
    int subtitle_y{0};
    int player_y{0};  // "김영희 님"
    int level_y{0};   // "4단계부터 이어서 합니다"
    int press_space_y{0};
    int press_i_y{0};  // the controls line and "I: 게임 안내" on one line
    int basis_y{0};
    MenuButtons buttons;
};
// The widths of the menu's labels, one for each button of the menu's table: in the font its
// place takes (the start button's large, the one beside it and the row's medium, the doors'
// small), and in the small font the row falls back to.
struct MenuLabelWidths {
    std::vector<int> own;
    std::vector<int> small;
};
// Title and subtitle at the top; the text "화면을 눌러 시작하세요" and below it the controls and
// the guide key on one line at the bottom, with the basis panel above them; between them the
// player's two lines (where players are kept, which the change of player tells), the large start
// button with any button beside it, and the row of smaller buttons, centred. The doors sit small
// in the lower corners. The row takes the medium font where it fits the screen, else the small
// one.
MenuLayout menu_layout(Size screen, LineSizes lines, const MenuLabelWidths& widths,
                       const MenuOffers& offers);

// What the menu shows besides its fixed texts.
struct MenuView {
    std::string player_line;    // "김영희 님", "손님", or empty on a device without players
    std::string level_line;     // "4단계부터 이어서 합니다", or empty
    MenuOffers offers;          // the buttons it shows besides those always there
    std::optional<Rect> focus;  // the keyboard's focus ring
    int door_percent{-1};       // how far the corner's door has been held; -1 while it is not
    bool door_hint{false};  // "2초 동안 누르고 계세요" beside the door after a short press
    // The quiet line that the device's files had a fault the carer will find in the corner; it
    // takes the basis panel's place while it shows. Empty for none.
    std::string file_line;
    friend bool operator==(const MenuView&, const MenuView&) = default;
};

// Where the parts of the records screen go. The bottom row holds the sentence at the left and the
// buttons at the right: "돌아가기" on the desktop, the page's two buttons in the browser.
struct RecordsLayout {
    int title_y{0};  // centre of the title
    Rect days_heading;
    std::vector<Rect> day_cells;  // 14, oldest first
    Rect chart_panel;
    Rect chart_heading;
    Rect plot;            // the chart's plot area: 0 % at its bottom, 100 % at its top
    int axis_right{0};    // the percent labels end here
    int day_labels_y{0};  // centre of "30일 전" and "오늘" under the plot
    Rect kinds_panel;
    Rect kinds_heading;
    std::vector<Rect> kind_rows;
    int kind_label_width{0};
    int kind_value_width{0};
    Rect sentence;
    Rect buttons;  // the area of the bottom row's buttons
    Rect back_button;
};
// The measured widths the records screen's columns need.
struct RecordsTextWidths {
    int axis{0};        // the widest percent label of the chart's axis
    int kind_label{0};  // the widest kind label
    int kind_value{0};  // the widest percent-and-change text
};
RecordsLayout records_layout(Size screen, LineSizes lines, int kind_count, int buttons_width,
                             RecordsTextWidths widths);

// The records screen's title starts this far down, one line of the large font high.
inline constexpr int RECORDS_TITLE_TOP = 12;
// The records screen's margin at the left and the right.
inline constexpr int RECORDS_MARGIN = 40;
// The records screen's buttons are this high, RECORDS_BOTTOM_GAP pixels above the bottom and
// RECORDS_MARGIN from the right.
inline constexpr int RECORDS_BUTTON_HEIGHT = 96;
inline constexpr int RECORDS_BOTTOM_GAP = 20;
// The width of the desktop's "돌아가기" button on the records screen.
inline constexpr int RECORDS_BACK_WIDTH = 260;
// The width of the browser page's two buttons on the records screen ("기록 내려받기" and
// "돌아가기"); the page's stylesheet places them in this area (#records-actions).
inline constexpr int PAGE_RECORDS_BUTTONS_WIDTH = 600;

// The top bar stands this far from the screen's left and right edges, and this far down.
inline constexpr int TOP_BAR_MARGIN = 20;
inline constexpr int TOP_BAR_TOP = 16;
// How much of the white veil over the screen behind the level and game summaries covers it, out
// of 255.
inline constexpr int SUMMARY_VEIL_ALPHA = 222;

// How a control of each look is painted, in one table: the desktop paints every control screen
// from it, and page_constants writes the shapes as the page's custom properties (--tile-radius,
// --tile-border, --swatch-chosen-border, --tile-band, --row-bar-inset, ...), so the page's
// controls have the desktop's.
struct LookPaint {
    ControlLook look;
    std::string_view name;  // the look's name on the page, its class and its properties' start
    int radius{0};          // of the panel's corners
    int border{0};          // the panel's border's width
    int chosen_border{0};   // the border's width when the control is chosen
    int band{0};  // the height of the control's colour as a band along its top; 0 for none
    int bar_inset{
        0};  // its colour's bar at the left stands this far from top and bottom; 0 for none
};
inline constexpr LookPaint LOOK_PAINTS[] = {
    {ControlLook::tile, "tile", 22, 6, 6, 28},
    {ControlLook::primary, "primary", 18, 3, 3},
    {ControlLook::secondary, "secondary", 18, 3, 3},
    {ControlLook::row, "row", 16, 2, 2, 0, 14},
    {ControlLook::table_row, "table-row", 12, 2, 2, 0, 10},
    {ControlLook::swatch, "swatch", 16, 2, 6},  // filled with its colour
};
// The colour's bar at a row's left: this far in from the panel's left edge, this wide, with
// these corners; a row's texts start this far in.
struct LookBar {
    int left{16};
    int width{20};
    int radius{6};
    int text_left{56};
};
inline constexpr LookBar LOOK_BAR{};
const LookPaint& look_paint(ControlLook look);
// A look's colours for a control of colour own (the player's, or the header's ink when it has
// none), chosen or not: the panel's fill and border and its label's ink.
struct LookColours {
    Colour fill;
    Colour border;
    Colour ink;
};
LookColours look_colours(ControlLook look, bool chosen, Colour own);
// The edge of a control in colour own: own itself where it stands at 3:1 or more against the
// background around the control and the soft blue inside a chosen one, else own darkened in steps
// until it does. A player's tile keeps her colour's hue while its edge can be seen.
Colour edge_ink(Colour own);

// The top bar for a number of left and right lines.
struct TopBarLayout {
    int row_step{0};
    Rect bar;
    int first_row_top{29};  // tops of row i lie at first_row_top + i * row_step
    int left_x{44};
    int right_edge{0};  // right lines end here
    Point center;       // where the centre line is centred
};
TopBarLayout top_bar_layout(int screen_width, LineSizes lines, int left_count, int right_count);
// Whether a centre line this wide in the medium font must drop to the small font.
bool top_bar_needs_small_font(int screen_width, int medium_width);

// The toast text's centre.
Point toast_center(Size screen, LineSizes lines);

// Vertical centres of a summary screen with line_count lines, its texts centred between the
// screen's top and area_bottom (the top of its row of buttons, less a gap).
struct SummaryLayout {
    int line_step{0};
    int block_height{0};
    int title_y{0};
    int first_line_y{0};
    int footer_y{0};
};
SummaryLayout summary_layout(int area_bottom, LineSizes lines, int line_count);
// A summary's buttons as the rules placed them (summary_screen.h), and the keyboard's ring among
// them while the keys are in use.
struct SummaryButtons {
    std::shared_ptr<const ControlScreen> screen;
    std::optional<int> focus;
    friend bool operator==(const SummaryButtons&, const SummaryButtons&) = default;
};

// The guide screen's text window, for a title rendered title_height pixels high.
struct GuideLayout {
    int title_y{0};
    int row_step{0};
    int top{0};
    int bottom_limit{0};
    int left{48};
    int max_width{0};
    int footer_y{0};
};
GuideLayout guide_layout(Size screen, LineSizes lines, int title_height);

// The guide text broken into display lines: blank lines stay one empty line, lines that fit stay
// unchanged, longer ones wrap at spaces with a two-space indent after a "-" line's first display
// line.
std::vector<std::string> guide_display_lines(std::string_view text, int max_width,
                                             const std::function<int(std::string_view)>& width_of);

// The display lines shown at a scroll offset: index and top y of each line in the window.
struct PlacedLine {
    int index{0};
    int y{0};
    friend bool operator==(const PlacedLine&, const PlacedLine&) = default;
};
std::vector<PlacedLine> guide_visible_lines(int line_count, int scroll_offset,
                                            const GuideLayout& layout);

class UIRenderer {
public:
    // Opens the three fonts, large, medium and small, and reads their line sizes. screen belongs
    // to the engine and outlives the renderer.
    UIRenderer(SDL_Surface* screen, const Settings& settings,
               LanguageManager language = LanguageManager());

    // One frame is over: the fonts drop the text images no frame has asked for in a while.
    void end_frame() const;

    // text centred at (W/2, center_y); the rectangle where it was placed.
    Rect _center_text(const Font& font, std::string_view text, int center_y, Colour color);
    // A summary over a white veil. plain_background, when given, is the one colour the whole
    // screen is to have beneath the veil: the veiled colour is then filled at once instead of laid
    // over what the screen holds.
    // The buttons stand in their row under the texts, painted as any screen's controls.
    void _draw_overlay_summary(std::string_view title, Colour title_color,
                               const std::vector<std::string>& summary_lines,
                               std::string_view footer, const SummaryButtons& buttons = {},
                               std::optional<Colour> plain_background = std::nullopt);

    LineSizes line_sizes() const { return {large_line, medium_line, small_line}; }
    // The area the feedback toast with this text covers.
    // center_y moves it from the bottom of the screen.
    Rect feedback_area(std::string_view text, std::optional<int> center_y = std::nullopt) const;

    SDL_Surface* screen;
    const LanguageManager lang;
    const Settings settings;
    Font font_large;
    Font font_medium;
    Font font_small;
    const int large_line;
    const int medium_line;
    const int small_line;

    // The screens painted onto the screen surface, each from its arguments alone.
    void menu_on_screen(const MenuView& view = {});
    // The picker or a page of the corner; focus is the index of the control with the keyboard's
    // ring, door_percent how far the corner's door has been held (-1 while it is not), door_hint
    // whether the door says how to open it.
    void controls_on_screen(const ControlScreen& controls, std::optional<int> focus,
                            int door_percent, bool door_hint = false);
    void guide_on_screen(int scroll_offset);
    void feedback_on_screen(const std::string& text, Colour color,
                            std::optional<int> center_y = std::nullopt);
    void level_complete_on_screen(const std::vector<std::string>& summary_lines, bool is_last_level,
                                  std::optional<Colour> plain_background = std::nullopt,
                                  const SummaryButtons& buttons = {});
    // title stands in for the game's own ("모든 단계를 마쳤습니다.") when not empty.
    void game_complete_on_screen(const std::vector<std::string>& summary_lines,
                                 std::optional<Colour> plain_background = std::nullopt,
                                 const std::string& title = {}, const SummaryButtons& buttons = {});
    void top_bar_on_screen(const std::vector<std::string>& left_lines,
                           const std::optional<std::string>& center_line,
                           const std::optional<std::vector<std::string>>& right_lines);
    // The records screen; with page_buttons the bottom row's buttons and the title are left to
    // the page.
    void records_on_screen(const RecordsView& view, bool page_buttons);

    // The menu's layout for what it offers.
    MenuLayout menu_area(const MenuOffers& offers = {}) const;
    // Today's board: its lines in the largest type that fits, and how to go back.
    void today_on_screen(const std::vector<std::string>& lines);
    // The records screen's layout for a view, with the desktop's button or the page's two.
    RecordsLayout records_area(const RecordsView& view, bool page_buttons) const;

private:
    void _blit_text(const Font& font, std::string_view text, Colour color, Point top_left);
    // Text copied as an opaque image on a plain background, its left edge at x (or its right edge
    // at x with align_right) and centred on center_y.
    Rect _text_on(const Font& font, std::string_view text, Colour color, Colour background, int x,
                  int center_y, bool align_right = false);
    // Text copied as an opaque image on a plain background, centred on center.
    void _text_centred_on(const Font& font, std::string_view text, Colour color, Colour background,
                          Point center);
    void _draw_daily_chart(const RecordsView& view, const RecordsLayout& layout);
    void _draw_kind_bars(const RecordsView& view, const RecordsLayout& layout);
    // "2초 동안 누르고 계세요" in a panel above the door, at its right edge.
    void _door_hint(const Rect& door);
    // Controls by their looks: the menu's buttons and any control screen's.
    void _controls_painted(const std::vector<Control>& controls, int door_percent);
    // A button of the menu or of a control screen: filled (primary) or outlined, a hold's progress
    // filled in from the left.
    // The colour's bar at the left of a row of that look.
    void _look_bar(const Rect& rect, const LookPaint& paint, Colour colour);
    void _control_button(const Rect& rect, std::string_view label, const Font& font,
                         ControlLook look, int door_percent = -1);
    // The face at a size for today's board and labels set smaller to fit, opened on first use.
    const Font& _board_font(int size);
    // font, or the largest smaller size at which label fits room wrapped between words.
    const Font& _fitting_font(std::string_view label, const Font& font, const Rect& room);
    std::map<int, Font> board_fonts_;
    // The widths the menu's labels take in the renderer's fonts.
    MenuLabelWidths _menu_label_widths() const;
    // Text that lies wholly on a plain background colour is copied as an opaque image.
    // "돌아가기" at the bottom right, as the records screen has it, with line (the way back in
    // words) beside it: today's board and the guide.
    void _back_button_beside(std::string_view line);
    // A screen's status line in a band of its tone, its mark in the tone's ink; top is the line's.
    void _status_line(const std::string& line, StatusTone tone, int top);
    Rect _center_text_on(const Font& font, std::string_view text, int center_y, Colour color,
                         Colour background);

    // The guide's display lines for the text and width they were made from; measuring every line
    // again on each frame would cost more than all the rest of the guide screen.
    std::string guide_source_;
    int guide_width_{-1};
    std::vector<std::string> guide_lines_;
};
