// The game object of every four-choice game of the family: opens the window, owns all run-time
// state, turns input events into state changes, counts answers, times the feedback toast, opens and
// closes play sessions and runs the desktop frame loop. A game specialises it with its caption,
// session name and button columns, and supplies its questions through the level-manager contract.
//
// The engine also shows study screens before a level, a study text before a question's buttons, and
// pictures in place of a prompt or of answer labels, for any generator that supplies them.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "../geometry.h"
#include "../local_clock.h"
#include "../shared_session_logger.h"
#include "constants.h"
#include "language.h"
#include "level_contract.h"
#include "platform_utils.h"
#include "ui.h"

// A style value of a text block; colours become page colour texts when the block is made.
using StyleValue = std::variant<int, double, std::string, Colour>;
using StyleEntry = std::pair<std::string, StyleValue>;

// One positioned text for the browser page: "x", "y", "w", "h" and "text" first, then the style
// entries in the order the caller gave them.
struct WebContentBlock {
    std::vector<StyleEntry> entries;
};

// A colour as "#" and six lower-case hexadecimal digits; any other value unchanged.
StyleValue _css_color(const StyleValue& value);

// The folder of the generators' pictures: assets/icons under the resource base directory.
std::filesystem::path icon_folder();

// The picture file_name from the icon folder, reduced smoothly to fit max_size x max_size (never
// enlarged), with per-pixel alpha; absent when it cannot be loaded or its name would leave the
// folder. Each (file, max size) pair is loaded once per process, a failure included; the pictures
// live until the program ends. folder is for tests.
SDL_Surface* load_icon(const std::string& file_name, int max_size,
                       const std::filesystem::path& folder = icon_folder());

// The size a picture of the given size is reduced to under max_size; pictures that fit keep theirs.
Size icon_size(Size picture, int max_size);

// Where the parts of a study screen go.
struct StudyScreenLayout {
    Rect board;
    Rect title;     // meaningful with a title
    Point picture;  // top-left corner, meaningful with a picture
    std::vector<Rect> lines;
    int line_size{0};  // the lines' font size
    Rect hint;
};
StudyScreenLayout study_screen_layout(const Settings& settings, const Rect& board_rect,
                                      bool has_title, std::optional<Size> picture, int line_count);

// The study-text panel below the board and the hint under it.
struct StudyPanelLayout {
    Rect panel;
    Rect hint;
};
StudyPanelLayout study_panel_layout(const Settings& settings, const Rect& board_rect);

// The three class constants a game of the family changes.
struct GameConstants {
    std::string_view CAPTION;
    std::string_view SESSION_NAME;
    int OPTION_COLUMNS{2};
};

// What the program gives the game object when it is built; tests replace any of it.
struct EngineOptions {
    // The settings fixed at start; absent means load_settings().
    std::optional<Settings> settings;
    // The question generator; absent means this game's LevelManager on the real clock.
    std::unique_ptr<LevelManagerContract> level_manager;
    // Whether texts of the question screen become blocks for the browser page instead of pixels;
    // tests switch the browser behaviour on in a desktop build.
    bool web_overlay{IS_WEB_PLATFORM};
    // Where the generator's pictures are; tests point it at their own folder.
    std::filesystem::path icons{icon_folder()};
    // Where session rows go; absent means the family's session_logs directory.
    std::optional<std::filesystem::path> log_dir;
    // The clock that stamps session rows.
    LocalClock log_clock{read_local_clock};
};

// Steps that a host of the game (the browser page's bridge) runs around each frame's update and
// draw.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    virtual void before_update() = 0;
    virtual void before_draw() = 0;
    virtual void after_draw() = 0;
};

// Waits so that at most a given number of frames run per second.
class FrameClock {
public:
    // Sleeps until the next frame is due; a late frame restarts the pace instead of racing to catch
    // up.
    void tick(int frames_per_second);

private:
    Uint64 next_frame_{0};
};

class ChoiceGame {
public:
    static constexpr GameConstants CONSTANTS{"인지 훈련", "choice_game", 2};

    // Opens SDL and the window. Throws std::runtime_error naming SDL's reason when either fails.
    explicit ChoiceGame(EngineOptions options = {}, GameConstants game_constants = CONSTANTS);
    virtual ~ChoiceGame();
    ChoiceGame(const ChoiceGame&) = delete;
    ChoiceGame& operator=(const ChoiceGame&) = delete;

