#include "ui.h"

#include <algorithm>
#include <cassert>
#include <tuple>

#include "keyboard_nav.h"
#include "screen_ops.h"
#include "senior_helpers.h"
#include "summary_screen.h"
#include "ui_fonts.h"
#include "utf8.h"

namespace {

int half(int value) {
    return Rect::floor_half(value);
}

}  // namespace

MenuLayout menu_layout(Size screen, LineSizes lines, const MenuLabelWidths& widths,
                       const MenuOffers& offers) {
    const int L = lines.large;
    const int M = lines.medium;
    const int S = lines.small;
    MenuLayout layout;
    layout.gap = std::max(14, half(S));
    const int G = layout.gap;
    layout.title_y = 24 + half(L);
    layout.subtitle_y = layout.title_y + half(L) + half(G) + half(M);
    // The controls line and the guide key share the bottom line.
    layout.press_i_y = screen.height - G - half(S);
    layout.press_space_y = layout.press_i_y - half(S) - 6 - half(M);
    layout.basis_y = layout.press_space_y - half(M) - G - half(S) - 13;

    // The player's lines, the start button and the row, centred between the subtitle and the
    // basis panel.
    const int band_top = layout.subtitle_y + half(M) + G;
    const int band_bottom = layout.basis_y - half(S) - 13 - G;
    const int start_height = std::max(96, L + 16);
    const int row_height = std::max(88, M + 20);  // "기록 보기" stays at least 88 high
    // The player's lines show wherever players are kept, a guest's menu included.
    const int lines_height = offers.switch_player ? M + S + G : 0;
    const int block = lines_height + start_height + G + row_height;
    const int top = band_top + std::max(0, half(band_bottom - band_top - block));
    layout.player_y = top + half(M);
    layout.level_y = top + M + half(S);
    const int start_top = top + lines_height;

    // The table's buttons of each place that the menu shows now, in the table's order.
    const std::span<const MenuButton> table = menu_button_table();
    const auto placed = [&](MenuPlace place) {
        std::vector<std::size_t> found;
        for (std::size_t index = 0; index < table.size(); ++index) {
            if (table[index].place == place && menu_shows(offers, table[index].offer)) {
                found.push_back(index);
            }
        }
        return found;
    };
    const auto label = [](const std::vector<int>& widths_of, std::size_t index) {
        return index < widths_of.size() ? widths_of[index] : 0;
    };
    std::vector<Rect>& rects = layout.buttons.rects;

    // The start button, with the buttons beside it (as "맞춤 연습") centred together with it.
    for (const std::size_t start : placed(MenuPlace::start)) {
        const int start_width =
            std::max(std::min(screen.width - 80, 560), label(widths.own, start) + 120);
        const std::vector<std::size_t> beside = placed(MenuPlace::beside_start);
        if (beside.empty()) {
            rects[start] = {half(screen.width) - half(start_width), start_top, start_width,
                            start_height};
            continue;
        }
        std::vector<int> beside_widths;
        int beside_total = 0;
        for (const std::size_t index : beside) {
            beside_widths.push_back(std::max(240, label(widths.own, index) + 80));
            beside_total += G + beside_widths.back();
        }
        const int width = std::min(start_width, screen.width - 80 - beside_total);
        int x = half(screen.width) - half(width + beside_total);
        rects[start] = {x, start_top, width, start_height};
        x += width + G;
        for (std::size_t at = 0; at < beside.size(); ++at) {
            rects[beside[at]] = {x, start_top, beside_widths[at], start_height};
            x += beside_widths[at] + G;
        }
    }

    // The row under it, in the medium font where it fits the screen, else the small one.
    const std::vector<std::size_t> row = placed(MenuPlace::row);
    const auto row_widths = [&](const std::vector<int>& widths_of) {
        std::vector<int> found;
        int total = -G;
        for (const std::size_t index : row) {
            found.push_back(std::max(200, label(widths_of, index) + 56));
            total += found.back() + G;
        }
        return std::pair{found, total};
    };
    auto [row_width, row_total] = row_widths(widths.own);
    if (row_total > screen.width - 80) {
        std::tie(row_width, row_total) = row_widths(widths.small);
        layout.buttons.small_row = true;
    }
    int x = half(screen.width - row_total);
    const int row_top = start_top + start_height + G;
    for (std::size_t at = 0; at < row.size(); ++at) {
        rects[row[at]] = {x, row_top, row_width[at], row_height};
        x += row_width[at] + G;
    }

    // The doors: the corner's in the lower right corner and "함께 하기", for a care worker who
    // leads a room, opposite it; each grows inwards from its corner.
    const int door_height = S + 20;
    const int door_top = screen.height - 20 - door_height;
    int right = screen.width - 20;
    for (const std::size_t index : placed(MenuPlace::lower_right)) {
        const int width = std::max(120, label(widths.own, index) + 48);
        rects[index] = {right - width, door_top, width, door_height};
        right -= width + G;
    }
    int left = 20;
    for (const std::size_t index : placed(MenuPlace::lower_left)) {
        const int width = std::max(160, label(widths.own, index) + 48);
        rects[index] = {left, door_top, width, door_height};
        left += width + G;
    }
    return layout;
}

