// The fixture of the tests that play the real game: a game on a pinned clock and seed, writing its
// session rows into a temporary directory, driven frame by frame through SDL's real event queue.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game.h"
#include "levels.h"
#include "test_support.h"
#include "web_dom_overlay.h"

// The texts the last frame hands the browser page, in order.
inline std::vector<draw_op::PageText> page_texts(const FrameRecord& record) {
    std::vector<draw_op::PageText> texts;
    for (const DrawOp& op : record.ops) {
        if (const auto* text = std::get_if<draw_op::PageText>(&op)) {
            texts.push_back(*text);
        }
    }
    return texts;
}

class GameFixture : public ::testing::Test {
protected:
    TempDir temp;
    ManualClock clock{at(2028, 12, 31, 21)};
    std::unique_ptr<Game> game;
    // This game's generator when the game was made with it, else null.
    LevelManager* levels{nullptr};
    bool running{true};
    // What the game's answer timer reads; tests move it.
    std::chrono::milliseconds elapsed{0};
    // The voice and the sounds the next game gets; silent ones when null.
    std::shared_ptr<Speaker> speaker;
    std::shared_ptr<SoundPlayer> sounds;

    // A game of the given screen size; without a generator, this game's own on the pinned clock
    // with seed 42. web_overlay switches the browser page's behaviour on.
    std::unique_ptr<Game> make_game(Size screen = {1440, 900},
                                    std::unique_ptr<LevelManagerContract> generator = {},
                                    bool web_overlay = false) {
        EngineOptions options;
        options.settings = settings_for_screen(screen);
        levels = nullptr;
        if (!generator) {
            auto manager = std::make_unique<LevelManager>(clock.reader(), 42);
            levels = manager.get();
            generator = std::move(manager);
        }
        options.level_manager = std::move(generator);
        options.log_dir = temp.path();
        options.log_clock = clock.reader();
        options.recovery_dir = temp.path() / "recovery";
        options.elapsed = [this] { return elapsed; };
        if (web_overlay) {
            show_on_page(options);
        }
        options.speaker = speaker;
        options.sounds = sounds;
        return std::make_unique<Game>(std::move(options));
    }

    // One pass of the frame loop, without the wait.
    virtual void frame() {
        running = game->handle_events();
        game->update();
        game->draw();
    }
    void frames(int count) {
        for (int index = 0; index < count; ++index) {
            frame();
        }
    }
    void press_key(SDL_Keycode key) {
        push_key(key);
        frame();
    }
    void click(Point point, Uint8 button = SDL_BUTTON_LEFT) {
        push_mouse_press(point.x, point.y, button);
        frame();
    }
    Point centre_of_option(int index) const {
        const Rect& rect = game->layout().options.at(static_cast<std::size_t>(index));
        return {rect.centerx(), rect.centery()};
    }
    int right_option() const {
        return game->rules().level_manager().get_current_trial().correct_index;
    }
    // Presses the right answer's button.
    void click_right_option() { click(centre_of_option(right_option())); }
};
