#include "screen_ops.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Pixel access for the duration of one drawing call.
class PixelAccess {
public:
    explicit PixelAccess(SDL_Surface* surface) : surface_(surface) {
        assert(surface->format->BytesPerPixel == 4 && "the drawing layer works on 32-bit surfaces");
        locked_ = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    }
    ~PixelAccess() {
        if (locked_) {
            SDL_UnlockSurface(surface_);
        }
    }
    PixelAccess(const PixelAccess&) = delete;
    PixelAccess& operator=(const PixelAccess&) = delete;

    Uint32& at(int x, int y) const {
        auto* row = static_cast<Uint8*>(surface_->pixels) +
                    static_cast<std::ptrdiff_t>(y) * surface_->pitch;
        return reinterpret_cast<Uint32*>(row)[x];
    }

    // Mixes colour into the pixel by coverage (0..1), keeping the pixel's own alpha.
    void blend(int x, int y, Colour colour, double coverage) const {
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h || coverage <= 0.0) {
            return;
        }
        Uint32& pixel = at(x, y);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
        const auto mix = [coverage](Uint8 from, Uint8 to) {
            return static_cast<Uint8>(std::lround(from + (to - from) * std::min(coverage, 1.0)));
        };
        pixel =
            SDL_MapRGBA(surface_->format, mix(r, colour.r), mix(g, colour.g), mix(b, colour.b), a);
    }

private:
    SDL_Surface* surface_;
    bool locked_{false};
};

Uint32 map_colour(SDL_Surface* surface, Colour colour) {
    return SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, 255);
}

void fill_plain(SDL_Surface* surface, const Rect& rect, Colour colour) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    const SDL_Rect area{rect.x, rect.y, rect.w, rect.h};
    SDL_FillRect(surface, &area, map_colour(surface, colour));
}

int clamp_radius(const Rect& rect, int radius) {
    return std::max(0, std::min({radius, rect.w / 2, rect.h / 2}));
}

// The share of the unit square at pixel (px, py) that lies inside rect with rounded corners of
// radius. Only pixels of the corner squares need it. A pixel whose centre lies well inside or well
// outside the corner's circle is decided at once; the pixels along the arc are sampled 4 x 4.
double corner_coverage(int px, int py, const Rect& rect, int radius) {
    if (rect.w <= 0 || rect.h <= 0 || px < rect.x || py < rect.y || px >= rect.right() ||
        py >= rect.bottom()) {
        return 0.0;
    }
    const double left = rect.x + radius;
    const double right = rect.right() - radius;
    const double top = rect.y + radius;
    const double bottom = rect.bottom() - radius;
    const auto outside_circle = [&](double x, double y) {
        const double dx = x < left ? left - x : (x > right ? x - right : 0.0);
        const double dy = y < top ? top - y : (y > bottom ? y - bottom : 0.0);
        return dx * dx + dy * dy - static_cast<double>(radius) * radius;
    };
    // Half the diagonal of a pixel is below 0.75: beyond that distance from the arc, a pixel lies
    // wholly on one side.
    const double centre_x = px + 0.5;
    const double centre_y = py + 0.5;
    const double dx =
        centre_x < left ? left - centre_x : (centre_x > right ? centre_x - right : 0.0);
    const double dy =
        centre_y < top ? top - centre_y : (centre_y > bottom ? centre_y - bottom : 0.0);
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= radius - 0.75) {
        return 1.0;
    }
    if (distance >= radius + 0.75) {
        return 0.0;
    }
    constexpr int samples = 4;
    int inside = 0;
    for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
            const double x = px + (sx + 0.5) / samples;
            const double y = py + (sy + 0.5) / samples;
            inside += outside_circle(x, y) <= 0.0 ? 1 : 0;
        }
    }
    return static_cast<double>(inside) / (samples * samples);
}

