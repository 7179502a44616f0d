#include "people_screens.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include "control_layout.h"
#include "language.h"

using namespace control_layout;

std::string version_line(const ProgramVersion& program) {
    if (program.version.empty()) {
        return {};
    }
    std::string line = std::string(PEOPLE_TEXT::VERSION) + program.version;
    if (!program.build.empty()) {
        line += " (" + program.build.substr(0, 8) + ")";
    }
    if (program.newer_waiting) {
        line += "  ·  " + std::string(PEOPLE_TEXT::NEWER_WAITING);
    }
    return line;
}

ControlScreen menu_screen(const MenuButtons& buttons) {
    // Each button's label in the large, the medium or the small font.
    enum class Type { large, medium, small };
    const Type row = buttons.small_row ? Type::small : Type::medium;
    ControlScreen built;
    for (const auto& [action, label, rect, type] :
         {std::tuple{Action{action::Start{}}, PEOPLE_TEXT::START, buttons.start, Type::large},
          std::tuple{Action{action::FromLevelOne{}}, PEOPLE_TEXT::FROM_LEVEL_ONE,
                     buttons.from_level_one, row},
          std::tuple{Action{action::Records{}}, RECORDS_TEXT::OPEN, buttons.records, row},
          std::tuple{Action{action::Guide{}}, MODAL_TEXT::GUIDE_TITLE, buttons.guide, row},
          std::tuple{Action{action::Today{}}, PEOPLE_TEXT::TODAY, buttons.today, row},
          std::tuple{Action{action::SwitchPlayer{}}, PEOPLE_TEXT::SWITCH, buttons.switch_player,
                     row},
          std::tuple{Action{action::Practice{}}, PEOPLE_TEXT::PRACTICE, buttons.practice,
                     Type::medium},
          std::tuple{Action{action::Group{}}, GROUP_TEXT::OPEN, buttons.group, Type::small}}) {
        if (rect.w > 0) {
            Control control =
                button(action, label,
                       type == Type::large ? ControlLook::primary : ControlLook::secondary, rect);
            control.large = type == Type::large;
            control.big = type == Type::medium;
            built.controls.push_back(std::move(control));
        }
    }
    if (buttons.corner.w > 0) {
        built.controls.push_back(corner_door(buttons.corner));
    }
    return built;
}

int picker_pages(std::size_t players, std::size_t per_page) {
    return std::max(1, static_cast<int>((players + per_page - 1) / per_page));
}

ControlScreen picker_screen(Size screen, const std::vector<Player>& players, int page) {
    const Settings settings = settings_for_screen(screen);
    const int pages = picker_pages(players.size());
    page = std::clamp(page, 0, pages - 1);
    ControlScreen built;
    built.title = std::string(PEOPLE_TEXT::PICKER_TITLE);
    const int small = settings.FONT_SIZE_SMALL;

    const int bottom_height = line_of(settings.FONT_SIZE_MEDIUM) + 44;
    const int bottom_top = screen.height - 24 - bottom_height;
    const int grid_top = title_bottom(settings);
    constexpr int columns = 4;
    constexpr int rows = PICKER_TILES / columns;
    const int tile_width = (screen.width - 2 * MARGIN - (columns - 1) * GAP) / columns;
    const int tile_height = (bottom_top - GAP - grid_top - (rows - 1) * GAP) / rows;
    // Fewer rows stand in the middle of the grid's room.
    const std::size_t first_shown =
        std::min(players.size(), static_cast<std::size_t>(page) * PICKER_TILES);
    const auto shown = static_cast<int>(
        std::min(players.size() - first_shown, static_cast<std::size_t>(PICKER_TILES)));
    const int rows_shown = std::max(1, (shown + columns - 1) / columns);
    const int rows_top = grid_top + half((rows - rows_shown) * (tile_height + GAP));

    const auto first = static_cast<std::size_t>(page * PICKER_TILES);
    const std::size_t last = std::min(players.size(), first + PICKER_TILES);
    for (std::size_t index = first; index < last; ++index) {
        const Player& player = players[index];
        Control tile =
            button(action::Pick{player.code}, player.name, ControlLook::tile,
                   grid_place(static_cast<int>(index - first), static_cast<int>(last - first),
                              columns, {tile_width, tile_height}, rows_top, screen.width));
        tile.colour = player.colour;
        tile.big = true;
        built.controls.push_back(std::move(tile));
    }

    const int medium = settings.FONT_SIZE_MEDIUM;
    const int guest_width = std::max(tile_width, button_width(PEOPLE_TEXT::GUEST, medium));
    Control guest = button(action::Guest{}, PEOPLE_TEXT::GUEST, ControlLook::tile,
                           {MARGIN, bottom_top, guest_width, bottom_height});
    guest.colour = "#6c7480";
    guest.big = true;
    built.controls.push_back(std::move(guest));
    // "함께 하기" beside it: a round for a room, led by a care worker.
    Control group = button(action::Group{}, GROUP_TEXT::OPEN, ControlLook::secondary,
                           {MARGIN + guest_width + GAP, bottom_top,
                            button_width(GROUP_TEXT::OPEN, medium, 240), bottom_height});
    group.big = true;
    built.controls.push_back(std::move(group));
    const int page_width = button_width(PEOPLE_TEXT::PREVIOUS, medium, 200);
    const std::size_t before_pages = built.controls.size();
    if (page > 0) {
        built.controls.push_back(button(
            action::PickerPage{page - 1}, PEOPLE_TEXT::PREVIOUS, ControlLook::secondary,
            {screen.width - MARGIN - 2 * page_width - GAP, bottom_top, page_width, bottom_height}));
    }
    if (page + 1 < pages) {
        built.controls.push_back(
            button(action::PickerPage{page + 1}, PEOPLE_TEXT::NEXT, ControlLook::secondary,
                   {screen.width - MARGIN - page_width, bottom_top, page_width, bottom_height}));
    }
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

const Control* control_at(const ControlScreen& screen, Point point) {
    for (const Control& control : screen.controls) {
        if (control.rect.contains(point.x, point.y)) {
            return &control;
        }
    }
    return nullptr;
}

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
            return fallback;
        }
        values[(index - 1) / 2] = values[(index - 1) / 2] * 16 + digit;
    }
    return {static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
            static_cast<std::uint8_t>(values[2])};
}
