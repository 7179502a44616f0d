#include "font.h"

#include <string>

void Font::FaceDeleter::operator()(TTF_Font* face) const {
    TTF_CloseFont(face);
    TTF_Quit();
}

Font::Font(TTF_Font* face, int size, Origin origin) : face_(face), size_(size), origin_(origin) {}

int Font::line_size() const {
    return TTF_FontLineSkip(face_.get());
}

Size Font::measure(std::string_view text) const {
    int width = 0;
    int height = TTF_FontHeight(face_.get());
    if (!text.empty()) {
        TTF_SizeUTF8(face_.get(), std::string(text).c_str(), &width, &height);
    }
    return {width, height};
}

SurfacePtr Font::render(std::string_view text, Colour colour) const {
    SurfacePtr image;
    if (!text.empty()) {
        image.reset(TTF_RenderUTF8_Blended(face_.get(), std::string(text).c_str(),
                                           SDL_Color{colour.r, colour.g, colour.b, 255}));
    }
    if (!image) {
        image = make_alpha_image({0, TTF_FontHeight(face_.get())}, colour, 0);
    }
    return image;
}

SDL_Surface* Font::rendered(std::string_view text, Colour colour) const {
    std::string key;
    key.reserve(text.size() + 3);
    key.push_back(static_cast<char>(colour.r));
    key.push_back(static_cast<char>(colour.g));
    key.push_back(static_cast<char>(colour.b));
    key.append(text);
    if (const auto found = cache_.find(key); found != cache_.end()) {
        cache_order_.splice(cache_order_.begin(), cache_order_, found->second);
        return found->second->image.get();
    }
    SurfacePtr image = render(text, colour);
    const auto bytes_of = [](const SurfacePtr& surface) {
        return static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
    };
    cache_bytes_ += bytes_of(image);
    cache_order_.push_front({key, std::move(image)});
    cache_.emplace(std::move(key), cache_order_.begin());
    while (cache_order_.size() > 1 &&
           (cache_order_.size() > CACHE_MAX_IMAGES || cache_bytes_ > CACHE_MAX_BYTES)) {
        cache_bytes_ -= bytes_of(cache_order_.back().image);
        cache_.erase(cache_order_.back().key);
        cache_order_.pop_back();
    }
    return cache_order_.front().image.get();
}

bool Font::has_glyph(char32_t code_point) const {
    return TTF_GlyphIsProvided32(face_.get(), static_cast<Uint32>(code_point)) != 0;
}

std::string Font::family_name() const {
    const char* name = TTF_FontFaceFamilyName(face_.get());
    return name != nullptr ? name : "";
}
