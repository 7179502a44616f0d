// How the screens of controls are laid out: the picker and every page of the carer's corner build
// their controls with these, so their buttons, rows and fields line up alike. Plain arithmetic over
// the logical screen, no window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "actions.h"
#include "constants.h"
#include "controls.h"
#include "player_roster.h"

namespace control_layout {

inline constexpr int MARGIN = 40;
inline constexpr int GAP = 20;
// The least height of a target, in logical pixels: 44 CSS pixels on a 1024x600 tablet, where the
// page shows its 1440x900 stage at two thirds.
inline constexpr int LEAST_TARGET = 66;

inline int half(int value) {
    return Rect::floor_half(value);
}
// A generous width for a label in a font of size pixels: Hangul and other wide letters take a full
// em, the rest a little over half of one.
int label_width(std::string_view label, int size);
// A button just wide enough for its label in a font of size pixels, and at least min_width.
int button_width(std::string_view label, int size, int min_width = 160, int padding = 56);
// The height of a line of text in a font of size pixels, near the game's fonts' own line size.
inline int line_of(int size) {
    return size * 3 / 2;
}
// The title's band: the large title from 24 pixels down.
inline int title_bottom(const Settings& settings) {
    return 24 + line_of(settings.FONT_SIZE_LARGE) + 16;
}

Control button(Action action, std::string_view label, ControlLook look, Rect rect);
// The buttons centred in one row whose top is top, each as wide as its label needs; controls that
// come with a width (swatches, digits) keep it.
void centred_row(std::vector<Control>& controls, std::vector<Control> row, int screen_width,
                 int top, int height, int size, bool big = false);
// Where tile slot of shown tiles stands in rows of columns, GAP apart, each row centred on the
// screen's width and the first row's top at top.
Rect grid_place(int slot, int shown, int columns, Size tile, int top, int screen_width);
// The corner's door: held two seconds to open.
Control corner_door(Rect rect);
// The day of a stamp as a carer reads it ("2027-03-02T10:00:00" is "2027년 3월 2일"); any other
// text as it stands.
std::string played_day_text(const std::string& stamp);
// "다음 게임: N단계부터" for a player.
std::string next_level_text(const Player& player, LocalTime now);
// Why the next game starts there: "지난번 정답이 절반이 안 되어 7단계를 다시 합니다".
std::string start_reason_text(const LevelStart& start);

}  // namespace control_layout

// One page of the corner being built: its screen, its fonts' sizes, the bottom row's place, and
// the page so far.
struct PageSheet {
    PageSheet(Size screen, std::string message);

    // Where the next thing goes below the title, the lines and the message.
    int below_lines() const;
    // A text field below the lines, at most widest wide and shifted right by label_room for its
    // label, with "저장" and "취소" under it.
    void field_with_steps(TextField field, int widest, int label_room);
    // The buttons centred in a row of the page's small buttons whose top is top.
    void row(std::vector<Control> buttons, int top);

    Size screen;
    Settings settings;
    int small{0};
    int medium{0};
    int button_height{0};
    int bottom_top{0};  // the top of the bottom row of steps
    ControlScreen built;

private:
    // Lines the message takes: two when too wide for one (a long folder's path).
    int message_lines_{1};
};