RecordsLayout records_layout(Size screen, LineSizes lines, int kind_count, int buttons_width,
                             RecordsTextWidths widths) {
    const int S = lines.small;
    constexpr int margin = RECORDS_MARGIN;
    constexpr int gap = 16;
    constexpr int padding = 20;
    RecordsLayout layout;
    layout.title_y = RECORDS_TITLE_TOP + half(lines.large);
    layout.days_heading = {margin, RECORDS_TITLE_TOP + lines.large, screen.width - 2 * margin, S};

    constexpr int cell_gap = 8;
    constexpr int cells = RecordSummary::DAY_CELLS;
    const int cell_width = (screen.width - 2 * margin - (cells - 1) * cell_gap) / cells;
    const int cells_left = half(screen.width - (cells * cell_width + (cells - 1) * cell_gap));
    const int cells_top = layout.days_heading.bottom() + 6;
    for (int index = 0; index < cells; ++index) {
        layout.day_cells.push_back(
            {cells_left + index * (cell_width + cell_gap), cells_top, cell_width, 2 * S + 10});
    }

    const int button_height = RECORDS_BUTTON_HEIGHT;
    const int bottom_top = screen.height - RECORDS_BOTTOM_GAP - button_height;
    layout.buttons = {screen.width - margin - buttons_width, bottom_top, buttons_width,
                      button_height};
    const int back_width = std::min(buttons_width, RECORDS_BACK_WIDTH);
    layout.back_button = {layout.buttons.right() - back_width, bottom_top, back_width,
                          button_height};
    layout.sentence = {margin, bottom_top, layout.buttons.x - gap - margin, button_height};

    const int middle_top = layout.day_cells.front().bottom() + 14;
    const int middle_height = bottom_top - 14 - middle_top;
    const int panel_width = (screen.width - 2 * margin - gap) / 2;
    layout.chart_panel = {margin, middle_top, panel_width, middle_height};
    layout.kinds_panel = {margin + panel_width + gap, middle_top,
                          screen.width - 2 * margin - panel_width - gap, middle_height};

    const Rect& chart = layout.chart_panel;
    layout.chart_heading = {chart.x + padding, chart.y + 8, chart.w - 2 * padding, S};
    layout.axis_right = chart.x + padding + widths.axis;
    const int plot_top = layout.chart_heading.bottom() + half(S) + 4;
    const int plot_bottom = chart.bottom() - 8 - S;
    layout.plot = {layout.axis_right + 12, plot_top,
                   chart.right() - padding - (layout.axis_right + 12), plot_bottom - plot_top};
    layout.day_labels_y = plot_bottom + 4 + half(S);

    const Rect& kinds = layout.kinds_panel;
    layout.kinds_heading = {kinds.x + padding, kinds.y + 8, kinds.w - 2 * padding, S};
    const int rows_top = layout.kinds_heading.bottom() + 8;
    const int room = kinds.bottom() - 8 - rows_top;
    const int step = std::min(S + 16, room / std::max(1, kind_count));
    for (int index = 0; index < kind_count; ++index) {
        layout.kind_rows.push_back(
            {kinds.x + padding, rows_top + index * step, kinds.w - 2 * padding, step});
    }
    layout.kind_label_width = widths.kind_label;
    layout.kind_value_width = widths.kind_value;
    return layout;
}

TopBarLayout top_bar_layout(int screen_width, LineSizes lines, int left_count, int right_count) {
    TopBarLayout layout;
    layout.row_step = lines.small + 6;
    const int rows = std::max({left_count, right_count, 1});
    const int height = std::max(lines.medium + 34, layout.row_step * rows + 26);
    layout.bar = {TOP_BAR_MARGIN, TOP_BAR_TOP, screen_width - 2 * TOP_BAR_MARGIN, height};
    layout.right_edge = screen_width - 44;
    layout.center = {half(screen_width), TOP_BAR_TOP + half(height)};
    return layout;
}

bool top_bar_needs_small_font(int screen_width, int medium_width) {
    return medium_width > screen_width - 420;
}

const LookPaint& look_paint(ControlLook look) {
    for (const LookPaint& paint : LOOK_PAINTS) {
        if (paint.look == look) {
            return paint;
        }
    }
    assert(false && "every look of a control has its entry in LOOK_PAINTS");
    return LOOK_PAINTS[2];  // the outlined button's
}

Colour edge_ink(Colour own) {
    constexpr double LEAST = 3.0;
    const auto seen = [](Colour colour) {
        return contrast_ratio(colour, COLORS.BACKGROUND) >= LEAST &&
               contrast_ratio(colour, COLORS.SOFT_BLUE) >= LEAST;
    };
    Colour edge = own;
    // Each step keeps 15/16 of every channel: a few steps at most for the players' colours.
    while (!seen(edge) && (edge.r > 0 || edge.g > 0 || edge.b > 0)) {
        const auto darker = [](Uint8 channel) { return static_cast<Uint8>(channel * 15 / 16); };
        edge = {darker(edge.r), darker(edge.g), darker(edge.b)};
    }
    return edge;
}

LookColours look_colours(ControlLook look, bool chosen, Colour own) {
    switch (look) {
        case ControlLook::tile:
            // A tile marked (a person present) is filled and its border dark.
            return {chosen ? COLORS.SOFT_BLUE : COLORS.WHITE, chosen ? COLORS.BLACK : edge_ink(own),
                    COLORS.BLACK};
        case ControlLook::primary:
            return {COLORS.HEADER_INK, COLORS.HEADER_INK, COLORS.WHITE};
        case ControlLook::secondary:
            break;
        case ControlLook::row:
        case ControlLook::table_row:
            return {COLORS.WHITE, COLORS.CONTROL_BORDER, COLORS.BLACK};
        case ControlLook::swatch:
            // Its fill is the colour being chosen; the edge around it is what shows where it ends.
            return {own, chosen ? COLORS.BLACK : COLORS.CONTROL_BORDER, COLORS.BLACK};
    }
    return {COLORS.WHITE, COLORS.HEADER_INK, COLORS.HEADER_INK};
}

Point toast_center(Size screen, LineSizes lines) {
    return {half(screen.width), screen.height - half(lines.medium) - 24};
}

SummaryLayout summary_layout(int area_bottom, LineSizes lines, int line_count) {
    SummaryLayout layout;
    layout.line_step = lines.medium + 12;
    layout.block_height = lines.large + 20 + layout.line_step * line_count;
    layout.title_y = half(area_bottom) - half(layout.block_height) + half(lines.large);
    layout.first_line_y = layout.title_y + half(lines.large) + 20 + half(lines.medium);
    layout.footer_y = layout.first_line_y + line_count * layout.line_step + lines.small;
    return layout;
}

