#include "choice_engine.h"

#include <algorithm>
#include <cstdio>

#include "../keyboard_nav.h"
#include "../screen_ops.h"
#include "../utf8.h"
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

namespace states = GAME_STATES;

std::unique_ptr<LevelManagerContract> default_level_manager() {
    return std::make_unique<LevelManager>();
}

std::optional<std::filesystem::path> default_recovery_dir() {
    const auto data = per_user_data_directory();
    return data ? std::optional(*data / "recovery") : std::nullopt;
}

}  // namespace

ChoiceGame::ChoiceGame(EngineOptions options, GameConstants game_constants)
    : RuleBook(game_constants, options.settings ? *options.settings : load_settings(),
               options.level_manager ? std::move(options.level_manager) : default_level_manager(),
               SessionLogger(std::string(game_constants.SESSION_NAME), options.log_dir,
                             std::move(options.log_clock),
                             options.recovery_dir ? options.recovery_dir : default_recovery_dir()),
               // The page's toast is shorter: it fades out on its own after a second.
               options.web_overlay ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION,
               std::move(options.elapsed)),
      media_(game_constants.CAPTION, {settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT},
             !IS_WEB_PLATFORM, options.fullscreen),
      web_overlay(options.web_overlay),
      icons(options.icons),
      ui_renderer(std::make_unique<UIRenderer>(media_.frame(), language_manager, settings)) {
    records_button = ui_renderer->records_button_area();
    record_renderer_screens();
}

void ChoiceGame::record_renderer_screens() {
    UIRenderer& renderer = *ui_renderer;
    renderer.draw_menu = [this] { recording_.add(draw_op::Menu{}); };
    renderer.draw_license = [this](int offset) { recording_.add(draw_op::Guide{offset}); };
    renderer.draw_feedback = [this](const std::string& text, Colour colour) {
        recording_.add(draw_op::Toast{text, colour});
    };
    renderer.draw_level_complete = [this](const std::vector<std::string>& lines, bool last) {
        recording_.add(draw_op::LevelSummary{lines, last});
    };
    renderer.draw_game_complete = [this](const std::vector<std::string>& lines) {
        recording_.add(draw_op::GameSummary{lines});
    };
    renderer.draw_top_bar = [this](const std::vector<std::string>& left,
                                   const std::optional<std::string>& center,
                                   const std::optional<std::vector<std::string>>& right) {
        recording_.add(draw_op::TopBar{left, center, right});
    };
}

namespace {

// Whether after this window event the window may not show the last frame any more: it was
// uncovered, shown again or resized. Focus and pointer changes leave its pixels alone.
bool window_lost_pixels(Uint8 window_event) {
    switch (window_event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool ChoiceGame::handle_events() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            stop();
            return false;
        }
        if (event.type == SDL_WINDOWEVENT) {
            redraw_needed_ = redraw_needed_ || window_lost_pixels(event.window.event);
            media_.fit_with_borders();
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                   event.key.keysym.sym == SDLK_F11 && !IS_WEB_PLATFORM) {
            // Full screen for kiosks and low vision; the frame is scaled and letterboxed.
            media_.set_fullscreen(!media_.fullscreen());
            redraw_needed_ = true;
        } else if (const std::optional<Intent> wish = intent_of(event)) {
            apply(*wish);
        }
    }
    return true;
}

std::optional<Intent> ChoiceGame::intent_of(const SDL_Event& event) const {
    switch (event.type) {
        case SDL_KEYDOWN:
            // A held key repeats; only the first press counts.
            if (event.key.repeat != 0) {
                return std::nullopt;
            }
            switch (event.key.keysym.sym) {
                case SDLK_i:
                    return intent::OpenGuide{};
                case SDLK_r:
                    return intent::OpenRecords{};
                case SDLK_ESCAPE:
                    return intent::Back{};
                case SDLK_LEFT:
                    return intent::MoveFocus{FocusDirection::left};
                case SDLK_RIGHT:
                    return intent::MoveFocus{FocusDirection::right};
                case SDLK_UP:
                    return intent::MoveFocus{FocusDirection::up};
                case SDLK_DOWN:
                    return intent::MoveFocus{FocusDirection::down};
                case SDLK_SPACE:
                case SDLK_RETURN:
                    return intent::Confirm{};
                default:
                    return std::nullopt;
            }
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports every touch as a synthetic mouse press; the finger event already
            // counted it, so one touch stays one press.
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            if (const auto point =
                    logical_point(pointer_from_window_pixel(event.button.x, event.button.y))) {
                return intent::PressAt{*point};
            }
            return std::nullopt;
        case SDL_FINGERDOWN:
            if (const auto point =
                    logical_point(pointer_from_finger(event.tfinger.x, event.tfinger.y))) {
                return intent::PressAt{*point};
            }
            return std::nullopt;
        case SDL_MOUSEWHEEL:
            // A positive amount turns the wheel away from the player, back toward the top. The
            // amount is taken as SDL reports it: where the platform flips it (natural
            // scrolling), the text follows the fingers as the player expects.
            return intent::ScrollGuide{-event.wheel.y};
        default:
            return std::nullopt;
    }
}

