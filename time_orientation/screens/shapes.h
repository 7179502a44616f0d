// The plain shapes a laid-out part of a screen is made of: boxes, texts, buttons, outlines and
// focus rings in logical pixels, with their colours and the size of their type. The practice's aids
// and the group round are laid out as lists of them in drawing order (aid_layout.h,
// round_layout.h); the engine records each as its drawing operation, in the font of its type size.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "geometry.h"

// The type a text is set in: the screens' three sizes, and the group round's prompt and choices
// (group_type in group_round.h).
enum class TypeSize { small, medium, large, round_prompt, round_choice };

namespace shape {
// A filled box with a rounded border; a border width of 0 draws none.
struct Box {
    Rect rect;
    Colour fill;
    Colour border;
    int radius{20};
    int border_width{2};
    friend bool operator==(const Box&, const Box&) = default;
};
// A text centred in rect, wrapped between words; weight is the page's for it.
struct Text {
    Rect rect;
    std::string text;
    TypeSize size{TypeSize::small};
    Colour colour;
    int weight{800};
    friend bool operator==(const Text&, const Text&) = default;
};
struct Button {
    Rect rect;
    std::string label;
    TypeSize size{TypeSize::small};
    Colour fill;
    Colour border;
    Colour ink;
    friend bool operator==(const Button&, const Button&) = default;
};
// A line of width pixels along the inside of rect's edge: the right answer.
struct Outline {
    Rect rect;
    Colour colour;
    int width{5};
    friend bool operator==(const Outline&, const Outline&) = default;
};
// The keyboard's focus around rect.
struct Ring {
    Rect rect;
    Colour colour;
    friend bool operator==(const Ring&, const Ring&) = default;
};
}  // namespace shape

using Shape = std::variant<shape::Box, shape::Text, shape::Button, shape::Outline, shape::Ring>;
// Shapes in the order they are drawn: a later one covers an earlier one.
using Shapes = std::vector<Shape>;
