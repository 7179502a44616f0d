#include "choice_engine.h"

#include <algorithm>
#include <cmath>

#include "keyboard_nav.h"
#include "levels.h"
#include "resource_paths.h"
#include "screen_ops.h"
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
             [renderer = ui_renderer_.get()](bool from_level_one, bool switch_player, bool today,
                                             bool practice) {
                 return renderer->menu_area(from_level_one, switch_player, today, practice).buttons;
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
        const Rect field = state.controls->field->rect;
        const Rect area =
            letterbox_area(media_.window_size(), {settings_.SCREEN_WIDTH, settings_.SCREEN_HEIGHT});
        SDL_Rect place{area.x + field.x * area.w / settings_.SCREEN_WIDTH,
                       area.y + field.y * area.h / settings_.SCREEN_HEIGHT,
                       field.w * area.w / settings_.SCREEN_WIDTH,
                       field.h * area.h / settings_.SCREEN_HEIGHT};
        SDL_SetTextInputRect(&place);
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
            _draw_round();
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
                // On a low screen the toast would cover the bottom row of answers: the right
                // answer it names must stay in sight, so the toast moves up into the board.
                if (play.right_shown) {
                    const Rect& right =
                        rules_.layout().options.at(static_cast<std::size_t>(*play.right_shown));
                    const Rect area = ui_renderer_->feedback_area(toast.text);
                    if (area.y < right.bottom() && right.y < area.bottom()) {
                        toast.center_y =
                            rules_.layout().board.bottom() - Rect::floor_half(area.h) - 12;
                    }
                }
                recording_.add(std::move(toast));
            }
            break;
        case GameState::level_complete:
            recording_.add(draw_op::LevelSummary{play.summary_lines, false});
            break;
        case GameState::game_complete:
            recording_.add(draw_op::GameSummary{
                {std::string(SCORE_TEXT::GAME) + " " + std::to_string(play.total_score) + " / " +
                 std::to_string(play.total_trials)},
                play.practice ? std::string(PEOPLE_TEXT::PRACTICE_DONE) : std::string()});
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
    view.from_level_one = rules_.menu_offers_level_one();
    view.switch_player = rules_.menu_offers_switch();
    view.today = rules_.offers_today();
    view.practice = rules_.menu_offers_practice();
    if (state.keyboard_in_use && state.controls &&
        state.keyboard_focus_index < static_cast<int>(state.controls->controls.size())) {
        view.focus =
            state.controls->controls[static_cast<std::size_t>(state.keyboard_focus_index)].rect;
    }
    view.door_percent = _door_percent();
    view.door_hint = state.door_hint > 0;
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
        _draw_aid(question.board, trial, *play.aid_at);
    } else if (trial.image.empty()) {
        _draw_center_text(question.prompt, trial.prompt, font_medium, 800);
    } else if (SDL_Surface* picture =
                   load_icon(trial.image, std::min(300, question.board.h - 24), icons_)) {
        recording_.add(draw_op::Image{picture,
                                      {question.board.centerx() - Rect::floor_half(picture->w),
                                       question.board.centery() - Rect::floor_half(picture->h)}});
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
        std::string option = index < trial.options.size() ? trial.options[index] : std::string();
        // After a wrong answer the right one is outlined in the toast's green and named so; the
        // wrong choice stays as it was.
        const bool right_shown = play.right_shown == static_cast<int>(index);
        if (right_shown && !option.empty()) {
            option += " · ";
            option += RIGHT_ANSWER_MARK;
        }
        recording_.add(draw_op::Button{rect, std::move(option), &font_medium, COLORS.WHITE,
                                       COLORS.PANEL_BORDER, COLORS.BLACK});
        if (right_shown) {
            recording_.add(draw_op::Outline{rect, COLORS.SUCCESS_INK, 6});
        }
    }
    if (rules_.offers_read_again()) {
        const std::string label(SPEECH_TEXT::READ_AGAIN);
        recording_.add(draw_op::Button{question.read_again, label, &ui_renderer_->font_small,
                                       COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, COLORS.BLACK});
    }
    if (rules_.offers_aid()) {
        recording_.add(draw_op::Button{question.aid, std::string(PEOPLE_TEXT::AID),
                                       &ui_renderer_->font_small, COLORS.SOFT_BLUE,
                                       COLORS.PANEL_BORDER, COLORS.BLACK});
    }
}