GuideLayout guide_layout(Size screen, LineSizes lines, int title_height) {
    GuideLayout layout;
    layout.title_y = 30 + half(lines.large);
    const int title_bottom = layout.title_y - half(title_height) + title_height;
    layout.row_step = lines.small + 6;
    layout.top = title_bottom + 20;
    // The last line's top: every line ends above the "돌아가기" button at the bottom right.
    layout.bottom_limit = std::min(screen.height - 2 * lines.small - 20,
                                   screen.height - 28 - RECORDS_BUTTON_HEIGHT - lines.small);
    layout.max_width = screen.width - 96;
    layout.footer_y = screen.height - half(lines.small) - 16;
    return layout;
}

namespace {

bool only_white_space(std::string_view line) {
    const std::u32string code_points = decode_utf8(line);
    return std::all_of(code_points.begin(), code_points.end(), is_unicode_space);
}

// Whether the line's first character after its leading white space is "-".
bool is_dash_line(std::string_view line) {
    const std::u32string code_points = decode_utf8(line);
    const auto first = std::find_if_not(code_points.begin(), code_points.end(), is_unicode_space);
    return first != code_points.end() && *first == U'-';
}

void wrap_guide_line(std::string_view line, int max_width,
                     const std::function<int(std::string_view)>& width_of,
                     std::vector<std::string>& display_lines) {
    const std::string indent = is_dash_line(line) ? "  " : "";
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        if (end > start) {
            words.emplace_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    if (words.empty()) {
        display_lines.emplace_back();
        return;
    }
    std::string current = words.front();
    for (std::size_t index = 1; index < words.size(); ++index) {
        std::string candidate = current + " " + words[index];
        if (width_of(candidate) > max_width) {
            display_lines.push_back(std::move(current));
            current = indent + words[index];
        } else {
            current = std::move(candidate);
        }
    }
    display_lines.push_back(std::move(current));
}

}  // namespace

std::vector<std::string> guide_display_lines(std::string_view text, int max_width,
                                             const std::function<int(std::string_view)>& width_of) {
    std::vector<std::string> display_lines;
    for (const std::string& line : text_lines(text)) {
        if (only_white_space(line)) {
            display_lines.emplace_back();
        } else if (width_of(line) <= max_width) {
            display_lines.push_back(line);
        } else {
            wrap_guide_line(line, max_width, width_of, display_lines);
        }
    }
    return display_lines;
}

std::vector<PlacedLine> guide_visible_lines(int line_count, int scroll_offset,
                                            const GuideLayout& layout) {
    std::vector<PlacedLine> placed;
    for (int index = 0; index < line_count; ++index) {
        const int y = layout.top - scroll_offset * layout.row_step + index * layout.row_step;
        if (layout.top <= y && y <= layout.bottom_limit) {
            placed.push_back({index, y});
        }
    }
    return placed;
}

UIRenderer::UIRenderer(SDL_Surface* target, const Settings& screen_settings,
                       LanguageManager language)
    : screen(target),
      lang(language),
      settings(screen_settings),
      font_large(load_ui_font(settings.FONT_SIZE_LARGE)),
      font_medium(font_large.at_size(settings.FONT_SIZE_MEDIUM)),
      font_small(font_large.at_size(settings.FONT_SIZE_SMALL)),
      large_line(font_large.line_size()),
      medium_line(font_medium.line_size()),
      small_line(font_small.line_size()) {}

void UIRenderer::_blit_text(const Font& font, std::string_view text, Colour color, Point top_left) {
    blit_image(screen, font.rendered(text, color), top_left);
}

Rect UIRenderer::_center_text(const Font& font, std::string_view text, int center_y, Colour color) {
    SDL_Surface* image = font.rendered(text, color);
    const Rect placed{half(settings.SCREEN_WIDTH) - half(image->w), center_y - half(image->h),
                      image->w, image->h};
    blit_image(screen, image, {placed.x, placed.y});
    return placed;
}

Rect UIRenderer::_center_text_on(const Font& font, std::string_view text, int center_y,
                                 Colour color, Colour background) {
    SDL_Surface* image = font.rendered_on(text, color, background, screen->format->format);
    const Rect placed{half(settings.SCREEN_WIDTH) - half(image->w), center_y - half(image->h),
                      image->w, image->h};
    blit_image(screen, image, {placed.x, placed.y});
    return placed;
}

MenuLabelWidths UIRenderer::_menu_label_widths() const {
    MenuLabelWidths widths;
    for (const MenuButton& entry : menu_button_table()) {
        const Font& own = entry.place == MenuPlace::start ? font_large
                          : entry.place == MenuPlace::beside_start || entry.place == MenuPlace::row
                              ? font_medium
                              : font_small;
        widths.own.push_back(own.measure(entry.label).width);
        // Only the row falls back to the small font.
        widths.small.push_back(entry.place == MenuPlace::row ? font_small.measure(entry.label).width
                                                             : 0);
    }
    return widths;
}

MenuLayout UIRenderer::menu_area(const MenuOffers& offers) const {
    return menu_layout({settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT}, line_sizes(),
                       _menu_label_widths(), offers);
}

const Font& UIRenderer::_board_font(int size) {
    auto found = board_fonts_.find(size);
    if (found == board_fonts_.end()) {
        found = board_fonts_.emplace(size, font_large.at_size(size)).first;
    }
    return found->second;
}

const Font& UIRenderer::_fitting_font(std::string_view label, const Font& font, const Rect& room) {
    const Size size{room.w, room.h};
    if (fits_in(label, font, size, 4)) {
        return font;
    }
    // No smaller than two thirds of the small type: a long name still reads.
    return _board_font(fitting_size(label, size, 4, font.size() - 2,
                                    settings.FONT_SIZE_SMALL * 2 / 3,
                                    [this](int each) -> const Font& { return _board_font(each); }));
}

void UIRenderer::today_on_screen(const std::vector<std::string>& lines) {
    // The frame's record fills the background before this screen. Each line takes the largest
    // size, up to a third of the room, at which it fits the width; the weekday, the shortest, is
    // the largest.
    const int width = settings.SCREEN_WIDTH - 120;
    const int room = settings.SCREEN_HEIGHT - 2 * small_line - 80;
    const int share = room / std::max<int>(1, static_cast<int>(lines.size()));
    std::vector<std::pair<const Font*, int>> placed;
    std::vector<int> sizes;
    int total = 0;
    for (const std::string& line : lines) {
        // A face's width grows with its size: measured once at the large size, scaled.
        const int measured = std::max(1, font_large.measure(line).width);
        const int by_width = settings.FONT_SIZE_LARGE * width / measured;
        const int size =
            std::clamp(std::min(by_width, share * 2 / 3), settings.FONT_SIZE_LARGE, 400);
        const Font& font = _board_font(size);
        placed.emplace_back(&font, font.line_size());
        sizes.push_back(size);
        total += font.line_size();
    }
    // Only this board's faces are kept: the sizes follow the date's width, and over the months
    // they would pile up.
    std::erase_if(board_fonts_, [&sizes](const auto& entry) {
        return std::find(sizes.begin(), sizes.end(), entry.first) == sizes.end();
    });
    int y = half(settings.SCREEN_HEIGHT - 2 * small_line - total);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto [font, line] = placed[index];
        _center_text_on(*font, lines[index], y + half(line),
                        index == 1 ? COLORS.HEADER_INK : COLORS.BLACK, COLORS.BACKGROUND);
        y += line;
    }
    _back_button_beside(PEOPLE_TEXT::TODAY_BACK);
}

