#include "choice_engine.h"

#include <algorithm>

#include "aid_layout.h"
#include "keyboard_nav.h"
#include "levels.h"
#include "overloaded.h"
#include "placement.h"
#include "resource_paths.h"
#include "round_layout.h"
#include "screen_ops.h"
#include "senior_helpers.h"
#include "ui_fonts.h"
#include "utf8.h"

namespace {

std::unique_ptr<LevelManagerContract> default_level_manager() {
    return std::make_unique<LevelManager>();
}

std::optional<std::filesystem::path> default_recovery_dir() {
    const auto data = per_user_data_directory();
    return data ? std::optional(*data / "recovery") : std::nullopt;
}

}  // namespace

const Settings& load_settings() {
    // The browser's canvas has one size, scaled by the page; a desktop window follows the desktop.
    static const Settings settings =
        IS_WEB_PLATFORM ? settings_for_screen(WEB_SCREEN) : choose_settings(query_desktop_size());
    return settings;
}

ChoiceGame::ChoiceGame(EngineOptions options, GameConstants game_constants)
    : settings_(options.settings ? *options.settings : load_settings()),
      media_(game_constants.CAPTION, {settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT},
             options.fullscreen),
      page_frame_(std::move(options.page_frame)),
      icons_(options.icons),
      ui_renderer_(std::make_unique<UIRenderer>(media_.frame(), settings_)),
      rules_(game_constants, settings_,
             options.level_manager ? std::move(options.level_manager) : default_level_manager(),
             SessionLogger(std::string(game_constants.SESSION_NAME), options.log_dir,
                           std::move(options.log_clock),
                           options.recovery_dir ? options.recovery_dir : default_recovery_dir(),
                           std::move(options.after_append)),
             options.feedback_frames.value_or(FEEDBACK_DURATION), std::move(options.elapsed),
             [renderer = ui_renderer_.get()](const MenuOffers& offers) {
                 return renderer->menu_area(offers).buttons;
             }),
      presenter_(options.canvas ? std::unique_ptr<Presenter>(
                                      std::make_unique<CanvasPresenter>(std::move(options.canvas)))
                                : std::make_unique<WindowPresenter>(media_.window())),
      painter_(media_.frame(), *presenter_) {
    // SDL starts taking text at start; the game takes it only while a name is being typed, so an
    // input method never swallows the game's keys.
    SDL_StopTextInput();
    rules_.use_voice(std::move(options.speaker), std::move(options.sounds));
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
            rules_.stop();
            return false;
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (window_lost_pixels(event.window.event)) {
                painter_.invalidate();
            }
            media_.fit_with_borders();
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0 &&
                   event.key.keysym.sym == SDLK_F11 && media_.toggle_fullscreen()) {
            // Full screen for kiosks and low vision; the frame is scaled and letterboxed.
            painter_.invalidate();
        } else if (const std::optional<Intent> wish = intent_of(event)) {
            rules_.apply(*wish);
        }
        _follow_text_field();
    }
    return true;
}

void ChoiceGame::_follow_text_field() {
    const bool wanted = rules_.wants_text();
    if (wanted == taking_text_) {
        return;
    }
    taking_text_ = wanted;
    if (!wanted) {
        SDL_StopTextInput();
        return;
    }
    // The input method's window opens beside the field, in the window's own pixels.
    const RuleState& state = rules_.state();
    if (state.controls && state.controls->field) {
        const Size logical{settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT};
        const Rect place = logical_to_window(
            state.controls->field->rect, letterbox_area(media_.window_size(), logical), logical);
        SDL_Rect window_place{place.x, place.y, place.w, place.h};
        SDL_SetTextInputRect(&window_place);
    }
    SDL_StartTextInput();
}

