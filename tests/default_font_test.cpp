// Run with fontconfig pointed at an empty configuration (on Windows, under Wine, whose fonts folder
// has no Malgun Gothic): no installed font is found, so the interface font is the built-in one, and
// it still shows Hangul.
#include <gtest/gtest.h>

#include "ui_fonts.h"

namespace {

TEST(LoadUiFontWithoutInstalledFonts, GivesTheBuiltInFontThatShowsHangul) {
#ifdef _WIN32
    if (find_installed_family("malgungothic")) {
        GTEST_SKIP() << "this Windows has Malgun Gothic, which the game rightly takes";
    }
#else
    ASSERT_NE(SDL_getenv("FONTCONFIG_FILE"), nullptr) << "CTest points fontconfig at an empty file";
    EXPECT_EQ(find_installed_family("notosanscjkkr"), std::nullopt);
#endif
    const Font font = load_ui_font(34);
    EXPECT_EQ(font.origin(), Font::Origin::built_in);
    EXPECT_EQ(font.family_name(), "NanumSquareRound");
    const SurfacePtr image = font.render("괜찮습니다", {0, 0, 0});
    ASSERT_NE(image, nullptr);
    int visible = 0;
    for (int y = 0; y < image->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(image->pixels) +
                                                          y * image->pitch);
        for (int x = 0; x < image->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], image->format, &r, &g, &b, &a);
            visible += a > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(visible, 100) << "five syllables leave many solid pixels";
}

}  // namespace