void UIRenderer::_look_bar(const Rect& rect, const LookPaint& paint, Colour colour) {
    fill_rounded_rect(screen,
                      {rect.x + LOOK_BAR.left, rect.y + paint.bar_inset, LOOK_BAR.width,
                       rect.h - 2 * paint.bar_inset},
                      colour, LOOK_BAR.radius);
}

void UIRenderer::_control_button(const Rect& rect, std::string_view label, const Font& font,
                                 ControlLook look, int door_percent) {
    const LookPaint& paint = look_paint(look);
    const LookColours colours = look_colours(look, false, COLORS.HEADER_INK);
    draw_panel(screen, rect, colours.fill, colours.border, paint.radius, paint.border);
    note_control({screen, rect, colours.border});
    if (door_percent >= 0) {
        // The hold fills the button from the left as the two seconds pass.
        const Rect inside = rect.inflate(-12, -12);
        fill_rounded_rect(
            screen, {inside.x, inside.y, inside.w * std::min(door_percent, 100) / 100, inside.h},
            COLORS.SOFT_BLUE, 10);
    }
    if (!label.empty()) {
        SDL_Surface* image = font.rendered(label, colours.ink);
        blit_image(screen, image,
                   {rect.centerx() - half(image->w), rect.centery() - half(image->h)});
    }
}

void UIRenderer::menu_on_screen(const MenuView& view) {
    const MenuLayout layout = menu_area(view.offers);
    _center_text_on(font_large, lang.get_title(), layout.title_y, COLORS.BLACK, COLORS.BACKGROUND);
    _center_text_on(font_medium, lang.get_subtitle(), layout.subtitle_y, COLORS.MUTED_INK,
                    COLORS.BACKGROUND);
    if (!view.player_line.empty()) {
        _center_text_on(font_medium, view.player_line, layout.player_y, COLORS.BLACK,
                        COLORS.BACKGROUND);
    }
    if (!view.level_line.empty()) {
        _center_text_on(font_small, view.level_line, layout.level_y, COLORS.MUTED_INK,
                        COLORS.BACKGROUND);
    }
    _center_text_on(font_small, lang.get_text("controls") + "     " + lang.get_text("press_i"),
                    layout.press_i_y, COLORS.MUTED_INK, COLORS.BACKGROUND);
    _center_text_on(font_medium, lang.get_text("press_space"), layout.press_space_y, COLORS.BLACK,
                    COLORS.BACKGROUND);

    // The buttons as the rules lay them out, painted as any screen's controls are.
    _controls_painted(menu_screen(layout.buttons).controls, view.door_percent);
    if (view.door_hint) {
        _door_hint(layout.buttons.of(action::Corner{}));
    }
    if (view.focus) {
        draw_rect_focus(screen, *view.focus, COLORS.FOCUS_RING);
    }

    const std::string panel_text = lang.get_text("paper_basis");
    const std::string& basis = view.file_line.empty() ? panel_text : view.file_line;
    if (basis.empty() || basis == "paper_basis") {
        return;
    }
    SDL_Surface* image = font_small.rendered(basis, COLORS.HEADER_INK);
    const Rect text_rect{half(settings.SCREEN_WIDTH) - half(image->w),
                         layout.basis_y - half(image->h), image->w, image->h};
    const Rect panel = text_rect.inflate(48, 26);
    fill_rounded_rect(screen, panel, COLORS.WHITE, 16);
    outline_rounded_rect(screen, panel, COLORS.PANEL_BORDER, 2, 16);
    blit_image(screen, image, {text_rect.x, text_rect.y});
}

