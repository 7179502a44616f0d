// The drawing operations every screen of the family uses, as a small layer over SDL surfaces:
// fills, rounded rectangles and outlines with smooth corners, images with per-pixel alpha and
// blending copies. SDL has no rounded shapes, so they are drawn here. Straight edges are exact to
// the pixel; corner pixels are blended by how much of each pixel the rounded shape covers.
//
// Every function draws onto a 32-bit surface (the engine's frame and the images made here).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry.h"

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// What a check of the screens learns of every text drawn: the surface it lands on, its place
// there, its ink and the text. Set only by checks and tools; a game never sets it.
struct DrawnText {
    SDL_Surface* target{nullptr};
    Rect area;
    Colour ink;
    std::string text;
};
using TextProbe = std::function<void(const DrawnText& drawn)>;
// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrast_ratio(Colour one, Colour other);

// Starts (or, with an empty probe, stops) telling probe of each text image blit_image draws.
void set_text_probe(TextProbe probe);
// The fonts name each text image they make, with its ink, while a probe is set.
void note_text_image(const SDL_Surface* image, Colour ink, std::string_view text);

// What a check of the screens learns of every control painted: the surface it lands on, its
// rectangle and the colour of its edge. Set only by checks and tools; a game never sets it.
struct DrawnControl {
    SDL_Surface* target{nullptr};
    Rect rect;
    Colour edge;
};
using ControlProbe = std::function<void(const DrawnControl& drawn)>;
// Starts (or, with an empty probe, stops) telling probe of each control a painter names.
void set_control_probe(ControlProbe probe);
// The painters of controls (a button, a control screen's looks) name each one as they paint it.
void note_control(const DrawnControl& drawn);

// Fills the whole surface.
void fill_surface(SDL_Surface* surface, Colour colour);

// Fills rect with rounded corners. A radius above half the shorter side is reduced to it.
void fill_rounded_rect(SDL_Surface* surface, const Rect& rect, Colour colour, int radius);

// Outlines rect with rounded corners: the line lies inside rect and covers its outermost line_width
// pixels. A line at least half as wide as the shorter side fills the rectangle.
void outline_rounded_rect(SDL_Surface* surface, const Rect& rect, Colour colour, int line_width,
                          int radius);

// A new image of the given size with per-pixel alpha, filled with colour at alpha. Absent when SDL
// cannot allocate it.
SurfacePtr make_alpha_image(Size size, Colour colour, Uint8 alpha);

// Lays colour at alpha (0-255) over the whole surface, as a veil over what is drawn there. When the
// surface was one plain colour, the result is one plain colour too, and it is returned.
std::optional<Colour> veil_surface(SDL_Surface* surface, Colour colour, Uint8 alpha);

// The colour a pixel of colour under becomes beneath colour at alpha: exactly what veil_surface
// gives each pixel of that colour.
Colour veil_colour(Colour under, Colour colour, Uint8 alpha);

// Copies source over target where both have the same size and pixel format (a frame onto the
// window, a kept layer onto the frame), row by row without conversion; otherwise as SDL's copy
// does.
void copy_surface(SDL_Surface* source, SDL_Surface* target);

// The areas inside within where two 32-bit surfaces of the same size and pixel format differ, as
// rectangles that cover every differing pixel there and do not overlap. Rows are compared whole
// first, so unchanged rows cost one comparison each; a changed row is cut into columns CHANGE_TILE
// pixels wide (counted from within's left edge), and rows with the same changed columns in a run
// are joined. Empty when the surfaces are equal there. within is clipped to the surfaces.
std::vector<Rect> changed_areas(SDL_Surface* before, SDL_Surface* after, Rect within);
// The same over the whole surfaces.
std::vector<Rect> changed_areas(SDL_Surface* before, SDL_Surface* after);
inline constexpr int CHANGE_TILE = 32;

// Copies the given areas of source onto target, which has source's size and pixel format.
void copy_areas(SDL_Surface* source, SDL_Surface* target, const std::vector<Rect>& areas);

// An area's pixels of a 32-bit surface, kept to be put back: what lies under something about to be
// drawn over it.
struct SavedPixels {
    Rect area;  // clipped to the surface
    std::vector<Uint32> pixels;
};
// Keeps area's pixels in saved, reusing its storage.
void save_pixels(SDL_Surface* surface, Rect area, SavedPixels& saved);
// Puts saved pixels back where they came from on the same surface.
void restore_pixels(SDL_Surface* surface, const SavedPixels& saved);

// image reduced to size by area averaging: each new pixel is the mean of the old pixels it spans,
// weighted by how much of each it covers, alpha included. image must be 32-bit ARGB8888; the result
// is too. Absent when SDL cannot allocate it. Never enlarges: size must not exceed image's.
SurfacePtr scale_area_average(SDL_Surface* image, Size size);

// Copies image onto surface with its top-left corner at position, blending by its alpha.
void blit_image(SDL_Surface* surface, SDL_Surface* image, Point position);

// The colour of one pixel, for tests and checks; the pixel must lie on the surface.
Colour read_pixel(SDL_Surface* surface, Point position);
