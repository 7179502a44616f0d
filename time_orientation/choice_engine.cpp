#include "choice_engine.h"

#include <algorithm>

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

std::unique_ptr<LevelManagerContract> default_level_manager() {
    return std::make_unique<LevelManager>();
}

std::optional<std::filesystem::path> default_recovery_dir() {
    const auto data = per_user_data_directory();
    return data ? std::optional(*data / "recovery") : std::nullopt;
}

}  // namespace

ChoiceGame::ChoiceGame(EngineOptions options, GameConstants game_constants)
    : settings_(options.settings ? *options.settings : load_settings()),
      media_(game_constants.CAPTION, {settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT},
             !IS_WEB_PLATFORM, options.fullscreen),
      web_overlay_(options.web_overlay),
      icons_(options.icons),
      ui_renderer_(std::make_unique<UIRenderer>(media_.frame(), settings_)),
      rules_(game_constants, settings_,
             options.level_manager ? std::move(options.level_manager) : default_level_manager(),
             SessionLogger(std::string(game_constants.SESSION_NAME), options.log_dir,
                           std::move(options.log_clock),
                           options.recovery_dir ? options.recovery_dir : default_recovery_dir(),
                           std::move(options.after_append)),
             // The page's toast is shorter: it fades out on its own after a second.
             options.web_overlay ? std::min(FEEDBACK_DURATION, FPS) : FEEDBACK_DURATION,
             std::move(options.elapsed), ui_renderer_->records_button_area()) {}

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
            rules_.stop();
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
            rules_.apply(*wish);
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
    const Size logical{settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT};
    const Rect area = letterbox_area(media_.window_size(), logical);
    return {window_to_logical({x, y}, area, logical), std::nullopt, std::nullopt};
}

PointerEvent ChoiceGame::pointer_from_finger(float x, float y) const {
    // A finger comes normalised to the window; re-normalise it to the frame shown inside the bars.
    const Size window = media_.window_size();
    const Rect area = letterbox_area(window, {settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT});
    const double frame_x = (static_cast<double>(x) * window.width - area.x) / area.w;
    const double frame_y = (static_cast<double>(y) * window.height - area.y) / area.h;
    return {std::nullopt, frame_x, frame_y};
}

std::optional<Point> ChoiceGame::logical_point(PointerEvent event) const {
    return get_touch_pos(event, {settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT});
}

void ChoiceGame::update() {
    rules_.tick();
}

void ChoiceGame::draw() {
    record_frame();
    paint_frame();
}