// Blends the four radius x radius corner squares of rect: outer coverage less the inner shape's.
void draw_corners(SDL_Surface* surface, const Rect& outer, int outer_radius, const Rect* inner,
                  int inner_radius, Colour colour) {
    if (outer_radius <= 0) {
        return;
    }
    PixelAccess pixels(surface);
    const int xs[] = {outer.x, outer.right() - outer_radius};
    const int ys[] = {outer.y, outer.bottom() - outer_radius};
    for (const int corner_y : ys) {
        for (const int corner_x : xs) {
            for (int y = corner_y; y < corner_y + outer_radius; ++y) {
                for (int x = corner_x; x < corner_x + outer_radius; ++x) {
                    double coverage = corner_coverage(x, y, outer, outer_radius);
                    if (inner != nullptr && coverage > 0.0) {
                        coverage -= corner_coverage(x, y, *inner, inner_radius);
                    }
                    pixels.blend(x, y, colour, coverage);
                }
            }
        }
    }
}

}  // namespace

void fill_surface(SDL_Surface* surface, Colour colour) {
    SDL_FillRect(surface, nullptr, map_colour(surface, colour));
}

void fill_rounded_rect(SDL_Surface* surface, const Rect& rect, Colour colour, int radius) {
    if (rect.w <= 0 || rect.h <= 0) {
        return;
    }
    const int r = clamp_radius(rect, radius);
    fill_plain(surface, {rect.x, rect.y + r, rect.w, rect.h - 2 * r}, colour);
    fill_plain(surface, {rect.x + r, rect.y, rect.w - 2 * r, r}, colour);
    fill_plain(surface, {rect.x + r, rect.bottom() - r, rect.w - 2 * r, r}, colour);
    draw_corners(surface, rect, r, nullptr, 0, colour);
}

void outline_rounded_rect(SDL_Surface* surface, const Rect& rect, Colour colour, int line_width,
                          int radius) {
    if (rect.w <= 0 || rect.h <= 0 || line_width <= 0) {
        return;
    }
    if (2 * line_width >= std::min(rect.w, rect.h)) {
        fill_rounded_rect(surface, rect, colour, radius);
        return;
    }
    const int r = clamp_radius(rect, radius);
    const int w = line_width;
    // The straight bands between the corner squares, exact to the pixel.
    fill_plain(surface, {rect.x + r, rect.y, rect.w - 2 * r, w}, colour);
    fill_plain(surface, {rect.x + r, rect.bottom() - w, rect.w - 2 * r, w}, colour);
    fill_plain(surface, {rect.x, rect.y + r, w, rect.h - 2 * r}, colour);
    fill_plain(surface, {rect.right() - w, rect.y + r, w, rect.h - 2 * r}, colour);
    const Rect inner{rect.x + w, rect.y + w, rect.w - 2 * w, rect.h - 2 * w};
    draw_corners(surface, rect, r, &inner, std::max(0, r - w), colour);
}

SurfacePtr make_alpha_image(Size size, Colour colour, Uint8 alpha) {
    SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(
        0, std::max(0, size.width), std::max(0, size.height), 32, SDL_PIXELFORMAT_ARGB8888));
    if (image) {
        SDL_FillRect(image.get(), nullptr,
                     SDL_MapRGBA(image->format, colour.r, colour.g, colour.b, alpha));
        SDL_SetSurfaceBlendMode(image.get(), SDL_BLENDMODE_BLEND);
    }
    return image;
}

void blit_image(SDL_Surface* surface, SDL_Surface* image, Point position) {
    if (image == nullptr || image->w <= 0 || image->h <= 0) {
        return;
    }
    SDL_Rect destination{position.x, position.y, image->w, image->h};
    SDL_BlitSurface(image, nullptr, surface, &destination);
}

Colour read_pixel(SDL_Surface* surface, Point position) {
    const PixelAccess pixels(surface);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixels.at(position.x, position.y), surface->format, &r, &g, &b);
    return {r, g, b};
}
