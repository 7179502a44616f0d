#include "ui.h"

#include <algorithm>

#include "../screen_ops.h"
#include "../senior_helpers.h"
#include "../utf8.h"
#include "platform_utils.h"

namespace {

int half(int value) {
    return Rect::floor_half(value);
}

}  // namespace

MenuLayout menu_layout(int screen_height, LineSizes lines) {
    const int L = lines.large;
    const int M = lines.medium;
    const int S = lines.small;
    MenuLayout layout;
    layout.gap = std::max(14, half(S));
    const int G = layout.gap;
    layout.title_y = 90 + half(L);
    layout.subtitle_y = layout.title_y + half(L) + G + half(M);
    layout.press_i_y = screen_height - 40 - half(S);
    layout.controls_y = layout.press_i_y - (S + G);
    layout.press_space_y = layout.controls_y - (half(S) + G + half(M));
    layout.basis_y = layout.press_space_y - (half(M) + 2 * G + half(S));
    return layout;
}

TopBarLayout top_bar_layout(int screen_width, LineSizes lines, int left_count, int right_count) {
    TopBarLayout layout;
    layout.row_step = lines.small + 6;
    const int rows = std::max({left_count, right_count, 1});
    const int height = std::max(lines.medium + 34, layout.row_step * rows + 26);
    layout.bar = {20, 16, screen_width - 40, height};
    layout.right_edge = screen_width - 44;
    layout.center = {half(screen_width), 16 + half(height)};
    return layout;
}

bool top_bar_needs_small_font(int screen_width, int medium_width) {
    return medium_width > screen_width - 420;
}

Point toast_center(Size screen, LineSizes lines) {
    return {half(screen.width), screen.height - half(lines.medium) - 24};
}

