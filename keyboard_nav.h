// Keyboard focus movement shared by the games of the family: an arrow key moves the focus to the
// nearest button whose centre lies in that direction, judged by the buttons' geometry, not their
// order. At the edge of the layout the focus stays put. The engine calls it for every arrow key on
// a question.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "geometry.h"

struct SDL_Surface;

// The four ways an arrow key moves the focus; the window turns its arrow keys into these.
enum class FocusDirection { left, right, up, down };

// The new focus index after a move in direction. An empty list gives 0; an absent or out-of-range
// current index counts as 0.
int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    FocusDirection direction);

// The corner radius of a focus ring of the given size: radius, kept between 8 and half the shorter
// side.
int focus_ring_radius(const Rect& ring, int radius);

// The area the focus ring around rect covers: rect grown by padding on every side.
Rect focus_ring_area(const Rect& rect, int padding = 6);

// The focus ring around rect: rect grown by padding on every side, outlined (not filled) with a
// line of width lying inside the ring, so the button inside stays visible.
void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Colour color, int padding = 6,
                     int width = 4, int radius = 18);
