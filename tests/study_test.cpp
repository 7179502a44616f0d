// Study screens, study texts and pictures, driven by a generator of the tests' own through the real
// engine, with PNG fixtures the tests make.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "game.h"
#include "game_fixture.h"
#include "picture_levels.h"
#include "screen_ops.h"
#include "test_support.h"
#include "utf8.h"

namespace {

const Settings LARGE = settings_for_screen({1440, 900});
const Settings SMALL = settings_for_screen({1100, 740});
constexpr Rect LARGE_BOARD{160, 130, 1120, 280};

// Writes a PNG of one colour (or a left and a right colour) and gives its file name.
std::string write_png(const std::filesystem::path& folder, const std::string& name, Size size,
                      Colour colour, Uint8 alpha = 255) {
    SurfacePtr image = make_alpha_image(size, colour, alpha);
    EXPECT_EQ(IMG_SavePNG(image.get(), path_to_utf8(folder / name).c_str()), 0) << SDL_GetError();
    return name;
}

TEST(StudyScreenLayout, PlacesTitlePictureAndThreeLines) {
    const auto layout = study_screen_layout(LARGE, LARGE_BOARD, true, Size{260, 260}, 3);
    EXPECT_EQ(layout.board, (Rect{160, 130, 1120, 660}));
    EXPECT_EQ(layout.hint, (Rect{160, 806, 1120, 61}));
    EXPECT_EQ(layout.title, (Rect{184, 156, 1072, 78}));
    EXPECT_EQ(layout.picture, (Point{590, 244}));
    EXPECT_EQ(layout.line_size, 49);
    EXPECT_EQ(layout.lines, (std::vector<Rect>{
                                {190, 518, 1060, 82}, {190, 600, 1060, 82}, {190, 682, 1060, 82}}));
}

TEST(StudyScreenLayout, ShrinksTheStepAndSizeWhenLinesDoNotFit) {
    struct Case {
        bool title;
        std::optional<Size> picture;
        int lines;
        int first_top;
        int step;
        int size;
    };
    const Case cases[] = {
        {true, Size{260, 260}, 4, 518, 64, 42},
        {false, std::nullopt, 8, 156, 76, 50},   // above the medium size, not capped
        {true, Size{260, 260}, 8, 518, 42, 34},  // the smallest step
        {false, std::nullopt, 0, 0, 0, 49},
    };
    for (const Case& expected : cases) {
        const auto layout = study_screen_layout(LARGE, LARGE_BOARD, expected.title,
                                                expected.picture, expected.lines);
        EXPECT_EQ(layout.line_size, expected.size) << expected.lines;
        ASSERT_EQ(layout.lines.size(), static_cast<std::size_t>(expected.lines));
        for (int index = 0; index < expected.lines; ++index) {
            EXPECT_EQ(layout.lines[static_cast<std::size_t>(index)].y,
                      expected.first_top + index * expected.step);
            EXPECT_EQ(layout.lines[static_cast<std::size_t>(index)].h, expected.step);
        }
    }
    const auto overflowing = study_screen_layout(LARGE, LARGE_BOARD, true, Size{260, 260}, 8);
    EXPECT_EQ(overflowing.lines.back().bottom(), 854) << "past the board's bottom at 790";
}

TEST(StudyPanelLayout, StandsBelowTheBoard) {
    const auto large = study_panel_layout(LARGE, LARGE_BOARD);
    EXPECT_EQ(large.panel, (Rect{160, 436, 1120, 107}));
    EXPECT_EQ(large.hint, (Rect{160, 561, 1120, 61}));
    const auto small = study_panel_layout(SMALL, {40, 130, 1020, 280});
    EXPECT_EQ(small.panel, (Rect{40, 436, 1020, 88}));
    EXPECT_EQ(small.hint, (Rect{40, 542, 1020, 50}));
}

TEST(IconSize, ReducesInDoublePrecisionAndNeverEnlarges) {
    const std::tuple<Size, int, Size> cases[] = {
        {{600, 600}, 110, {109, 109}}, {{100, 80}, 100, {100, 80}},   {{100, 80}, 500, {100, 80}},
        {{1000, 3}, 260, {260, 1}},    {{520, 520}, 260, {260, 260}}, {{512, 256}, 256, {256, 128}},
        {{600, 600}, 105, {105, 105}},
    };
    for (const auto& [picture, max_size, expected] : cases) {
        EXPECT_EQ(icon_size(picture, max_size), expected) << picture.width << "x" << picture.height;
    }
}

TEST(ScaleAreaAverage, AveragesColourAndAlphaOverTheCoveredPixels) {
    SurfacePtr checker(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool white = (x + y) % 2 == 0;
            const SDL_Rect pixel{x, y, 1, 1};
            SDL_FillRect(checker.get(), &pixel,
                         white ? SDL_MapRGBA(checker->format, 255, 255, 255, 255)
                               : SDL_MapRGBA(checker->format, 0, 0, 0, 0));
        }
    }
    const SurfacePtr reduced = scale_area_average(checker.get(), {2, 2});
    ASSERT_NE(reduced, nullptr);
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<Uint32*>(reduced->pixels)[0], reduced->format, &r, &g, &b, &a);
    EXPECT_NEAR(r, 128, 1);
    EXPECT_NEAR(a, 128, 1);

    // Three old pixels into two new ones: the middle one is shared half and half.
    SurfacePtr row(SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* pixels = static_cast<Uint32*>(row->pixels);
    pixels[0] = SDL_MapRGBA(row->format, 0, 0, 0, 255);
    pixels[1] = SDL_MapRGBA(row->format, 120, 0, 0, 255);
    pixels[2] = SDL_MapRGBA(row->format, 240, 0, 0, 255);
    const SurfacePtr halved = scale_area_average(row.get(), {2, 1});
    SDL_GetRGBA(static_cast<Uint32*>(halved->pixels)[0], halved->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 40) << "(0 + 0.5 x 120) / 1.5";
    SDL_GetRGBA(static_cast<Uint32*>(halved->pixels)[1], halved->format, &r, &g, &b, &a);
    EXPECT_EQ(r, 200) << "(0.5 x 120 + 240) / 1.5";
}

