// The shared drawing helpers on real surfaces with a real font.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "keyboard_nav.h"
#include "screen_ops.h"
#include "senior_helpers.h"
#include "test_support.h"
#include "ui_fonts.h"
#include "utf8.h"

namespace {

constexpr Colour BACKGROUND{246, 250, 253};
constexpr Colour FILL{255, 255, 255};
constexpr Colour BORDER{150, 182, 208};
constexpr Colour INK{50, 55, 62};

SurfacePtr blank_surface(Size size = {400, 300}) {
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_XRGB8888));
    fill_surface(surface.get(), BACKGROUND);
    return surface;
}

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font_ = new Font(open_default_font(34)); }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    static const Font& font() { return *font_; }

private:
    static inline Font* font_ = nullptr;
};

TEST(DrawPanel, KeepsTheCornerFillsTheInsideAndOutlinesExactlyItsWidth) {
    struct PanelCase {
        Rect rect;
        int radius;
        int border;
    };
    const PanelCase cases[] = {
        {{10, 10, 200, 100}, 20, 2}, {{30, 40, 300, 200}, 24, 3}, {{5, 5, 120, 90}, 18, 1}};
    for (const PanelCase& panel : cases) {
        const SurfacePtr surface = blank_surface();
        draw_panel(surface.get(), panel.rect, FILL, BORDER, panel.radius, panel.border);
        const Rect& r = panel.rect;
        EXPECT_EQ(read_pixel(surface.get(), {r.x, r.y}), BACKGROUND) << "the corner stays clear";
        EXPECT_EQ(read_pixel(surface.get(), {r.right() - 1, r.bottom() - 1}), BACKGROUND);
        for (int depth = 0; depth < panel.border; ++depth) {
            EXPECT_EQ(read_pixel(surface.get(), {r.centerx(), r.y + depth}), BORDER) << depth;
            EXPECT_EQ(read_pixel(surface.get(), {r.centerx(), r.bottom() - 1 - depth}), BORDER);
            EXPECT_EQ(read_pixel(surface.get(), {r.x + depth, r.centery()}), BORDER);
            EXPECT_EQ(read_pixel(surface.get(), {r.right() - 1 - depth, r.centery()}), BORDER);
        }
        EXPECT_EQ(read_pixel(surface.get(), {r.centerx(), r.y + panel.border}), FILL);
        EXPECT_EQ(read_pixel(surface.get(), {r.x + panel.border, r.centery()}), FILL);
        EXPECT_EQ(read_pixel(surface.get(), {r.right() - 1 - panel.border, r.centery()}), FILL);
        EXPECT_EQ(read_pixel(surface.get(), {r.centerx(), r.centery()}), FILL);
        EXPECT_EQ(read_pixel(surface.get(), {r.centerx(), r.y - 1}), BACKGROUND)
            << "nothing outside";
        EXPECT_EQ(read_pixel(surface.get(), {r.right(), r.centery()}), BACKGROUND);
    }
}

TEST(DrawPanel, SmoothsTheCornersAndClampsAnOversizedRadius) {
    const SurfacePtr surface = blank_surface();
    const Rect rect{10, 10, 200, 100};
    draw_panel(surface.get(), rect, FILL, BORDER, 40, 2);
    // Along the corner arc some pixels are partly covered: neither background nor border.
    int blended = 0;
    for (int x = rect.x; x < rect.x + 40; ++x) {
        for (int y = rect.y; y < rect.y + 40; ++y) {
            const Colour pixel = read_pixel(surface.get(), {x, y});
            blended += pixel != BACKGROUND && pixel != BORDER && pixel != FILL ? 1 : 0;
        }
    }
    EXPECT_GT(blended, 20);

    const SurfacePtr small = blank_surface({40, 40});
    draw_panel(small.get(), {5, 5, 20, 12}, FILL, BORDER, 500, 2);
    EXPECT_EQ(read_pixel(small.get(), {15, 11}), FILL);
    draw_panel(small.get(), {0, 0, 0, 0}, FILL, BORDER);
    draw_panel(small.get(), {30, 30, 40, 40}, FILL, BORDER);  // partly off the surface
}

