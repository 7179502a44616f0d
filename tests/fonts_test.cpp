// Fonts found and opened with their fallbacks, on the machine's real installed fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "language.h"
#include "levels.h"
#include "main_program.h"
#include "test_support.h"
#include "ui_fonts.h"
#include "utf8.h"

namespace {

const std::filesystem::path NANUM_GOTHIC = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

// What follows the candidate files: the installed family that fontconfig finds, or on Windows
// (under Wine, whose fonts folder has no Malgun Gothic) the built-in font.
#ifdef _WIN32
constexpr Font::Origin AFTER_CANDIDATES = Font::Origin::built_in;
constexpr std::string_view AFTER_CANDIDATES_FAMILY = "NanumSquareRound";
#else
constexpr Font::Origin AFTER_CANDIDATES = Font::Origin::installed_family;
constexpr std::string_view AFTER_CANDIDATES_FAMILY = "Noto Sans CJK KR";
#endif

bool has_visible_pixels(SDL_Surface* image) {
    for (int y = 0; y < image->h; ++y) {
        for (int x = 0; x < image->w; ++x) {
            Uint8 r, g, b, a;
            const auto* row = static_cast<const Uint8*>(image->pixels) + y * image->pitch;
            SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], image->format, &r, &g, &b, &a);
            if (a > 0) {
                return true;
            }
        }
    }
    return false;
}

TEST(FindFontCandidate, TriesTheThreeFilesInOrder) {
    TempDir base;
    EXPECT_EQ(find_font_candidate(base.path()), std::nullopt);

    std::filesystem::create_directories(base.path() / "assets" / "fonts");
    write_bytes(base.path() / "assets" / "fonts" / "NotoSansKR-VF.ttf", "x");
    EXPECT_EQ(find_font_candidate(base.path()), std::nullopt)
        << "NotoSansKR-VF.ttf is looked for beside the program, not under assets/fonts";

    write_bytes(base.path() / "NotoSansKR-VF.ttf", "x");
    EXPECT_EQ(find_font_candidate(base.path()), path_to_utf8(base.path() / "NotoSansKR-VF.ttf"));
    std::filesystem::create_directory(base.path() / "malgun.ttf");  // any kind of entry counts
    EXPECT_EQ(find_font_candidate(base.path()), path_to_utf8(base.path() / "malgun.ttf"));
    write_bytes(base.path() / "assets" / "fonts" / "malgun.ttf", "x");
    EXPECT_EQ(find_font_candidate(base.path()),
              path_to_utf8(base.path() / "assets" / "fonts" / "malgun.ttf"));
}

// Without fontconfig (on Windows) an installed family is found in the system's fonts folder by the
// file name it ships under.
TEST(FindFamilyInFolder, FindsMalgunGothicByItsFile) {
    TempDir fonts;
    EXPECT_EQ(find_family_in_folder(fonts.path(), "malgungothic"), std::nullopt);
    std::filesystem::copy_file(NANUM_GOTHIC, fonts.path() / "malgun.ttf");
    const auto found = find_family_in_folder(fonts.path(), "malgungothic");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->file, path_to_utf8(fonts.path() / "malgun.ttf"));
    EXPECT_EQ(found->index, 0);
    EXPECT_EQ(find_family_in_folder(fonts.path(), "notosanscjkkr"), std::nullopt)
        << "only the file names of known families count";
    EXPECT_EQ(find_family_in_folder(fonts.path() / "missing", "malgungothic"), std::nullopt);
}

TEST(LoadUiFont, OpensTheFirstCandidateFile) {
    TempDir base;
    std::filesystem::create_directories(base.path() / "assets" / "fonts");
    std::filesystem::copy_file(NANUM_GOTHIC, base.path() / "assets" / "fonts" / "malgun.ttf");
    const Font font = load_ui_font(40, {base.path(), "notosanscjkkr"});
    EXPECT_EQ(font.origin(), Font::Origin::candidate_file);
    EXPECT_EQ(font.family_name(), "NanumGothic");
    EXPECT_EQ(font.size(), 40);
}

