// Where the engine places what it puts on the question screen beside the laid-out parts: a picture
// centred in its box, and the feedback toast kept off the answers. Plain arithmetic
// over rectangles in logical pixels (choice_engine.cpp calls it).
#pragma once

#include <optional>
#include <vector>

#include "geometry.h"

// The top-left corner of something of size centred in box.
Point centred_in(const Rect& box, Size size);

// Where the toast's centre goes when toast, its area at the foot of the screen, would cover one
// of the answers: up inside the board, 12 pixels over its bottom. Absent when it covers none and
// stays where it is.
std::optional<int> toast_centre_clear_of(const Rect& toast, const std::vector<Rect>& answers,
                                         const Rect& board);