TEST_F(FontTest, DrawsAButtonLabelCentredByTheFloorRule) {
    const Rect rect{11, 21, 301, 127};
    const SurfacePtr button = blank_surface();
    draw_button(button.get(), rect, "월요일", font(), FILL, BORDER, INK);

    const SurfacePtr expected = blank_surface();
    draw_panel(expected.get(), rect, FILL, BORDER, 18, 3);
    const SurfacePtr label = font().render("월요일", INK);
    const Point corner{rect.centerx() - label->w / 2, rect.centery() - label->h / 2};
    blit_image(expected.get(), label.get(), corner);
    EXPECT_TRUE(same_pixels(button.get(), expected.get()));

    const SurfacePtr shifted = blank_surface();
    draw_panel(shifted.get(), rect, FILL, BORDER, 18, 3);
    blit_image(shifted.get(), label.get(), {corner.x + 1, corner.y});
    EXPECT_FALSE(same_pixels(button.get(), shifted.get())) << "one pixel off is seen";
}

TEST_F(FontTest, DrawsOnlyThePanelForAnEmptyLabel) {
    const Rect rect{20, 20, 200, 100};
    const SurfacePtr button = blank_surface();
    draw_button(button.get(), rect, "", font(), FILL, BORDER, INK);
    const SurfacePtr panel = blank_surface();
    draw_panel(panel.get(), rect, FILL, BORDER, 18, 3);
    EXPECT_TRUE(same_pixels(button.get(), panel.get()));
}

TEST_F(FontTest, WrapsEmptyAndBlankTextIntoOneEmptyLine) {
    for (const char* text : {"", "   ", " \n\t \r\n", "\u3000\u00a0\u2028"}) {
        EXPECT_EQ(wrap_text(text, font(), 300), std::vector<std::string>{""}) << text;
    }
}

TEST_F(FontTest, TreatsLineBreaksAndRunsOfSpaceAsOneSpace) {
    const std::string plain = "지금은 하루 중 언제인가요 오늘은 무슨 요일인가요";
    const std::string messy =
        "  지금은\n하루  중\t언제인가요\r\n\u00a0오늘은\u3000무슨   요일인가요 \n";
    for (const int width : {120, 250, 400, 2000}) {
        EXPECT_EQ(wrap_text(messy, font(), width), wrap_text(plain, font(), width)) << width;
    }
    EXPECT_EQ(wrap_text(messy, font(), 5000), std::vector<std::string>{plain});
}

TEST_F(FontTest, BreaksOnlyWhenTheCandidateIsWiderThanTheWidth) {
    const int exact = font().measure("오늘은 무슨").width;
    EXPECT_EQ(wrap_text("오늘은 무슨 요일", font(), exact),
              (std::vector<std::string>{"오늘은 무슨", "요일"}));
    EXPECT_EQ(wrap_text("오늘은 무슨 요일", font(), exact - 1),
              (std::vector<std::string>{"오늘은", "무슨 요일"}));
}

TEST_F(FontTest, LetsAWordWiderThanTheWidthStandAlone) {
    EXPECT_EQ(wrap_text("가 나다라마바사아자차카타파하 다", font(), 120),
              (std::vector<std::string>{"가", "나다라마바사아자차카타파하", "다"}));
}