void UIRenderer::_controls_painted(const std::vector<Control>& controls, int door_percent) {
    // Each control by its look's paint: a button as the menu's are, any other its look's panel and
    // then what the look shows inside it.
    for (const Control& control : controls) {
        const Rect& rect = control.rect;
        const Font& font = control.large ? font_large : control.big ? font_medium : font_small;
        if (control.look == ControlLook::primary || control.look == ControlLook::secondary) {
            // The button finds its own paint and colours.
            _control_button(rect, control.label, font, control.look,
                            control.hold ? door_percent : -1);
            continue;
        }
        const Colour own =
            control.colour.empty() ? COLORS.HEADER_INK : colour_from_css(control.colour);
        const LookPaint& paint = look_paint(control.look);
        const LookColours colours = look_colours(control.look, control.chosen, own);
        draw_panel(screen, rect, colours.fill, colours.border, paint.radius,
                   control.chosen ? paint.chosen_border : paint.border);
        note_control({screen, rect, colours.border});
        switch (control.look) {
            case ControlLook::tile: {
                // A tile marked (a person present) is filled, its border dark, its detail below.
                const int border = paint.border;
                fill_rounded_rect(
                    screen,
                    {rect.x + border, rect.y + border, rect.w - 2 * border, paint.band - border},
                    own, 8);
                const int detail_height = control.detail.empty() ? 0 : small_line;
                const Rect room{rect.x + 12, rect.y + paint.band, rect.w - 24,
                                rect.h - paint.band - border - detail_height};
                draw_wrapped_text(screen, control.label, _fitting_font(control.label, font, room),
                                  colours.ink, room, 4);
                if (detail_height > 0) {
                    _text_centred_on(font_small, control.detail, colours.ink, COLORS.SOFT_BLUE,
                                     {rect.centerx(), rect.bottom() - 8 - half(small_line)});
                }
                break;
            }
            case ControlLook::row: {
                _look_bar(rect, paint, own);
                const int text_x = rect.x + LOOK_BAR.text_left;
                blit_image(screen, font_small.rendered(control.label, colours.ink),
                           {text_x, rect.y + 8});
                blit_image(screen, font_small.rendered(control.detail, COLORS.MUTED_INK),
                           {text_x, rect.y + 8 + small_line});
                break;
            }
            case ControlLook::table_row: {
                _look_bar(rect, paint, own);
                for (const Cell& cell : control.cells) {
                    SDL_Surface* image = font_small.rendered(cell.text, colours.ink);
                    blit_image(screen, image, {cell.x, rect.centery() - half(image->h)});
                }
                break;
            }
            case ControlLook::swatch:  // the panel is all of it
            case ControlLook::primary:
            case ControlLook::secondary:
                break;
        }
    }
}

void UIRenderer::_door_hint(const Rect& door) {
    SDL_Surface* image = font_small.rendered(PEOPLE_TEXT::DOOR_HINT, COLORS.BLACK);
    const Rect panel{std::max(8, door.right() - image->w - 48), door.y - image->h - 40,
                     image->w + 48, image->h + 28};
    draw_panel(screen, panel, COLORS.WHITE, COLORS.HEADER_INK, 14, 3);
    blit_image(screen, image, {panel.x + 24, panel.y + 14});
}

void UIRenderer::_back_button_beside(std::string_view line) {
    // "돌아가기" where the records screen has it, and the line on the way back beside it; a press
    // anywhere goes back.
    const Rect back{settings.SCREEN_WIDTH - 40 - RECORDS_BACK_WIDTH,
                    settings.SCREEN_HEIGHT - 20 - RECORDS_BUTTON_HEIGHT, RECORDS_BACK_WIDTH,
                    RECORDS_BUTTON_HEIGHT};
    draw_button(screen, back, RECORDS_TEXT::BACK, font_medium, COLORS.HEADER_INK, COLORS.HEADER_INK,
                COLORS.WHITE);
    _text_centred_on(font_small, line, COLORS.MUTED_INK, COLORS.BACKGROUND,
                     {half(back.x - 20), back.centery()});
}

void UIRenderer::_status_line(const std::string& line, StatusTone tone, int top) {
    const Colour ink = tone == StatusTone::good      ? COLORS.SUCCESS_INK
                       : tone == StatusTone::waiting ? COLORS.WAITING_INK
                                                     : COLORS.MUTED_INK;
    // The mark (the line's first word) in the tone's ink, the words in the text's.
    const std::size_t space = line.find(' ');
    const std::string mark = space == std::string::npos ? std::string() : line.substr(0, space);
    const std::string words = space == std::string::npos ? line : line.substr(space + 1);
    SDL_Surface* mark_image = font_small.rendered(mark, ink);
    SDL_Surface* words_image = font_small.rendered(words, COLORS.BLACK);
    const int gap = mark.empty() ? 0 : 14;
    const int width = mark_image->w + gap + words_image->w;
    const int left = half(settings.SCREEN_WIDTH) - half(width);
    const int middle = top + half(small_line);
    draw_panel(screen, {left - 24, top - 2, width + 48, small_line + 4}, COLORS.WHITE, ink,
               half(small_line), 3);
    blit_image(screen, mark_image, {left, middle - half(mark_image->h)});
    blit_image(screen, words_image, {left + mark_image->w + gap, middle - half(words_image->h)});
}

