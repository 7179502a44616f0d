/*
 * Turns the list of players and the corner's state into ControlScreen values: a title, text lines,
 * perhaps a text field, and placed controls that each carry an action text. The builders change
 * none of their input and return a fresh screen, so acting on a press is left to the caller, who
 * finds the pressed control with control_at. The picker and the corner take their sizes from
 * settings_for_screen, and centred_row gives most button rows their widths and places.
 * corner_rows_per_page repeats part of corner_screen's layout arithmetic, so the two must change
 * together.
 */
#include "people_screens.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "constants.h"
#include "language.h"
#include "utf8.h"

namespace {

// Free pixels at the left and right edge beside tiles, list rows and text fields.
constexpr int MARGIN = 40;
// Pixels between neighbouring buttons or tiles, and between most rows of buttons.
constexpr int GAP = 20;

// Used for centring; the argument is negative when the content is wider than the screen.
int half(int value) {
    return Rect::floor_half(value);
}

// A generous width for a label in a font of size pixels: Hangul and other wide letters take a full
// em, the rest a little over half of one.
int label_width(std::string_view label, int size) {
    // Summed in tenths of an em and divided once at the end, so rounding does not add up letter by
    // letter. "저장" at size 30 gives 20 tenths, 20 * 30 / 10 = 60 pixels; "OK" gives 12 tenths, 36
    // pixels.
    int tenths = 0;
    for (const char32_t code_point : decode_utf8(label)) {
        tenths += code_point < 0x1100 ? 6 : 10;
    }
    return tenths * size / 10;
}

// A button just wide enough for its label in a font of size pixels, and at least min_width.
int button_width(std::string_view label, int size, int min_width = 160, int padding = 56) {
    // With the defaults, "저장" at size 30 needs 60 + 56 = 116 pixels and so gets the minimum of
    // 160.
    return std::max(min_width, label_width(label, size) + padding);
}

// Callers that pass {} as the rectangle leave the size and the place to centred_row; the others
// place the control themselves.
Control button(std::string action, std::string_view label, ControlLook look, Rect rect) {
    Control control;
    control.action = std::move(action);
    control.label = std::string(label);
    control.look = look;
    control.rect = rect;
    return control;
}

// The buttons centred in one row whose top is top, each as wide as its label needs.
void centred_row(std::vector<Control>& controls, std::vector<Control> row, int screen_width,
                 int top, int height, int size, bool big = false) {
    // Controls that come with a width (swatches, digits) keep it.
    std::vector<bool> sized;
    // Which controls came with a width has to be noted before widths() runs: it writes rect.w, and
    // a second run would otherwise take the widths of the first for given ones and could not
    // narrow them.
    for (Control& control : row) {
        sized.push_back(control.rect.w > 0);
        control.rect.h = height;
        // The row's big only adds to a control's own: one already marked big stays so in a small
        // row.
        control.big = control.big || big;
    }
    // Sets the width of each control that came without one and returns the width of the whole row
    // with its gaps. It can run again with other margins, because it goes by sized and not by the
    // present widths.
    const auto widths = [&row, &sized, size](int padding, int least) {
        int total = GAP * (static_cast<int>(row.size()) - 1);
        for (std::size_t index = 0; index < row.size(); ++index) {
            Control& control = row[index];
            if (!sized[index]) {
                control.rect.w = button_width(control.label, size, least, padding);
            }
            total += control.rect.w;
        }
        return total;
    };
    // A row too wide for the screen (a small screen, many steps) gets narrower margins in its
    // buttons before it would run off the edge.
    int total = widths(56, 160);
    // The row may come within GAP of each edge: on a screen 1280 wide, a total above 1240 starts
    // the second pass, which halves the padding and drops the minimum width, so that short labels
    // shrink most.
    if (total > screen_width - 2 * GAP) {
        total = widths(28, 0);
    }
    // Two buttons of 160 make a total of 340; on a screen 1280 wide the first starts at 470 and
    // the second at 470 + 160 + 20 = 650.
    int x = half(screen_width - total);
    for (Control& control : row) {
        control.rect.x = x;
        control.rect.y = top;
        x += control.rect.w + GAP;
        // Appended behind the controls already there, so the order of the centred_row calls
        // decides the order of the controls on the screen, whatever their height on it.
        controls.push_back(std::move(control));
    }
}

// The corner's door: held two seconds to open.
Control corner_door(Rect rect) {
    Control door = button("corner", PEOPLE_TEXT::CORNER, ControlLook::secondary, rect);
    door.hold = true;
    return door;
}

// Ten characters are the length of a date written as 2027-07-14; what follows in the stamp is
// dropped, and a shorter text, the empty one too, comes back whole.
std::string stamp_day(const std::string& stamp) {
    return stamp.size() >= 10 ? stamp.substr(0, 10) : stamp;
}

// The level is asked of continue_level with the present moment each time a screen is built, so the
// text follows both the player's data and the clock.
std::string next_level_text(const Player& player, LocalTime now) {
    return std::string(PEOPLE_TEXT::NEXT_GAME) + std::to_string(continue_level(player, now)) +
           std::string(PEOPLE_TEXT::LEVEL_FROM);
}

// The height of a line of text in a font of size pixels, near the game's fonts' own line size.
int line_of(int size) {
    // One and a half times the font size, rounded down: 24 gives 36, 25 gives 37. Row heights,
    // text positions and the count of rows per page all rest on it.
    return size * 3 / 2;
}

// The title's band: the large title from 24 pixels down.
int title_bottom(const Settings& settings) {
    // A large font of 56 gives 24 + 84 + 16 = 124, the first pixel row free for text or tiles.
    return 24 + line_of(settings.FONT_SIZE_LARGE) + 16;
}

}  // namespace