TEST(LoadIcon, LoadsScalesAndCachesEachPairOnce) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    TempDir folder;
    write_png(folder.path(), "wide.png", {512, 256}, {200, 30, 40});
    SDL_Surface* picture = load_icon("wide.png", 256, folder.path());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ((Size{picture->w, picture->h}), (Size{256, 128}));
    EXPECT_EQ(picture->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_EQ(load_icon("wide.png", 256, folder.path()), picture) << "served from the cache";

    EXPECT_EQ(load_icon("late.png", 100, folder.path()), nullptr);
    write_png(folder.path(), "late.png", {50, 50}, {1, 2, 3});
    EXPECT_EQ(load_icon("late.png", 100, folder.path()), nullptr) << "a failure is not retried";
    EXPECT_NE(load_icon("late.png", 90, folder.path()), nullptr) << "another size is another pair";

    write_png(folder.path(), "broken.png", {10, 10}, {1, 2, 3});
    write_bytes(folder.path() / "broken.png", "not a picture");
    EXPECT_EQ(load_icon("broken.png", 100, folder.path()), nullptr);
    SDL_Quit();
}

TEST(LoadIcon, RefusesNamesThatLeaveTheFolder) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    TempDir root;
    const auto folder = root.path() / "icons";
    std::filesystem::create_directories(folder);
    write_png(root.path(), "outside.png", {10, 10}, {9, 9, 9});
    EXPECT_EQ(load_icon("../outside.png", 50, folder), nullptr);
    EXPECT_EQ(load_icon(path_to_utf8(root.path() / "outside.png"), 50, folder), nullptr);
    EXPECT_EQ(load_icon("", 50, folder), nullptr);
    std::filesystem::create_directories(folder / "set");
    write_png(folder / "set", "inside.png", {10, 10}, {9, 9, 9});
    EXPECT_NE(load_icon("set/inside.png", 50, folder), nullptr);
    SDL_Quit();
}

class StudyTest : public ::testing::Test {
protected:
    TempDir temp;
    TempDir icons;
    std::unique_ptr<Game> game;
    PictureLevels* levels{nullptr};
    const Colour prompt_colour{200, 30, 40};
    const Colour option_colour{20, 120, 60};
    const Colour study_colour{30, 60, 200};