void UIRenderer::controls_on_screen(const ControlScreen& page, std::optional<int> focus,
                                    int door_percent, bool door_hint) {
    // The frame's record fills the background before this screen.
    _center_text_on(font_large, page.title, 24 + half(large_line), COLORS.BLACK, COLORS.BACKGROUND);
    int line_y = page.lines_top;
    for (std::size_t index = 0; index < page.lines.size(); ++index) {
        if (index == 0 && page.status) {
            _status_line(page.lines.front(), *page.status, line_y);
            line_y += small_line;
            continue;
        }
        // A line too long for the screen goes on over the next lines, each in a slot of its own,
        // and pushes the lines after it down: none is drawn over another.
        const std::vector<std::string> parts =
            wrap_text_without_widow(page.lines[index], font_small, settings.SCREEN_WIDTH - 80);
        for (const std::string& part : parts) {
            draw_wrapped_text(screen, part, font_small, COLORS.BLACK,
                              {40, line_y, settings.SCREEN_WIDTH - 80, small_line}, 2);
            line_y += small_line;
        }
        if (parts.empty()) {
            line_y += small_line;  // an empty line keeps its place
        }
    }
    if (!page.message.empty()) {
        draw_wrapped_text(screen, page.message, font_small, COLORS.HEADER_INK,
                          {40, line_y, settings.SCREEN_WIDTH - 80, small_line}, 2);
    }
    if (!page.note.empty()) {  // given only while no message shows, in its place
        draw_wrapped_text(screen, page.note, font_small, COLORS.MUTED_INK,
                          {40, line_y, settings.SCREEN_WIDTH - 80, small_line}, 2);
    }
    for (const Cell& head : page.heads) {
        SDL_Surface* image = font_small.rendered(head.text, COLORS.MUTED_INK);
        blit_image(screen, image, {head.x, page.heads_top + half(small_line) - half(image->h)});
    }
    if (page.field) {
        const TextField& field = *page.field;
        SDL_Surface* label = font_medium.rendered(field.label, COLORS.BLACK);
        blit_image(screen, label,
                   {field.rect.x - 24 - label->w, field.rect.centery() - half(label->h)});
        draw_panel(screen, field.rect, COLORS.WHITE, COLORS.HEADER_INK, 12, 3);
        // The typed text, then what the input method composes underlined, then the caret.
        int x = field.rect.x + 20;
        if (!field.text.empty()) {
            SDL_Surface* typed = font_medium.rendered(field.text, COLORS.BLACK);
            blit_image(screen, typed, {x, field.rect.centery() - half(typed->h)});
            x += typed->w;
        }
        if (!field.composing.empty()) {
            SDL_Surface* composing = font_medium.rendered(field.composing, COLORS.HEADER_INK);
            blit_image(screen, composing, {x, field.rect.centery() - half(composing->h)});
            fill_rounded_rect(screen,
                              {x, field.rect.centery() + half(medium_line) - 2, composing->w, 3},
                              COLORS.HEADER_INK, 0);
            x += composing->w;
        }
        fill_rounded_rect(screen, {x + 2, field.rect.y + 12, 3, field.rect.h - 24}, COLORS.BLACK,
                          0);
    }
    _controls_painted(page.controls, door_percent);
    if (focus && *focus >= 0 && *focus < static_cast<int>(page.controls.size())) {
        draw_rect_focus(screen, page.controls[static_cast<std::size_t>(*focus)].rect,
                        COLORS.FOCUS_RING);
    }
    if (door_hint) {
        for (const Control& control : page.controls) {
            if (control.hold) {
                _door_hint(control.rect);
            }
        }
    }
}

Rect UIRenderer::_text_on(const Font& font, std::string_view text, Colour color, Colour background,
                          int x, int center_y, bool align_right) {
    SDL_Surface* image = font.rendered_on(text, color, background, screen->format->format);
    const Rect placed{align_right ? x - image->w : x, center_y - half(image->h), image->w,
                      image->h};
    blit_image(screen, image, {placed.x, placed.y});
    return placed;
}

void UIRenderer::_text_centred_on(const Font& font, std::string_view text, Colour color,
                                  Colour background, Point center) {
    SDL_Surface* image = font.rendered_on(text, color, background, screen->format->format);
    blit_image(screen, image, {center.x - half(image->w), center.y - half(image->h)});
}

RecordsLayout UIRenderer::records_area(const RecordsView& view, bool page_buttons) const {
    RecordsTextWidths widths;
    widths.axis = font_small.measure("100%").width;
    widths.kind_value = std::max(font_small.measure("100%  +100%p").width,
                                 font_small.measure(RECORDS_TEXT::NO_RECENT).width);
    for (const std::string& label : view.kind_labels) {
        widths.kind_label = std::max(widths.kind_label, font_small.measure(label).width);
    }
    return records_layout({settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT}, line_sizes(),
                          static_cast<int>(view.kind_labels.size()),
                          page_buttons ? PAGE_RECORDS_BUTTONS_WIDTH : RECORDS_BACK_WIDTH, widths);
}

void UIRenderer::records_on_screen(const RecordsView& view, bool page_buttons) {
    // The frame's record fills the background before this screen.
    const RecordsLayout layout = records_area(view, page_buttons);
    // In the browser the page shows the title: a name typed by a carer may hold letters the page's
    // cut-down font lacks, and the page falls back to the system's fonts.
    if (!page_buttons) {
        _center_text_on(font_large, view.title, layout.title_y, COLORS.BLACK, COLORS.BACKGROUND);
    }

    const int heading_y = layout.days_heading.centery();
    _text_on(
        font_small,
        std::string(RECORDS_TEXT::DAYS_HEADING) + " · " + std::string(RECORDS_TEXT::DAYS_LEGEND),
        COLORS.BLACK, COLORS.BACKGROUND, layout.days_heading.x, heading_y);
    _text_on(font_small, view.period, COLORS.MUTED_INK, COLORS.BACKGROUND,
             layout.days_heading.right(), heading_y, true);
    const auto& days = view.summary.recent_days;
    for (std::size_t index = 0; index < days.size() && index < layout.day_cells.size(); ++index) {
        const Rect& cell = layout.day_cells[index];
        const bool played = days[index].played;
        const Colour fill = played ? COLORS.HEADER_INK : COLORS.WHITE;
        const Colour text = played ? COLORS.WHITE : COLORS.MUTED_INK;
        const bool today = index + 1 == days.size();
        draw_panel(screen, cell, fill, today ? COLORS.ACCENT : COLORS.PANEL_BORDER, 12,
                   today ? 4 : 2);
        const int line = half(cell.h - 10);
        for (const auto& [word, row] : {std::pair{weekday_letter(days[index].day), 0},
                                        std::pair{day_number(days[index].day), 1}}) {
            _text_centred_on(font_small, word, text, fill,
                             {cell.centerx(), cell.y + 5 + row * line + half(line)});
        }
    }

    _draw_daily_chart(view, layout);
    _draw_kind_bars(view, layout);

    // The sentence never leaves one word alone on its last line.
    draw_text_lines(screen, wrap_text_without_widow(view.sentence, font_small, layout.sentence.w),
                    font_small, COLORS.BLACK, layout.sentence, 4, TextAlign::left);
    if (!page_buttons) {
        draw_button(screen, layout.back_button, RECORDS_TEXT::BACK, font_medium, COLORS.HEADER_INK,
                    COLORS.HEADER_INK, COLORS.WHITE);
    }
}