// Puts actions and labels on rectangles the caller has already laid out; nothing is measured or
// moved here.
ControlScreen menu_screen(const MenuButtons& buttons) {
    ControlScreen built;
    // The order of this list is the order of the controls on the screen; the corner's door follows
    // after them.
    for (const auto& [action, label, rect] :
         {std::tuple{"start", PEOPLE_TEXT::START, buttons.start},
          std::tuple{"level-one", PEOPLE_TEXT::FROM_LEVEL_ONE, buttons.from_level_one},
          std::tuple{"records", RECORDS_TEXT::OPEN, buttons.records},
          std::tuple{"guide", MODAL_TEXT::GUIDE_TITLE, buttons.guide},
          std::tuple{"today", PEOPLE_TEXT::TODAY, buttons.today},
          std::tuple{"switch", PEOPLE_TEXT::SWITCH, buttons.switch_player}}) {
        // A rectangle without width stands for a button the menu does not offer at present; it
        // gets no control, so it cannot be pressed either.
        if (rect.w > 0) {
            built.controls.push_back(button(action, label, ControlLook::secondary, rect));
        }
    }
    if (buttons.corner.w > 0) {
        built.controls.push_back(corner_door(buttons.corner));
    }
    return built;
}

// Rounds up, so a last page that is only partly filled counts: with 8 tiles to a page, 9 players
// would give (9 + 7) / 8 = 2. No players still give one page, which keeps the upper bound of the
// clamp in picker_screen at 0 or above.
int picker_pages(std::size_t players) {
    return std::max(1, static_cast<int>((players + PICKER_TILES - 1) / PICKER_TILES));
}

// Places the tiles of one page, the guest's tile, the paging buttons and the door. The bottom row
// is measured first and the grid gets the height left between it and the title.
ControlScreen picker_screen(Size screen, const std::vector<Player>& players, int page) {
    const Settings settings = settings_for_screen(screen);
    const int pages = picker_pages(players.size());
    // The number asked for may lie past the end, for instance once the list has become shorter;
    // the nearest page that exists is shown instead.
    page = std::clamp(page, 0, pages - 1);
    ControlScreen built;
    built.title = std::string(PEOPLE_TEXT::PICKER_TITLE);
    const int small = settings.FONT_SIZE_SMALL;

    const int bottom_height = line_of(settings.FONT_SIZE_MEDIUM) + 44;
    const int bottom_top = screen.height - 24 - bottom_height;
    const int grid_top = title_bottom(settings);
    // The rows are found by a division that rounds down, so PICKER_TILES has to stay a multiple of
    // columns: otherwise the last tiles of a full page would fall into a row the height was not
    // divided for.
    constexpr int columns = 4;
    constexpr int rows = PICKER_TILES / columns;
    // On a screen 1280 wide: (1280 - 80 - 60) / 4 = 285 pixels for each tile, three gaps between
    // the four.
    const int tile_width = (screen.width - 2 * MARGIN - (columns - 1) * GAP) / columns;
    // Always divided for a full grid, so tiles keep their size on a page with fewer rows.
    const int tile_height = (bottom_top - GAP - grid_top - (rows - 1) * GAP) / rows;
    // Fewer rows stand in the middle of the grid's room.
    const std::size_t first_shown =
        std::min(players.size(), static_cast<std::size_t>(page) * PICKER_TILES);
    // first_shown is capped at the number of players, so this unsigned subtraction cannot wrap
    // round. Without players the result is 0.
    const auto shown = static_cast<int>(
        std::min(players.size() - first_shown, static_cast<std::size_t>(PICKER_TILES)));
    // Rounds up to whole rows: 5 tiles fill (5 + 3) / 4 = 2. An empty list counts as one row,
    // which keeps the offset below within the grid.
    const int rows_shown = std::max(1, (shown + columns - 1) / columns);
    // Half the height of the unused rows goes above the tiles: with one row unused, they move down
    // by half a tile and half a gap.
    const int rows_top = grid_top + half((rows - rows_shown) * (tile_height + GAP));

    // The clamp on page keeps first at or below players.size(), so with no players the loop does
    // not run at all.
    const auto first = static_cast<std::size_t>(page * PICKER_TILES);
    const std::size_t last = std::min(players.size(), first + PICKER_TILES);
    for (std::size_t index = first; index < last; ++index) {
        const auto slot = static_cast<int>(index - first);
        const int row = slot / columns;
        // A row with fewer tiles is centred.
        const int in_row = std::min(columns, static_cast<int>(last - first) - row * columns);
        // With 6 tiles on the page the second row has min(4, 6 - 4) = 2; at 285 pixels each on a
        // screen 1280 wide they take 590, and the row starts at 345.
        const int row_left = half(screen.width - (in_row * tile_width + (in_row - 1) * GAP));
        const Player& player = players[index];
        // The action carries the player's code, not the name, so two people of the same name
        // remain two different choices.
        Control tile = button("pick:" + player.code, player.name, ControlLook::tile,
                              {row_left + (slot % columns) * (tile_width + GAP),
                               rows_top + row * (tile_height + GAP), tile_width, tile_height});
        tile.colour = player.colour;
        tile.big = true;
        built.controls.push_back(std::move(tile));
    }

    const int medium = settings.FONT_SIZE_MEDIUM;
    // The guest's tile stands on every page and without any players too, so someone can play
    // before a first person is added. It is never narrower than a player's tile.
    const int guest_width = std::max(tile_width, button_width(PEOPLE_TEXT::GUEST, medium));
    Control guest = button("guest", PEOPLE_TEXT::GUEST, ControlLook::tile,
                           {MARGIN, bottom_top, guest_width, bottom_height});
    // There is no Player behind this tile to take a colour from, so it has a fixed one, in the
    // #rrggbb form colour_from_css reads.
    guest.colour = "#6c7480";
    guest.big = true;
    built.controls.push_back(std::move(guest));
    // Both paging buttons take the width of the "previous" label, at least 200, so they can stand
    // in two fixed places.
    const int page_width = button_width(PEOPLE_TEXT::PREVIOUS, medium, 200);
    // Marks where the paging buttons begin, as there may be none, one or two of them; the loop
    // below enlarges from here on.
    const std::size_t before_pages = built.controls.size();
    if (page > 0) {
        // Placed as if the next-page button were there, also on the last page, so neither button
        // moves while someone leafs through. With a width of 200 on a screen 1280 wide, this one
        // starts at 820 and the other at 1040.
        built.controls.push_back(button(
            "picker-page:" + std::to_string(page - 1), PEOPLE_TEXT::PREVIOUS,
            ControlLook::secondary,
            {screen.width - MARGIN - 2 * page_width - GAP, bottom_top, page_width, bottom_height}));
    }
    if (page + 1 < pages) {
        built.controls.push_back(button(
            "picker-page:" + std::to_string(page + 1), PEOPLE_TEXT::NEXT, ControlLook::secondary,
            {screen.width - MARGIN - page_width, bottom_top, page_width, bottom_height}));
    }
    // Has to run before the corner's door is added, or the door would be enlarged as well.
    for (std::size_t index = before_pages; index < built.controls.size(); ++index) {
        built.controls[index].big = true;
    }
    // The corner's door, small in the upper right corner.
    const int door_height = small + 28;
    const int door_width = button_width(PEOPLE_TEXT::CORNER, small, 120);
    built.controls.push_back(
        corner_door({screen.width - 20 - door_width, 20, door_width, door_height}));
    return built;
}

