#include "screen_ops.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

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

    // Mixes colour into the pixel by coverage (0..1), keeping the pixel's other bits (its alpha).
    void blend(int x, int y, Colour colour, double coverage) const {
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h || coverage <= 0.0) {
            return;
        }
        const SDL_PixelFormat& format = *surface_->format;
        Uint32& pixel = at(x, y);
        const auto weight = static_cast<Uint32>(std::min(coverage, 1.0) * 256.0 + 0.5);
        const auto mix = [&](Uint32 mask, Uint8 shift, Uint8 target) {
            const Uint32 from = (pixel & mask) >> shift;
            const Uint32 mixed = (from * (256 - weight) + Uint32{target} * weight) >> 8;
            return (mixed << shift) & mask;
        };
        const Uint32 colour_bits = format.Rmask | format.Gmask | format.Bmask;
        pixel = (pixel & ~colour_bits) | mix(format.Rmask, format.Rshift, colour.r) |
                mix(format.Gmask, format.Gshift, colour.g) |
                mix(format.Bmask, format.Bshift, colour.b);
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

// How much of a pixel whose centre lies at distance from a circle's centre the disc of radius
// covers: the signed distance to the arc, taken as a share of the pixel.
double disc_coverage(double distance, double radius) {
    return std::clamp(radius - distance + 0.5, 0.0, 1.0);
}

