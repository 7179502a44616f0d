// The question screen and the per-frame drawing, through the real engine with pushed SDL events.
#include <gtest/gtest.h>

#include <sstream>

#include "game_fixture.h"
#include "overloaded.h"
#include "screen_ops.h"
#include "web_dom_overlay.h"

namespace {

std::string describe(const draw_op::PageText& block) {
    std::ostringstream line;
    line << "x=" << block.rect.x << " y=" << block.rect.y << " w=" << block.rect.w
         << " h=" << block.rect.h << " text=" << block.text << " fontSize=" << block.font_size
         << " fontWeight=" << block.font_weight << " color=" << css_color(block.colour)
         << " paddingX=" << block.padding_x << " paddingY=" << block.padding_y
         << " lineHeight=" << block.line_height;
    return line.str();
}

// The renderer's screens a frame's record names, one line each.
std::vector<std::string> screens_of(const FrameRecord& record) {
    std::vector<std::string> screens;
    for (const DrawOp& op : record.ops) {
        std::visit(Overloaded{
                       [&screens](const draw_op::Menu&) { screens.push_back("menu"); },
                       [&screens](const draw_op::Guide& guide) {
                           screens.push_back("guide " + std::to_string(guide.scroll_offset));
                       },
                       [&screens](const draw_op::Toast& toast) {
                           screens.push_back("feedback " + toast.text);
                       },
                       [&screens](const draw_op::LevelSummary& summary) {
                           screens.push_back("level_complete " + summary.lines.at(0) +
                                             (summary.is_last_level ? " last" : ""));
                       },
                       [&screens](const draw_op::GameSummary& summary) {
                           screens.push_back("game_complete " + summary.lines.at(0));
                       },
                       [&screens](const draw_op::TopBar& bar) {
                           std::string call = "top_bar";
                           for (const std::string& line : bar.left_lines) {
                               call += " [" + line + "]";
                           }
                           call += " {" + bar.center_line.value_or("") + "}";
                           for (const std::string& line :
                                bar.right_lines.value_or(std::vector<std::string>{})) {
                               call += " [" + line + "]";
                           }
                           screens.push_back(call);
                       },
                       [](const auto&) {},
                   },
                   op);
    }
    return screens;
}

class GameplayTest : public GameFixture {
protected:
    // The renderer's screens of every frame drawn, in order.
    std::vector<std::string> calls;

    void make(bool web_overlay, Size screen = {1440, 900}) {
        game.reset();
        game = make_game(screen, {}, web_overlay);
    }

    void frame() override {
        GameFixture::frame();
        for (std::string& screen : screens_of(game->frame_record())) {
            calls.push_back(std::move(screen));
        }
    }

    void answer_right() { click_right_option(); }
};

TEST_F(GameplayTest, DrawsTheStatesScreenThroughTheRenderer) {
    make(false);
    frame();
    press_key(SDLK_i);
    push_wheel(-2);
    frame();
    press_key(SDLK_ESCAPE);
    press_key(SDLK_SPACE);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "menu", "guide 0", "guide 2", "menu",
                         "top_bar [단계 1] [문항 1 / 3] {알맞은 답을 골라 주세요.} [점수 0]"}));
    calls.clear();
    answer_right();
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "top_bar [단계 1] [문항 1 / 3] {알맞은 답을 골라 주세요.} [점수 1]",
                         "feedback 맞았습니다."}))
        << "the raised score shows at once, with the toast over the screen";
}

TEST_F(GameplayTest, DoesNotRedrawAnUnchangedFrameButShowsItAgainWhenExposed) {
    make(false);
    // A pixel the engine never paints: it stays on the frame exactly as long as the frame is not
    // painted again.
    const Point marker{3, 3};
    const Colour marked{1, 2, 3};
    const auto mark = [&] {
        fill_rounded_rect(game->screen(), {marker.x, marker.y, 1, 1}, marked, 0);
    };
    const auto still_marked = [&] { return read_pixel(game->screen(), marker) == marked; };

    frame();
    mark();
    for (int index = 0; index < 30; ++index) {
        frame();
    }
    EXPECT_TRUE(still_marked()) << "the unchanged menu was painted again";
    // The window lost its pixels: the kept frame is shown again without being painted again.
    SDL_Surface* window_surface = SDL_GetWindowSurface(game->window());
    ASSERT_NE(window_surface, nullptr);
    fill_surface(window_surface, {0, 0, 0});
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(game->window());
    SDL_PushEvent(&exposed);
    frame();
    EXPECT_TRUE(still_marked());
    EXPECT_EQ(read_pixel(window_surface, {5, 5}), COLORS.BACKGROUND);
    EXPECT_EQ(read_pixel(window_surface, marker), marked) << "the kept frame is presented";

    // Focus moving between windows loses no pixels: nothing is copied again.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    focus.window.windowID = SDL_GetWindowID(game->window());
    SDL_PushEvent(&focus);
    frame();
    EXPECT_EQ(game->copied_pixels(), 0U);

    press_key(SDLK_SPACE);
    answer_right();
    mark();
    for (int index = 0; index < FEEDBACK_DURATION - 2; ++index) {
        frame();
    }
    EXPECT_TRUE(still_marked()) << "the toast counts down without redrawing";
    EXPECT_EQ(game->state().screen, GameState::feedback);
    frame();
    EXPECT_EQ(game->state().screen, GameState::playing);
    EXPECT_FALSE(still_marked()) << "the next question is painted, without the toast";
    mark();
    frame();
    EXPECT_TRUE(still_marked()) << "and then kept";
}