TEST(LoadUiFont, SkipsTheOtherFilesWhenTheFirstCannotBeOpened) {
    TempDir base;
    std::filesystem::create_directories(base.path() / "assets" / "fonts");
    write_bytes(base.path() / "assets" / "fonts" / "malgun.ttf", "not a font at all");
    std::filesystem::copy_file(NANUM_GOTHIC, base.path() / "malgun.ttf");
    const Font font = load_ui_font(40, {base.path(), "notosanscjkkr"});
    EXPECT_EQ(font.origin(), AFTER_CANDIDATES);
    EXPECT_EQ(font.family_name(), AFTER_CANDIDATES_FAMILY);
}

TEST(LoadUiFont, PassesOverFacesWithoutHangul) {
    const std::filesystem::path latin_only = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    ASSERT_TRUE(std::filesystem::exists(latin_only))
        << "scripts/setup.sh installs fonts-dejavu-core";
    TempDir base;
    std::filesystem::create_directories(base.path() / "assets" / "fonts");
    std::filesystem::copy_file(latin_only, base.path() / "assets" / "fonts" / "malgun.ttf");
    const Font installed = load_ui_font(40, {base.path(), "notosanscjkkr"});
    EXPECT_EQ(installed.origin(), AFTER_CANDIDATES);
    EXPECT_TRUE(installed.has_glyph(U'가'));

#ifndef _WIN32
    // An installed family without Hangul is passed over too.
    ASSERT_TRUE(find_installed_family("dejavusans").has_value());
    const Font built_in = load_ui_font(40, {base.path(), "dejavusans"});
    EXPECT_EQ(built_in.origin(), Font::Origin::built_in);
    EXPECT_TRUE(built_in.has_glyph(U'가'));
#endif
}

#ifndef _WIN32
// fontconfig's families; Windows has its own lookup (FindFamilyInFolder).
TEST(LoadUiFont, FindsTheInstalledFamilyByItsReducedName) {
    const auto installed = find_installed_family("notosanscjkkr");
    ASSERT_TRUE(installed.has_value()) << "scripts/setup.sh installs fonts-noto-cjk";
    EXPECT_NE(installed->file.find("NotoSansCJK-Regular"), std::string::npos) << installed->file;
    EXPECT_EQ(find_installed_family("nosuchfamily"), std::nullopt);

    // Beside the test program there are no candidate files.
    const Font font = load_ui_font(34);
    EXPECT_EQ(font.origin(), Font::Origin::installed_family);
    EXPECT_EQ(font.family_name(), "Noto Sans CJK KR");
    EXPECT_GT(font.line_size(), 34);
}
#endif

TEST(LoadUiFont, EndsWithTheBuiltInFontAtTheSizeAskedFor) {
    TempDir base;
    for (const int size : {28, 49, 67}) {
        const Font font = load_ui_font(size, {base.path(), "nosuchfamily"});
        EXPECT_EQ(font.origin(), Font::Origin::built_in);
        EXPECT_EQ(font.family_name(), "NanumSquareRound");
        EXPECT_EQ(font.size(), size);
        EXPECT_GE(font.measure("가").height, size) << size;
        EXPECT_LE(font.measure("가").height, size * 3 / 2) << size;
    }
}

