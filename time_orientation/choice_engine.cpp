#include "choice_engine.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

#include "../keyboard_nav.h"
#include "../screen_ops.h"
#include "../senior_helpers.h"
#include "levels.h"

#include <SDL_image.h>

void FrameClock::tick(int frames_per_second) {
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 frame_length = frequency / static_cast<Uint64>(frames_per_second);
    Uint64 now = SDL_GetPerformanceCounter();
    if (next_frame_ == 0 || now > next_frame_ + frame_length) {
        next_frame_ = now + frame_length;
        return;
    }
    // Sleeps in whole milliseconds and never spins: the frames keep their pace on average because
    // each deadline follows the last one, not the moment the wait ended.
    while (now < next_frame_) {
        const Uint64 remaining_ms = (next_frame_ - now) * 1000 / frequency;
        if (remaining_ms == 0) {
            break;
        }
        SDL_Delay(static_cast<Uint32>(remaining_ms));
        now = SDL_GetPerformanceCounter();
    }
    next_frame_ += frame_length;
}

namespace {

// SDL counts each subsystem's users, so a game object that closes leaves others' SDL running.
constexpr Uint32 MEDIA_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;

std::unique_ptr<LevelManagerContract> default_level_manager() {
    return std::make_unique<LevelManager>();
}

std::runtime_error sdl_failure(std::string_view what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

ChoiceGame::ChoiceGame(EngineOptions options, GameConstants game_constants)
    : constants(game_constants),
      settings(options.settings ? *options.settings : load_settings()),
      web_overlay(options.web_overlay),
      icons(options.icons),
      level_manager(options.level_manager ? std::move(options.level_manager)
                                          : default_level_manager()),
      session_logger(std::string(game_constants.SESSION_NAME), options.log_dir,
                     std::move(options.log_clock)) {
    setup_platform_environment();
    if constexpr (IS_WEB_PLATFORM) {
        // Keys reach the game while its canvas has the focus, so the page's buttons keep theirs.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    }
    if (SDL_InitSubSystem(MEDIA_SUBSYSTEMS) != 0) {
        throw sdl_failure("cannot start SDL");
    }
    media_open_ = true;
    // Without a graphics card SDL would present through a CPU OpenGL rasteriser, several times
    // slower than copying the frame straight to the window.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const Uint32 flags = IS_WEB_PLATFORM ? 0U : static_cast<Uint32>(SDL_WINDOW_RESIZABLE);
    window_.reset(SDL_CreateWindow(std::string(game_constants.CAPTION).c_str(),
                                   SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT, flags));
    if (!window_) {
        shutdown_media();
        throw sdl_failure("cannot open the window");
    }
    screen_.reset(SDL_CreateRGBSurfaceWithFormat(0, settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT,
                                                 32, SDL_PIXELFORMAT_XRGB8888));
    if (!screen_) {
        shutdown_media();
        throw sdl_failure("cannot create the frame");
    }
    ui_renderer = std::make_unique<UIRenderer>(screen_.get(), language_manager, settings);
}

ChoiceGame::~ChoiceGame() {
    shutdown_media();
}

void ChoiceGame::shutdown_media() {
    ui_renderer.reset();
    window_.reset();
    if (media_open_) {
        SDL_QuitSubSystem(MEDIA_SUBSYSTEMS);
        media_open_ = false;
    }
}

bool ChoiceGame::level_study_active() const {
    return study_index < static_cast<int>(study_screens.size());
}

bool ChoiceGame::handle_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT:
                _finish_session("stopped");
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    _finish_session("stopped");
                    return false;
                }
                // The window's pixels were lost or resized: show the frame again.
                redraw_needed_ = true;
                break;
            case SDL_KEYDOWN:
                // A held key repeats; only the first press counts.
                if (event.key.repeat == 0) {
                    handle_key(event.key.keysym.sym);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also reports every touch as a synthetic mouse press; the finger event already
                // counted it, so one touch stays one press.
                if (event.button.button == SDL_BUTTON_LEFT &&
                    event.button.which != SDL_TOUCH_MOUSEID) {
                    handle_pointer(pointer_from_window_pixel(event.button.x, event.button.y));
                }
                break;
            case SDL_FINGERDOWN:
                handle_pointer(pointer_from_finger(event.tfinger.x, event.tfinger.y));
                break;
            case SDL_MOUSEWHEEL:
                if (state == GAME_STATES::LICENSE) {
                    const int amount = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                           ? -event.wheel.y
                                           : event.wheel.y;
                    license_scroll_offset = std::max(0, license_scroll_offset - amount);
                }
                break;
            default:
                break;
        }
    }
    return true;
}

