// A TrueType face opened at a pixel size, as every screen of the family uses it: antialiased
// rendering, measuring and the face's line size. Fonts are opened by the platform utilities.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "geometry.h"
#include "screen_ops.h"

class Font {
public:
    // Where the face came from, in the order the opening tries them.
    enum class Origin { candidate_file, installed_family, built_in };

    // Takes ownership of face and of one SDL_ttf initialisation, released together.
    Font(TTF_Font* face, int size, Origin origin);
    // The same face at another size. The two share the face, whose tables (a Korean face's
    // character map and metrics, a megabyte or more) are then held once; the face is set to each
    // font's size when that font draws or measures.
    Font at_size(int size) const;

    int size() const { return size_; }
    Origin origin() const { return origin_; }
    // The face's recommended line spacing in pixels.
    int line_size() const;
    // The size of the rendered text; an empty text is zero pixels wide. Each text's size is kept
    // (up to MEASURE_CACHE_MAX texts, then all are dropped and kept afresh): the screens measure
    // the same labels, toasts and wrapped lines every frame, and shaping a text costs far more than
    // finding it.
    Size measure(std::string_view text) const;
    static constexpr std::size_t MEASURE_CACHE_MAX = 2048;
    // The text rendered antialiased in colour into a new image with per-pixel alpha, exactly
    // measure(text) in size. An empty text gives an image of zero width.
    SurfacePtr render(std::string_view text, Colour colour) const;
    // The same image as render(), kept for the next frame that asks: the screens redraw the same
    // texts again and again. The image stays valid only until this font's next call of rendered()
    // or rendered_on() for another text, or of end_frame(): such a call may drop images to keep
    // at most CACHE_MAX_IMAGES images and CACHE_MAX_BYTES bytes, and one large text can take the
    // whole byte budget. Use the image at once; never keep the pointer.
    SDL_Surface* rendered(std::string_view text, Colour colour) const;
    // The text already laid over a plain background, as an opaque image in the given SDL pixel
    // format: copying it costs far less than blending. Only for text that lies wholly on that
    // background colour. Cached like rendered().
    SDL_Surface* rendered_on(std::string_view text, Colour colour, Colour background,
                             Uint32 pixel_format) const;
    static constexpr std::size_t CACHE_MAX_IMAGES = 256;
    static constexpr std::size_t CACHE_MAX_BYTES = 8 * 1024 * 1024;
    // One frame is over: the images no frame asked for during the last CACHE_KEEP_FRAMES frames are
    // dropped, so texts shown for a while (one game's score lines) do not pile up over many games.
    void end_frame() const;
    static constexpr std::uint64_t CACHE_KEEP_FRAMES = 600;
    // How many images the cache holds.
    std::size_t cached_images() const { return cache_order_.size(); }

    // Whether the face has a glyph for the code point.
    bool has_glyph(char32_t code_point) const;
    std::string family_name() const;
    // The face, set to this font's size.
    TTF_Font* face() const { return _sized(); }

private:
    // A face with the size it was last set to, shared by the fonts made from one another.
    struct SharedFace {
        TTF_Font* face{nullptr};
        int size{0};
        SharedFace(TTF_Font* opened, int opened_size) : face(opened), size(opened_size) {}
        SharedFace(const SharedFace&) = delete;
        SharedFace& operator=(const SharedFace&) = delete;
        ~SharedFace();
    };

    Font(std::shared_ptr<SharedFace> face, int size, Origin origin);
    TTF_Font* _sized() const;
    SDL_Surface* _cached(std::string key, const auto& make) const;

    struct CachedImage {
        std::string key;
        SurfacePtr image;
        std::uint64_t last_used{0};  // the frame that last asked for it
    };

    std::shared_ptr<SharedFace> face_;
    // Most recently used first.
    mutable std::list<CachedImage> cache_order_;
    mutable std::unordered_map<std::string, std::list<CachedImage>::iterator> cache_;
    mutable std::size_t cache_bytes_{0};
    mutable std::uint64_t frame_{0};
    mutable std::unordered_map<std::string, Size> measured_;
    int size_{0};
    Origin origin_{Origin::built_in};
};