// A label longer than its button is set smaller, and wrapped only between words, until it fits:
// "박철수 할아버지" in a name button of a group round.
TEST_F(FontTest, ALabelTooLongForItsRoomIsSetSmallerUntilItFits) {
    const std::string label = "박철수 할아버지";
    const Font& base = font();
    std::map<int, Font> sizes;
    const auto font_at = [&](int size) -> const Font& {
        return sizes.try_emplace(size, base.at_size(size)).first->second;
    };
    const Size whole{base.measure(label).width, base.line_size()};
    EXPECT_TRUE(fits_in(label, base, whole, 4));
    EXPECT_FALSE(fits_in(label, base, {whole.width - 1, whole.height}, 4))
        << "two lines need more height than one";
    const Size room{whole.width * 2 / 3, whole.height + 4};
    const int size = fitting_size(label, room, 4, base.size(), 8, font_at);
    ASSERT_LT(size, base.size());
    EXPECT_TRUE(fits_in(label, font_at(size), room, 4));
    EXPECT_FALSE(fits_in(label, font_at(size + 2), room, 4)) << "the largest size that fits";
    EXPECT_EQ(fitting_size(label, {4, 4}, 4, base.size(), 8, font_at), 8)
        << "the least size where nothing fits";
}

TEST_F(FontTest, NoLastLineIsLeftWithOneWord) {
    const std::string sentence =
        "최근 30일 동안 가장 어려워하신 문제는 '오늘 며칠' 문제입니다 (맞힌 비율 59%).";
    const std::vector<std::string> words = split_words(sentence);
    // The widest line that leaves the last word alone with the greedy wrap.
    const int width = font().measure(sentence).width - font().measure(words.back()).width / 2;
    ASSERT_EQ(wrap_text(sentence, font(), width).size(), 2U);
    ASSERT_EQ(split_words(wrap_text(sentence, font(), width).back()).size(), 1U) << "the fixture";
    const std::vector<std::string> lines = wrap_text_without_widow(sentence, font(), width);
    ASSERT_EQ(lines.size(), 2U) << "as many lines as before";
    EXPECT_GE(split_words(lines.back()).size(), 2U) << lines.back();
    for (const std::string& line : lines) {
        EXPECT_LE(font().measure(line).width, width) << line;
    }
    EXPECT_EQ(lines.front() + " " + lines.back(), sentence) << "nothing lost";
    // One word, or lines that already end in company, stay as they were.
    EXPECT_EQ(wrap_text_without_widow("정답", font(), 10), wrap_text("정답", font(), 10));
    EXPECT_EQ(wrap_text_without_widow(sentence, font(), 100'000),
              std::vector<std::string>{sentence});
}

TEST(WrappedBlockTop, CentresTheBlockWithTheOddPixelBelow) {
    const Rect rect{0, 50, 300, 100};
    EXPECT_EQ(wrapped_block_top(rect, 2, 40, 8) - rect.y, 6) << "2 x 48 - 8 = 88 high";
    EXPECT_EQ(wrapped_block_top(rect, 1, 87, 8) - rect.y, 6) << "87 high: 6 above, 7 below";
    EXPECT_EQ(wrapped_block_top(rect, 3, 40, 8), rect.y) << "a taller block starts at the top";
}

TEST_F(FontTest, PlacesEachWrappedLineAtItsStep) {
    const Rect rect{20, 30, 160, 200};
    const std::string text = "오늘은 무슨 요일인가요 내일은";
    const SurfacePtr drawn = blank_surface();
    draw_wrapped_text(drawn.get(), text, font(), INK, rect);

    const SurfacePtr expected = blank_surface();
    const auto lines = wrap_text(text, font(), rect.w);
    ASSERT_GE(lines.size(), 2U);
    int y = wrapped_block_top(rect, static_cast<int>(lines.size()), font().line_size(), 8);
    for (const std::string& line : lines) {
        const SurfacePtr image = font().render(line, INK);
        blit_image(expected.get(), image.get(), {rect.centerx() - image->w / 2, y});
        y += font().line_size() + 8;
    }
    EXPECT_TRUE(same_pixels(drawn.get(), expected.get()));

    const SurfacePtr left = blank_surface();
    draw_wrapped_text(left.get(), "월요일", font(), INK, rect, 8, TextAlign::left);
    const SurfacePtr left_expected = blank_surface();
    const SurfacePtr word = font().render("월요일", INK);
    blit_image(left_expected.get(), word.get(),
               {rect.x, wrapped_block_top(rect, 1, font().line_size(), 8)});
    EXPECT_TRUE(same_pixels(left.get(), left_expected.get()));
}

TEST(Utf8, DecodesBadBytesAsReplacementsAndGoesOn) {
    const std::pair<std::string, std::u32string> cases[] = {
        {"가a", U"가a"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\x80z", U"a\uFFFDz"},          // a lone continuation byte
        {"\xEA\xB0", U"\uFFFD"},          // cut short at the end
        {"\xEA\xB0z", U"\uFFFDz"},        // cut short before a plain letter
        {"\xC0\xAF", U"\uFFFD"},          // an overlong slash
        {"\xED\xA0\x80", U"\uFFFD"},      // a surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"},  // beyond U+10FFFF
        {"\xFF\xFE", U"\uFFFD\uFFFD"},
    };
    for (const auto& [bytes, code_points] : cases) {
        EXPECT_EQ(decode_utf8(bytes), code_points);
    }
    EXPECT_EQ(encode_utf8(decode_utf8("오늘 \U0001F600 ok")), "오늘 \U0001F600 ok");
}

// Arbitrary bytes never crash, loop or lose the wrapper's promises.
TEST_F(FontTest, SurvivesArbitraryBytes) {
    std::mt19937 random(20281231);
    std::uniform_int_distribution<int> length(0, 48);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string alphabet[] = {" ", "\n", "\xE3\x80\x80", "가", "a", "\xEA", "\x80", "\xF0"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(alphabet) - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = length(random);
        for (int index = 0; index < count; ++index) {
            if (round % 2 == 0) {
                text.push_back(static_cast<char>(byte(random)));
            } else {
                text += alphabet[piece(random)];
            }
        }
        const std::vector<std::string> words = split_words(text);
        for (const std::string& word : words) {
            ASSERT_FALSE(word.empty());
            for (const char32_t code_point : decode_utf8(word)) {
                ASSERT_FALSE(is_unicode_space(code_point));
            }
        }
        const std::vector<std::string> lines = wrap_text(text, font(), 90);
        ASSERT_GE(lines.size(), 1U);
        std::string joined_lines;
        std::string joined_words;
        for (const std::string& line : lines) {
            joined_lines += (joined_lines.empty() ? "" : " ") + line;
        }
        for (const std::string& word : words) {
            joined_words += (joined_words.empty() ? "" : " ") + word;
        }
        ASSERT_EQ(joined_lines, joined_words);
    }
}

TEST(FocusRing, KeepsItsRadiusBetweenEightAndHalfTheShorterSide) {
    EXPECT_EQ(focus_ring_radius({0, 0, 30, 20}, 18), 10);
    EXPECT_EQ(focus_ring_radius({0, 0, 200, 100}, 18), 18);
    EXPECT_EQ(focus_ring_radius({0, 0, 20, 16}, 18), 8);
}

TEST(FocusRing, OutlinesABandOutsideTheButtonWithAGapNextToIt) {
    const SurfacePtr surface = blank_surface();
    const Rect button{100, 100, 150, 100};
    constexpr Colour accent{250, 191, 96};
    draw_rect_focus(surface.get(), button, accent);
    const int middle_y = button.centery();
    for (int x = button.x - 6; x < button.x - 2; ++x) {
        EXPECT_EQ(read_pixel(surface.get(), {x, middle_y}), accent) << x;
    }
    EXPECT_EQ(read_pixel(surface.get(), {button.x - 7, middle_y}), BACKGROUND);
    EXPECT_EQ(read_pixel(surface.get(), {button.x - 2, middle_y}), BACKGROUND);
    EXPECT_EQ(read_pixel(surface.get(), {button.x - 1, middle_y}), BACKGROUND);
    EXPECT_EQ(read_pixel(surface.get(), {button.centerx(), button.y - 4}), accent);
    EXPECT_EQ(read_pixel(surface.get(), {button.centerx(), button.centery()}), BACKGROUND);
}

}  // namespace