// Blends the four radius x radius corner squares of rect. line_width 0 fills the corners; otherwise
// only the band of that width inside the edge is drawn. The four corners mirror each other, so each
// coverage is computed once.
void draw_corners(SDL_Surface* surface, const Rect& rect, int radius, int line_width,
                  Colour colour) {
    if (radius <= 0) {
        return;
    }
    const PixelAccess pixels(surface);
    const double outer = radius;
    const double inner = radius - line_width;
    for (int j = 0; j < radius; ++j) {
        const double dy = radius - j - 0.5;
        for (int i = 0; i < radius; ++i) {
            const double dx = radius - i - 0.5;
            const double distance = std::sqrt(dx * dx + dy * dy);
            double coverage = disc_coverage(distance, outer);
            if (line_width > 0 && inner > 0.0) {
                coverage -= disc_coverage(distance, inner);
            }
            if (coverage <= 0.0) {
                continue;
            }
            pixels.blend(rect.x + i, rect.y + j, colour, coverage);
            pixels.blend(rect.right() - 1 - i, rect.y + j, colour, coverage);
            pixels.blend(rect.x + i, rect.bottom() - 1 - j, colour, coverage);
            pixels.blend(rect.right() - 1 - i, rect.bottom() - 1 - j, colour, coverage);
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
    draw_corners(surface, rect, r, 0, colour);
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
    draw_corners(surface, rect, r, w, colour);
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

Colour veil_colour(Colour under, Colour colour, Uint8 alpha) {
    const Uint32 weight = (Uint32{alpha} * 256U + 127U) / 255U;
    const Uint32 keep = 256U - weight;
    const auto mix = [weight, keep](Uint8 below, Uint8 above) {
        return static_cast<Uint8>((Uint32{below} * keep + Uint32{above} * weight) >> 8);
    };
    return {mix(under.r, colour.r), mix(under.g, colour.g), mix(under.b, colour.b)};
}

std::optional<Colour> veil_surface(SDL_Surface* surface, Colour colour, Uint8 alpha) {
    const PixelAccess pixels(surface);
    const SDL_PixelFormat& format = *surface->format;
    // Two channels are mixed at once (red and blue, then green and alpha), eight bits apart, so the
    // loop stays small enough for the compiler to vectorise: the veil covers every pixel.
    const Uint32 weight = (Uint32{alpha} * 256U + 127U) / 255U;
    const Uint32 keep = 256U - weight;
    assert(format.BitsPerPixel == 32 && "the veil mixes 8-bit channels of 32-bit pixels");
    const Uint32 target = SDL_MapRGB(&format, colour.r, colour.g, colour.b);
    const Uint32 colour_bits = format.Rmask | format.Gmask | format.Bmask;
    const Uint32 target_even = (target & 0x00FF00FFU) * weight;
    const Uint32 target_odd = ((target >> 8) & 0x00FF00FFU) * weight;
    const int width = surface->w;
    const auto mix = [&](Uint32 pixel) {
        const Uint32 even = (((pixel & 0x00FF00FFU) * keep + target_even) >> 8) & 0x00FF00FFU;
        const Uint32 odd = (((pixel >> 8) & 0x00FF00FFU) * keep + target_odd) & 0xFF00FF00U;
        return (pixel & ~colour_bits) | ((even | odd) & colour_bits);
    };
    // A frame of one colour under the veil, as behind the summaries, becomes one colour: checking
    // that costs far less than mixing every pixel.
    if (surface->h > 0 && width > 0) {
        const Uint32* first_row = &pixels.at(0, 0);
        const Uint32 first = first_row[0];
        bool uniform = std::all_of(first_row, first_row + width,
                                   [first](Uint32 pixel) { return pixel == first; });
        const auto row_bytes = static_cast<std::size_t>(width) * 4;
        for (int y = 1; uniform && y < surface->h; ++y) {
            uniform = std::memcmp(&pixels.at(0, y), first_row, row_bytes) == 0;
        }
        if (uniform) {
            const Uint32 veiled = mix(first);
            SDL_FillRect(surface, nullptr, veiled);
            Colour result;
            SDL_GetRGB(veiled, &format, &result.r, &result.g, &result.b);
            return result;
        }
    }
    for (int y = 0; y < surface->h; ++y) {
        Uint32* __restrict row = &pixels.at(0, y);
        for (int x = 0; x < width; ++x) {
            const Uint32 pixel = row[x];
            const Uint32 even = (((pixel & 0x00FF00FFU) * keep + target_even) >> 8) & 0x00FF00FFU;
            const Uint32 odd = (((pixel >> 8) & 0x00FF00FFU) * keep + target_odd) & 0xFF00FF00U;
            row[x] = (pixel & ~colour_bits) | ((even | odd) & colour_bits);
        }
    }
    return std::nullopt;
}

void copy_surface(SDL_Surface* source, SDL_Surface* target) {
    if (source->w != target->w || source->h != target->h ||
        source->format->format != target->format->format || SDL_MUSTLOCK(source) ||
        SDL_MUSTLOCK(target)) {
        SDL_BlitSurface(source, nullptr, target, nullptr);
        return;
    }
    const auto row_bytes = static_cast<std::size_t>(source->w) * source->format->BytesPerPixel;
    const auto* from = static_cast<const Uint8*>(source->pixels);
    auto* to = static_cast<Uint8*>(target->pixels);
    if (source->pitch == target->pitch) {
        std::memcpy(to, from,
                    static_cast<std::size_t>(source->pitch) * static_cast<std::size_t>(source->h));
        return;
    }
    for (int y = 0; y < source->h; ++y) {
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * target->pitch,
                    from + static_cast<std::ptrdiff_t>(y) * source->pitch, row_bytes);
    }
}

std::vector<Rect> changed_areas(SDL_Surface* before, SDL_Surface* after, Rect within) {
    assert(before->w == after->w && before->h == after->h &&
           before->format->format == after->format->format &&
           "changed areas are found between two surfaces of one size and format");
    const int left = std::max(within.x, 0);
    const int top = std::max(within.y, 0);
    const int right = std::min(within.right(), after->w);
    const int bottom = std::min(within.bottom(), after->h);
    std::vector<Rect> areas;
    if (left >= right || top >= bottom) {
        return areas;
    }
    const PixelAccess old_pixels(before);
    const PixelAccess new_pixels(after);
    const int width = right - left;
    const int columns = (width + CHANGE_TILE - 1) / CHANGE_TILE;
    const auto row_bytes = static_cast<std::size_t>(width) * 4;
    // The changed columns of the run of rows that started at run_top; empty outside a run.
    std::vector<bool> run_mask;
    std::vector<bool> mask(static_cast<std::size_t>(columns));
    int run_top = top;
    const auto close_run = [&](int run_bottom) {
        for (int column = 0; column < columns && !run_mask.empty();) {
            if (!run_mask[static_cast<std::size_t>(column)]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < columns && run_mask[static_cast<std::size_t>(end)]) {
                ++end;
            }
            const int area_left = left + column * CHANGE_TILE;
            areas.push_back({area_left, run_top,
                             std::min(left + end * CHANGE_TILE, right) - area_left,
                             run_bottom - run_top});
            column = end;
        }
        run_mask.clear();
    };
    for (int y = top; y < bottom; ++y) {
        const Uint32* old_row = &old_pixels.at(left, y);
        const Uint32* new_row = &new_pixels.at(left, y);
        if (std::memcmp(old_row, new_row, row_bytes) == 0) {
            close_run(y);
            continue;
        }
        for (int column = 0; column < columns; ++column) {
            const int offset = column * CHANGE_TILE;
            const auto bytes = static_cast<std::size_t>(std::min(CHANGE_TILE, width - offset)) * 4;
            mask[static_cast<std::size_t>(column)] =
                std::memcmp(old_row + offset, new_row + offset, bytes) != 0;
        }
        if (mask != run_mask) {
            close_run(y);
            run_mask = mask;
            run_top = y;
        }
    }
    close_run(bottom);
    return areas;
}

std::vector<Rect> changed_areas(SDL_Surface* before, SDL_Surface* after) {
    return changed_areas(before, after, {0, 0, after->w, after->h});
}

void copy_areas(SDL_Surface* source, SDL_Surface* target, const std::vector<Rect>& areas) {
    const PixelAccess from(source);
    const PixelAccess to(target);
    for (const Rect& area : areas) {
        const auto bytes = static_cast<std::size_t>(area.w) * 4;
        for (int y = area.y; y < area.bottom(); ++y) {
            std::memcpy(&to.at(area.x, y), &from.at(area.x, y), bytes);
        }
    }
}

void save_pixels(SDL_Surface* surface, Rect area, SavedPixels& saved) {
    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const int right = std::min(area.right(), surface->w);
    const int bottom = std::min(area.bottom(), surface->h);
    saved.area = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    const auto width = static_cast<std::size_t>(saved.area.w);
    saved.pixels.resize(width * static_cast<std::size_t>(saved.area.h));
    if (saved.pixels.empty()) {
        return;
    }
    const PixelAccess from(surface);
    Uint32* row = saved.pixels.data();
    for (int y = top; y < bottom; ++y, row += width) {
        std::memcpy(row, &from.at(left, y), width * 4);
    }
}

void restore_pixels(SDL_Surface* surface, const SavedPixels& saved) {
    if (saved.pixels.empty()) {
        return;
    }
    const auto width = static_cast<std::size_t>(saved.area.w);
    const PixelAccess to(surface);
    const Uint32* row = saved.pixels.data();
    for (int y = saved.area.y; y < saved.area.bottom(); ++y, row += width) {
        std::memcpy(&to.at(saved.area.x, y), row, width * 4);
    }
}

namespace {

// For each new index along one axis, the old indices it spans and how much of each.
struct Span {
    int first{0};
    std::vector<double> weights;
};

std::vector<Span> area_spans(int old_length, int new_length) {
    std::vector<Span> spans(static_cast<std::size_t>(new_length));
    const double ratio = static_cast<double>(old_length) / new_length;
    for (int index = 0; index < new_length; ++index) {
        const double start = index * ratio;
        const double end = (index + 1) * ratio;
        Span& span = spans[static_cast<std::size_t>(index)];
        span.first = static_cast<int>(start);
        for (int old = span.first; old < old_length && old < end; ++old) {
            const double covered =
                std::min(end, old + 1.0) - std::max(start, static_cast<double>(old));
            span.weights.push_back(covered / ratio);
        }
    }
    return spans;
}

}  // namespace

SurfacePtr scale_area_average(SDL_Surface* image, Size size) {
    assert(image->format->format == SDL_PIXELFORMAT_ARGB8888 && "the scaler reads ARGB8888 pixels");
    assert(size.width <= image->w && size.height <= image->h && "the scaler only reduces");
    SurfacePtr result(
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!result || size.width <= 0 || size.height <= 0) {
        return result;
    }
    const std::vector<Span> columns = area_spans(image->w, size.width);
    const std::vector<Span> rows = area_spans(image->h, size.height);
    const PixelAccess source(image);
    const PixelAccess target(result.get());
    // Across first, into one row of channel sums per old row; then down.
    std::vector<double> across(static_cast<std::size_t>(image->h) *
                               static_cast<std::size_t>(size.width) * 4);
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const Span& span = columns[static_cast<std::size_t>(x)];
            double sums[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const Uint32 pixel = source.at(span.first + static_cast<int>(k), y);
                for (int channel = 0; channel < 4; ++channel) {
                    sums[channel] += span.weights[k] * ((pixel >> (8 * channel)) & 0xFFU);
                }
            }
            double* out =
                &across[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size.width) +
                         static_cast<std::size_t>(x)) *
                        4];
            std::copy(sums, sums + 4, out);
        }
    }
    for (int y = 0; y < size.height; ++y) {
        const Span& span = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < size.width; ++x) {
            double sums[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const double* in =
                    &across[(static_cast<std::size_t>(span.first + static_cast<int>(k)) *
                                 static_cast<std::size_t>(size.width) +
                             static_cast<std::size_t>(x)) *
                            4];
                for (int channel = 0; channel < 4; ++channel) {
                    sums[channel] += span.weights[k] * in[channel];
                }
            }
            Uint32 pixel = 0;
            for (int channel = 0; channel < 4; ++channel) {
                const auto value = static_cast<Uint32>(std::clamp(sums[channel] + 0.5, 0.0, 255.0));
                pixel |= value << (8 * channel);
            }
            target.at(x, y) = pixel;
        }
    }
    SDL_SetSurfaceBlendMode(result.get(), SDL_BLENDMODE_BLEND);
    return result;
}