void ChoiceGame::record_frame() {
    const RuleState& state = rules_.state();
    recording_.clear();
    recording_.texts_on_page = web_overlay_;
    recording_.add(draw_op::Fill{COLORS.BACKGROUND});
    switch (state.screen) {
        case GameState::menu:
            recording_.add(draw_op::Menu{});
            break;
        case GameState::playing:
        case GameState::feedback:
            _draw_gameplay();
            if (state.feedback_timer > 0) {
                recording_.add(draw_op::Toast{state.feedback_text, state.feedback_color});
            }
            break;
        case GameState::level_complete:
            recording_.add(draw_op::LevelSummary{state.summary_lines, false});
            break;
        case GameState::game_complete:
            recording_.add(draw_op::GameSummary{{"전체 점수 " + std::to_string(state.total_score) +
                                                 " / " + std::to_string(state.total_trials)}});
            break;
        case GameState::guide:
            recording_.add(draw_op::Guide{state.guide_scroll_offset});
            break;
        case GameState::records:
            if (state.records) {
                recording_.add(draw_op::Records{state.records, web_overlay_});
            }
            break;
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
            paint_ops(recording_, 0, layer_size, frame, *ui_renderer_);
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
    paint_ops(recording_, layer_size, ops.size(), frame, *ui_renderer_);
    media_.present(
        COLORS.BACKGROUND,
        redraw_needed_ ? std::nullopt : areas_that_differ(presented_, recording_, *ui_renderer_));
    copied_pixels_ = media_.copied_pixels();
    redraw_needed_ = false;
    std::swap(presented_, recording_);
}

void ChoiceGame::_draw_gameplay() {
    if (rules_.level_study_active()) {
        _draw_study_screen();
        return;
    }
    draw_question_still();
    recording_.mark_layer();
    draw_focus_ring();
}

void ChoiceGame::draw_question_still() {
    const RuleState& state = rules_.state();
    const LanguageManager& language = rules_.language();
    const Trial& trial = rules_.level_manager().get_current_trial();
    const LevelInfo info = rules_.level_manager().get_level_info();
    recording_.add(draw_op::TopBar{
        {language.get_text("level") + " " + std::to_string(info.level),
         language.get_text("question") + " " + std::to_string(info.question) + " / " +
             std::to_string(info.total_questions)},
        language.get_text(state.study_phase ? "study_now" : "pick_answer"),
        std::vector<std::string>{language.get_text("score") + " " + std::to_string(info.score)}});
    recording_.add(draw_op::Panel{state.board_rect, COLORS.WHITE, COLORS.PANEL_BORDER, 24});
    const Font& font_medium = ui_renderer_->font_medium;
    if (trial.image.empty()) {
        _draw_center_text(state.prompt_rect, trial.prompt, font_medium, settings_.FONT_SIZE_MEDIUM,
                          800);
    } else if (SDL_Surface* picture =
                   load_icon(trial.image, std::min(300, state.board_rect.h - 24), icons_)) {
        recording_.add(draw_op::Image{picture,
                                      {state.board_rect.centerx() - Rect::floor_half(picture->w),
                                       state.board_rect.centery() - Rect::floor_half(picture->h)}});
    } else if (!web_overlay_) {
        recording_.add(
            draw_op::WrappedText{state.prompt_rect, trial.prompt, &font_medium, COLORS.BLACK});
    }
    if (state.study_phase) {
        const StudyPanelLayout layout = study_panel_layout(settings_, state.board_rect);
        recording_.add(draw_op::Panel{layout.panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18});
        _draw_center_text(layout.panel, trial.study_text, font_medium, settings_.FONT_SIZE_MEDIUM,
                          800);
        _draw_center_text(layout.hint, language.get_text("study_continue"),
                          ui_renderer_->font_small, settings_.FONT_SIZE_SMALL, 700);
        return;
    }
    for (std::size_t index = 0; index < state.option_rects.size(); ++index) {
        const Rect& rect = state.option_rects[index];
        if (!trial.option_images.empty()) {
            recording_.add(draw_op::Panel{rect, COLORS.WHITE, COLORS.PANEL_BORDER, 18, 3});
            SDL_Surface* picture =
                index < trial.option_images.size()
                    ? load_icon(trial.option_images[index], std::min(rect.w, rect.h) - 16, icons_)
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
        recording_.add(draw_op::Button{rect, web_overlay_ ? std::string() : std::string(option),
                                       &font_medium, COLORS.WHITE, COLORS.PANEL_BORDER,
                                       COLORS.BLACK});
        if (web_overlay_ && !option.empty()) {
            recording_.add(draw_op::PageText{rect, std::string(option), settings_.FONT_SIZE_MEDIUM,
                                             800, COLORS.BLACK, 14, 8, 1.15});
        }
    }
}

void ChoiceGame::_draw_study_screen() {
    const RuleState& state = rules_.state();
    const LanguageManager& language = rules_.language();
    const StudyScreen& screen = state.study_screens[static_cast<std::size_t>(state.study_index)];
    recording_.add(
        draw_op::TopBar{{language.get_text("level") + " " +
                         std::to_string(rules_.level_manager().get_level_info().level)},
                        language.get_text("study_now"),
                        std::vector<std::string>{std::to_string(state.study_index + 1) + " / " +
                                                 std::to_string(state.study_screens.size())}});
    SDL_Surface* picture = screen.image.empty() ? nullptr : load_icon(screen.image, 260, icons_);
    const StudyScreenLayout layout = study_screen_layout(
        settings_, state.board_rect, !screen.title.empty(),
        picture != nullptr ? std::optional<Size>(Size{picture->w, picture->h}) : std::nullopt,
        static_cast<int>(screen.lines.size()));
    recording_.add(draw_op::Panel{layout.board, COLORS.WHITE, COLORS.PANEL_BORDER, 24});
    auto font = study_fonts_.find(layout.line_size);
    if (font == study_fonts_.end()) {
        font = study_fonts_.emplace(layout.line_size, load_ui_font(layout.line_size)).first;
    }
    if (!screen.title.empty()) {
        _draw_center_text(layout.title, screen.title, ui_renderer_->font_medium,
                          settings_.FONT_SIZE_MEDIUM, 800);
    }
    if (picture != nullptr) {
        recording_.add(draw_op::Image{picture, layout.picture});
    }
    for (std::size_t index = 0; index < screen.lines.size(); ++index) {
        _draw_center_text(layout.lines[index], screen.lines[index], font->second, layout.line_size,
                          800);
    }
    _draw_center_text(layout.hint, language.get_text("study_continue"), ui_renderer_->font_small,
                      settings_.FONT_SIZE_SMALL, 700);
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
    const RuleState& state = rules_.state();
    // The ring is for keyboard players: to anyone else a framed answer reads as the suggested one.
    if (state.study_phase || state.option_rects.empty() || !state.keyboard_in_use) {
        return;
    }
    const auto focus = static_cast<std::size_t>(
        std::clamp(state.keyboard_focus_index, 0, static_cast<int>(state.option_rects.size()) - 1));
    recording_.add(draw_op::FocusRing{state.option_rects[focus], COLORS.ACCENT});
}

void ChoiceGame::_draw_center_text(const Rect& rect, std::string_view text, const Font& font,
                                   int font_size, int weight) {
    if (!web_overlay_) {
        recording_.add(draw_op::WrappedText{rect, std::string(text), &font, COLORS.BLACK});
    } else if (!text.empty()) {
        recording_.add(draw_op::PageText{rect, std::string(text), font_size, weight, COLORS.BLACK,
                                         16, 10, 1.25});
    }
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
            clock_.tick(FPS);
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