void ChoiceGame::handle_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_i:
            if (state == GAME_STATES::MENU) {
                state = GAME_STATES::LICENSE;
            }
            return;
        case SDLK_ESCAPE:
            if (state == GAME_STATES::LICENSE) {
                state = GAME_STATES::MENU;
            } else if (state == GAME_STATES::PLAYING || state == GAME_STATES::FEEDBACK) {
                _finish_session("stopped");
                state = GAME_STATES::MENU;
            }
            return;
        case SDLK_LEFT:
        case SDLK_RIGHT:
        case SDLK_UP:
        case SDLK_DOWN:
            if (state == GAME_STATES::PLAYING && !study_phase && !level_study_active()) {
                keyboard_focus_index = move_rect_focus(option_rects, keyboard_focus_index, key);
            }
            return;
        case SDLK_SPACE:
        case SDLK_RETURN:
            if (state == GAME_STATES::MENU) {
                _start_new_game();
            } else if (state == GAME_STATES::PLAYING) {
                if (!step_through_study()) {
                    _handle_choice(keyboard_focus_index);
                }
            } else if (state == GAME_STATES::LEVEL_COMPLETE) {
                _go_next_level();
            } else if (state == GAME_STATES::GAME_COMPLETE) {
                state = GAME_STATES::MENU;
            }
            return;
        default:
            return;
    }
}

Size ChoiceGame::window_size() const {
    int width = settings.SCREEN_WIDTH;
    int height = settings.SCREEN_HEIGHT;
    if (window_) {
        SDL_GetWindowSize(window_.get(), &width, &height);
    }
    return {width, height};
}

PointerEvent ChoiceGame::pointer_from_window_pixel(int x, int y) const {
    const Size logical{settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT};
    const Rect area = letterbox_area(window_size(), logical);
    return {window_to_logical({x, y}, area, logical), std::nullopt, std::nullopt};
}

PointerEvent ChoiceGame::pointer_from_finger(float x, float y) const {
    // A finger comes normalised to the window; re-normalise it to the frame shown inside the bars.
    const Size window = window_size();
    const Rect area = letterbox_area(window, {settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT});
    const double frame_x = (static_cast<double>(x) * window.width - area.x) / area.w;
    const double frame_y = (static_cast<double>(y) * window.height - area.y) / area.h;
    return {std::nullopt, frame_x, frame_y};
}

void ChoiceGame::handle_pointer(PointerEvent event) {
    if (const auto pos = get_touch_pos(event, {settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT})) {
        _pointer_pressed(*pos);
    }
}

bool ChoiceGame::step_through_study() {
    if (level_study_active()) {
        _advance_study();
        return true;
    }
    if (study_phase) {
        study_phase = false;
        return true;
    }
    return false;
}

void ChoiceGame::_pointer_pressed(Point pos) {
    if (state == GAME_STATES::MENU) {
        _start_new_game();
    } else if (state == GAME_STATES::PLAYING) {
        if (!step_through_study()) {
            for (int index = 0; index < static_cast<int>(option_rects.size()); ++index) {
                if (option_rects[static_cast<std::size_t>(index)].contains(pos.x, pos.y)) {
                    _handle_choice(index);
                    break;
                }
            }
        }
    } else if (state == GAME_STATES::LEVEL_COMPLETE) {
        _go_next_level();
    } else if (state == GAME_STATES::GAME_COMPLETE || state == GAME_STATES::LICENSE) {
        state = GAME_STATES::MENU;
    }
}

void ChoiceGame::update() {
    if (frame_hooks) {
        frame_hooks->before_update();
    }
    if (feedback_timer <= 0) {
        return;
    }
    feedback_timer -= 1;
    if (feedback_timer == 0 && state == GAME_STATES::FEEDBACK) {
        _advance_after_feedback();
    }
}

