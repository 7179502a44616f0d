// Keyboard focus movement shared by the games of the family: an arrow key moves the focus to the
// nearest button whose centre lies in that direction, judged by the buttons' geometry, not their
// order. At the edge of the layout the focus stays put. The engine calls it for every arrow key on
// a question.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <utility>
#include <vector>

#include "geometry.h"

// The new focus index after key (SDLK_LEFT, SDLK_RIGHT, SDLK_UP or SDLK_DOWN). An empty list gives
// 0; an absent or out-of-range current index counts as 0.
int move_rect_focus(const std::vector<Rect>& rects, std::optional<int> current_index,
                    SDL_Keycode key);

// The centre of a rectangle, halves rounded down.
std::pair<int, int> _rect_center(const Rect& rect);
// Whether an offset (dx, dy) from the current centre lies in the key's direction.
bool _direction_matches(int dx, int dy, SDL_Keycode key);
// The distance along the key's direction, and the offset across it.
int _primary_delta(int dx, int dy, SDL_Keycode key);
int _secondary_delta(int dx, int dy, SDL_Keycode key);