    void SetUp() override {
        SDL_Init(SDL_INIT_VIDEO);  // for writing the fixtures
        write_png(icons.path(), "prompt.png", {512, 256}, prompt_colour);
        write_png(icons.path(), "option.png", {600, 600}, option_colour);
        write_png(icons.path(), "study.png", {520, 520}, study_colour);
        SDL_Quit();

        auto generator = std::make_unique<PictureLevels>();
        levels = generator.get();
        Trial study;
        study.prompt = "무엇이 보였나요?";
        study.study_text = "빨간 사과를 기억하세요.";
        study.options = {"사과", "배", "감", "귤"};
        study.correct_index = 0;
        study.image = "prompt.png";
        study.option_images = {"option.png", "option.png", "missing.png", "option.png"};
        generator->level_trials = {study};
        generator->study_screens = {{"기억하세요", "study.png", {"하나", "둘", "셋"}},
                                    {"", "", {"마지막 장"}}};
        EngineOptions options;
        options.settings = LARGE;
        options.level_manager = std::move(generator);
        options.log_dir = temp.path();
        options.icons = icons.path();
        game = std::make_unique<Game>(std::move(options));
    }
    void frame() {
        game->handle_events();
        game->update();
        game->draw();
    }
    void press(Point point) {
        push_mouse_press(point.x, point.y);
        frame();
    }
    Colour pixel(Point point) const { return read_pixel(game->screen(), point); }
};

TEST_F(StudyTest, ShowsScreensThenThePanelThenTheButtonsEachAfterOnePress) {
    push_key(SDLK_SPACE);
    frame();
    ASSERT_TRUE(game->rules().level_study_active());
    // The first study screen: its picture, reduced to 260 x 260, stands at (590, 244).
    EXPECT_EQ(pixel({590 + 130, 244 + 130}), study_colour);
    EXPECT_EQ(pixel({589, 300}), COLORS.WHITE);

    press({720, 300});  // a press on the picture is no answer
    EXPECT_EQ(game->play().study_index, 1);
    EXPECT_NE(pixel({720, 374}), study_colour) << "the second screen has no picture";
    push_key(SDLK_RETURN);
    frame();
    EXPECT_FALSE(game->rules().level_study_active());
    EXPECT_TRUE(game->play().study_phase);
    EXPECT_EQ(game->play().total_trials, 0);

    // The study panel stands where the buttons will be; the picture prompt is on the board.
    EXPECT_EQ(pixel({170, 490}), COLORS.SOFT_BLUE);
    EXPECT_EQ(pixel({592 + 3, 206 + 3}), prompt_colour);
    EXPECT_EQ(pixel({591, 206 + 3}), COLORS.WHITE);
    press({200, 470});
    EXPECT_FALSE(game->play().study_phase);
    EXPECT_EQ(game->play().total_trials, 0) << "the press ended the study text, it chose nothing";

    // Picture options: 600 x 600 becomes 109 x 109 in the middle of each button.
    const Rect& first = game->layout().options[0];
    EXPECT_EQ(pixel({first.centerx(), first.centery()}), option_colour);
    EXPECT_EQ(pixel({first.centerx() - 54, first.centery()}), option_colour);
    EXPECT_NE(pixel({first.centerx() - 56, first.centery()}), option_colour);
    const Rect& missing = game->layout().options[2];
    EXPECT_EQ(pixel({missing.centerx(), missing.centery()}), COLORS.WHITE)
        << "an empty framed button";

    press({missing.centerx(), missing.centery()});
    EXPECT_EQ(game->state().screen, GameState::feedback)
        << "a button without its picture can still be chosen";
}

TEST_F(StudyTest, HandsThePageOnlyTheTextsInTheBrowserForm) {
    game.reset();
    auto generator = std::make_unique<PictureLevels>();
    Trial trial;
    trial.prompt = "보이지 않는 글";
    trial.image = "missing.png";
    trial.study_text = "살펴보세요";
    trial.options = {"a", "b"};
    generator->level_trials = {trial};
    generator->study_screens = {{"제목", "", {"첫 줄", ""}}};
    EngineOptions options;
    options.settings = LARGE;
    options.level_manager = std::move(generator);
    options.log_dir = temp.path();
    options.icons = icons.path();
    show_on_page(options);
    game = std::make_unique<Game>(std::move(options));

    push_key(SDLK_SPACE);
    frame();
    std::vector<std::string> texts;
    for (const draw_op::PageText& block : page_texts(game->frame_record())) {
        texts.push_back(block.text + " " + std::to_string(block.font_size) + " " +
                        std::to_string(block.font_weight));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"제목 49 800", "첫 줄 49 800",
                                               "화면을 누르거나 스페이스를 누르세요. 34 700"}));

    push_key(SDLK_SPACE);
    frame();
    texts.clear();
    for (const draw_op::PageText& block : page_texts(game->frame_record())) {
        texts.push_back(block.text);
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"살펴보세요", "화면을 누르거나 스페이스를 누르세요."}))
        << "a missing prompt picture leaves the board empty in the browser";
}

}  // namespace