std::string ChoiceGame::frame_signature() const {
    std::string signature = state;
    const auto add = [&signature](const auto& value) {
        signature += '\x1f';
        if constexpr (std::is_convertible_v<decltype(value), std::string_view>) {
            signature += value;
        } else {
            signature += std::to_string(value);
        }
    };
    if (state == GAME_STATES::LICENSE) {
        add(license_scroll_offset);
    } else if (state == GAME_STATES::LEVEL_COMPLETE) {
        for (const std::string& line : summary_lines) {
            add(line);
        }
    } else if (state == GAME_STATES::GAME_COMPLETE) {
        add(total_score);
        add(total_trials);
    } else if (state == GAME_STATES::PLAYING || state == GAME_STATES::FEEDBACK) {
        add(question_signature_);
        add(keyboard_focus_index);
        add(feedback_timer > 0 ? 1 : 0);
        if (feedback_timer > 0) {
            add(feedback_text);
            add(feedback_color.r * 65536 + feedback_color.g * 256 + feedback_color.b);
        }
    }
    return signature;
}

std::string ChoiceGame::question_screen_signature() const {
    std::string signature;
    const auto add = [&signature](std::string_view text) {
        signature += text;
        signature += '\x1f';
    };
    const LevelInfo info = level_manager->get_level_info();
    const Trial& trial = level_manager->get_current_trial();
    for (const int value :
         {info.level, info.question, info.total_questions, info.score, study_index,
          study_phase ? 1 : 0, static_cast<int>(option_rects.size())}) {
        add(std::to_string(value));
    }
    add(trial.prompt);
    add(trial.image);
    add(trial.study_text);
    for (const std::string& option : trial.options) {
        add(option);
    }
    for (const std::string& image : trial.option_images) {
        add(image);
    }
    return signature;
}

void ChoiceGame::draw() {
    if (frame_hooks) {
        frame_hooks->before_draw();
    }
    draw_frame();
    if (frame_hooks) {
        frame_hooks->after_draw();
    }
}

void ChoiceGame::draw_frame() {
    _reset_web_content_blocks();
    // In the browser the page's state is rebuilt from every frame, so every frame is drawn there.
    if (!web_overlay) {
        const bool play_state = state == GAME_STATES::PLAYING || state == GAME_STATES::FEEDBACK;
        question_signature_ = play_state ? question_screen_signature() : std::string();
        std::string signature = frame_signature();
        if (signature == last_frame_signature_) {
            // The frame still holds these pixels; a window that lost them only needs them again.
            if (redraw_needed_) {
                redraw_needed_ = false;
                present();
            }
            return;
        }
        last_frame_signature_ = std::move(signature);
        redraw_needed_ = false;
    }
    fill_surface(screen_.get(), COLORS.BACKGROUND);
    if (state == GAME_STATES::MENU) {
        ui_renderer->draw_menu();
    } else if (state == GAME_STATES::PLAYING || state == GAME_STATES::FEEDBACK) {
        _draw_gameplay();
        if (feedback_timer > 0) {
            ui_renderer->draw_feedback(feedback_text, feedback_color);
        }
    } else if (state == GAME_STATES::LEVEL_COMPLETE) {
        ui_renderer->draw_level_complete(summary_lines, false);
    } else if (state == GAME_STATES::GAME_COMPLETE) {
        ui_renderer->draw_game_complete(
            {"전체 점수 " + std::to_string(total_score) + " / " + std::to_string(total_trials)});
    } else if (state == GAME_STATES::LICENSE) {
        ui_renderer->draw_license(license_scroll_offset);
    }
    present();
}

void ChoiceGame::_draw_gameplay() {
    if (level_study_active()) {
        _draw_study_screen();
        return;
    }
    // The still part comes from the layer while it shows the same question; the browser build draws
    // everything each frame, since its text blocks are made while drawing.
    if (web_overlay) {
        draw_question_still();
    } else {
        if (question_layer_ && question_signature_ == question_layer_signature_) {
            copy_surface(question_layer_.get(), screen_.get());
        } else {
            draw_question_still();
            keep_question_layer(question_signature_);
        }
    }
    draw_focus_ring();
}