// How many players fit on one page of the corner's list. corner_screen calls it for its overview
// page, so the heights here have to match the ones used there.
int corner_rows_per_page(Size screen) {
    const Settings settings = settings_for_screen(screen);
    // The same two lines of text and 20 pixels that the overview page gives each player's row.
    const int row_height = 2 * line_of(settings.FONT_SIZE_SMALL) + 20;
    // Stands for below_lines() on a page without text lines and with a message of one line, but
    // leaves 24 pixels under it instead of 14.
    const int top = title_bottom(settings) + line_of(settings.FONT_SIZE_SMALL) + 24;
    // Above the bottom row of steps, the row of the device's settings.
    const int bottom = screen.height - 24 - 2 * (line_of(settings.FONT_SIZE_SMALL) + 20 + GAP);
    // n rows need only n - 1 gaps of 10, hence the 10 added to the room. With small 24, large 56
    // and a height of 800, the room runs from 184 to 624: (440 + 10) / 102 = 4 rows, which take
    // 398 pixels. At least one row is promised on the smallest screen, which also keeps the
    // callers' page count from dividing by zero.
    return std::max(1, (bottom - top + 10) / (row_height + 10));
}

// Builds the page named by corner.page from scratch. The values set before the switch serve all
// pages; each case then adds its title, lines and controls. Steps that make no sense at the moment
// are left out rather than shown as disabled.
ControlScreen corner_screen(Size screen, const std::vector<Player>& players,
                            const CornerState& corner, CornerSettings device, LocalTime now,
                            const StaffFigures& staff) {
    const bool pin_set = device.pin_set;
    const Settings settings = settings_for_screen(screen);
    const int small = settings.FONT_SIZE_SMALL;
    const int medium = settings.FONT_SIZE_MEDIUM;
    const int button_height = line_of(small) + 20;
    const int bottom_top = screen.height - 24 - button_height;
    ControlScreen built;
    built.message = corner.message;
    built.lines_top = title_bottom(settings);
    // The corner remembers a player by code, and the list is searched anew for each screen, so no
    // pointer into the list outlives this call.
    const auto found =
        std::find_if(players.begin(), players.end(),
                     [&corner](const Player& player) { return player.code == corner.player; });
    // Null when no listed player has that code, as on pages that concern nobody in particular. The
    // player and remove_confirm pages check for it before use.
    const Player* player = found == players.end() ? nullptr : &*found;
    // Text lines take one small line each, below the title, and the message one or, when too
    // wide for one (a long folder's path), the two the screen wraps it to.
    const int message_lines = label_width(built.message, small) > screen.width - 2 * MARGIN ? 2 : 1;
    // Counts the lines present at the moment of the call, so a page has to add all its lines
    // before it asks. With small 24, two lines and a message of one line it gives lines_top + 3 *
    // 36 + 14. The message's room is kept even when there is no message, so buttons do not jump
    // when one appears.
    const auto below_lines = [&built, small, message_lines] {
        return built.lines_top +
               (static_cast<int>(built.lines.size()) + message_lines) * line_of(small) + 14;
    };

    // A text field below the lines, at most widest wide and shifted right by label_room for its
    // label, with "저장" and "취소" under it.
    const auto field_with_steps = [&](TextField field, int widest, int label_room) {
        // The label's room is taken off twice because the field is centred first and shifted right
        // after. With widest 1000 and a label room of 100 on a screen 1280 wide: min(1000, 960) =
        // 960, from 260 to 1220.
        const int field_width = std::min(widest, screen.width - 2 * MARGIN - 2 * label_room - 40);
        const int field_top = below_lines();
        field.rect = {half(screen.width - field_width) + label_room, field_top, field_width,
                      line_of(medium) + 24};
        built.field = std::move(field);
        std::vector<Control> row;
        // The "save" and "back" actions are the same on the PIN page and the pages with a text
        // field, so whoever handles them has to look at corner.page to know what is being saved or
        // left.
        row.push_back(button("save", PEOPLE_TEXT::SAVE, ControlLook::primary, {}));
        row.push_back(button("back", PEOPLE_TEXT::CANCEL, ControlLook::secondary, {}));
        centred_row(built.controls, std::move(row), screen.width,
                    field_top + line_of(medium) + 24 + 2 * GAP, line_of(medium) + 20, medium, true);
    };

    switch (corner.page) {
        // Asking for the PIN and choosing a new one share the keypad; the check has no save key,
        // and its way out is labelled "back" instead of "cancel".
        case CornerPage::pin_check:
        case CornerPage::pin_set: {
            const bool check = corner.page == CornerPage::pin_check;
            built.title = std::string(PEOPLE_TEXT::PIN);
            built.lines.emplace_back(check ? PEOPLE_TEXT::PIN_ASK : PEOPLE_TEXT::PIN_NEW);
            std::string dots;
            // Always four marks, the first ones filled: two digits typed show two filled and two
            // empty. Only the number of typed digits is read, so the digits themselves do not
            // reach the screen.
            for (std::size_t index = 0; index < 4; ++index) {
                dots += std::string(index < corner.typed.size() ? PEOPLE_TEXT::DOT_FILLED
                                                                : PEOPLE_TEXT::DOT_EMPTY) +
                        (index < 3 ? " " : "");
            }
            built.lines.push_back(dots);
            // A keypad of three columns: 1-9, then erase, 0 and the page's step.
            const int keys_top = below_lines();
            // The keys take their full height where there is room, and otherwise a quarter of what
            // lies between the text and the bottom row. With small 24, medium 36 and a height of
            // 600, keys_top is 246 and bottom_top 520: 254 / 4 - 12 = 51 instead of 70.
            const int key_height =
                std::min(line_of(medium) + 16, (bottom_top - GAP - keys_top) / 4 - 12);
            const int key_width = std::max(200, key_height * 2);
            // Centres three keys and the two gaps of 16 between them: keys of 200 take 632 pixels,
            // so on a screen 1280 wide the first column starts at 324.
            const int left = half(screen.width - (3 * key_width + 2 * 16));
            const std::string labels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
            // Remainder and quotient by 3 give column and row: index 4, the key "5", lands in the
            // middle of the second row.
            for (int index = 0; index < 9; ++index) {
                built.controls.push_back(
                    button("digit:" + labels[index], labels[index], ControlLook::secondary,
                           {left + (index % 3) * (key_width + 16),
                            keys_top + (index / 3) * (key_height + 12), key_width, key_height}));
            }
            const int last_row = keys_top + 3 * (key_height + 12);
            built.controls.push_back(button("erase", PEOPLE_TEXT::ERASE, ControlLook::secondary,
                                            {left, last_row, key_width, key_height}));
            built.controls.push_back(
                button("digit:0", "0", ControlLook::secondary,
                       {left + key_width + 16, last_row, key_width, key_height}));
            // On the check page the last place of the fourth row stays empty, so 0 keeps its place
            // in the middle column on both pages.
            if (!check) {
                built.controls.push_back(
                    button("save", PEOPLE_TEXT::SAVE, ControlLook::primary,
                           {left + 2 * (key_width + 16), last_row, key_width, key_height}));
            }
            // Only the keypad is in the list at this point; the row of steps added below keeps its
            // small text.
            for (Control& key : built.controls) {
                key.big = true;
            }
            std::vector<Control> row;
            // Taking the PIN away is offered only on the page that sets one, and only while one is
            // set.
            if (!check && pin_set) {
                row.push_back(
                    button("pin-clear", PEOPLE_TEXT::PIN_CLEAR, ControlLook::secondary, {}));
            }
            row.push_back(button("back", check ? PEOPLE_TEXT::BACK : PEOPLE_TEXT::CANCEL,
                                 ControlLook::secondary, {}));
            centred_row(built.controls, std::move(row), screen.width, bottom_top, button_height,
                        small);
            break;
        }
        case CornerPage::overview: {
            built.title = std::string(PEOPLE_TEXT::CORNER);
            // The one text line of this page appears only when there are no rows below it to push
            // down.
            if (players.empty()) {
                built.lines.emplace_back(PEOPLE_TEXT::NO_PLAYERS);
            }
            const int per_page = corner_rows_per_page(screen);
            const int pages =
                std::max(1, (static_cast<int>(players.size()) + per_page - 1) / per_page);
            // corner itself is not changed: a list_page past the end shows the last page, and
            // stays as it was in the state.
            const int page = std::clamp(corner.list_page, 0, pages - 1);
            // The steps first: the keyboard's focus starts on "사람 더하기".
            std::vector<Control> row;
            row.push_back(button("add", PEOPLE_TEXT::ADD, ControlLook::primary, {}));
            row.push_back(button("pin", PEOPLE_TEXT::PIN_SET, ControlLook::secondary, {}));
            // The target page is written into the action, counted from the clamped page. With
            // three pages and a list_page of 9, page is 2 and this button leads to 1.
            if (page > 0) {
                row.push_back(button("list-page:" + std::to_string(page - 1), PEOPLE_TEXT::PREVIOUS,
                                     ControlLook::secondary, {}));
            }
            if (page + 1 < pages) {
                row.push_back(button("list-page:" + std::to_string(page + 1), PEOPLE_TEXT::NEXT,
                                     ControlLook::secondary, {}));
            }
            row.push_back(button("back", PEOPLE_TEXT::BACK, ControlLook::secondary, {}));
            centred_row(built.controls, std::move(row), screen.width, bottom_top, button_height,
                        small);
            std::vector<Control> settings_row;
            // The label shows how the setting stands now, not what a press would make of it.
            settings_row.push_back(
                button("toggle-wait",
                       std::string(PEOPLE_TEXT::WAIT_FOR_RIGHT) + ": " +
                           std::string(device.wait_for_right ? PEOPLE_TEXT::ON : PEOPLE_TEXT::OFF),
                       ControlLook::secondary, {}));
            settings_row.push_back(button("voice", SPEECH_TEXT::PAGE, ControlLook::secondary, {}));
            settings_row.push_back(button("staff", STAFF_TEXT::PAGE, ControlLook::secondary, {}));
            // Without a centre to offer, the button is missing and the row is centred with the
            // three that remain.
            if (device.centre_offered) {
                settings_row.push_back(
                    button("centre", CENTRE_TEXT::PAGE, ControlLook::secondary, {}));
            }
            // One button height and one gap above the steps. corner_rows_per_page sets aside room
            // for exactly these two rows.
            centred_row(built.controls, std::move(settings_row), screen.width,
                        bottom_top - button_height - GAP, button_height, small);
            // Room for the name and the detail line under it; the same height is used in
            // corner_rows_per_page.
            const int row_height = 2 * line_of(small) + 20;
            const int rows_top = below_lines();
            for (int slot = 0; slot < per_page; ++slot) {
                const auto index = static_cast<std::size_t>(page * per_page + slot);
                // The last page may have fewer players than slots, and an empty list has none.
                if (index >= players.size()) {
                    break;
                }
                const Player& listed = players[index];
                Control line = button("player:" + listed.code, listed.name, ControlLook::row,
                                      {MARGIN, rows_top + slot * (row_height + 10),
                                       screen.width - 2 * MARGIN, row_height});
                line.colour = listed.colour;
                // An empty stamp means the player has no game behind them yet, and a text says so
                // in place of a date.
                line.detail =
                    std::string(PEOPLE_TEXT::LAST_PLAYED) +
                    (listed.last_played_at.empty() ? std::string(PEOPLE_TEXT::NEVER_PLAYED)
                                                   : stamp_day(listed.last_played_at)) +
                    "  ·  " + next_level_text(listed, now);
                built.controls.push_back(std::move(line));
            }
            break;
        }
        case CornerPage::voice: {
            built.title = std::string(SPEECH_TEXT::PAGE);
            // The settings below are shown even without a voice; the page only adds a line about
            // it, and a second one with help when the device has some to give.
            if (!device.has_voice) {
                built.lines.emplace_back(SPEECH_TEXT::NO_VOICE);
                if (!device.voice_help.empty()) {
                    built.lines.push_back(device.voice_help);
                }
            }
            // Writes a setting as its name and present state, the same form the overview page uses
            // for its own switch.
            const auto on_off = [](std::string_view name, bool on) {
                return std::string(name) + ": " +
                       std::string(on ? PEOPLE_TEXT::ON : PEOPLE_TEXT::OFF);
            };
            const int row_gap = button_height + GAP;
            int top = below_lines() + GAP;
            centred_row(
                built.controls,
                {button("toggle-auto-read", on_off(SPEECH_TEXT::AUTO_READ, device.auto_read),
                        ControlLook::secondary, {})},
                screen.width, top, button_height, small);
            top += row_gap;
            // The three paces side by side, the chosen one filled.
            std::vector<Control> paces;
            // Each pace carries its enum value for the comparison, a plain word for the action and
            // a label for the screen, so the action does not depend on the language of the label.
            for (const auto& [pace, name, label] :
                 {std::tuple{SpeechPace::slow, "slow", SPEECH_TEXT::SLOW},
                  std::tuple{SpeechPace::middle, "middle", SPEECH_TEXT::MIDDLE},
                  std::tuple{SpeechPace::fast, "fast", SPEECH_TEXT::FAST}}) {
                Control choice =
                    button(std::string("pace:") + name,
                           std::string(SPEECH_TEXT::PACE) + ": " + std::string(label),
                           device.pace == pace ? ControlLook::primary : ControlLook::secondary, {});
                // The choice is marked twice: by the filled look and by chosen, which says the
                // same without relying on the look.
                choice.chosen = device.pace == pace;
                paces.push_back(std::move(choice));
            }
            centred_row(built.controls, std::move(paces), screen.width, top, button_height, small);
            top += row_gap;
            centred_row(built.controls,
                        {button("toggle-sound", on_off(SPEECH_TEXT::SOUND, device.sound),
                                ControlLook::secondary, {})},
                        screen.width, top, button_height, small);
            // Added last although it has a fixed place at the bottom, so the settings come before
            // it in the order of the controls.
            centred_row(built.controls,
                        {button("back", PEOPLE_TEXT::BACK, ControlLook::secondary, {})},
                        screen.width, bottom_top, button_height, small);
            break;
        }
        case CornerPage::staff: {
            built.title = std::string(STAFF_TEXT::PAGE);
            built.lines.push_back(std::string(STAFF_TEXT::PERIOD) + range_text(staff.range));
            if (staff.rows.empty()) {
                built.lines.emplace_back(STAFF_TEXT::NO_PLAYERS);
            }
            // The steps first: the keyboard's focus starts on "보고서 만들기".
            std::vector<Control> steps;
            // Both steps need a way to deliver files and at least one player in the figures;
            // without either, the page has nothing to hand out.
            if (staff.can_deliver && !staff.rows.empty()) {
                steps.push_back(button("report", STAFF_TEXT::REPORT, ControlLook::primary, {}));
                steps.push_back(button("export", STAFF_TEXT::EXPORT, ControlLook::secondary, {}));
            }
            // The centre's steps in a row of their own above, where a staff computer has them.
            std::vector<Control> centre_steps;
            // With nobody in the figures, fetching is the step that leads on, so it becomes the
            // filled button; the report, filled otherwise, is not there then.
            if (staff.can_fetch) {
                centre_steps.push_back(
                    button("centre-fetch", CENTRE_TEXT::FETCH,
                           staff.rows.empty() ? ControlLook::primary : ControlLook::secondary, {}));
            }
            // The backup is a file handed out like the report, so it also needs a way to deliver.
            if (staff.can_back_up && staff.can_deliver) {
                centre_steps.push_back(
                    button("centre-backup", CENTRE_TEXT::BACKUP, ControlLook::secondary, {}));
            }
            // The player rows have to end above the upper of the two rows of steps; this is also
            // where the centre's row is placed further down.
            const int rows_bottom =
                centre_steps.empty() ? bottom_top : bottom_top - button_height - GAP;
            // The paging buttons can only be made once the rows per page are known, so their
            // place, before "back", is remembered here. An index is kept because an iterator could
            // become invalid when the vector grows.
            const std::size_t paging_at = steps.size();
            steps.push_back(button("back", PEOPLE_TEXT::BACK, ControlLook::secondary, {}));

            // Asked for only now, after the line for an empty list has been added. From here on
            // top moves down past each row placed.
            int top = below_lines();
            std::vector<Control> range_row;
            // Each action says in itself which end of the period to move and by how much, or names
            // the last-30 range.
            for (const auto& [action, label] : {std::pair{"from:-7", STAFF_TEXT::FROM_EARLIER},
                                                std::pair{"from:+7", STAFF_TEXT::FROM_LATER},
                                                std::pair{"to:-7", STAFF_TEXT::TO_EARLIER},
                                                std::pair{"to:+7", STAFF_TEXT::TO_LATER},
                                                std::pair{"range:last-30", STAFF_TEXT::LAST_30}}) {
                range_row.push_back(button(action, label, ControlLook::secondary, {}));
            }
            // Placed apart and listed after the steps, so the keyboard's focus starts on those.
            std::vector<Control> placed;
            centred_row(placed, std::move(range_row), screen.width, top, button_height, small);
            top += button_height + GAP / 2;
            std::vector<Control> orders;
            // Exactly the order in use is filled and marked chosen; both follow
            // corner.staff_order, so they cannot disagree.
            for (const auto& [order, action, label] :
                 {std::tuple{OverviewOrder::name, "sort:name", STAFF_TEXT::BY_NAME},
                  std::tuple{OverviewOrder::last_played, "sort:last", STAFF_TEXT::BY_LAST},
                  std::tuple{OverviewOrder::share, "sort:share", STAFF_TEXT::BY_SHARE}}) {
                Control choice = button(
                    action, label,
                    corner.staff_order == order ? ControlLook::primary : ControlLook::secondary,
                    {});
                choice.chosen = corner.staff_order == order;
                orders.push_back(std::move(choice));
            }
            centred_row(placed, std::move(orders), screen.width, top, button_height, small);
            top += button_height + GAP / 2;

            const int row_height = 2 * line_of(small) + 20;
            // Counted here and not by corner_rows_per_page, since two rows of buttons stand above
            // the list and perhaps one more below. The last row needs no gap, hence the added 6:
            // with top 400, rows_bottom 640 and rows of 92, 242 / 98 = 2.
            const int per_page = std::max(1, (rows_bottom - 4 - top + 6) / (row_height + 6));
            const int pages =
                std::max(1, (static_cast<int>(staff.rows.size()) + per_page - 1) / per_page);
            const int page = std::clamp(corner.list_page, 0, pages - 1);
            if (page > 0) {
                // Goes in front of "back": after the report and export steps paging_at is 2,
                // without them 0.
                steps.insert(steps.begin() + static_cast<std::ptrdiff_t>(paging_at),
                             button("list-page:" + std::to_string(page - 1), PEOPLE_TEXT::PREVIOUS,
                                    ControlLook::secondary, {}));
            }
            if (page + 1 < pages) {
                // Inserted just before the last entry, which is "back", so the order is previous,
                // next, back whether or not the previous button was added.
                steps.insert(steps.end() - 1,
                             button("list-page:" + std::to_string(page + 1), PEOPLE_TEXT::NEXT,
                                    ControlLook::secondary, {}));
            }
            for (int slot = 0; slot < per_page; ++slot) {
                const auto index = static_cast<std::size_t>(page * per_page + slot);
                if (index >= staff.rows.size()) {
                    break;
                }
                const OverviewRow& listed = staff.rows[index];
                Control line = button(
                    "staff-player:" + listed.code, listed.name + "  ·  " + last_played_text(listed),
                    ControlLook::row,
                    {MARGIN, top + slot * (row_height + 6), screen.width - 2 * MARGIN, row_height});
                // The figures carry no colour, so it is looked up among the players by code. A row
                // whose player is not in that list gets an empty colour, for which colour_from_css
                // returns its fallback.
                const auto known = std::find_if(
                    players.begin(), players.end(),
                    [&listed](const Player& other) { return other.code == listed.code; });
                line.colour = known != players.end() ? known->colour : std::string();
                line.detail = overview_detail(listed, staff.kinds);
                placed.push_back(std::move(line));
            }
            centred_row(built.controls, std::move(steps), screen.width, bottom_top, button_height,
                        small);
            if (!centre_steps.empty()) {
                centred_row(built.controls, std::move(centre_steps), screen.width, rows_bottom,
                            button_height, small);
            }
            // Their places were fixed above, so being listed last changes only the order of the
            // controls. The controls are moved out, and placed is not used again.
            std::move(placed.begin(), placed.end(), std::back_inserter(built.controls));
            break;
        }
        case CornerPage::centre: {
            built.title = std::string(CENTRE_TEXT::PAGE);
            // An empty value is written as "none", so a line never ends after its colon.
            const auto line = [&built](std::string_view label, const std::string& value) {
                built.lines.push_back(std::string(label) + ": " +
                                      (value.empty() ? std::string(STAFF_TEXT::NONE) : value));
            };
            if (device.centre_address.empty()) {
                built.lines.emplace_back(CENTRE_TEXT::HINT);
            }
            line(CENTRE_TEXT::ADDRESS, device.centre_address);
            line(CENTRE_TEXT::USER, device.centre_user);
            // Says only whether a password is kept; the password itself is not put on this page.
            built.lines.emplace_back(device.centre_password ? CENTRE_TEXT::PASSWORD_KEPT
                                                            : CENTRE_TEXT::PASSWORD_MISSING);
            // How many sessions wait is told only once a centre's fingerprint is known. The reason
            // for a delay is added only while something waits: with 0 waiting, centre_problem is
            // not shown even if it holds a text.
            if (!device.centre_fingerprint.empty()) {
                built.lines.push_back(std::string(CENTRE_TEXT::FINGERPRINT) +
                                      device.centre_fingerprint + "  " +
                                      std::string(CENTRE_TEXT::COMPARE));
                built.lines.push_back(
                    device.centre_waiting == 0
                        ? std::string(CENTRE_TEXT::ALL_SENT)
                        : std::string(CENTRE_TEXT::WAITING_BEFORE) +
                              std::to_string(device.centre_waiting) +
                              std::string(CENTRE_TEXT::WAITING_AFTER) +
                              (device.centre_problem.empty() ? "" : ": " + device.centre_problem));
            }
            // Independent of the centre's own fingerprint above: either line can appear without
            // the other.
            if (!device.own_fingerprint.empty()) {
                built.lines.push_back(std::string(CENTRE_TEXT::OWN_FINGERPRINT) +
                                      device.own_fingerprint);
            }
            std::vector<Control> steps;
            // Exactly one of these steps is filled: joining while no fingerprint is known, sending
            // afterwards. Joining stays on offer, so it can be done again.
            steps.push_back(button(
                "centre-join", CENTRE_TEXT::JOIN,
                device.centre_fingerprint.empty() ? ControlLook::primary : ControlLook::secondary,
                {}));
            if (!device.centre_fingerprint.empty()) {
                steps.push_back(
                    button("centre-send", CENTRE_TEXT::SEND_NOW, ControlLook::primary, {}));
            }
            // Tied to the address and not to the fingerprint, so an address entered without
            // joining can be given up too.
            if (!device.centre_address.empty()) {
                steps.push_back(
                    button("centre-leave", CENTRE_TEXT::LEAVE, ControlLook::secondary, {}));
            }
            steps.push_back(button("back", PEOPLE_TEXT::BACK, ControlLook::secondary, {}));
            centred_row(built.controls, std::move(steps), screen.width, bottom_top, button_height,
                        small);
            // The three fields share one page; the word after the colon says which of them to
            // edit.
            centred_row(
                built.controls,
                {button("centre-edit:address", CENTRE_TEXT::EDIT_ADDRESS, ControlLook::secondary,
                        {}),
                 button("centre-edit:user", CENTRE_TEXT::EDIT_USER, ControlLook::secondary, {}),
                 button("centre-edit:password", CENTRE_TEXT::EDIT_PASSWORD, ControlLook::secondary,
                        {})},
                screen.width, bottom_top - button_height - GAP, button_height, small);
            break;
        }
        case CornerPage::centre_field: {
            const CentreField which = corner.centre_field;
            // Whatever is neither the address nor the user is labelled as the password.
            const std::string_view label = which == CentreField::address ? CENTRE_TEXT::ADDRESS
                                           : which == CentreField::user  ? CENTRE_TEXT::USER
                                                                         : CENTRE_TEXT::PASSWORD;
            built.title = std::string(CENTRE_TEXT::PAGE);
            TextField field;
            field.label = std::string(label);
            // A password shows as dots, one per letter typed.
            if (which == CentreField::password) {
                // Counted in code points, not bytes: two Hangul letters take six bytes in UTF-8
                // but show as two dots.
                for (std::size_t letter = 0; letter < decode_utf8(corner.typed).size(); ++letter) {
                    field.text += PEOPLE_TEXT::DOT_FILLED;
                }
                // The composing text is left out here, so a letter still being put together is not
                // handed to the screen in plain form.
                field.secret = true;
            } else {
                field.text = corner.typed;
                field.composing = corner.composing;
            }
            // Wider than the field for a name and with more room for the label, as an address can
            // be long.
            field_with_steps(std::move(field), 1000, 100);
            break;
        }
        // Adding and renaming differ only in their title here; the text shown is what corner.typed
        // holds in both cases.
        case CornerPage::add_name:
        case CornerPage::rename: {
            built.title = std::string(corner.page == CornerPage::add_name ? PEOPLE_TEXT::ADD
                                                                          : PEOPLE_TEXT::RENAME);
            built.lines.emplace_back(PEOPLE_TEXT::NAME_HINT);
            TextField field;
            field.label = std::string(PEOPLE_TEXT::NAME);
            field.text = corner.typed;
            field.composing = corner.composing;
            field_with_steps(std::move(field), 720, 80);
            break;
        }
        case CornerPage::player: {
            // The code may match nobody in the list. The page then offers only the way back, and
            // has to break before the lines below, which read through player.
            if (player == nullptr) {
                built.title = std::string(PEOPLE_TEXT::CORNER);
                centred_row(built.controls,
                            {button("back", PEOPLE_TEXT::BACK, ControlLook::secondary, {})},
                            screen.width, bottom_top, button_height, small);
                break;
            }
            built.title = player->name + std::string(PEOPLE_TEXT::HONORIFIC);
            built.lines.push_back(std::string(PEOPLE_TEXT::LAST_PLAYED) +
                                  (player->last_played_at.empty()
                                       ? std::string(PEOPLE_TEXT::NEVER_PLAYED)
                                       : stamp_day(player->last_played_at)));
            built.lines.push_back(next_level_text(*player, now));
            int top = below_lines();
            const int row_height = line_of(small) + 20;
            std::vector<Control> first;
            first.push_back(button("rename", PEOPLE_TEXT::RENAME, ControlLook::secondary, {}));
            first.push_back(
                button("level-down", PEOPLE_TEXT::LEVEL_DOWN, ControlLook::secondary, {}));
            first.push_back(button("level-up", PEOPLE_TEXT::LEVEL_UP, ControlLook::secondary, {}));
            centred_row(built.controls, std::move(first), screen.width, top, row_height, small);
            top += row_height + GAP;
            // A swatch is as wide as it is high. Because it comes with a width, centred_row keeps
            // it and does not make room for the label.
            const int swatch = row_height;
            std::vector<Control> colours;
            for (const std::string_view colour : PLAYER_COLOURS) {
                // The action holds the colour without its #: "#6c7480" becomes "colour:6c7480",
                // and whoever handles it has to put the sign back. All swatches share one label.
                Control choice =
                    button("colour:" + std::string(colour.substr(1)), PEOPLE_TEXT::COLOUR,
                           ControlLook::swatch, {0, 0, swatch, swatch});
                choice.colour = std::string(colour);
                // Compared as text, so upper and lower case count. A player whose colour is not
                // among PLAYER_COLOURS sees no swatch marked.
                choice.chosen = colour == player->colour;
                colours.push_back(std::move(choice));
            }
            centred_row(built.controls, std::move(colours), screen.width, top, swatch, small);
            std::vector<Control> row;
            row.push_back(button("remove", PEOPLE_TEXT::REMOVE, ControlLook::secondary, {}));
            // A report on one person needs a way to deliver it, as on the staff page.
            if (staff.can_deliver) {
                row.push_back(
                    button("report-player", STAFF_TEXT::REPORT, ControlLook::secondary, {}));
            }
            row.push_back(button("back", PEOPLE_TEXT::BACK, ControlLook::primary, {}));
            centred_row(built.controls, std::move(row), screen.width, bottom_top, button_height,
                        small);
            break;
        }
        // Asks before a player is removed. The filled button is the one that cancels, so the
        // harmless choice stands out, and a player no longer listed leaves only the question in
        // the title.
        case CornerPage::remove_confirm: {
            built.title = (player != nullptr ? player->name : std::string()) +
                          std::string(PEOPLE_TEXT::REMOVE_ASK);
            built.lines.emplace_back(PEOPLE_TEXT::REMOVE_KEEPS);
            std::vector<Control> row;
            row.push_back(button("remove-yes", PEOPLE_TEXT::REMOVE, ControlLook::secondary, {}));
            row.push_back(button("back", PEOPLE_TEXT::CANCEL, ControlLook::primary, {}));
            centred_row(built.controls, std::move(row), screen.width, below_lines() + GAP,
                        line_of(medium) + 20, medium, true);
            break;
        }
        // Reads only the folder kept in corner and never player, so the page works once the person
        // has left the list.
        case CornerPage::removed: {
            built.title = std::string(PEOPLE_TEXT::REMOVED);
            built.lines.emplace_back(PEOPLE_TEXT::RECORDS_STAY);
            built.lines.push_back(path_to_utf8(corner.removed_folder));
            centred_row(built.controls,
                        {button("back", PEOPLE_TEXT::BACK, ControlLook::primary, {})}, screen.width,
                        below_lines() + GAP, line_of(medium) + 20, medium, true);
            break;
        }
    }
    return built;
}

