#include "people_screens.h"

#include <algorithm>
#include <cassert>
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

std::span<const MenuButton> menu_button_table() {
    using enum MenuPlace;
    static const std::vector<MenuButton> table{
        {action::Start{}, PEOPLE_TEXT::START, start, MenuOffer::always, ScreenMove::new_game},
        {action::Practice{}, PEOPLE_TEXT::PRACTICE, beside_start, MenuOffer::practice,
         ScreenMove::practice, true},
        {action::Records{}, RECORDS_TEXT::OPEN, row, MenuOffer::always, ScreenMove::records},
        {action::Guide{}, MODAL_TEXT::GUIDE_TITLE, row, MenuOffer::always, ScreenMove::guide},
        {action::Today{}, PEOPLE_TEXT::TODAY, row, MenuOffer::today, ScreenMove::today},
        {action::FromLevelOne{}, PEOPLE_TEXT::FROM_LEVEL_ONE, row, MenuOffer::level_one,
         ScreenMove::from_level_one},
        {action::SwitchPlayer{}, PEOPLE_TEXT::SWITCH, row, MenuOffer::switch_player,
         ScreenMove::picker},
        {action::Group{}, GROUP_TEXT::OPEN, lower_left, MenuOffer::always, ScreenMove::group},
        {action::Corner{}, PEOPLE_TEXT::CORNER, lower_right, MenuOffer::always, ScreenMove::corner},
    };
    return table;
}

bool menu_shows(const MenuOffers& offers, MenuOffer offer) {
    switch (offer) {
        case MenuOffer::always:
            return true;
        case MenuOffer::level_one:
            return offers.level_one;
        case MenuOffer::switch_player:
            return offers.switch_player;
        case MenuOffer::today:
            return offers.today;
        case MenuOffer::practice:
            return offers.practice;
    }
    return false;
}

namespace {

// The table's place of the button of that action, or the table's size where it has none.
std::size_t menu_index(const Action& action) {
    const std::span<const MenuButton> table = menu_button_table();
    return static_cast<std::size_t>(
        std::find_if(table.begin(), table.end(),
                     [&action](const MenuButton& entry) { return entry.action == action; }) -
        table.begin());
}

}  // namespace

Rect MenuButtons::of(const Action& action) const {
    const std::size_t index = menu_index(action);
    return index < rects.size() ? rects[index] : Rect{};
}

Rect& MenuButtons::of(const Action& action) {
    const std::size_t index = menu_index(action);
    assert(index < rects.size());
    return rects[index];
}

ControlScreen menu_screen(const MenuButtons& buttons) {
    ControlScreen built;
    const std::span<const MenuButton> table = menu_button_table();
    for (std::size_t index = 0; index < table.size() && index < buttons.rects.size(); ++index) {
        const MenuButton& entry = table[index];
        const Rect& rect = buttons.rects[index];
        if (rect.w <= 0) {
            continue;
        }
        const bool start = entry.place == MenuPlace::start;
        Control control = button(entry.action, entry.label,
                                 start ? ControlLook::primary : ControlLook::secondary, rect);
        control.large = start;
        control.big = entry.place == MenuPlace::beside_start ||
                      (entry.place == MenuPlace::row && !buttons.small_row);
        control.hold = entry.held();
        built.controls.push_back(std::move(control));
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
    const int door_height = std::max(small + 28, LEAST_TARGET);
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
