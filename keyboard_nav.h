// Keyboard focus movement shared by the games of the family: an arrow key moves the focus to the
// nearest button whose centre lies in that direction, judged by the buttons' geometry, not their
// order. At the edge of the layout the focus stays put. The engine calls it for every arrow key on
// a question.
#pragma once

#include <SDL.h>

#include <optional>
#include <utility>
#include <vector>

#include "geometry.h"

// The new focus index after key (SDLK_LEFT, SDLK_RIGHT, SDLK_UP or SDLK_DOWN). An empty list gives
// 0; an absent or out-of-range current index counts as 0.
int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key);

// The corner radius of a focus ring of the given size: radius, kept between 8 and half the shorter
// side.
int focus_ring_radius(const Rect& ring, int radius);

// The focus ring around rect: rect grown by padding on every side, outlined (not filled) with a
// line of width lying inside the ring, so the button inside stays visible.
void draw_rect_focus(SDL_Surface* screen, const Rect& rect, Colour color, int padding = 6,
                     int width = 4, int radius = 18);

// The centre of a rectangle, halves rounded down.
std::pair<int, int> _rect_center(const Rect& rect);
// Whether an offset (dx, dy) from the current centre lies in the key's direction.
bool _direction_matches(int dx, int dy, SDL_Keycode key);
// The distance along the key's direction, and the offset across it.
int _primary_delta(int dx, int dy, SDL_Keycode key);
int _secondary_delta(int dx, int dy, SDL_Keycode key);
