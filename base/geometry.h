// Small value types shared by every game of the family: an integer rectangle in screen pixels and
// an RGB colour. Layout code, focus movement and drawing helpers all speak in these.
#pragma once

#include <cstdint>

// An integer rectangle in screen pixels; origin top-left, y downwards. Halves are floor divisions.
struct Rect {
    int x{0};
    int y{0};
    int w{0};
    int h{0};

    constexpr int right() const { return x + w; }
    constexpr int bottom() const { return y + h; }
    constexpr int centerx() const { return x + floor_half(w); }
    constexpr int centery() const { return y + floor_half(h); }

    // Grows by dx and dy in total and keeps the centre; the shift truncates toward zero.
    constexpr Rect inflate(int dx, int dy) const {
        return {x - dx / 2, y - dy / 2, w + dx, h + dy};
    }

    constexpr bool contains(int px, int py) const {
        return x <= px && px < right() && y <= py && py < bottom();
    }

    // Whether the two share at least one pixel.
    constexpr bool overlaps(const Rect& other) const {
        return x < other.right() && other.x < right() && y < other.bottom() && other.y < bottom();
    }
    // The smallest rectangle holding both.
    constexpr Rect united(const Rect& other) const {
        const int left = x < other.x ? x : other.x;
        const int top = y < other.y ? y : other.y;
        const int far_right = right() > other.right() ? right() : other.right();
        const int far_bottom = bottom() > other.bottom() ? bottom() : other.bottom();
        return {left, top, far_right - left, far_bottom - top};
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    static constexpr int floor_half(int value) {
        return value >= 0 ? value / 2 : -((1 - value) / 2);
    }
};

// An integer point in screen pixels.
struct Point {
    int x{0};
    int y{0};
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// A width and height in pixels.
struct Size {
    int width{0};
    int height{0};
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// An RGB colour with 0-255 components.
struct Colour {
    std::uint8_t r{0};
    std::uint8_t g{0};
    std::uint8_t b{0};
    friend constexpr bool operator==(const Colour&, const Colour&) = default;
};