TEST(DefaultFont, HasEveryGlyphOfEveryFixedText) {
    // The whole catalogue, the banner and the digits.
    std::vector<std::string> texts{startup_banner(), "0123456789 / %"};
    for_each_catalogue_text([&texts](std::string_view text) { texts.emplace_back(text); });
    // Every question and option the generator can make: all weekdays, months, days and hours.
    LevelManager levels(ManualClock(at(2028, 1, 1, 0)).reader(), 1);
    for (int day = 0; day < 366; day += 1) {
        const LocalDateParts parts =
            split_local_time(at(2028, 1, 1, day % 24) + std::chrono::days(day));
        for (const QuestionKindText& kind : QUESTION_KINDS) {
            const Trial trial = levels._make_trial(std::string(kind.key), parts);
            texts.push_back(trial.prompt);
            texts.insert(texts.end(), trial.options.begin(), trial.options.end());
        }
    }
    const Font font = open_default_font(34);
    std::set<char32_t> missing;
    for (const std::string& text : texts) {
        for (const char32_t code_point : decode_utf8(text)) {
            if (code_point != U'\n' && !font.has_glyph(code_point)) {
                missing.insert(code_point);
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " code points missing, first U+" << std::hex
                                 << static_cast<unsigned>(missing.empty() ? 0 : *missing.begin());
}

// A text shown once (a game's score line) leaves the cache once no frame has asked for it during
// the frames it keeps, while the texts still shown stay.
TEST(FontCache, DropsTextsNoFrameHasShownForAWhile) {
    const Font font = open_default_font(30);
    const Colour ink{50, 55, 62};
    font.rendered("전체 점수 12 / 98", ink);
    font.rendered("점수 3", ink);
    ASSERT_EQ(font.cached_images(), 2U);
    for (std::uint64_t frame = 0; frame < Font::CACHE_KEEP_FRAMES; ++frame) {
        font.rendered("점수 3", ink);
        font.end_frame();
    }
    EXPECT_EQ(font.cached_images(), 2U) << "kept for as many frames as it promises";
    font.rendered("점수 3", ink);
    font.end_frame();
    EXPECT_EQ(font.cached_images(), 1U) << "then dropped";
    SDL_Surface* kept = font.rendered("점수 3", ink);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->w, font.measure("점수 3").width);
}

TEST(DefaultFont, RendersHangulToVisiblePixels) {
    const Font font = open_default_font(49);
    const SurfacePtr image = font.render("오늘은 무슨 요일인가요?", {50, 55, 62});
    ASSERT_NE(image, nullptr);
    EXPECT_EQ((Size{image->w, image->h}), font.measure("오늘은 무슨 요일인가요?"));
    EXPECT_TRUE(has_visible_pixels(image.get()));
    const SurfacePtr empty = font.render("", {50, 55, 62});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->w, 0);
}

// Fonts made from one face at other sizes draw and measure exactly as faces opened at those
// sizes, whatever order they are used in: each is set to its own size before it works.
TEST(FontAtSize, SharesTheFaceAndDrawsAsAFaceOpenedAtThatSize) {
    const Font large = open_default_font(56);
    const Font medium = large.at_size(40);
    const Font small = large.at_size(28);
    const std::string_view text = "지금은 어느 계절인가요? 12월";
    const Colour ink{50, 55, 62};
    for (int round = 0; round < 2; ++round) {
        for (const Font* shared : {&small, &large, &medium, &small}) {
            const Font alone = open_default_font(shared->size());
            EXPECT_EQ(shared->face(), large.face()) << "one face for every size";
            EXPECT_EQ(shared->measure(text), alone.measure(text)) << shared->size();
            EXPECT_EQ(shared->line_size(), alone.line_size()) << shared->size();
            const SurfacePtr drawn = shared->render(text, ink);
            const SurfacePtr expected = alone.render(text, ink);
            ASSERT_EQ((Size{drawn->w, drawn->h}), (Size{expected->w, expected->h}));
            EXPECT_EQ(std::memcmp(drawn->pixels, expected->pixels,
                                  static_cast<std::size_t>(drawn->pitch) *
                                      static_cast<std::size_t>(drawn->h)),
                      0)
                << "size " << shared->size() << " draws the same pixels";
        }
    }
}

TEST(ResourcePath, JoinsTheProgramsOwnDirectory) {
    const std::filesystem::path base = resource_base_directory();
    EXPECT_TRUE(base.is_absolute());
#ifdef _WIN32
    EXPECT_TRUE(std::filesystem::exists(base / "tavlo_tests.exe")) << base;
#else
    EXPECT_TRUE(std::filesystem::exists(base / "tavlo_tests")) << base;
#endif
    EXPECT_EQ(utf8_to_path(get_resource_path("assets/icons/a.png")),
              base / "assets" / "icons" / "a.png");
}

}  // namespace