// The first control that contains the point wins, so of two that overlap, the one added earlier
// gets the press. The pointer leads into screen.controls and is good only while that list exists
// unchanged; a point beside all controls gives null.
const Control* control_at(const ControlScreen& screen, Point point) {
    for (const Control& control : screen.controls) {
        if (control.rect.contains(point.x, point.y)) {
            return &control;
        }
    }
    return nullptr;
}

// Takes only the form #rrggbb, in either case. An empty text, the short form #rgb or a colour's
// name gives the fallback.
Colour colour_from_css(std::string_view text, Colour fallback) {
    if (text.size() != 7 || text[0] != '#') {
        return fallback;
    }
    int values[3] = {0, 0, 0};
    for (std::size_t index = 1; index < 7; ++index) {
        const char character = text[index];
        int digit = 0;
        if (character >= '0' && character <= '9') {
            digit = character - '0';
        } else if (character >= 'a' && character <= 'f') {
            digit = character - 'a' + 10;
        } else if (character >= 'A' && character <= 'F') {
            digit = character - 'A' + 10;
        } else {
            // One wrong character rejects the whole text, so a half-read colour is never returned.
            return fallback;
        }
        // Positions 1 and 2 go into red, 3 and 4 into green, 5 and 6 into blue. In "#6c7480" the
        // first pair gives 6 * 16 + 12 = 108, then come 116 and 128.
        values[(index - 1) / 2] = values[(index - 1) / 2] * 16 + digit;
    }
    // Two hexadecimal digits reach at most 15 * 16 + 15 = 255, so the casts lose nothing.
    return {static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
            static_cast<std::uint8_t>(values[2])};
}
