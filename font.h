// A TrueType face opened at a pixel size, as every screen of the family uses it: antialiased
// rendering, measuring and the face's line size. Fonts are opened by the platform utilities.
#pragma once

#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <string_view>

#include "geometry.h"
#include "screen_ops.h"

class Font {
  public:
    // Where the face came from, in the order the opening tries them.
    enum class Origin { candidate_file, installed_family, built_in };

    // Takes ownership of face and of one SDL_ttf initialisation, released together.
    Font(TTF_Font* face, int size, Origin origin);

    int size() const { return size_; }
    Origin origin() const { return origin_; }
    // The face's recommended line spacing in pixels.
    int line_size() const;
    // The size of the rendered text; an empty text is zero pixels wide.
    Size measure(std::string_view text) const;
    // The text rendered antialiased in colour into a new image with per-pixel alpha, exactly
    // measure(text) in size. An empty text gives an image of zero width.
    SurfacePtr render(std::string_view text, Colour colour) const;
    // Whether the face has a glyph for the code point.
    bool has_glyph(char32_t code_point) const;
    std::string family_name() const;
    TTF_Font* face() const { return face_.get(); }

  private:
    struct FaceDeleter {
        void operator()(TTF_Font* face) const;
    };

    std::unique_ptr<TTF_Font, FaceDeleter> face_;
    int size_{0};
    Origin origin_{Origin::built_in};
};
