// The fixed values every screen and the engine share: the screen size chosen once at start, the
// frame rate, the palette, the font sizes, the game-state names, the date vocabulary and the level
// plan.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"

// The values fixed once at start: the logical screen size and the font sizes that follow from it.
// Layout never changes afterwards, even when the window is resized.
struct Settings {
    int SCREEN_WIDTH{1440};
    int SCREEN_HEIGHT{900};
    int FONT_SIZE_LARGE{67};
    int FONT_SIZE_MEDIUM{49};
    int FONT_SIZE_SMALL{34};
};

// The settings for a logical screen of the given size; the font sizes follow from the height.
Settings settings_for_screen(Size screen);

// The settings chosen from the desktop size: the screen is 60 pixels narrower and 90 pixels lower
// than the desktop, kept within 1100..1440 by 740..900. An absent desktop (a failed query) gives
// 1440 x 900.
Settings choose_settings(std::optional<Size> desktop);

// The browser build's logical screen: its canvas has this one size, which the page scales to fit
// the window.
inline constexpr Size WEB_SCREEN{1440, 900};

inline constexpr int FPS = 60;
inline constexpr int TOTAL_LEVELS = 20;
inline constexpr int FEEDBACK_DURATION = 72;  // frames the feedback toast stays up on the desktop
inline constexpr int OPTION_COUNT = 4;        // answer buttons per question, at most

struct Palette {
    Colour WHITE{255, 255, 255};
    Colour BLACK{50, 55, 62};
    Colour DARK_GRAY{108, 116, 128};
    Colour BACKGROUND{246, 250, 253};
    Colour PANEL_BORDER{150, 182, 208};
    Colour SUCCESS{73, 171, 112};
    Colour ERROR{215, 95, 95};
    Colour ACCENT{250, 191, 96};
    Colour HEADER{78, 137, 176};
    Colour SOFT_BLUE{219, 236, 248};
    // The shades that carry text and rings, for older eyes: every text at least 4.5:1 against the
    // white, the background and the soft blue it stands on, the focus ring and the right answer's
    // outline at least 3:1. The colours above stay for fills and outlines; the page uses the same.
    Colour MUTED_INK{96, 104, 115};   // secondary text, in place of DARK_GRAY
    Colour SUCCESS_INK{46, 125, 79};  // the right answer's toast, titles and outline
    Colour ERROR_INK{184, 52, 52};    // the wrong answer's toast
    Colour HEADER_INK{55, 111, 151};  // blue texts, and fills with white text on them
    Colour FOCUS_RING{199, 110, 0};   // the keyboard's focus, in place of ACCENT
    // Every control's edge, in place of PANEL_BORDER: at least 3:1 against the background around
    // it and the soft blue inside a chosen one. Panels that are not controls keep PANEL_BORDER.
    Colour CONTROL_BORDER{100, 130, 156};
    Colour WAITING_INK{138, 90, 0};  // a status of something that waits, its mark and band
};
inline constexpr Palette COLORS{};

// The screen states. Their names are the texts the session and the page use; the guide screen's
// is "license".
enum class GameState {
    menu,
    playing,
    feedback,
    level_complete,
    game_complete,
    guide,
    records,
    picker,       // "누가 하시나요?"
    corner,       // the carer's corner, "관리"
    today,        // today's board, "오늘"
    group_setup,  // "오늘 오신 분": who came, before a group round
    group,        // a group round on one screen, led by a care worker
};
std::string_view game_state_name(GameState state);
// A question (or its study material) is on screen, with or without the toast.
constexpr bool in_play(GameState state) {
    return state == GameState::playing || state == GameState::feedback;
}
// A level's or the game's summary is on screen.
constexpr bool is_summary(GameState state) {
    return state == GameState::level_complete || state == GameState::game_complete;
}
std::ostream& operator<<(std::ostream& stream, GameState state);

// The season of a month numbered 1..12.
std::string_view MONTH_SEASON(int month);
// The part of the day for an hour 0..23: 5-10 morning, 11-16 daytime, 17-20 evening, else night.
std::string_view day_part_for_hour(int hour);

// One level of the plan: the question kinds it asks, one question each.
struct LevelConfig {
    std::vector<std::string> kinds;
};

// The plan for a level index counted from 0; indices past the last level keep the last plan.
LevelConfig get_level_config(int level_index);
