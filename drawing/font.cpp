#include "font.h"

#include <string>
#include <utility>

Font::SharedFace::~SharedFace() {
    TTF_CloseFont(face);
    TTF_Quit();
}

Font::Font(TTF_Font* face, int size, Origin origin)
    : face_(std::make_shared<SharedFace>(face, size)), size_(size), origin_(origin) {}

Font::Font(std::shared_ptr<SharedFace> face, int size, Origin origin)
    : face_(std::move(face)), size_(size), origin_(origin) {}

Font Font::at_size(int size) const {
    return Font(face_, size, origin_);
}

TTF_Font* Font::_sized() const {
    // Setting the size drops the face's glyphs of the size before, so it is set only on a change.
    if (face_->size != size_ && TTF_SetFontSize(face_->face, size_) == 0) {
        face_->size = size_;
    }
    return face_->face;
}

int Font::line_size() const {
    return TTF_FontLineSkip(_sized());
}

Size Font::measure(std::string_view text) const {
    std::string key(text);
    if (const auto found = measured_.find(key); found != measured_.end()) {
        return found->second;
    }
    int width = 0;
    int height = TTF_FontHeight(_sized());
    if (!text.empty()) {
        TTF_SizeUTF8(_sized(), key.c_str(), &width, &height);
    }
    if (measured_.size() >= MEASURE_CACHE_MAX) {
        measured_.clear();
    }
    const Size size{width, height};
    measured_.emplace(std::move(key), size);
    return size;
}

SurfacePtr Font::render(std::string_view text, Colour colour) const {
    SurfacePtr image;
    if (!text.empty()) {
        image.reset(TTF_RenderUTF8_Blended(_sized(), std::string(text).c_str(),
                                           SDL_Color{colour.r, colour.g, colour.b, 255}));
    }
    if (!image) {
        image = make_alpha_image({0, TTF_FontHeight(_sized())}, colour, 0);
    }
    note_text_image(image.get(), colour, text);
    return image;
}

SDL_Surface* Font::rendered(std::string_view text, Colour colour) const {
    std::string key{'b', static_cast<char>(colour.r), static_cast<char>(colour.g),
                    static_cast<char>(colour.b)};
    key.append(text);
    return _cached(std::move(key), [&] { return render(text, colour); });
}

SDL_Surface* Font::rendered_on(std::string_view text, Colour colour, Colour background,
                               Uint32 pixel_format) const {
    std::string key{'o',
                    static_cast<char>(colour.r),
                    static_cast<char>(colour.g),
                    static_cast<char>(colour.b),
                    static_cast<char>(background.r),
                    static_cast<char>(background.g),
                    static_cast<char>(background.b)};
    key.append(reinterpret_cast<const char*>(&pixel_format), sizeof pixel_format);
    key.append(text);
    return _cached(std::move(key), [&] {
        SurfacePtr image;
        if (!text.empty()) {
            const SurfacePtr shaded(TTF_RenderUTF8_Shaded(
                _sized(), std::string(text).c_str(), SDL_Color{colour.r, colour.g, colour.b, 255},
                SDL_Color{background.r, background.g, background.b, 255}));
            if (shaded) {
                image.reset(SDL_ConvertSurfaceFormat(shaded.get(), pixel_format, 0));
                note_text_image(image.get(), colour, text);
            }
        }
        if (!image) {
            // Nothing to show, or it could not be made opaque: the blended image serves.
            image = render(text, colour);
        }
        return image;
    });
}

SDL_Surface* Font::_cached(std::string key, const auto& make) const {
    if (const auto found = cache_.find(key); found != cache_.end()) {
        cache_order_.splice(cache_order_.begin(), cache_order_, found->second);
        found->second->last_used = frame_;
        return found->second->image.get();
    }
    SurfacePtr image = make();
    const auto bytes_of = [](const SurfacePtr& surface) {
        return static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
    };
    cache_bytes_ += bytes_of(image);
    cache_order_.push_front({key, std::move(image), frame_});
    cache_.emplace(std::move(key), cache_order_.begin());
    while (cache_order_.size() > 1 &&
           (cache_order_.size() > CACHE_MAX_IMAGES || cache_bytes_ > CACHE_MAX_BYTES)) {
        cache_bytes_ -= bytes_of(cache_order_.back().image);
        cache_.erase(cache_order_.back().key);
        cache_order_.pop_back();
    }
    return cache_order_.front().image.get();
}

void Font::end_frame() const {
    ++frame_;
    // The least recently used are last: the old ones are dropped from the back.
    while (!cache_order_.empty() && cache_order_.back().last_used + CACHE_KEEP_FRAMES < frame_) {
        cache_bytes_ -= static_cast<std::size_t>(cache_order_.back().image->pitch) *
                        static_cast<std::size_t>(cache_order_.back().image->h);
        cache_.erase(cache_order_.back().key);
        cache_order_.pop_back();
    }
}

bool Font::has_glyph(char32_t code_point) const {
    return TTF_GlyphIsProvided32(_sized(), static_cast<Uint32>(code_point)) != 0;
}

std::string Font::family_name() const {
    const char* name = TTF_FontFaceFamilyName(_sized());
    return name != nullptr ? name : "";
}
