#include "senior_helpers.h"

#include <algorithm>

#include "screen_ops.h"
#include "utf8.h"

void draw_panel(SDL_Surface* screen, const Rect& rect, Colour fill_color, Colour border_color,
                int radius, int border_width) {
    fill_rounded_rect(screen, rect, fill_color, radius);
    outline_rounded_rect(screen, rect, border_color, border_width, radius);
}

void draw_button(SDL_Surface* screen, const Rect& rect, std::string_view label, const Font& font,
                 Colour fill_color, Colour border_color, Colour text_color) {
    draw_panel(screen, rect, fill_color, border_color, 18, 3);
    note_control({screen, rect, border_color});
    if (label.empty()) {
        return;
    }
    const Rect room = button_label_room(rect);
    if (font.measure(label).width > room.w) {
        draw_text_lines(screen, wrap_text(label, font, room.w), font, text_color, room,
                        BUTTON_LINE_GAP, TextAlign::center);
        return;
    }
    SDL_Surface* image = font.rendered(label, text_color);
    blit_image(
        screen, image,
        {rect.centerx() - Rect::floor_half(image->w), rect.centery() - Rect::floor_half(image->h)});
}

Rect button_label_room(const Rect& rect) {
    return rect.inflate(-32, -12);
}

bool is_unicode_space(char32_t code_point) {
    return (code_point >= 0x09 && code_point <= 0x0D) ||
           (code_point >= 0x1C && code_point <= 0x20) || code_point == 0x85 || code_point == 0xA0 ||
           code_point == 0x1680 || (code_point >= 0x2000 && code_point <= 0x200A) ||
           code_point == 0x2028 || code_point == 0x2029 || code_point == 0x202F ||
           code_point == 0x205F || code_point == 0x3000;
}

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::u32string word;
    for (const char32_t code_point : decode_utf8(text)) {
        if (is_unicode_space(code_point)) {
            if (!word.empty()) {
                words.push_back(encode_utf8(word));
                word.clear();
            }
        } else {
            word.push_back(code_point);
        }
    }
    if (!word.empty()) {
        words.push_back(encode_utf8(word));
    }
    return words;
}

std::vector<std::string> wrap_text(std::string_view text, const Font& font, int max_width) {
    const std::vector<std::string> words = split_words(text);
    if (words.empty()) {
        return {""};
    }
    std::vector<std::string> lines;
    std::string current = words.front();
    for (std::size_t index = 1; index < words.size(); ++index) {
        std::string candidate = current + " " + words[index];
        if (font.measure(candidate).width <= max_width) {
            current = std::move(candidate);
        } else {
            lines.push_back(std::move(current));
            current = words[index];
        }
    }
    lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> wrap_text_without_widow(std::string_view text, const Font& font,
                                                 int max_width) {
    std::vector<std::string> lines = wrap_text(text, font, max_width);
    const auto alone = [](const std::vector<std::string>& made) {
        return made.size() > 1 && split_words(made.back()).size() == 1;
    };
    if (!alone(lines)) {
        return lines;
    }
    const int step = std::max(1, font.measure(" ").width * 2);
    for (int width = max_width - step; width > max_width / 2; width -= step) {
        std::vector<std::string> narrower = wrap_text(text, font, width);
        if (narrower.size() != lines.size()) {
            break;
        }
        if (!alone(narrower)) {
            return narrower;
        }
    }
    return lines;
}

bool fits_in(std::string_view text, const Font& font, Size room, int line_gap) {
    const std::vector<std::string> lines = wrap_text(text, font, room.width);
    const int count = static_cast<int>(lines.size());
    if (count * font.line_size() + (count - 1) * line_gap > room.height) {
        return false;
    }
    return std::all_of(lines.begin(), lines.end(), [&font, &room](const std::string& line) {
        return font.measure(line).width <= room.width;
    });
}

int fitting_size(std::string_view text, Size room, int line_gap, int largest, int least,
                 const std::function<const Font&(int)>& font_at) {
    for (int size = largest; size > least; size -= 2) {
        if (fits_in(text, font_at(size), room, line_gap)) {
            return size;
        }
    }
    return least;
}

int wrapped_block_top(const Rect& rect, int line_count, int line_size, int line_gap) {
    const int block_height = line_count * (line_size + line_gap) - line_gap;
    return rect.y + std::max(0, Rect::floor_half(rect.h - block_height));
}

void draw_wrapped_text(SDL_Surface* screen, std::string_view text, const Font& font, Colour color,
                       const Rect& rect, int line_gap, TextAlign align) {
    draw_text_lines(screen, wrap_text(text, font, rect.w), font, color, rect, line_gap, align);
}

void draw_text_lines(SDL_Surface* screen, const std::vector<std::string>& lines, const Font& font,
                     Colour color, const Rect& rect, int line_gap, TextAlign align) {
    const int line_step = font.line_size() + line_gap;
    int y = wrapped_block_top(rect, static_cast<int>(lines.size()), font.line_size(), line_gap);
    for (const std::string& line : lines) {
        SDL_Surface* image = font.rendered(line, color);
        const int x =
            align == TextAlign::left ? rect.x : rect.centerx() - Rect::floor_half(image->w);
        blit_image(screen, image, {x, y});
        y += line_step;
    }
}