void ChoiceGame::keep_question_layer(std::string signature) {
    if (!question_layer_) {
        question_layer_.reset(
            SDL_CreateRGBSurfaceWithFormat(0, screen_->w, screen_->h, 32, screen_->format->format));
    }
    if (question_layer_) {
        copy_surface(screen_.get(), question_layer_.get());
        question_layer_signature_ = std::move(signature);
    } else {
        question_layer_signature_.clear();
    }
}

void ChoiceGame::draw_question_still() {
    const Trial& trial = level_manager->get_current_trial();
    const LevelInfo info = level_manager->get_level_info();
    ui_renderer->draw_top_bar(
        {language_manager.get_text("level") + " " + std::to_string(info.level),
         language_manager.get_text("question") + " " + std::to_string(info.question) + " / " +
             std::to_string(info.total_questions)},
        language_manager.get_text(study_phase ? "study_now" : "pick_answer"),
        std::vector<std::string>{language_manager.get_text("score") + " " +
                                 std::to_string(info.score)});
    draw_panel(screen_.get(), board_rect, COLORS.WHITE, COLORS.PANEL_BORDER, 24);
    const Font& font_medium = ui_renderer->font_medium;
    if (trial.image.empty()) {
        _draw_center_text(prompt_rect, trial.prompt, font_medium, settings.FONT_SIZE_MEDIUM, 800);
    } else if (SDL_Surface* picture =
                   load_icon(trial.image, std::min(300, board_rect.h - 24), icons)) {
        blit_image(screen_.get(), picture,
                   {board_rect.centerx() - Rect::floor_half(picture->w),
                    board_rect.centery() - Rect::floor_half(picture->h)});
    } else if (!web_overlay) {
        draw_wrapped_text(screen_.get(), trial.prompt, font_medium, COLORS.BLACK, prompt_rect);
    }
    if (study_phase) {
        const StudyPanelLayout layout = study_panel_layout(settings, board_rect);
        draw_panel(screen_.get(), layout.panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18);
        _draw_center_text(layout.panel, trial.study_text, font_medium, settings.FONT_SIZE_MEDIUM,
                          800);
        _draw_center_text(layout.hint, language_manager.get_text("study_continue"),
                          ui_renderer->font_small, settings.FONT_SIZE_SMALL, 700);
        return;
    }
    for (std::size_t index = 0; index < option_rects.size(); ++index) {
        const Rect& rect = option_rects[index];
        if (!trial.option_images.empty()) {
            draw_panel(screen_.get(), rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3);
            SDL_Surface* picture =
                index < trial.option_images.size()
                    ? load_icon(trial.option_images[index], std::min(rect.w, rect.h) - 16, icons)
                    : nullptr;
            if (picture != nullptr) {
                blit_image(screen_.get(), picture,
                           {rect.centerx() - Rect::floor_half(picture->w),
                            rect.centery() - Rect::floor_half(picture->h)});
            }
            continue;
        }
        const std::string_view option =
            index < trial.options.size() ? std::string_view(trial.options[index]) : "";
        draw_button(screen_.get(), rect, web_overlay ? std::string_view() : option, font_medium,
                    COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK);
        if (web_overlay) {
            _add_web_content_block(rect, option,
                                   {{"fontSize", settings.FONT_SIZE_MEDIUM},
                                    {"fontWeight", 800},
                                    {"color", COLORS.BLACK},
                                    {"paddingX", 14},
                                    {"paddingY", 8},
                                    {"lineHeight", 1.15}});
        }
    }
}