TEST_F(GameplayTest, SumsUpAGameAnsweredRightThroughout) {
    make(false);
    press_key(SDLK_SPACE);
    while (game->state().screen != GameState::game_complete) {
        if (game->state().screen == GameState::level_complete) {
            press_key(SDLK_RETURN);
        } else {
            answer_right();
            for (int index = 0; index < FEEDBACK_DURATION; ++index) {
                frame();
            }
        }
    }
    EXPECT_EQ(calls.back(), "game_complete 전체 점수 98 / 98");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "level_complete 이번 단계 점수 3 / 3"),
              calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "level_complete 이번 단계 점수 7 / 7"),
              calls.end());
}

TEST_F(GameplayTest, GivesThePageTheBrowserExampleBlocks) {
    make(true);
    frame();
    EXPECT_TRUE(page_texts(game->frame_record()).empty()) << "no blocks on the menu";
    press_key(SDLK_SPACE);
    const Trial& trial = levels->get_current_trial();
    ASSERT_EQ(trial.options.size(), 4U);
    const auto blocks = page_texts(game->frame_record());
    ASSERT_EQ(blocks.size(), 5U);
    EXPECT_EQ(describe(blocks[0]),
              "x=188 y=158 w=1064 h=224 text=" + trial.prompt +
                  " fontSize=49 fontWeight=800 color=#32373e paddingX=16 paddingY=10 "
                  "lineHeight=1.25");
    EXPECT_EQ(describe(blocks[1]),
              "x=160 y=508 w=548 h=126 text=" + trial.options[0] +
                  " fontSize=49 fontWeight=800 color=#32373e paddingX=14 paddingY=8 "
                  "lineHeight=1.15");
    for (std::size_t index = 1; index < 4; ++index) {
        EXPECT_EQ(blocks[index + 1].text, trial.options[index]);
    }
    EXPECT_EQ(blocks[0].line_height, 1.25);
    EXPECT_EQ(blocks[1].line_height, 1.15);

    // The same screen gives the same list, frame after frame.
    frame();
    EXPECT_EQ(page_texts(game->frame_record()), blocks);
    EXPECT_EQ(game->play().feedback_timer, 0);
    answer_right();
    EXPECT_EQ(game->play().feedback_timer, FPS - 1) << "the browser's toast lasts 60 frames";
}

// The page shows the renderer's screens and the texts; the canvas keeps the panels and buttons.
TEST_F(GameplayTest, PaintsNeitherThePagesScreensNorItsTexts) {
    make(true);
    frame();
    EXPECT_EQ(read_pixel(game->screen(), {game->screen()->w / 2, 120}), COLORS.BACKGROUND)
        << "the menu's title is the page's";
    press_key(SDLK_SPACE);
    const Rect& button = game->layout().options.at(0);
    EXPECT_EQ(read_pixel(game->screen(), {button.centerx(), button.centery()}), COLORS.WHITE)
        << "a button without its label";
    EXPECT_EQ(read_pixel(game->screen(), {game->screen()->w / 2, 40}), COLORS.BACKGROUND)
        << "no top bar on the canvas";
}

TEST_F(GameplayTest, KeepsTheDesktopFrameFreeOfPageTexts) {
    make(false);
    for (const SDL_Keycode key : {SDLK_SPACE, SDLK_RIGHT, SDLK_RETURN}) {
        press_key(key);
        EXPECT_TRUE(page_texts(game->frame_record()).empty()) << game->state().screen;
    }
}

TEST(CssColor, WritesSixLowerCaseDigits) {
    EXPECT_EQ(css_color(Colour{255, 255, 255}), "#ffffff");
    EXPECT_EQ(css_color(Colour{50, 55, 62}), "#32373e");
    EXPECT_EQ(css_color(Colour{0, 10, 171}), "#000aab");
}

}  // namespace