    // Consumes all pending events; false once the player closed the window.
    bool handle_events();
    // Advances the feedback countdown by one frame.
    void update();
    // Draws and presents one frame.
    void draw();
    // The desktop frame loop; shuts SDL down when the window is closed.
    void run();

    void start_level(int level_index);
    void _start_new_game();
    void _go_next_level();
    void _prepare_trial();
    // Lays out the board, the prompt and one button per option.
    void _layout(int option_count);
    void _handle_choice(int option_index);
    void _set_feedback(std::string_view message_key, Colour color);
    void _advance_after_feedback();
    void _pointer_pressed(Point pos);
    void _advance_study();
    void _ensure_session_started();
    void _finish_session(std::string_view status);

    void _draw_gameplay();
    void _draw_study_screen();
    // One text centred in rect: wrapped and drawn on the desktop, a page block in the browser.
    void _draw_center_text(const Rect& rect, std::string_view text, const Font& font, int font_size,
                           int weight = 800);
    void _reset_web_content_blocks();
    void _add_web_content_block(const Rect& rect, std::string_view text,
                                std::vector<StyleEntry> styles);
    // The frame's blocks in order; the blocks are shared, not copied.
    std::vector<std::shared_ptr<const WebContentBlock>> _build_web_content_blocks() const;

    // Study screens of the level are still being shown.
    bool level_study_active() const;

    // Closes the window and shuts SDL down; safe to call more than once.
    void shutdown_media();

    const GameConstants constants;
    const Settings settings;

    // The logical frame, SCREEN_WIDTH x SCREEN_HEIGHT; presented scaled to the window.
    SDL_Surface* screen() const { return screen_.get(); }
    SDL_Window* window() const { return window_.get(); }

    const bool web_overlay;
    const std::filesystem::path icons;
    FrameClock clock;
    LanguageManager language_manager;
    std::unique_ptr<LevelManagerContract> level_manager;
    std::unique_ptr<UIRenderer> ui_renderer;
    std::string state{GAME_STATES::MENU};
    int feedback_timer{0};  // frames left of the toast
    std::string feedback_text;
    Colour feedback_color{COLORS.SUCCESS};
    std::vector<Rect> option_rects;  // one per answer button, index = option index
    int keyboard_focus_index{0};
    std::vector<std::string> summary_lines;
    int license_scroll_offset{0};  // guide scroll position, in lines
    int total_score{0};            // right answers in the current game
    int total_trials{0};           // answers given in the current game
    bool pending_advance{false};
    bool study_phase{false};
    std::vector<StudyScreen> study_screens;
    int study_index{0};
    SessionLogger session_logger;
    bool session_active{false};
    Rect board_rect;
    Rect prompt_rect;
    std::vector<std::shared_ptr<const WebContentBlock>> _web_content_blocks;
    // Run around update and draw when set; the browser bridge sets them.
    std::unique_ptr<FrameHooks> frame_hooks;

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };

    void handle_key(SDL_Keycode key);
    // A press while study material shows moves through it; true when it did.
    bool step_through_study();
    // A mouse or finger press in window coordinates, turned into the logical frame's pixels.
    void handle_pointer(PointerEvent event);
    PointerEvent pointer_from_window_pixel(int x, int y) const;
    PointerEvent pointer_from_finger(float x, float y) const;
    Size window_size() const;
    void present();
    // The frame itself, without the hooks around it.
    void draw_frame();
    // The question screen but for the focus ring; then the ring over it.
    void draw_question_still();
    void keep_question_layer(std::string signature);
    void draw_focus_ring();
    // Everything the next frame's pixels depend on; a frame with the same signature as the last one
    // is neither drawn nor presented again. Reads question_signature_, which draw_frame sets first.
    std::string frame_signature() const;
    // What the question screen's still part (everything but the focus ring) depends on.
    std::string question_screen_signature() const;

    bool media_open_{false};
    std::string last_frame_signature_;
    // The question screen's still part, drawn once per question: moving the focus or raising the
    // toast then costs a copy instead of drawing every panel and text again.
    SurfacePtr question_layer_;
    std::string question_layer_signature_;
    // The question screen's signature for the frame being drawn, made once per frame.
    std::string question_signature_;
    // The study screens' line fonts by size, opened on first use.
    std::map<int, Font> study_fonts_;
    bool redraw_needed_{true};
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Surface, SurfaceDeleter> screen_;
};