void UIRenderer::_draw_daily_chart(const RecordsView& view, const RecordsLayout& layout) {
    draw_panel(screen, layout.chart_panel, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 2);
    _text_on(font_small, RECORDS_TEXT::DAILY_HEADING, COLORS.BLACK, COLORS.WHITE,
             layout.chart_heading.x, layout.chart_heading.centery());
    const Rect& plot = layout.plot;
    const bool empty = view.summary.daily.empty();
    for (const int percent : {0, 50, 100}) {
        const int y = plot.bottom() - plot.h * percent / 100;
        if (percent == 0 || !empty) {
            fill_rounded_rect(screen, {plot.x, y - 1, plot.w, 2},
                              percent == 0 ? COLORS.MUTED_INK : COLORS.SOFT_BLUE, 0);
        }
        _text_on(font_small, std::to_string(percent) + "%", COLORS.MUTED_INK, COLORS.WHITE,
                 layout.axis_right, y, true);
    }
    const int slots = RecordSummary::WINDOW_DAYS;
    const int slot_width = plot.w / slots;
    const CalendarDay first = view.summary.today - std::chrono::days{slots - 1};
    for (const DayShare& day : view.summary.daily) {
        const auto slot = static_cast<int>((day.day - first).count());
        if (slot < 0 || slot >= slots) {
            continue;
        }
        const int height = std::max(3, plot.h * day.share.percent().value_or(0) / 100);
        const int bar_width = std::max(4, slot_width - 4);
        fill_rounded_rect(screen,
                          {plot.x + slot * slot_width + half(slot_width - bar_width),
                           plot.bottom() - height, bar_width, height},
                          COLORS.HEADER_INK, std::min(6, half(bar_width)));
    }
    if (empty) {
        _text_centred_on(font_small, RECORDS_TEXT::NO_ANSWERS, COLORS.MUTED_INK, COLORS.WHITE,
                         {plot.centerx(), plot.centery()});
    }
    _text_on(font_small, RECORDS_TEXT::THIRTY_DAYS_AGO, COLORS.MUTED_INK, COLORS.WHITE, plot.x,
             layout.day_labels_y);
    _text_on(font_small, RECORDS_TEXT::TODAY, COLORS.MUTED_INK, COLORS.WHITE, plot.right(),
             layout.day_labels_y, true);
}

void UIRenderer::_draw_kind_bars(const RecordsView& view, const RecordsLayout& layout) {
    draw_panel(screen, layout.kinds_panel, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 2);
    _text_on(font_small, RECORDS_TEXT::KINDS_HEADING, COLORS.BLACK, COLORS.WHITE,
             layout.kinds_heading.x, layout.kinds_heading.centery());
    const auto& kinds = view.summary.kinds;
    if (kinds.empty()) {
        _text_centred_on(font_small, RECORDS_TEXT::NO_ANSWERS, COLORS.MUTED_INK, COLORS.WHITE,
                         {layout.kinds_panel.centerx(), layout.kinds_panel.centery()});
        return;
    }
    for (std::size_t index = 0; index < kinds.size() && index < layout.kind_rows.size(); ++index) {
        const Rect& row = layout.kind_rows[index];
        const KindShare& kind = kinds[index];
        _text_on(font_small, view.kind_labels[index], COLORS.BLACK, COLORS.WHITE, row.x,
                 row.centery());
        const int track_left = row.x + layout.kind_label_width + 14;
        const int track_right = row.right() - layout.kind_value_width - 14;
        const int bar_height = std::min(row.h - 12, 26);
        const Rect track{track_left, row.centery() - half(bar_height),
                         std::max(0, track_right - track_left), bar_height};
        fill_rounded_rect(screen, track, COLORS.SOFT_BLUE, half(bar_height));
        if (const auto percent = kind.recent.percent(); percent && *percent > 0) {
            const bool weakest =
                view.summary.weakest_kind == kind.kind && kind.recent.right < kind.recent.answered;
            fill_rounded_rect(
                screen,
                {track.x, track.y, std::max(bar_height, track.w * *percent / 100), bar_height},
                weakest ? COLORS.ACCENT : COLORS.HEADER_INK, half(bar_height));
        }
        _text_on(font_small, share_text(kind),
                 kind.recent.answered > 0 ? COLORS.BLACK : COLORS.MUTED_INK, COLORS.WHITE,
                 track_right + 14, row.centery());
    }
}

void UIRenderer::top_bar_on_screen(const std::vector<std::string>& left_lines,
                                   const std::optional<std::string>& center_line,
                                   const std::optional<std::vector<std::string>>& right_lines) {
    const int right_count = right_lines ? static_cast<int>(right_lines->size()) : 0;
    const TopBarLayout layout = top_bar_layout(settings.SCREEN_WIDTH, line_sizes(),
                                               static_cast<int>(left_lines.size()), right_count);
    fill_rounded_rect(screen, layout.bar, COLORS.WHITE, 18);
    outline_rounded_rect(screen, layout.bar, COLORS.PANEL_BORDER, 2, 18);
    for (std::size_t index = 0; index < left_lines.size(); ++index) {
        _blit_text(
            font_small, left_lines[index], COLORS.BLACK,
            {layout.left_x, layout.first_row_top + static_cast<int>(index) * layout.row_step});
    }
    if (right_lines) {
        for (std::size_t index = 0; index < right_lines->size(); ++index) {
            SDL_Surface* image = font_small.rendered((*right_lines)[index], COLORS.BLACK);
            blit_image(screen, image,
                       {layout.right_edge - image->w,
                        layout.first_row_top + static_cast<int>(index) * layout.row_step});
        }
    }
    if (center_line && !center_line->empty()) {
        SDL_Surface* image = font_medium.rendered(*center_line, COLORS.HEADER_INK);
        if (top_bar_needs_small_font(settings.SCREEN_WIDTH, image->w)) {
            image = font_small.rendered(*center_line, COLORS.HEADER_INK);
        }
        blit_image(screen, image,
                   {layout.center.x - half(image->w), layout.center.y - half(image->h)});
    }
}