void ChoiceGame::_draw_study_screen() {
    const StudyScreen& screen = study_screens[static_cast<std::size_t>(study_index)];
    ui_renderer->draw_top_bar({language_manager.get_text("level") + " " +
                               std::to_string(level_manager->get_level_info().level)},
                              language_manager.get_text("study_now"),
                              std::vector<std::string>{std::to_string(study_index + 1) + " / " +
                                                       std::to_string(study_screens.size())});
    SDL_Surface* picture = screen.image.empty() ? nullptr : load_icon(screen.image, 260, icons);
    const StudyScreenLayout layout = study_screen_layout(
        settings, board_rect, !screen.title.empty(),
        picture != nullptr ? std::optional<Size>(Size{picture->w, picture->h}) : std::nullopt,
        static_cast<int>(screen.lines.size()));
    draw_panel(screen_.get(), layout.board, COLORS.WHITE, COLORS.PANEL_BORDER, 24);
    auto font = study_fonts_.find(layout.line_size);
    if (font == study_fonts_.end()) {
        font = study_fonts_.emplace(layout.line_size, load_ui_font(layout.line_size)).first;
    }
    if (!screen.title.empty()) {
        _draw_center_text(layout.title, screen.title, ui_renderer->font_medium,
                          settings.FONT_SIZE_MEDIUM, 800);
    }
    if (picture != nullptr) {
        blit_image(screen_.get(), picture, layout.picture);
    }
    for (std::size_t index = 0; index < screen.lines.size(); ++index) {
        _draw_center_text(layout.lines[index], screen.lines[index], font->second, layout.line_size,
                          800);
    }
    _draw_center_text(layout.hint, language_manager.get_text("study_continue"),
                      ui_renderer->font_small, settings.FONT_SIZE_SMALL, 700);
}