void ChoiceGame::_draw_aid(const Rect& board, const Trial& trial, const LocalDateParts& at) {
    const Font& small = ui_renderer_->font_small;
    const Font& medium = ui_renderer_->font_medium;
    const Font& large = ui_renderer_->font_large;
    constexpr int pad = 20;
    // The question on the left, the aid on the right.
    const int left_width = board.w * 30 / 100;
    const Rect left{board.x + pad, board.y + pad, left_width, board.h - 2 * pad};
    const Rect right{left.right() + pad, board.y + pad, board.right() - left.right() - 2 * pad,
                     board.h - 2 * pad};
    _draw_center_text(left, trial.prompt, small, 800);
    // A row of boxes, the one at now marked: the parts of the day, or the seasons.
    const auto boxes = [&](const std::array<std::string_view, 4>& names,
                           const std::array<std::string_view, 4>& details, std::size_t now) {
        const int gap = 12;
        const int width = (right.w - 3 * gap) / 4;
        for (std::size_t index = 0; index < names.size(); ++index) {
            const Rect box{right.x + static_cast<int>(index) * (width + gap), right.y, width,
                           right.h};
            const bool marked = index == now;
            recording_.add(draw_op::Panel{box, marked ? COLORS.SOFT_BLUE : COLORS.WHITE,
                                          marked ? COLORS.FOCUS_RING : COLORS.PANEL_BORDER, 18,
                                          marked ? 6 : 2});
            const int half_height = Rect::floor_half(box.h);
            _draw_center_text({box.x, box.y + 8, box.w, half_height - 8}, names[index], medium,
                              800);
            _draw_center_text({box.x, box.y + half_height, box.w, half_height - 8}, details[index],
                              small, 700);
        }
    };
    if (trial.kind == "year") {
        const int third = Rect::floor_half(right.h) - 10;
        _draw_center_text({right.x, right.y, right.w, third}, PEOPLE_TEXT::AID_THIS_YEAR, medium,
                          700);
        _draw_center_text({right.x, right.y + third, right.w, right.h - third},
                          std::to_string(at.year) + "년", large, 800);
        return;
    }
    if (trial.kind == "day_part") {
        // A clock face at the time, the hours of the part of the day that holds marked, and that
        // part with its hours beside it.
        const std::string_view part = day_part_for_hour(at.hour);
        const auto found = std::find(DAY_PARTS.begin(), DAY_PARTS.end(), part);
        const auto index = static_cast<std::size_t>(found - DAY_PARTS.begin());
        const int size = std::min(right.h, right.w / 2);
        const Rect face{right.x, right.y + Rect::floor_half(right.h - size), size, size};
        recording_.add(
            draw_op::Panel{face, COLORS.WHITE, COLORS.PANEL_BORDER, Rect::floor_half(size), 3});
        const double centre_x = face.x + size / 2.0;
        const double centre_y = face.y + size / 2.0;
        const double pi = std::acos(-1.0);
        const int mark = small.size() + 18;
        for (int hour = 1; hour <= 12; ++hour) {
            const double angle = hour * pi / 6.0;
            const int x = static_cast<int>(
                std::lround(centre_x + std::sin(angle) * (size / 2.0 - mark * 0.62)));
            const int y = static_cast<int>(
                std::lround(centre_y - std::cos(angle) * (size / 2.0 - mark * 0.62)));
            const Rect spot{x - mark / 2, y - mark / 2, mark, mark};
            // Either of the hour's two times of day in the part marks it.
            if (day_part_for_hour(hour % 12) == part || day_part_for_hour(hour % 12 + 12) == part) {
                recording_.add(
                    draw_op::Panel{spot, COLORS.SOFT_BLUE, COLORS.FOCUS_RING, mark / 2, 3});
            }
            // The number's text has room around its mark: the page pads each text it shows.
            _draw_center_text(spot.inflate(mark, 20), std::to_string(hour), small, 700);
        }
        // The hands as rows of dots: the hour's short, the minute's long.
        const auto hand = [&](double turn, double length, int dot) {
            for (double along = 0; along <= length; along += dot) {
                const int x =
                    static_cast<int>(std::lround(centre_x + std::sin(turn * 2 * pi) * along));
                const int y =
                    static_cast<int>(std::lround(centre_y - std::cos(turn * 2 * pi) * along));
                recording_.add(draw_op::Panel{
                    {x - dot / 2, y - dot / 2, dot, dot}, COLORS.BLACK, COLORS.BLACK, dot / 2, 0});
            }
        };
        hand(((at.hour % 12) + at.minute / 60.0) / 12.0, size * 0.18, 10);
        hand(at.minute / 60.0, size * 0.27, 8);
        const Rect legend{face.right() + pad, right.y, right.right() - face.right() - pad, right.h};
        const int half_height = Rect::floor_half(legend.h);
        _draw_center_text({legend.x, legend.y, legend.w, half_height}, part, large, 800);
        _draw_center_text({legend.x, legend.y + half_height, legend.w, half_height},
                          PEOPLE_TEXT::AID_PART_HOURS[index], medium, 700);
        return;
    }
    if (trial.kind == "season") {
        const std::string_view season = MONTH_SEASON(at.month);
        const auto found = std::find(SEASONS.begin(), SEASONS.end(), season);
        boxes(SEASONS, PEOPLE_TEXT::AID_SEASON_MONTHS,
              static_cast<std::size_t>(found - SEASONS.begin()));
        return;
    }
    // This month's calendar, Sunday first, today marked: the weekday, the day, tomorrow, the
    // month. The month's name under the question; the grid over the board's height.
    using namespace std::chrono;
    const year_month month{year{at.year}, std::chrono::month{static_cast<unsigned>(at.month)}};
    const auto days = static_cast<int>(unsigned((month / last).day()));
    // The weekday (Sunday = 0) of the first: today's, counted back.
    const int today_sunday_first = (at.weekday + 1) % 7;
    const int first = ((today_sunday_first - (at.day - 1)) % 7 + 7) % 7;
    const int weeks = (first + days + 6) / 7;
    const Rect grid{right.x, board.y + 8, right.w, board.h - 16};
    const int cell_width = grid.w / 7;
    const int cell_height = grid.h / (weeks + 1);
    _draw_center_text({left.x, left.bottom() - small.size() - 24, left.w, small.size() + 24},
                      std::to_string(at.year) + "년 " + std::to_string(at.month) + "월", small,
                      800);
    for (int column = 0; column < 7; ++column) {
        _draw_center_text({grid.x + column * cell_width, grid.y, cell_width, cell_height},
                          PEOPLE_TEXT::AID_WEEK_HEADS[static_cast<std::size_t>(column)], small,
                          700);
    }
    for (int day = 1; day <= days; ++day) {
        const int slot = first + day - 1;
        const Rect cell{grid.x + (slot % 7) * cell_width, grid.y + (slot / 7 + 1) * cell_height,
                        cell_width, cell_height};
        if (day == at.day) {
            recording_.add(
                draw_op::Panel{cell.inflate(-6, 0), COLORS.SOFT_BLUE, COLORS.FOCUS_RING, 10, 4});
        }
        _draw_center_text(cell, std::to_string(day), small, day == at.day ? 800 : 600);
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

void ChoiceGame::_draw_round() {
    const GroupPart& group = rules_.group();
    const GroupState& round = group.state();
    const GroupLayout& layout = group.layout();
    const GroupType type = group_type(settings_);
    const Font& prompt_font = _font_at(type.prompt);
    const Font& choice_font = _font_at(type.choice);
    const Font& name_font = ui_renderer_->font_medium;
    const Font& small = ui_renderer_->font_small;
    recording_.add(
        draw_op::WrappedText{layout.top, group.top_line(), &small, COLORS.MUTED_INK, 700});
    const RoundStep step = round.place.step;
    // "마치기" ends the round; once it has ended the same button leaves.
    recording_.add(draw_op::Button{
        layout.end, std::string(step == RoundStep::closing ? MODAL_TEXT::BACK : GROUP_TEXT::END),
        &small, COLORS.SOFT_BLUE, COLORS.PANEL_BORDER, COLORS.BLACK});
    if (step == RoundStep::opening || step == RoundStep::closing) {
        // Today's board, large: "오늘은", the date, the weekday, the season and part of the day,
        // and at the end the thanks.
        recording_.add(draw_op::Panel{layout.board, COLORS.WHITE, COLORS.PANEL_BORDER, 24});
        const Rect& board = layout.board;
        const int lead = name_font.size() * 3 / 2;
        const int thanks = step == RoundStep::closing ? lead : 0;
        const int rows = std::max<int>(1, static_cast<int>(round.board.size()));
        const int row_height = (board.h - 40 - lead - thanks) / rows;
        _draw_center_text({board.x, board.y + 20, board.w, lead}, GROUP_TEXT::OPENING, name_font,
                          700);
        for (std::size_t index = 0; index < round.board.size(); ++index) {
            _draw_center_text(
                {board.x + 20, board.y + 20 + lead + static_cast<int>(index) * row_height,
                 board.w - 40, row_height},
                round.board[index], prompt_font, 800);
        }
        if (thanks > 0) {
            recording_.add(
                draw_op::WrappedText{{board.x, board.bottom() - 20 - thanks, board.w, thanks},
                                     std::string(GROUP_TEXT::THANKS),
                                     &name_font,
                                     COLORS.SUCCESS_INK,
                                     800});
        } else {
            recording_.add(draw_op::WrappedText{layout.keys, std::string(GROUP_TEXT::KEYS), &small,
                                                COLORS.MUTED_INK, 700});
        }
        return;
    }
    const RoundQuestion* shown = group.current();
    if (shown == nullptr) {
        return;
    }
    if (const std::string turn = group.turn_line(); !turn.empty()) {
        recording_.add(draw_op::WrappedText{layout.turn, turn, &name_font, COLORS.HEADER_INK, 800});
    }
    if (step == RoundStep::question) {
        _draw_center_text(layout.alone, shown->trial.prompt, prompt_font, 800);
        if (round.present.empty()) {
            return;
        }
        recording_.add(draw_op::WrappedText{layout.names_line, std::string(GROUP_TEXT::NAMES_LINE),
                                            &small, COLORS.MUTED_INK, 700});
        for (std::size_t index = 0; index < layout.names.size(); ++index) {
            const bool has_turn = shown->turn == round.present[index];
            recording_.add(draw_op::Button{layout.names[index], group.name_of(round.present[index]),
                                           &name_font, has_turn ? COLORS.SOFT_BLUE : COLORS.WHITE,
                                           COLORS.PANEL_BORDER, COLORS.BLACK});
        }
        if (round.name_focus && *round.name_focus < static_cast<int>(layout.names.size())) {
            recording_.add(draw_op::FocusRing{
                layout.names[static_cast<std::size_t>(*round.name_focus)], COLORS.FOCUS_RING});
        }
        return;
    }
    _draw_center_text(layout.prompt, shown->trial.prompt, prompt_font, 800);
    for (std::size_t index = 0;
         index < layout.options.size() && index < shown->trial.options.size(); ++index) {
        // Each choice carries its number, which the room says and the leader enters. Only the
        // right one is ever marked: nobody's wrong answer shows.
        const bool right =
            step == RoundStep::answer && static_cast<int>(index) == shown->trial.correct_index;
        std::string label = std::to_string(index + 1) + ". " + shown->trial.options[index];
        if (right) {
            label += " · ";
            label += RIGHT_ANSWER_MARK;
        }
        recording_.add(draw_op::Button{layout.options[index], std::move(label), &choice_font,
                                       COLORS.WHITE, COLORS.PANEL_BORDER, COLORS.BLACK});
        if (right) {
            recording_.add(draw_op::Outline{layout.options[index], COLORS.SUCCESS_INK, 10});
        }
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
