#include "constants.h"

#include "language.h"

#include <algorithm>
#include <cassert>
#include <ostream>

std::string_view game_state_name(GameState state) {
    switch (state) {
        case GameState::menu:
            return "menu";
        case GameState::playing:
            return "playing";
        case GameState::feedback:
            return "feedback";
        case GameState::level_complete:
            return "level_complete";
        case GameState::game_complete:
            return "game_complete";
        case GameState::guide:
            return "license";
        case GameState::records:
            return "records";
        case GameState::picker:
            return "picker";
        case GameState::corner:
            return "corner";
        case GameState::group_setup:
            return "group_setup";
        case GameState::group:
            return "group";
        case GameState::today:
            return "today";
    }
    return "unknown";
}

std::ostream& operator<<(std::ostream& stream, GameState state) {
    return stream << game_state_name(state);
}

Settings settings_for_screen(Size screen) {
    const double height = screen.height;
    Settings settings;
    settings.SCREEN_WIDTH = screen.width;
    settings.SCREEN_HEIGHT = screen.height;
    settings.FONT_SIZE_LARGE = std::max(52, static_cast<int>(height * 0.075));
    settings.FONT_SIZE_MEDIUM = std::max(38, static_cast<int>(height * 0.055));
    settings.FONT_SIZE_SMALL = std::max(28, static_cast<int>(height * 0.038));
    return settings;
}

Settings choose_settings(std::optional<Size> desktop) {
    if (!desktop) {
        return settings_for_screen({1440, 900});
    }
    const int width = std::min(1440, std::max(1100, desktop->width - 60));
    const int height = std::min(900, std::max(740, desktop->height - 90));
    return settings_for_screen({width, height});
}

std::string_view MONTH_SEASON(int month) {
    assert(month >= 1 && month <= 12 && "a month is numbered 1 to 12");
    switch (month) {
        case 3:
        case 4:
        case 5:
            return SEASONS[0];
        case 6:
        case 7:
        case 8:
            return SEASONS[1];
        case 9:
        case 10:
        case 11:
            return SEASONS[2];
        default:
            return SEASONS[3];
    }
}

LevelConfig get_level_config(int level_index) {
    // Levels 1-7 ask the first three kinds, 8-14 the first five, the rest all seven.
    const std::size_t count = level_index <= 6 ? 3 : level_index <= 13 ? 5 : QUESTION_KINDS.size();
    LevelConfig config;
    for (std::size_t index = 0; index < count; ++index) {
        config.kinds.emplace_back(QUESTION_KINDS[index].key);
    }
    return config;
}

std::string_view day_part_for_hour(int hour) {
    if (hour >= 5 && hour < 11) {
        return DAY_PARTS[0];
    }
    if (hour >= 11 && hour < 17) {
        return DAY_PARTS[1];
    }
    if (hour >= 17 && hour < 21) {
        return DAY_PARTS[2];
    }
    return DAY_PARTS[3];
}
