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

bool Font::has_glyph(char32_t code_point) const {
    return TTF_GlyphIsProvided32(face_.get(), static_cast<Uint32>(code_point)) != 0;
}

std::string Font::family_name() const {
    const char* name = TTF_FontFaceFamilyName(face_.get());
    return name != nullptr ? name : "";
}