PointerEvent ChoiceGame::pointer_from_window_pixel(int x, int y) const {
    const Size logical{settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT};
    const Rect area = letterbox_area(media_.window_size(), logical);
    return {window_to_logical({x, y}, area, logical), std::nullopt, std::nullopt};
}

PointerEvent ChoiceGame::pointer_from_finger(float x, float y) const {
    // A finger comes normalised to the window; re-normalise it to the frame shown inside the bars.
    const Size window = media_.window_size();
    const Rect area = letterbox_area(window, {settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT});
    const double frame_x = (static_cast<double>(x) * window.width - area.x) / area.w;
    const double frame_y = (static_cast<double>(y) * window.height - area.y) / area.h;
    return {std::nullopt, frame_x, frame_y};
}

std::optional<Point> ChoiceGame::logical_point(PointerEvent event) const {
    return get_touch_pos(event, {settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT});
}

void ChoiceGame::update() {
    if (frame_hooks) {
        frame_hooks->before_update();
    }
    tick();
}

void ChoiceGame::draw() {
    if (frame_hooks) {
        frame_hooks->before_draw();
    }
    record_frame();
    paint_frame();
    if (frame_hooks) {
        frame_hooks->after_draw();
    }
}

void ChoiceGame::record_frame() {
    recording_.clear();
    _reset_web_content_blocks();
    recording_.add(draw_op::Fill{COLORS.BACKGROUND});
    if (state == states::MENU) {
        ui_renderer->draw_menu();
    } else if (in_play()) {
        _draw_gameplay();
        if (feedback_timer > 0) {
            ui_renderer->draw_feedback(feedback_text, feedback_color);
        }
    } else if (state == states::LEVEL_COMPLETE) {
        ui_renderer->draw_level_complete(summary_lines, false);
    } else if (state == states::GAME_COMPLETE) {
        ui_renderer->draw_game_complete(
            {"전체 점수 " + std::to_string(total_score) + " / " + std::to_string(total_trials)});
    } else if (state == states::LICENSE) {
        ui_renderer->draw_license(license_scroll_offset);
    } else if (state == states::RECORDS && records) {
        recording_.add(draw_op::Records{records, web_overlay});
    }
}

void ChoiceGame::paint_frame() {
    copied_pixels_ = 0;
    if (recording_ == presented_) {
        // The frame still holds these pixels; a window that lost them only needs them again.
        if (redraw_needed_) {
            redraw_needed_ = false;
            media_.present(COLORS.BACKGROUND, std::nullopt);
            copied_pixels_ = media_.copied_pixels();
        }
        return;
    }
    SDL_Surface* frame = media_.frame();
    const std::vector<DrawOp>& ops = recording_.ops;
    const std::size_t layer_size = recording_.layer_size;
    if (layer_size > 0) {
        const bool same_layer = layer_ && layer_ops_.size() == layer_size &&
                                std::equal(layer_ops_.begin(), layer_ops_.end(), ops.begin());
        if (same_layer) {
            copy_surface(layer_.get(), frame);
        } else {
            paint_ops(ops, 0, layer_size, frame, *ui_renderer);
            if (!layer_) {
                layer_.reset(SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32,
                                                            frame->format->format));
            }
            if (layer_) {
                copy_surface(frame, layer_.get());
                layer_ops_.assign(ops.begin(),
                                  ops.begin() + static_cast<std::ptrdiff_t>(layer_size));
            }
        }
    }
    paint_ops(ops, layer_size, ops.size(), frame, *ui_renderer);
    media_.present(
        COLORS.BACKGROUND,
        redraw_needed_ ? std::nullopt : areas_that_differ(presented_, recording_, *ui_renderer));
    copied_pixels_ = media_.copied_pixels();
    redraw_needed_ = false;
    std::swap(presented_, recording_);
}

