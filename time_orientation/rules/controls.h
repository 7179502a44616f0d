// A screen of pressable controls, as the picker and the carer's corner describe theirs: each
// control's action, label, look and place on the logical screen, and a text field where one is
// typed. Plain values; the desktop paints them and the browser page shows them as its elements.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "actions.h"
#include "geometry.h"

// How a control looks: its font and its colours.
enum class ControlLook {
    tile,       // a player's tile on the picker: the name large, the player's colour around it
    primary,    // the main step of a page, filled
    secondary,  // any other step, outlined
    row,        // a player's line in the corner: name and a detail line
    table_row,  // a player's line in a table: one cell under each of the screen's heads
    swatch,     // a colour to choose
};

// A text at a column of a table: a head over it, or a row's cell. x is on the logical screen.
struct Cell {
    int x{0};
    std::string text;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Control {
    Action action;  // what a press asks for (rule_book.h takes it)
    std::string label;
    std::string detail;       // a row's second line
    std::vector<Cell> cells;  // a table row's texts, the first its name
    ControlLook look{ControlLook::secondary};
    std::string colour;  // "#rrggbb" of a tile, row or swatch; empty for none
    Rect rect;
    bool chosen{false};  // the swatch of the colour the player has, a tile or length marked
    bool hold{false};    // opens only after being held down (the corner's door)
    bool big{false};     // its label in the medium font, else the small one
    bool large{false};   // its label in the large font (the menu's start button)
    // Stands on or off, as chosen tells (a person marked present): the page says so to its
    // screen reader and shows the detail under the label.
    bool toggles{false};
    // Sends the text typed in the screen's field: the page, which keeps the field's text itself,
    // sends it with the field's action instead of the control's own.
    bool sends_field{false};
    friend bool operator==(const Control&, const Control&) = default;
};

// A text field on a screen: the name being typed.
struct TextField {
    Rect rect;
    std::string label;
    std::string text;       // what is typed so far
    std::string composing;  // what the input method composes, not yet typed
    // A password: text shows one dot per letter, and the page gets an empty password field.
    bool secret{false};
    friend bool operator==(const TextField&, const TextField&) = default;
};

// How a status line stands: all is well, something waits, or it is off.
enum class StatusTone { good, waiting, off };

struct ControlScreen {
    std::string title;
    std::vector<std::string> lines;  // under the title, one text each
    // The first line is a status, shown in a band of its tone with its mark ("●", "▲", "○").
    std::optional<StatusTone> status;
    std::string message;  // what was just done or what is wrong; may be empty
    // A quiet line in the message's place, set only while no message shows (the version).
    std::string note;
    std::vector<Control> controls;
    std::optional<TextField> field;
    int lines_top{0};  // where the first line's box starts
    // The heads of a table whose rows are table_row controls, in a line whose top is heads_top.
    std::vector<Cell> heads;
    int heads_top{0};
    friend bool operator==(const ControlScreen&, const ControlScreen&) = default;
};
