// Drawing helpers shared by the games of the family: a rounded panel, a button with a centred
// label, a greedy word wrapper and a block of wrapped text placed in a rectangle. They keep no
// state; the caller supplies every colour, font and rectangle. Nothing is clipped: a caller that
// cannot be sure its text fits picks its size with fitting_size.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "font.h"
#include "geometry.h"

enum class TextAlign { center, left };

// A rounded rectangle filled with fill_color and outlined inside its edge in border_color.
void draw_panel(SDL_Surface* screen, const Rect& rect, Colour fill_color, Colour border_color,
                int radius = 20, int border_width = 2);

// A panel (radius 18, outline 3) with label centred on it, on one line where it fits the
// button's label room and else wrapped between words; never cut. An empty label draws the panel
// alone.
void draw_button(SDL_Surface* screen, const Rect& rect, std::string_view label, const Font& font,
                 Colour fill_color, Colour border_color, Colour text_color);
// The part of a button of draw_button's that its label may take: inside its outline, with room
// around the text.
Rect button_label_room(const Rect& rect);
// The gap between a button's wrapped lines, in pixels.
inline constexpr int BUTTON_LINE_GAP = 4;

// Whether a code point is white space to the word wrapper (the Unicode white space set).
bool is_unicode_space(char32_t code_point);

// The words of text, split at runs of Unicode white space. Bytes that are not UTF-8 become U+FFFD.
std::vector<std::string> split_words(std::string_view text);

// Greedy word wrap: words joined by one space while the line measured in font stays within
// max_width. Always at least one line; a word wider than max_width stands alone on its line.
std::vector<std::string> wrap_text(std::string_view text, const Font& font, int max_width);

// The same lines, but never a last line of one word under a line of several: the width is narrowed
// step by step while the number of lines stays, until the last line holds two words or more. Where
// no narrower width does that, the greedy lines stay.
std::vector<std::string> wrap_text_without_widow(std::string_view text, const Font& font,
                                                 int max_width);

// Whether text wrapped between words to room's width fits room: every line within its width (no
// word wider than it) and the lines, line_gap apart, within its height.
bool fits_in(std::string_view text, const Font& font, Size room, int line_gap);

// The size at which text wrapped between words fits room: the largest from largest down to least,
// in steps of two pixels, whose font (font_at(size)) fits; least where none does. A label too long
// for its button is set smaller instead of running out of it.
int fitting_size(std::string_view text, Size room, int line_gap, int largest, int least,
                 const std::function<const Font&(int)>& font_at);

// The top of a block of line_count lines in rect: centred vertically, an odd free pixel below it,
// and never above rect's top.
int wrapped_block_top(const Rect& rect, int line_count, int line_size, int line_gap);

// text wrapped to rect's width and drawn line by line, the block centred vertically in rect.
void draw_wrapped_text(SDL_Surface* screen, std::string_view text, const Font& font, Colour color,
                       const Rect& rect, int line_gap = 8, TextAlign align = TextAlign::center);
// The same with the lines already made (wrap_text_without_widow's, say).
void draw_text_lines(SDL_Surface* screen, const std::vector<std::string>& lines, const Font& font,
                     Colour color, const Rect& rect, int line_gap, TextAlign align);