namespace {

// The toast's panel is its text's rectangle grown by these.
constexpr int TOAST_PADDING_X = 40;
constexpr int TOAST_PADDING_Y = 24;

}  // namespace

Rect UIRenderer::feedback_area(std::string_view text, std::optional<int> center_y) const {
    Point center = toast_center({settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT}, line_sizes());
    center.y = center_y.value_or(center.y);
    const Size size = font_medium.measure(text);
    const Rect text_rect{center.x - half(size.width), center.y - half(size.height), size.width,
                         size.height};
    return text_rect.inflate(TOAST_PADDING_X, TOAST_PADDING_Y);
}

void UIRenderer::feedback_on_screen(const std::string& text, Colour color,
                                    std::optional<int> center_y) {
    SDL_Surface* image = font_medium.rendered_on(text, color, COLORS.WHITE, screen->format->format);
    const Rect panel = feedback_area(text, center_y);
    const Rect text_rect = panel.inflate(-TOAST_PADDING_X, -TOAST_PADDING_Y);
    fill_rounded_rect(screen, panel, COLORS.WHITE, 14);
    outline_rounded_rect(screen, panel, color, 3, 14);
    blit_image(screen, image, {text_rect.x, text_rect.y});
}

void UIRenderer::_draw_overlay_summary(std::string_view title, Colour title_color,
                                       const std::vector<std::string>& summary_lines,
                                       std::string_view footer, const SummaryButtons& buttons,
                                       std::optional<Colour> plain_background) {
    // Behind the summaries lies a plain frame, so their texts can be laid on the veil's colour.
    std::optional<Colour> veiled;
    if (plain_background) {
        veiled = veil_colour(*plain_background, COLORS.WHITE, SUMMARY_VEIL_ALPHA);
        fill_surface(screen, *veiled);
    } else {
        veiled = veil_surface(screen, COLORS.WHITE, SUMMARY_VEIL_ALPHA);
    }
    const auto center = [this, &veiled](const Font& font, std::string_view text, int y,
                                        Colour color) {
        if (veiled) {
            _center_text_on(font, text, y, color, *veiled);
        } else {
            _center_text(font, text, y, color);
        }
    };
    // The texts stand centred above the buttons' row, a line of the small type clear of it.
    const ControlScreen no_buttons;
    const ControlScreen& controls = buttons.screen ? *buttons.screen : no_buttons;
    const int texts_bottom = summary_buttons_top(controls, settings.SCREEN_HEIGHT) -
                             (controls.controls.empty() ? 0 : small_line);
    const SummaryLayout layout =
        summary_layout(texts_bottom, line_sizes(), static_cast<int>(summary_lines.size()));
    center(font_large, title, layout.title_y, title_color);
    int y = layout.first_line_y;
    for (const std::string& line : summary_lines) {
        center(font_medium, line, y, COLORS.BLACK);
        y += layout.line_step;
    }
    center(font_small, footer, layout.footer_y, COLORS.MUTED_INK);
    _controls_painted(controls.controls, -1);
    if (buttons.focus && *buttons.focus >= 0 &&
        *buttons.focus < static_cast<int>(controls.controls.size())) {
        draw_rect_focus(screen, controls.controls[static_cast<std::size_t>(*buttons.focus)].rect,
                        COLORS.FOCUS_RING);
    }
}

void UIRenderer::level_complete_on_screen(const std::vector<std::string>& summary_lines,
                                          bool is_last_level,
                                          std::optional<Colour> plain_background,
                                          const SummaryButtons& buttons) {
    // After the last level the game's summary shows instead: the flag names the old footer alone.
    _draw_overlay_summary(
        lang.get_text("complete"), COLORS.SUCCESS_INK, summary_lines,
        is_last_level ? lang.get_text("press_space") : std::string(MODAL_TEXT::LEVEL_BODY), buttons,
        plain_background);
}

void UIRenderer::game_complete_on_screen(const std::vector<std::string>& summary_lines,
                                         std::optional<Colour> plain_background,
                                         const std::string& title, const SummaryButtons& buttons) {
    _draw_overlay_summary(title.empty() ? lang.get_text("all_complete") : title, COLORS.SUCCESS_INK,
                          summary_lines, MODAL_TEXT::GAME_BODY, buttons, plain_background);
}

void UIRenderer::guide_on_screen(int scroll_offset) {
    const LineSizes lines = line_sizes();
    const Rect title = _center_text(font_large, lang.get_text("guide_title"),
                                    30 + half(lines.large), COLORS.BLACK);
    const GuideLayout layout =
        guide_layout({settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT}, lines, title.h);
    std::string source = lang.get_guide_text();
    if (source != guide_source_ || layout.max_width != guide_width_) {
        guide_lines_ = guide_display_lines(source, layout.max_width, [this](std::string_view text) {
            return font_small.measure(text).width;
        });
        guide_source_ = std::move(source);
        guide_width_ = layout.max_width;
    }
    const std::vector<std::string>& display_lines = guide_lines_;
    for (const PlacedLine& line :
         guide_visible_lines(static_cast<int>(display_lines.size()), scroll_offset, layout)) {
        const std::string& text = display_lines[static_cast<std::size_t>(line.index)];
        SDL_Surface* image =
            font_small.rendered_on(text.empty() ? std::string_view(" ") : std::string_view(text),
                                   COLORS.BLACK, COLORS.BACKGROUND, screen->format->format);
        blit_image(screen, image, {layout.left, line.y});
    }
    _back_button_beside(lang.get_text("press_esc"));
}

void UIRenderer::end_frame() const {
    for (const Font* font : {&font_large, &font_medium, &font_small}) {
        font->end_frame();
    }
    for (const auto& [size, font] : board_fonts_) {
        font.end_frame();
    }
}