SummaryLayout summary_layout(int screen_height, LineSizes lines, int line_count) {
    SummaryLayout layout;
    layout.line_step = lines.medium + 12;
    layout.block_height = lines.large + 20 + layout.line_step * line_count;
    layout.title_y = half(screen_height) - half(layout.block_height) + half(lines.large);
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
    layout.bottom_limit = screen.height - 2 * lines.small - 20;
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
    std::vector<std::string> source_lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        source_lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> display_lines;
    for (const std::string& line : source_lines) {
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

UIRenderer::UIRenderer(SDL_Surface* target, const LanguageManager& language,
                       const Settings& screen_settings)
    : screen(target),
      lang(language),
      settings(screen_settings),
      font_large(load_ui_font(settings.FONT_SIZE_LARGE)),
      font_medium(load_ui_font(settings.FONT_SIZE_MEDIUM)),
      font_small(load_ui_font(settings.FONT_SIZE_SMALL)),
      large_line(font_large.line_size()),
      medium_line(font_medium.line_size()),
      small_line(font_small.line_size()) {
    draw_menu = [this] { menu_on_screen(); };
    draw_license = [this](int scroll_offset) { license_on_screen(scroll_offset); };
    draw_feedback = [this](const std::string& text, Colour color) {
        feedback_on_screen(text, color);
    };
    draw_level_complete = [this](const std::vector<std::string>& lines, bool is_last_level) {
        level_complete_on_screen(lines, is_last_level);
    };
    draw_game_complete = [this](const std::vector<std::string>& lines) {
        game_complete_on_screen(lines);
    };
    draw_top_bar = [this](const std::vector<std::string>& left_lines,
                          const std::optional<std::string>& center_line,
                          const std::optional<std::vector<std::string>>& right_lines) {
        top_bar_on_screen(left_lines, center_line, right_lines);
    };
}

void UIRenderer::blit_text(const Font& font, std::string_view text, Colour color, Point top_left) {
    blit_image(screen, font.rendered(text, color), top_left);
}

Rect UIRenderer::_center_text(const Font& font, std::string_view text, int center_y, Colour color) {
    SDL_Surface* image = font.rendered(text, color);
    const Rect placed{half(settings.SCREEN_WIDTH) - half(image->w), center_y - half(image->h),
                      image->w, image->h};
    blit_image(screen, image, {placed.x, placed.y});
    return placed;
}

Rect UIRenderer::center_text_on(const Font& font, std::string_view text, int center_y, Colour color,
                                Colour background) {
    SDL_Surface* image = font.rendered_on(text, color, background, screen->format->format);
    const Rect placed{half(settings.SCREEN_WIDTH) - half(image->w), center_y - half(image->h),
                      image->w, image->h};
    blit_image(screen, image, {placed.x, placed.y});
    return placed;
}

void UIRenderer::menu_on_screen() {
    const MenuLayout layout = menu_layout(settings.SCREEN_HEIGHT, line_sizes());
    center_text_on(font_large, lang.get_title(), layout.title_y, COLORS.BLACK, COLORS.BACKGROUND);
    center_text_on(font_medium, lang.get_subtitle(), layout.subtitle_y, COLORS.DARK_GRAY,
                   COLORS.BACKGROUND);
    center_text_on(font_small, lang.get_text("press_i"), layout.press_i_y, COLORS.DARK_GRAY,
                   COLORS.BACKGROUND);
    center_text_on(font_small, lang.get_text("controls"), layout.controls_y, COLORS.DARK_GRAY,
                   COLORS.BACKGROUND);
    center_text_on(font_medium, lang.get_text("press_space"), layout.press_space_y, COLORS.BLACK,
                   COLORS.BACKGROUND);

    const std::string basis = lang.get_text("paper_basis");
    if (basis.empty() || basis == "paper_basis") {
        return;
    }
    SDL_Surface* image = font_small.rendered(basis, COLORS.HEADER);
    const Rect text_rect{half(settings.SCREEN_WIDTH) - half(image->w),
                         layout.basis_y - half(image->h), image->w, image->h};
    const Rect panel = text_rect.inflate(48, 26);
    fill_rounded_rect(screen, panel, COLORS.WHITE, 16);
    outline_rounded_rect(screen, panel, COLORS.PANEL_BORDER, 2, 16);
    blit_image(screen, image, {text_rect.x, text_rect.y});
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
        blit_text(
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
        SDL_Surface* image = font_medium.rendered(*center_line, COLORS.HEADER);
        if (top_bar_needs_small_font(settings.SCREEN_WIDTH, image->w)) {
            image = font_small.rendered(*center_line, COLORS.HEADER);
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

Rect UIRenderer::feedback_area(std::string_view text) const {
    const Point center =
        toast_center({settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT}, line_sizes());
    const Size size = font_medium.measure(text);
    const Rect text_rect{center.x - half(size.width), center.y - half(size.height), size.width,
                         size.height};
    return text_rect.inflate(TOAST_PADDING_X, TOAST_PADDING_Y);
}

void UIRenderer::feedback_on_screen(const std::string& text, Colour color) {
    SDL_Surface* image = font_medium.rendered_on(text, color, COLORS.WHITE, screen->format->format);
    const Rect panel = feedback_area(text);
    const Rect text_rect = panel.inflate(-TOAST_PADDING_X, -TOAST_PADDING_Y);
    fill_rounded_rect(screen, panel, COLORS.WHITE, 14);
    outline_rounded_rect(screen, panel, color, 3, 14);
    blit_image(screen, image, {text_rect.x, text_rect.y});
}

void UIRenderer::_draw_overlay_summary(std::string_view title, Colour title_color,
                                       const std::vector<std::string>& summary_lines,
                                       std::string_view footer_key,
                                       std::optional<Colour> plain_background) {
    // Behind the summaries lies a plain frame, so their texts can be laid on the veil's colour.
    std::optional<Colour> veiled;
    if (plain_background) {
        veiled = veil_colour(*plain_background, COLORS.WHITE, 222);
        fill_surface(screen, *veiled);
    } else {
        veiled = veil_surface(screen, COLORS.WHITE, 222);
    }
    const auto center = [this, &veiled](const Font& font, std::string_view text, int y,
                                        Colour color) {
        if (veiled) {
            center_text_on(font, text, y, color, *veiled);
        } else {
            _center_text(font, text, y, color);
        }
    };
    const SummaryLayout layout = summary_layout(settings.SCREEN_HEIGHT, line_sizes(),
                                                static_cast<int>(summary_lines.size()));
    center(font_large, title, layout.title_y, title_color);
    int y = layout.first_line_y;
    for (const std::string& line : summary_lines) {
        center(font_medium, line, y, COLORS.BLACK);
        y += layout.line_step;
    }
    center(font_small, lang.get_text(footer_key), layout.footer_y, COLORS.DARK_GRAY);
}

void UIRenderer::level_complete_on_screen(const std::vector<std::string>& summary_lines,
                                          bool is_last_level,
                                          std::optional<Colour> plain_background) {
    _draw_overlay_summary(lang.get_text("complete"), COLORS.SUCCESS, summary_lines,
                          is_last_level ? "press_space" : "next_level", plain_background);
}

void UIRenderer::game_complete_on_screen(const std::vector<std::string>& summary_lines,
                                         std::optional<Colour> plain_background) {
    _draw_overlay_summary(lang.get_text("all_complete"), COLORS.SUCCESS, summary_lines, "menu",
                          plain_background);
}

void UIRenderer::license_on_screen(int scroll_offset) {
    const LineSizes lines = line_sizes();
    const Rect title = _center_text(font_large, lang.get_text("license_title"),
                                    30 + half(lines.large), COLORS.BLACK);
    const GuideLayout layout =
        guide_layout({settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT}, lines, title.h);
    std::string source = lang.get_license_text();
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
    center_text_on(font_small, lang.get_text("press_esc"), layout.footer_y, COLORS.DARK_GRAY,
                   COLORS.BACKGROUND);
}