namespace {

int floor_divide(int value, int divisor) {
    const int quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

StudyScreenLayout study_screen_layout(const Settings& settings, const Rect& board_rect,
                                      bool has_title, std::optional<Size> picture, int line_count) {
    const int title_height = static_cast<int>(settings.FONT_SIZE_MEDIUM * 1.6);
    const int hint_height = static_cast<int>(settings.FONT_SIZE_SMALL * 1.8);
    StudyScreenLayout layout;
    layout.board = {board_rect.x, board_rect.y, board_rect.w,
                    settings.SCREEN_HEIGHT - board_rect.y - 110};
    const int used = 52 + (has_title ? title_height : 0) + (picture ? picture->height + 14 : 0);
    const int room = layout.board.h - used;
    layout.line_size = settings.FONT_SIZE_MEDIUM;
    int step = title_height + 4;
    if (line_count > 0 && step * line_count > room) {
        step = std::max(static_cast<int>(settings.FONT_SIZE_SMALL * 1.25),
                        floor_divide(room, line_count));
        layout.line_size = std::max(settings.FONT_SIZE_SMALL, static_cast<int>(step / 1.5));
    }
    int y = layout.board.y + 26;
    if (has_title) {
        layout.title = {layout.board.x + 24, y, layout.board.w - 48, title_height};
        y = layout.title.bottom() + 10;
    }
    if (picture) {
        layout.picture = {layout.board.centerx() - Rect::floor_half(picture->width), y};
        y += picture->height + 14;
    }
    for (int index = 0; index < line_count; ++index) {
        layout.lines.push_back({layout.board.x + 30, y, layout.board.w - 60, step});
        y += step;
    }
    layout.hint = {layout.board.x, layout.board.bottom() + 16, layout.board.w, hint_height};
    return layout;
}

StudyPanelLayout study_panel_layout(const Settings& settings, const Rect& board_rect) {
    StudyPanelLayout layout;
    layout.panel = {board_rect.x, board_rect.bottom() + 26, board_rect.w,
                    static_cast<int>(settings.FONT_SIZE_MEDIUM * 2.2)};
    layout.hint = {board_rect.x, layout.panel.bottom() + 18, board_rect.w,
                   static_cast<int>(settings.FONT_SIZE_SMALL * 1.8)};
    return layout;
}

std::filesystem::path icon_folder() {
    return std::filesystem::path(get_resource_path("assets")) / "icons";
}

Size icon_size(Size picture, int max_size) {
    const double scale = std::min({static_cast<double>(max_size) / picture.width,
                                   static_cast<double>(max_size) / picture.height, 1.0});
    if (scale >= 1.0) {
        return picture;
    }
    return {std::max(1, static_cast<int>(picture.width * scale)),
            std::max(1, static_cast<int>(picture.height * scale))};
}

namespace {

// A name that stays inside the icon folder: relative, without a root or any ".." step.
bool stays_in_folder(const std::filesystem::path& name) {
    if (name.empty() || name.has_root_name() || name.has_root_directory()) {
        return false;
    }
    return std::none_of(name.begin(), name.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

SurfacePtr read_icon(const std::filesystem::path& path, int max_size) {
    const SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (!loaded || loaded->w <= 0 || loaded->h <= 0 || max_size <= 0) {
        return nullptr;
    }
    SurfacePtr picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!picture) {
        return nullptr;
    }
    const Size size = icon_size({picture->w, picture->h}, max_size);
    if (size.width != picture->w || size.height != picture->h) {
        picture = scale_area_average(picture.get(), size);
    }
    if (picture) {
        SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    }
    return picture;
}

}  // namespace

SDL_Surface* load_icon(const std::string& file_name, int max_size,
                       const std::filesystem::path& folder) {
    // The one cache of the whole process: pictures are decoded once and kept for the program's
    // life, and a failed load is remembered so the disk is tried once per pair.
    static std::map<std::pair<std::string, int>, SurfacePtr> _IMAGE_CACHE;
    const std::filesystem::path name(file_name);
    const std::filesystem::path path = folder / name;
    const auto key = std::make_pair(path.string(), max_size);
    if (const auto found = _IMAGE_CACHE.find(key); found != _IMAGE_CACHE.end()) {
        return found->second.get();
    }
    SurfacePtr picture = stays_in_folder(name) ? read_icon(path, max_size) : nullptr;
    SDL_Surface* result = picture.get();
    _IMAGE_CACHE.emplace(key, std::move(picture));
    return result;
}

void ChoiceGame::draw_focus_ring() {
    if (study_phase || option_rects.empty()) {
        return;
    }
    const auto focus = static_cast<std::size_t>(
        std::clamp(keyboard_focus_index, 0, static_cast<int>(option_rects.size()) - 1));
    draw_rect_focus(screen_.get(), option_rects[focus], COLORS.ACCENT);
}

void ChoiceGame::_draw_center_text(const Rect& rect, std::string_view text, const Font& font,
                                   int font_size, int weight) {
    if (web_overlay) {
        _add_web_content_block(rect, text,
                               {{"fontSize", font_size},
                                {"fontWeight", weight},
                                {"color", COLORS.BLACK},
                                {"paddingX", 16},
                                {"paddingY", 10},
                                {"lineHeight", 1.25}});
        return;
    }
    draw_wrapped_text(screen_.get(), text, font, COLORS.BLACK, rect);
}

void ChoiceGame::_reset_web_content_blocks() {
    _web_content_blocks = {};
}

void ChoiceGame::_add_web_content_block(const Rect& rect, std::string_view text,
                                        std::vector<StyleEntry> styles) {
    if (!web_overlay || text.empty()) {
        return;
    }
    auto block = std::make_shared<WebContentBlock>();
    block->entries = {
        {"x", rect.x}, {"y", rect.y}, {"w", rect.w}, {"h", rect.h}, {"text", std::string(text)}};
    for (auto& [key, value] : styles) {
        if (key == "color" || key == "bgColor" || key == "borderColor") {
            value = _css_color(value);
        }
        block->entries.emplace_back(std::move(key), std::move(value));
    }
    _web_content_blocks.push_back(std::move(block));
}

std::vector<std::shared_ptr<const WebContentBlock>> ChoiceGame::_build_web_content_blocks() const {
    return _web_content_blocks;
}

StyleValue _css_color(const StyleValue& value) {
    if (const auto* colour = std::get_if<Colour>(&value)) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", colour->r, colour->g, colour->b);
        return std::string(text);
    }
    return value;
}

void ChoiceGame::present() {
    SDL_Surface* target = SDL_GetWindowSurface(window_.get());
    if (target == nullptr) {
        return;
    }
    const Size logical{settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT};
    if (target->w == logical.width && target->h == logical.height) {
        copy_surface(screen_.get(), target);
    } else {
        // The window was resized: show the whole frame as large as fits, with bars around it.
        const Colour bars = COLORS.BACKGROUND;
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, bars.r, bars.g, bars.b));
        SDL_Rect area_rect;
        const Rect area = letterbox_area({target->w, target->h}, logical);
        area_rect = {area.x, area.y, area.w, area.h};
        if (target->format->format != screen_->format->format ||
            SDL_SoftStretchLinear(screen_.get(), nullptr, target, &area_rect) != 0) {
            SDL_BlitScaled(screen_.get(), nullptr, target, &area_rect);
        }
    }
    SDL_UpdateWindowSurface(window_.get());
}

