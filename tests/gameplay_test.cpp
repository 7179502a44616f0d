// The question screen and the per-frame drawing, through the real engine with pushed SDL events.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "screen_ops.h"

namespace {

namespace states = GAME_STATES;

std::string text_of(const StyleValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<int>(&value)) {
        return std::to_string(*number);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return std::to_string(*real).substr(0, 4);
    }
    return "colour";
}

std::string describe(const WebContentBlock& block) {
    std::string description;
    for (const auto& [key, value] : block.entries) {
        description += key + "=" + text_of(value) + " ";
    }
    return description;
}

class GameplayTest : public GameFixture {
protected:
    std::vector<std::string> calls;

    void make(bool web_overlay, Size screen = {1440, 900}) {
        game.reset();
        game = make_game(screen, {}, web_overlay);
    }

    // Records every renderer operation the engine calls, in place of drawing it.
    void record_renderer() {
        UIRenderer& renderer = *game->ui_renderer;
        renderer.draw_menu = [this] { calls.push_back("menu"); };
        renderer.draw_license = [this](int offset) {
            calls.push_back("license " + std::to_string(offset));
        };
        renderer.draw_feedback = [this](const std::string& text, Colour) {
            calls.push_back("feedback " + text);
        };
        renderer.draw_level_complete = [this](const std::vector<std::string>& lines, bool last) {
            calls.push_back("level_complete " + lines.at(0) + (last ? " last" : ""));
        };
        renderer.draw_game_complete = [this](const std::vector<std::string>& lines) {
            calls.push_back("game_complete " + lines.at(0));
        };
        renderer.draw_top_bar = [this](const std::vector<std::string>& left,
                                       const std::optional<std::string>& center,
                                       const std::optional<std::vector<std::string>>& right) {
            std::string call = "top_bar";
            for (const std::string& line : left) {
                call += " [" + line + "]";
            }
            call += " {" + center.value_or("") + "}";
            for (const std::string& line : right.value_or(std::vector<std::string>{})) {
                call += " [" + line + "]";
            }
            calls.push_back(call);
        };
    }

    void answer_right() { click_right_option(); }
};

TEST_F(GameplayTest, DrawsTheStatesScreenThroughTheRenderer) {
    make(false);
    record_renderer();
    frame();
    press_key(SDLK_i);
    push_wheel(-2);
    frame();
    press_key(SDLK_ESCAPE);
    press_key(SDLK_SPACE);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "menu", "license 0", "license 2", "menu",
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
    EXPECT_EQ(game->state, states::FEEDBACK);
    frame();
    EXPECT_EQ(game->state, states::PLAYING);
    EXPECT_FALSE(still_marked()) << "the next question is painted, without the toast";
    mark();
    frame();
    EXPECT_TRUE(still_marked()) << "and then kept";
}

TEST_F(GameplayTest, SumsUpAGameAnsweredRightThroughout) {
    make(false);
    record_renderer();
    press_key(SDLK_SPACE);
    while (game->state != states::GAME_COMPLETE) {
        if (game->state == states::LEVEL_COMPLETE) {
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
    EXPECT_TRUE(game->_build_web_content_blocks().empty()) << "no blocks on the menu";
    press_key(SDLK_SPACE);
    const Trial& trial = levels->get_current_trial();
    ASSERT_EQ(trial.options.size(), 4U);
    const auto blocks = game->_build_web_content_blocks();
    ASSERT_EQ(blocks.size(), 5U);
    EXPECT_EQ(
        describe(*blocks[0]),
        "x=188 y=158 w=1064 h=224 text=" + trial.prompt +
            " fontSize=49 fontWeight=800 color=#32373e paddingX=16 paddingY=10 lineHeight=1.25 ");
    EXPECT_EQ(
        describe(*blocks[1]),
        "x=160 y=436 w=548 h=126 text=" + trial.options[0] +
            " fontSize=49 fontWeight=800 color=#32373e paddingX=14 paddingY=8 lineHeight=1.15 ");
    for (std::size_t index = 1; index < 4; ++index) {
        EXPECT_EQ(text_of(blocks[index + 1]->entries[4].second), trial.options[index]);
    }
    EXPECT_EQ(std::get<double>(blocks[0]->entries.back().second), 1.25);
    EXPECT_EQ(std::get<double>(blocks[1]->entries.back().second), 1.15);

    // The same screen gives the same list, frame after frame; the blocks are shared with the
    // caller.
    frame();
    const auto again = game->_build_web_content_blocks();
    ASSERT_EQ(again.size(), 5U);
    for (std::size_t index = 0; index < 5; ++index) {
        EXPECT_EQ(describe(*again[index]), describe(*blocks[index]));
    }
    EXPECT_EQ(game->_build_web_content_blocks()[0], game->_build_web_content_blocks()[0]);
    EXPECT_EQ(game->feedback_timer, 0);
    answer_right();
    EXPECT_EQ(game->feedback_timer, FPS - 1) << "the browser's toast lasts 60 frames";
}

TEST_F(GameplayTest, LeavesOutBlocksForEmptyTexts) {
    make(true);
    game->_reset_web_content_blocks();
    game->_add_web_content_block({1, 2, 3, 4}, "", {{"fontSize", 10}});
    EXPECT_TRUE(game->_build_web_content_blocks().empty());
    game->_add_web_content_block({1, 2, 3, 4}, "보기",
                                 {{"bgColor", Colour{255, 255, 255}},
                                  {"borderColor", std::string("#abcdef")},
                                  {"extra", 7}});
    ASSERT_EQ(game->_build_web_content_blocks().size(), 1U);
    EXPECT_EQ(describe(*game->_build_web_content_blocks()[0]),
              "x=1 y=2 w=3 h=4 text=보기 bgColor=#ffffff borderColor=#abcdef extra=7 ");
}

TEST_F(GameplayTest, KeepsTheDesktopBlockListEmpty) {
    make(false);
    for (const SDL_Keycode key : {SDLK_SPACE, SDLK_RIGHT, SDLK_RETURN}) {
        press_key(key);
        EXPECT_TRUE(game->_build_web_content_blocks().empty()) << game->state;
    }
    game->_add_web_content_block({0, 0, 10, 10}, "text", {});
    EXPECT_TRUE(game->_build_web_content_blocks().empty());
}

TEST(CssColor, WritesSixLowerCaseDigitsAndPassesOtherValues) {
    EXPECT_EQ(std::get<std::string>(css_color(Colour{255, 255, 255})), "#ffffff");
    EXPECT_EQ(std::get<std::string>(css_color(Colour{50, 55, 62})), "#32373e");
    EXPECT_EQ(std::get<std::string>(css_color(Colour{0, 10, 171})), "#000aab");
    EXPECT_EQ(std::get<std::string>(css_color(std::string("red"))), "red");
    EXPECT_EQ(std::get<int>(css_color(5)), 5);
}

}  // namespace