void ChoiceGame::_draw_gameplay() {
    if (level_study_active()) {
        _draw_study_screen();
        return;
    }
    draw_question_still();
    recording_.mark_layer();
    draw_focus_ring();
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
    recording_.add(draw_op::Panel{board_rect, COLORS.WHITE, COLORS.PANEL_BORDER, 24});
    const Font& font_medium = ui_renderer->font_medium;
    if (trial.image.empty()) {
        _draw_center_text(prompt_rect, trial.prompt, font_medium, settings.FONT_SIZE_MEDIUM, 800);
    } else if (SDL_Surface* picture =
                   load_icon(trial.image, std::min(300, board_rect.h - 24), icons)) {
        recording_.add(draw_op::Image{picture,
                                      {board_rect.centerx() - Rect::floor_half(picture->w),
                                       board_rect.centery() - Rect::floor_half(picture->h)}});
    } else if (!web_overlay) {
        recording_.add(draw_op::WrappedText{prompt_rect, trial.prompt, &font_medium, COLORS.BLACK});
    }
    if (study_phase) {
        const StudyPanelLayout layout = study_panel_layout(settings, board_rect);
        recording_.add(draw_op::Panel{layout.panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18});
        _draw_center_text(layout.panel, trial.study_text, font_medium, settings.FONT_SIZE_MEDIUM,
                          800);
        _draw_center_text(layout.hint, language_manager.get_text("study_continue"),
                          ui_renderer->font_small, settings.FONT_SIZE_SMALL, 700);
        return;
    }
    for (std::size_t index = 0; index < option_rects.size(); ++index) {
        const Rect& rect = option_rects[index];
        if (!trial.option_images.empty()) {
            recording_.add(draw_op::Panel{rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3});
            SDL_Surface* picture =
                index < trial.option_images.size()
                    ? load_icon(trial.option_images[index], std::min(rect.w, rect.h) - 16, icons)
                    : nullptr;
            if (picture != nullptr) {
                recording_.add(draw_op::Image{picture,
                                              {rect.centerx() - Rect::floor_half(picture->w),
                                               rect.centery() - Rect::floor_half(picture->h)}});
            }
            continue;
        }
        const std::string_view option =
            index < trial.options.size() ? std::string_view(trial.options[index]) : "";
        recording_.add(draw_op::Button{rect, web_overlay ? std::string() : std::string(option),
                                       &font_medium, COLORS.WHITE, COLORS.PANEL_BORDER,
                                       COLORS.BLACK});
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
    recording_.add(draw_op::Panel{layout.board, COLORS.WHITE, COLORS.PANEL_BORDER, 24});
    auto font = study_fonts_.find(layout.line_size);
    if (font == study_fonts_.end()) {
        font = study_fonts_.emplace(layout.line_size, load_ui_font(layout.line_size)).first;
    }
    if (!screen.title.empty()) {
        _draw_center_text(layout.title, screen.title, ui_renderer->font_medium,
                          settings.FONT_SIZE_MEDIUM, 800);
    }
    if (picture != nullptr) {
        recording_.add(draw_op::Image{picture, layout.picture});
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
    const SurfacePtr loaded(IMG_Load(path_to_utf8(path).c_str()));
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
    static std::map<std::pair<std::string, int>, SurfacePtr> image_cache;
    const std::filesystem::path name = utf8_to_path(file_name);
    const std::filesystem::path path = folder / name;
    const auto key = std::make_pair(path_to_utf8(path), max_size);
    if (const auto found = image_cache.find(key); found != image_cache.end()) {
        return found->second.get();
    }
    SurfacePtr picture = stays_in_folder(name) ? read_icon(path, max_size) : nullptr;
    SDL_Surface* result = picture.get();
    image_cache.emplace(key, std::move(picture));
    return result;
}

void ChoiceGame::draw_focus_ring() {
    // The ring is for keyboard players: to anyone else a framed answer reads as the suggested one.
    if (study_phase || option_rects.empty() || !keyboard_in_use) {
        return;
    }
    const auto focus = static_cast<std::size_t>(
        std::clamp(keyboard_focus_index, 0, static_cast<int>(option_rects.size()) - 1));
    recording_.add(draw_op::FocusRing{option_rects[focus], COLORS.ACCENT});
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
    recording_.add(draw_op::WrappedText{rect, std::string(text), &font, COLORS.BLACK});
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
            value = css_color(value);
        }
        block->entries.emplace_back(std::move(key), std::move(value));
    }
    _web_content_blocks.push_back(std::move(block));
}

std::vector<std::shared_ptr<const WebContentBlock>> ChoiceGame::_build_web_content_blocks() const {
    return _web_content_blocks;
}

StyleValue css_color(const StyleValue& value) {
    if (const auto* colour = std::get_if<Colour>(&value)) {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", colour->r, colour->g, colour->b);
        return std::string(text);
    }
    return value;
}

bool ChoiceGame::still() const {
    return !animating() && !(frame_hooks && frame_hooks->busy());
}

void ChoiceGame::run() {
    bool running = true;
    while (running) {
        running = handle_events();
        update();
        draw();
        if (!running) {
            break;
        }
        if (still()) {
            // Nothing moves until the player does something: sleep until SDL has an event (input,
            // a window change, or the quit that a closing signal sends).
            SDL_WaitEvent(nullptr);
        } else {
            clock.tick(FPS);
        }
    }
}

bool FramePacer::due(double now_ms) {
    const double period = 1000.0 / frames_per_second_;
    if (!next_due_ || now_ms > *next_due_ + period) {
        // The first frame, or one after a pause: run now and pace from here.
        next_due_ = now_ms + period;
        return true;
    }
    if (now_ms + TOLERANCE_MS < *next_due_) {
        return false;
    }
    *next_due_ += period;
    return true;
}

void FramePacer::restart() {
    next_due_.reset();
}
