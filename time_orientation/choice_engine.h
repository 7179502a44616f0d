// The game object of every four-choice game of the family: the rule book (rule_book.h) in a window.
// It turns SDL's input events into the rule book's intents in one place, records each frame's
// drawing operations from what the rule book holds and paints and presents a frame only when its
// record changed, and runs the desktop frame loop. A game specialises it with its caption, session
// name and button columns, and supplies its questions through the level-manager contract.
//
// The engine also shows study screens before a level, a study text before a question's buttons, and
// pictures in place of a prompt or of answer labels, for any generator that supplies them.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "constants.h"
#include "frame_pacing.h"
#include "frame_painter.h"
#include "frame_record.h"
#include "game_window.h"
#include "geometry.h"
#include "icons.h"
#include "language.h"
#include "level_contract.h"
#include "local_clock.h"
#include "platform.h"
#include "pointer_input.h"
#include "presenter.h"
#include "rule_book.h"
#include "shapes.h"
#include "shared_session_logger.h"
#include "study_layout.h"
#include "ui.h"

// The settings of this run (constants.h), computed on the first call and fixed afterwards: the
// program calls it before the game object exists. On the desktop the first call measures the
// desktop (query_desktop_size, which starts SDL's video subsystem for as long as that takes); the
// browser build is always 1440 x 900.
const Settings& load_settings();

// What the program gives the game object when it is built; tests replace any of it.
struct EngineOptions {
    // The settings fixed at start; absent means load_settings().
    std::optional<Settings> settings;
    // The question generator; absent means this game's LevelManager on the real clock.
    std::unique_ptr<LevelManagerContract> level_manager;
    // What the browser page takes over from each recorded frame before it is painted: the page's
    // bridge sets it (show_on_page) for the browser's entry and for tests in a desktop build; the
    // desktop paints the frame as recorded.
    std::function<void(FrameRecord&, const Settings&)> page_frame;
    // How many frames the feedback toast stays; absent means FEEDBACK_DURATION.
    std::optional<int> feedback_frames;
    // Where the generator's pictures are; tests point it at their own folder.
    std::filesystem::path icons{icon_folder()};
    // Where session rows go; absent means the family's session_logs directory.
    std::optional<std::filesystem::path> log_dir;
    // The clock that stamps session rows.
    LocalClock log_clock{read_local_clock};
    // Where rows the log folder refuses at exit are kept until the next start; absent means
    // recovery/ in the player's data folder.
    std::optional<std::filesystem::path> recovery_dir;
    // The clock that times the answers.
    ElapsedClock elapsed{steady_elapsed};
    // Start in the desktop's full screen (F11 toggles it while the game runs).
    bool fullscreen{false};
    // Called after every row the log appends (the browser saves its storage then).
    std::function<void()> after_append;
    // Where frames are shown instead of the window: the browser page's canvas.
    PutAreas canvas;
    // The voice that reads aloud and the player of the sounds; silent ones when absent.
    std::shared_ptr<Speaker> speaker;
    std::shared_ptr<SoundPlayer> sounds;
};

class ChoiceGame {
public:
    static constexpr GameConstants CONSTANTS{ENGINE_CAPTION, "choice_game", 2};

    // Opens SDL and the window. Throws std::runtime_error naming SDL's reason when either fails.
    explicit ChoiceGame(EngineOptions options = {}, GameConstants game_constants = CONSTANTS);
    virtual ~ChoiceGame() = default;
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    // Consumes all pending events; false once the player closed the window (the open session is
    // then closed "stopped").
    bool handle_events();
    // One frame of the rules: the feedback countdown.
    void update();
    // Records the frame; paints and presents it when it differs from the last one presented.
    void draw();
    // The desktop frame loop, until the window is closed. While nothing moves it sleeps until the
    // next event instead of running frames.
    void run();
    // The player closed the game: the open session ends "stopped".
    void stop() { rules_.stop(); }
    // A press of a control of the menu, a summary, the picker or the corner; true when it was
    // taken. A press ends any hold of the corner's door.
    bool take(const Action& action, PressedBy by = PressedBy::control) {
        rules_.apply(intent::Release{});
        return rules_.take(action, by);
    }
    // Nothing will change until the next input: no toast counts down.
    bool still() const { return !rules_.animating(); }
    // How many pixels the last frame copied to the window (or the page's canvas).
    std::size_t copied_pixels() const { return painter_.copied_pixels(); }

    const RuleBook& rules() const { return rules_; }
    // The rules for an intent or a scenario step from outside the window (tools and tests).
    RuleBook& rules() { return rules_; }
    const RuleState& state() const { return rules_.state(); }
    const PlayState& play() const { return rules_.play().state(); }
    const QuestionLayout& layout() const { return rules_.layout(); }
    // The record of the last frame drawn.
    const FrameRecord& frame_record() const { return painter_.presented(); }
    // Paints the last frame again, whole, without showing it (for checks of every text drawn).
    void repaint_whole() { painter_.repaint_whole(*ui_renderer_); }
    // Whether the texts go to the browser page instead of into the frame.
    const UIRenderer& renderer() const { return *ui_renderer_; }

    // The logical frame, SCREEN_WIDTH x SCREEN_HEIGHT; presented scaled to the window.
    SDL_Surface* screen() const { return media_.frame(); }
    SDL_Window* window() const { return media_.window(); }

    // The intent an input event stands for, if any; every SDL event is read here.
    std::optional<Intent> intent_of(const SDL_Event& event) const;

private:
    // A mouse or finger position in window terms, as a point of the logical frame.
    std::optional<Point> _logical_point(PointerEvent event) const;
    PointerEvent _pointer_from_window_pixel(int x, int y) const;
    PointerEvent _pointer_from_finger(float x, float y) const;
    void _record_frame();
    // What the menu shows for whoever plays.
    MenuView _menu_view() const;
    // How far the corner's door has been held, in percent; -1 while it is not.
    int _door_percent() const;
    // The summary's buttons as the rules placed them, and the keyboard's ring among them.
    SummaryButtons _summary_buttons() const;
    // SDL takes text (and shows the input method) exactly while the corner's name field wants it.
    void _follow_text_field();
    // Records the question screen: its still layer, then the focus ring.
    void _draw_gameplay();
    void _draw_question_still();
    void _draw_focus_ring();
    void _draw_study_screen();
    // Records the shapes of a laid-out part of the screen (the practice's aids, the group round).
    void _record_shapes(const Shapes& shapes);
    // The font of a type size: the renderer's, or the group round's.
    const Font& _font_of(TypeSize size);
    // The game's font at a size, opened on first use.
    const Font& _font_at(int size);
    // font, or the largest smaller size at which label fits a button of rect between words.
    const Font& _button_font(std::string_view label, const Rect& rect, const Font& font);
    // One text centred in rect, wrapped; weight is the page's for it where the page shows it.
    void _draw_center_text(const Rect& rect, std::string_view text, const Font& font,
                           int weight = 800);

    const Settings settings_;
    // Released after everything that draws with it.
    GameWindow media_;
    const std::function<void(FrameRecord&, const Settings&)> page_frame_;
    const std::filesystem::path icons_;
    std::unique_ptr<UIRenderer> ui_renderer_;
    RuleBook rules_;
    FrameClock clock_;

    std::unique_ptr<Presenter> presenter_;
    FramePainter painter_;
    FrameRecord recording_;
    bool taking_text_{false};
    // The study screens' and the group round's fonts by size, opened on first use.
    std::map<int, Font> study_fonts_;
};