void ChoiceGame::run() {
    bool running = true;
    while (running) {
        running = handle_events();
        update();
        draw();
        clock.tick(FPS);
    }
    shutdown_media();
}

void ChoiceGame::_start_new_game() {
    total_score = 0;
    total_trials = 0;
    start_level(0);
}

void ChoiceGame::_go_next_level() {
    level_manager->next_level();
    start_level(level_manager->current_level);
}

void ChoiceGame::start_level(int level_index) {
    _ensure_session_started();
    level_manager->start_level(level_index);
    study_screens = level_manager->study_screens;
    study_index = 0;
    _prepare_trial();
}

void ChoiceGame::_prepare_trial() {
    const Trial& trial = level_manager->get_current_trial();
    _layout(static_cast<int>(trial.options.size()));
    keyboard_focus_index = 0;
    pending_advance = false;
    study_phase = !trial.study_text.empty();
    state = GAME_STATES::PLAYING;
}

void ChoiceGame::_layout(int option_count) {
    const int board_width = std::min(1120, settings.SCREEN_WIDTH - 80);
    const int board_left = Rect::floor_half(settings.SCREEN_WIDTH - board_width);
    board_rect = {board_left, 130, board_width, 280};
    prompt_rect = board_rect.inflate(-56, -56);

    const int columns = constants.OPTION_COLUMNS;
    const int rows = std::max(1, (option_count + columns - 1) / columns);
    constexpr int gap = 24;
    const int button_width = (board_width - gap * (columns - 1)) / columns;
    const int room_below = settings.SCREEN_HEIGHT - 410 - 64;
    const int button_height = std::clamp((room_below - gap * (rows - 1)) / rows, 88, 126);
    constexpr int first_row_top = 410 + 26;

    option_rects.clear();
    for (int index = 0; index < option_count; ++index) {
        const int row = index / columns;
        const int column = index % columns;
        option_rects.push_back({board_left + column * (button_width + gap),
                                first_row_top + row * (button_height + gap), button_width,
                                button_height});
    }
}

void ChoiceGame::_handle_choice(int option_index) {
    if (state != GAME_STATES::PLAYING || study_phase || level_study_active()) {
        return;
    }
    if (option_index < 0 || option_index >= static_cast<int>(option_rects.size())) {
        return;
    }
    const bool correct = level_manager->check_answer(option_index);
    total_trials += 1;
    if (correct) {
        total_score += 1;
        session_logger.increment("correct_actions");
        _set_feedback("correct", COLORS.SUCCESS);
    } else {
        session_logger.increment("wrong_actions");
        _set_feedback("wrong", COLORS.ERROR);
    }
    session_logger.set_metric("score", total_score);
    pending_advance = true;
    state = GAME_STATES::FEEDBACK;
}

void ChoiceGame::_set_feedback(std::string_view message_key, Colour color) {
    feedback_text = language_manager.get_text(message_key);
    feedback_color = color;
    feedback_timer = web_overlay ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION;
}

void ChoiceGame::_advance_after_feedback() {
    if (!pending_advance) {
        state = GAME_STATES::PLAYING;
        return;
    }
    if (level_manager->next_trial()) {
        _prepare_trial();
        return;
    }
    const LevelInfo info = level_manager->get_level_info();
    summary_lines = {"이번 단계 점수 " + std::to_string(info.score) + " / " +
                     std::to_string(info.total_questions)};
    if (level_manager->is_last_level()) {
        state = GAME_STATES::GAME_COMPLETE;
        _finish_session("completed");
    } else {
        state = GAME_STATES::LEVEL_COMPLETE;
    }
}

void ChoiceGame::_advance_study() {
    study_index += 1;
}

void ChoiceGame::_ensure_session_started() {
    if (!session_active) {
        session_logger.start(language_manager.get_current_language());
        session_active = true;
    }
}

void ChoiceGame::_finish_session(std::string_view status) {
    if (session_active) {
        session_logger.finish(status);
        session_active = false;
    }
}