std::optional<Intent> ChoiceGame::intent_of(const SDL_Event& event) const {
    const bool typing = rules_.wants_text();
    switch (event.type) {
        case SDL_TEXTINPUT:
            if (typing) {
                return intent::TypeText{event.text.text};
            }
            return std::nullopt;
        case SDL_TEXTEDITING:
            if (typing) {
                return intent::Compose{event.edit.text};
            }
            return std::nullopt;
        case SDL_KEYUP:
        case SDL_FINGERUP:
            return intent::Release{};
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID) {
                return intent::Release{};
            }
            return std::nullopt;
        case SDL_KEYDOWN:
            // A held key repeats; only the first press counts, but Backspace goes on erasing.
            if (event.key.keysym.sym == SDLK_BACKSPACE) {
                return intent::EraseBack{};
            }
            if (event.key.repeat != 0) {
                return std::nullopt;
            }
            if (typing) {
                // Letters arrive as text; Return saves and Escape leaves.
                switch (event.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                        return intent::Confirm{};
                    case SDLK_ESCAPE:
                        return intent::Back{};
                    default:
                        return std::nullopt;
                }
            }
            if (const SDL_Keycode key = event.key.keysym.sym;
                (key >= SDLK_0 && key <= SDLK_9) || (key >= SDLK_KP_1 && key <= SDLK_KP_0)) {
                // Digits for the corner's PIN.
                const char digit = key >= SDLK_0 && key <= SDLK_9 ? static_cast<char>(key)
                                   : key == SDLK_KP_0             ? '0'
                                                      : static_cast<char>('1' + (key - SDLK_KP_1));
                return intent::TypeText{std::string(1, digit)};
            }
            switch (event.key.keysym.sym) {
                case SDLK_F2:
                    return intent::HoldCorner{};
                case SDLK_t:
                    return intent::OpenToday{};
                case SDLK_l:
                    return intent::ReadAgain{};
                case SDLK_p:
                    return intent::OpenPractice{};
                case SDLK_h:
                    return intent::ShowAid{};
                case SDLK_g:
                    return intent::OpenGroup{};
                case SDLK_TAB:
                    return intent::NextName{};
                case SDLK_PAGEDOWN:
                    return intent::StepOn{};
                case SDLK_PAGEUP:
                    return intent::StepBack{};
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
                    _logical_point(_pointer_from_window_pixel(event.button.x, event.button.y))) {
                return intent::PressAt{*point};
            }
            return std::nullopt;
        case SDL_FINGERDOWN:
            if (const auto point =
                    _logical_point(_pointer_from_finger(event.tfinger.x, event.tfinger.y))) {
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

PointerEvent ChoiceGame::_pointer_from_window_pixel(int x, int y) const {
    const Size logical{settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT};
    const Rect area = letterbox_area(media_.window_size(), logical);
    return {window_to_logical({x, y}, area, logical), std::nullopt, std::nullopt};
}

PointerEvent ChoiceGame::_pointer_from_finger(float x, float y) const {
    // A finger comes normalised to the window; re-normalise it to the frame shown inside the bars.
    const Size window = media_.window_size();
    const Rect area = letterbox_area(window, {settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT});
    const double frame_x = (static_cast<double>(x) * window.width - area.x) / area.w;
    const double frame_y = (static_cast<double>(y) * window.height - area.y) / area.h;
    return {std::nullopt, frame_x, frame_y};
}

std::optional<Point> ChoiceGame::_logical_point(PointerEvent event) const {
    return get_touch_pos(event, {settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT});
}

void ChoiceGame::update() {
    rules_.tick();
}

void ChoiceGame::draw() {
    _record_frame();
    if (page_frame_) {
        page_frame_(recording_, settings_);
    }
    painter_.paint(recording_, *ui_renderer_, COLORS.BACKGROUND);
    ui_renderer_->end_frame();
    for (const auto& [size, font] : study_fonts_) {
        font.end_frame();
    }
}

void ChoiceGame::_record_frame() {
    const RuleState& state = rules_.state();
    const PlayState& play = rules_.play().state();
    recording_.clear();
    recording_.add(draw_op::Fill{COLORS.BACKGROUND});
    switch (state.screen) {
        case GameState::menu:
            recording_.add(draw_op::Menu{_menu_view()});
            break;
        case GameState::today:
            recording_.add(draw_op::Today{rules_.level_manager().today_board()});
            break;
        case GameState::group:
            _record_shapes(
                round_shapes(settings_, rules_.group().layout(), round_view(rules_.group())));
            break;
        case GameState::picker:
        case GameState::corner:
        case GameState::group_setup:
            if (state.controls) {
                recording_.add(draw_op::Controls{state.controls,
                                                 state.keyboard_in_use
                                                     ? std::optional(state.keyboard_focus_index)
                                                     : std::nullopt,
                                                 _door_percent(), state.door_hint > 0});
            }
            break;
        case GameState::playing:
        case GameState::feedback:
            _draw_gameplay();
            if (play.feedback_timer > 0) {
                draw_op::Toast toast{play.feedback_text, play.feedback_color, std::nullopt};
                // On a low screen the toast would cover the bottom row of answers, which stay in
                // sight (the right one it names among them): the toast moves up into the board.
                toast.center_y =
                    toast_centre_clear_of(ui_renderer_->feedback_area(toast.text),
                                          rules_.layout().options, rules_.layout().board);
                recording_.add(std::move(toast));
            }
            break;
        case GameState::level_complete:
            recording_.add(draw_op::LevelSummary{play.summary_lines, false, _summary_buttons()});
            break;
        case GameState::game_complete:
            recording_.add(draw_op::GameSummary{
                {std::string(SCORE_TEXT::GAME) + " " + std::to_string(play.total_score) + " / " +
                 std::to_string(play.total_trials)},
                play.practice ? std::string(PEOPLE_TEXT::PRACTICE_DONE) : std::string(),
                _summary_buttons()});
            break;
        case GameState::guide:
            recording_.add(draw_op::Guide{state.guide_scroll_offset});
            break;
        case GameState::records:
            if (state.records) {
                recording_.add(draw_op::Records{state.records});
            }
            break;
    }
}

SummaryButtons ChoiceGame::_summary_buttons() const {
    const RuleState& state = rules_.state();
    return {state.controls,
            state.keyboard_in_use ? std::optional(state.keyboard_focus_index) : std::nullopt};
}

int ChoiceGame::_door_percent() const {
    const auto& held = rules_.state().door_held;
    return held ? *held * 100 / DOOR_HOLD_FRAMES : -1;
}

MenuView ChoiceGame::_menu_view() const {
    const RuleState& state = rules_.state();
    MenuView view;
    if (const Player* player = rules_.player()) {
        view.player_line = player->name + std::string(PEOPLE_TEXT::HONORIFIC);
    } else if (rules_.menu_offers_switch()) {
        view.player_line = std::string(PEOPLE_TEXT::GUEST);
    }
    if (rules_.menu_offers_level_one()) {
        view.level_line = std::to_string(rules_.people().continue_from()) +
                          std::string(PEOPLE_TEXT::CONTINUE_AFTER);
    }
    view.offers = rules_.menu_offers();
    if (state.keyboard_in_use && state.controls &&
        state.keyboard_focus_index < static_cast<int>(state.controls->controls.size())) {
        view.focus =
            state.controls->controls[static_cast<std::size_t>(state.keyboard_focus_index)].rect;
    }
    view.door_percent = _door_percent();
    view.door_hint = state.door_hint > 0;
    view.file_line = rules_.menu_file_line();
    return view;
}

void ChoiceGame::_draw_gameplay() {
    if (rules_.level_study_active()) {
        _draw_study_screen();
        return;
    }
    _draw_question_still();
    recording_.mark_layer();
    _draw_focus_ring();
}

void ChoiceGame::_draw_question_still() {
    const PlayState& play = rules_.play().state();
    const QuestionLayout& question = rules_.layout();
    const LanguageManager& language = rules_.language();
    const Trial& trial = rules_.level_manager().get_current_trial();
    const LevelInfo info = rules_.level_manager().get_level_info();
    recording_.add(draw_op::TopBar{
        play.practice ? std::vector<std::string>{std::string(PEOPLE_TEXT::PRACTICE),
                                                 language.get_text("question") + " " +
                                                     std::to_string(info.question)}
                      : std::vector<std::string>{language.get_text("level") + " " +
                                                     std::to_string(info.level),
                                                 language.get_text("question") + " " +
                                                     std::to_string(info.question) + " / " +
                                                     std::to_string(info.total_questions)},
        language.get_text(play.study_phase ? "study_now" : "pick_answer"),
        std::vector<std::string>{language.get_text("score") + " " + std::to_string(info.score)}});
    recording_.add(draw_op::Panel{question.board, COLORS.WHITE, COLORS.PANEL_BORDER, 24});
    const Font& font_medium = ui_renderer_->font_medium;
    if (play.aid_at) {
        _record_shapes(aid_shapes(settings_, question.board, aid_kind(trial.kind), trial.prompt,
                                  *play.aid_at));
    } else if (trial.image.empty()) {
        _draw_center_text(question.prompt, trial.prompt, font_medium, 800);
    } else if (SDL_Surface* picture =
                   load_icon(trial.image, std::min(300, question.board.h - 24), icons_)) {
        recording_.add(
            draw_op::Image{picture, centred_in(question.board, {picture->w, picture->h})});
    } else {
        recording_.add(draw_op::WrappedText{question.prompt, trial.prompt, &font_medium,
                                            COLORS.BLACK, 800, true});
    }
    if (play.study_phase) {
        const StudyPanelLayout layout = study_panel_layout(settings_, question.board);
        recording_.add(draw_op::Panel{layout.panel, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, 18});
        _draw_center_text(layout.panel, trial.study_text, font_medium, 800);
        _draw_center_text(layout.hint, language.get_text("study_continue"),
                          ui_renderer_->font_small, 700);
        return;
    }
    for (std::size_t index = 0; index < question.options.size(); ++index) {
        const Rect& rect = question.options[index];
        if (!trial.option_images.empty()) {
            recording_.add(draw_op::Panel{rect, COLORS.WHITE, COLORS.CONTROL_BORDER, 18, 3});
            SDL_Surface* picture =
                index < trial.option_images.size()
                    ? load_icon(trial.option_images[index], std::min(rect.w, rect.h) - 16, icons_)
                    : nullptr;
            if (picture != nullptr) {
                recording_.add(draw_op::Image{picture, centred_in(rect, {picture->w, picture->h})});
            }
            continue;
        }
        std::string option = index < trial.options.size() ? trial.options[index] : std::string();
        // After a wrong answer the right one is outlined in the toast's green and named so; the
        // wrong choice stays as it was.
        const bool right_shown = play.right_shown == static_cast<int>(index);
        if (right_shown && !option.empty()) {
            option += " · ";
            option += RIGHT_ANSWER_MARK;
        }
        const Font& font = _button_font(option, rect, font_medium);
        recording_.add(draw_op::Button{rect, std::move(option), &font, COLORS.WHITE,
                                       COLORS.CONTROL_BORDER, COLORS.BLACK});
        if (right_shown) {
            recording_.add(draw_op::Outline{rect, COLORS.SUCCESS_INK, 6});
        }
    }
    if (rules_.offers_read_again()) {
        const std::string label(SPEECH_TEXT::READ_AGAIN);
        recording_.add(draw_op::Button{question.read_again, label, &ui_renderer_->font_small,
                                       COLORS.SOFT_BLUE, COLORS.CONTROL_BORDER, COLORS.BLACK});
    }
    if (rules_.offers_aid()) {
        recording_.add(draw_op::Button{question.aid, std::string(PEOPLE_TEXT::AID),
                                       &ui_renderer_->font_small, COLORS.SOFT_BLUE,
                                       COLORS.CONTROL_BORDER, COLORS.BLACK});
    }
}

void ChoiceGame::_draw_study_screen() {
    const PlayState& play = rules_.play().state();
    const LanguageManager& language = rules_.language();
    const StudyScreen& screen = play.study_screens[static_cast<std::size_t>(play.study_index)];
    recording_.add(
        draw_op::TopBar{{language.get_text("level") + " " +
                         std::to_string(rules_.level_manager().get_level_info().level)},
                        language.get_text("study_now"),
                        std::vector<std::string>{std::to_string(play.study_index + 1) + " / " +
                                                 std::to_string(play.study_screens.size())}});
    SDL_Surface* picture = screen.image.empty() ? nullptr : load_icon(screen.image, 260, icons_);
    const StudyScreenLayout layout = study_screen_layout(
        settings_, rules_.layout().board, !screen.title.empty(),
        picture != nullptr ? std::optional<Size>(Size{picture->w, picture->h}) : std::nullopt,
        static_cast<int>(screen.lines.size()));
    recording_.add(draw_op::Panel{layout.board, COLORS.WHITE, COLORS.PANEL_BORDER, 24});
    const Font& lines_font = _font_at(layout.line_size);
    if (!screen.title.empty()) {
        _draw_center_text(layout.title, screen.title, ui_renderer_->font_medium, 800);
    }
    if (picture != nullptr) {
        recording_.add(draw_op::Image{picture, layout.picture});
    }
    for (std::size_t index = 0; index < screen.lines.size(); ++index) {
        _draw_center_text(layout.lines[index], screen.lines[index], lines_font, 800);
    }
    _draw_center_text(layout.hint, language.get_text("study_continue"), ui_renderer_->font_small,
                      700);
}

const Font& ChoiceGame::_font_at(int size) {
    auto font = study_fonts_.find(size);
    if (font == study_fonts_.end()) {
        font = study_fonts_.emplace(size, ui_renderer_->font_large.at_size(size)).first;
    }
    return font->second;
}

const Font& ChoiceGame::_font_of(TypeSize size) {
    switch (size) {
        case TypeSize::small:
            return ui_renderer_->font_small;
        case TypeSize::medium:
            return ui_renderer_->font_medium;
        case TypeSize::large:
            return ui_renderer_->font_large;
        case TypeSize::round_prompt:
            return _font_at(group_type(settings_).prompt);
        case TypeSize::round_choice:
            return _font_at(group_type(settings_).choice);
    }
    return ui_renderer_->font_small;
}

const Font& ChoiceGame::_button_font(std::string_view label, const Rect& rect, const Font& font) {
    const Rect room = button_label_room(rect);
    const Size size{room.w, room.h};
    if (fits_in(label, font, size, BUTTON_LINE_GAP)) {
        return font;
    }
    // No smaller than two thirds of the small type: a long name still reads.
    const int least = settings_.FONT_SIZE_SMALL * 2 / 3;
    return _font_at(fitting_size(label, size, BUTTON_LINE_GAP, font.size() - 2, least,
                                 [this](int each) -> const Font& { return _font_at(each); }));
}

void ChoiceGame::_record_shapes(const Shapes& shapes) {
    for (const Shape& each : shapes) {
        recording_.add(std::visit(
            Overloaded{
                [](const shape::Box& box) -> DrawOp {
                    return draw_op::Panel{box.rect, box.fill, box.border, box.radius,
                                          box.border_width};
                },
                [this](const shape::Text& text) -> DrawOp {
                    return draw_op::WrappedText{text.rect, text.text, &_font_of(text.size),
                                                text.colour, text.weight};
                },
                [this](const shape::Button& button) -> DrawOp {
                    const Font& font =
                        _button_font(button.label, button.rect, _font_of(button.size));
                    return draw_op::Button{button.rect, button.label,  &font,
                                           button.fill, button.border, button.ink};
                },
                [](const shape::Outline& outline) -> DrawOp {
                    return draw_op::Outline{outline.rect, outline.colour, outline.width};
                },
                [](const shape::Ring& ring) -> DrawOp {
                    return draw_op::FocusRing{ring.rect, ring.colour};
                },
            },
            each));
    }
}

void ChoiceGame::_draw_focus_ring() {
    const RuleState& state = rules_.state();
    const PlayState& play = rules_.play().state();
    const QuestionLayout& question = rules_.layout();
    // The ring is for keyboard players: to anyone else a framed answer reads as the suggested one.
    if (play.study_phase || question.options.empty() || !state.keyboard_in_use) {
        return;
    }
    const auto focus = static_cast<std::size_t>(
        std::clamp(state.keyboard_focus_index, 0, static_cast<int>(question.options.size()) - 1));
    recording_.add(draw_op::FocusRing{question.options[focus], COLORS.FOCUS_RING});
}

void ChoiceGame::_draw_center_text(const Rect& rect, std::string_view text, const Font& font,
                                   int weight) {
    recording_.add(draw_op::WrappedText{rect, std::string(text), &font, COLORS.BLACK, weight});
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
        if (const std::optional<int> look = rules_.ms_until_look(); still() && look) {
            // Today's board changes with the clock: sleep until it may read differently.
            SDL_WaitEventTimeout(nullptr, *look);
        } else if (still()) {
            // Nothing moves until the player does something: sleep until SDL has an event (input,
            // a window change, or the quit that a closing signal sends).
            SDL_WaitEvent(nullptr);
        } else {
            clock_.tick(FPS);
        }
    }
}
