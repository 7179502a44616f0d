// Reading the plain shapes a layout returns (shapes.h) in the layouts' tests.
#pragma once

#include <variant>
#include <vector>

#include "geometry.h"
#include "shapes.h"

// The shapes of one kind, in drawing order.
template <typename Kind>
std::vector<Kind> shapes_of(const Shapes& shapes) {
    std::vector<Kind> found;
    for (const Shape& each : shapes) {
        if (const Kind* one = std::get_if<Kind>(&each)) {
            found.push_back(*one);
        }
    }
    return found;
}

// Whether inner lies wholly inside outer.
inline bool lies_inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}