namespace {

// The probe and the text images made while it is set, with their inks and texts.
struct TextImages {
    TextProbe probe;
    std::unordered_map<const SDL_Surface*, std::pair<Colour, std::string>> images;
};
TextImages& text_images() {
    static TextImages kept;
    return kept;
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
    if (TextImages& kept = text_images(); kept.probe) {
        kept.images.erase(surface);
    }
    SDL_FreeSurface(surface);
}

double contrast_ratio(Colour one, Colour other) {
    const auto luminance = [](Colour colour) {
        const auto channel = [](Uint8 value) {
            const double share = value / 255.0;
            return share <= 0.03928 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.r) + 0.7152 * channel(colour.g) + 0.0722 * channel(colour.b);
    };
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

void set_text_probe(TextProbe probe) {
    text_images().probe = std::move(probe);
    text_images().images.clear();
}

void note_text_image(const SDL_Surface* image, Colour ink, std::string_view text) {
    if (TextImages& kept = text_images(); kept.probe && image != nullptr) {
        kept.images[image] = {ink, std::string(text)};
    }
}

namespace {
ControlProbe& control_probe() {
    static ControlProbe probe;
    return probe;
}
}  // namespace

void set_control_probe(ControlProbe probe) {
    control_probe() = std::move(probe);
}

void note_control(const DrawnControl& drawn) {
    if (const ControlProbe& probe = control_probe(); probe) {
        probe(drawn);
    }
}

void blit_image(SDL_Surface* surface, SDL_Surface* image, Point position) {
    if (image == nullptr || image->w <= 0 || image->h <= 0) {
        return;
    }
    SDL_Rect destination{position.x, position.y, image->w, image->h};
    SDL_BlitSurface(image, nullptr, surface, &destination);
    if (TextImages& kept = text_images(); kept.probe) {
        if (const auto found = kept.images.find(image); found != kept.images.end()) {
            kept.probe({surface,
                        {position.x, position.y, image->w, image->h},
                        found->second.first,
                        found->second.second});
        }
    }
}

Colour read_pixel(SDL_Surface* surface, Point position) {
    const PixelAccess pixels(surface);
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixels.at(position.x, position.y), surface->format, &r, &g, &b);
    return {r, g, b};
}
