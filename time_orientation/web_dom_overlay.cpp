#include "web_dom_overlay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "overloaded.h"
#include "screen_rules.h"
#include "ui.h"
#include "utf8.h"

std::string json_string(std::string_view text) {
    std::string encoded = "\"";
    const auto escape_unit = [&encoded](char32_t unit) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(unit));
        encoded += buffer;
    };
    for (const char32_t code_point : decode_utf8(text)) {
        switch (code_point) {
            case U'"':
                encoded += "\\\"";
                continue;
            case U'\\':
                encoded += "\\\\";
                continue;
            case U'\b':
                encoded += "\\b";
                continue;
            case U'\f':
                encoded += "\\f";
                continue;
            case U'\n':
                encoded += "\\n";
                continue;
            case U'\r':
                encoded += "\\r";
                continue;
            case U'\t':
                encoded += "\\t";
                continue;
            default:
                break;
        }
        if (code_point >= 32 && code_point <= 126) {
            encoded += static_cast<char>(code_point);
        } else if (code_point > 0xFFFF) {
            const char32_t offset = code_point - 0x10000;
            escape_unit(0xD800 + (offset >> 10));
            escape_unit(0xDC00 + (offset & 0x3FF));
        } else {
            escape_unit(code_point);
        }
    }
    encoded += '"';
    return encoded;
}

std::string json_number(double value) {
    if (!std::isfinite(value)) {
        return "null";  // JSON has no infinities; no payload holds one
    }
    // The shortest of 1 to 17 significant digits that reads back as the same number.
    char buffer[40];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

namespace {

std::string json_strings(const std::vector<std::string>& texts) {
    std::string encoded = "[";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        encoded += (index > 0 ? ", " : "") + json_string(texts[index]);
    }
    return encoded + "]";
}

// An object of already encoded member values, in the order given.
template <std::size_t count>
std::string json_object(const std::pair<const char*, std::string> (&members)[count]) {
    std::string encoded = "{";
    bool first = true;
    for (const auto& [name, value] : members) {
        encoded += (first ? "\"" : ", \"") + std::string(name) + "\": " + value;
        first = false;
    }
    return encoded + "}";
}

std::string json_block(const draw_op::PageText& block) {
    const std::pair<const char*, std::string> members[] = {
        {"x", std::to_string(block.rect.x)},
        {"y", std::to_string(block.rect.y)},
        {"w", std::to_string(block.rect.w)},
        {"h", std::to_string(block.rect.h)},
        {"text", json_string(block.text)},
        {"fontSize", std::to_string(block.font_size)},
        {"fontWeight", std::to_string(block.font_weight)},
        {"color", json_string(css_color(block.colour))},
        {"paddingX", std::to_string(block.padding_x)},
        {"paddingY", std::to_string(block.padding_y)},
        {"lineHeight", json_number(block.line_height)},
    };
    return json_object(members);
}

std::string json_bool(bool value) {
    return value ? "true" : "false";
}

std::string_view status_name(StatusTone tone) {
    switch (tone) {
        case StatusTone::good:
            return "good";
        case StatusTone::waiting:
            return "waiting";
        case StatusTone::off:
            return "off";
    }
    return "off";
}

std::string json_cells(const std::vector<Cell>& cells) {
    std::string json = "[";
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const std::pair<const char*, std::string> members[] = {
            {"x", std::to_string(cells[index].x)}, {"text", json_string(cells[index].text)}};
        json += (index > 0 ? ", " : "") + json_object(members);
    }
    return json + "]";
}

std::string json_control(const Control& control) {
    const std::pair<const char*, std::string> members[] = {
        {"action", json_string(action_text(control.action))},
        {"label", json_string(control.label)},
        {"detail", json_string(control.detail)},
        {"look", json_string(look_paint(control.look).name)},
        {"colour", json_string(control.colour)},
        {"x", std::to_string(control.rect.x)},
        {"y", std::to_string(control.rect.y)},
        {"w", std::to_string(control.rect.w)},
        {"h", std::to_string(control.rect.h)},
        {"chosen", json_bool(control.chosen)},
        {"hold", json_bool(control.hold)},
        {"big", json_bool(control.big)},
        {"cells", json_cells(control.cells)},
        {"toggles", json_bool(control.toggles)},
        {"sendsField", json_bool(control.sends_field)},
        // The edge of a control in its own colour, at 3:1 as the desktop paints it.
        {"edge", json_string(control.colour.empty()
                                 ? std::string()
                                 : css_color(edge_ink(colour_from_css(control.colour))))},
        {"large", json_bool(control.large)},
    };
    return json_object(members);
}

std::string_view place_name(MenuPlace place) {
    switch (place) {
        case MenuPlace::start:
            return "start";
        case MenuPlace::beside_start:
            return "beside-start";
        case MenuPlace::row:
            return "row";
        case MenuPlace::lower_left:
            return "lower-left";
        case MenuPlace::lower_right:
            return "lower-right";
    }
    return "row";
}

// The menu's buttons for the page, which puts each in its place's part of the menu.
std::string json_menu_buttons(const std::vector<MenuButton>& buttons) {
    std::string json = "[";
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        const MenuButton& button = buttons[index];
        const std::pair<const char*, std::string> members[] = {
            {"action", json_string(action_text(button.action))},
            {"label", json_string(button.label)},
            {"place", json_string(place_name(button.place))},
            {"hold", json_bool(button.held())},
        };
        json += (index > 0 ? ", " : "") + json_object(members);
    }
    return json + "]";
}

std::string json_field(const std::optional<TextField>& field) {
    if (!field) {
        return "null";
    }
    const std::pair<const char*, std::string> members[] = {
        {"label", json_string(field->label)},
        // A password never travels in the page's state, not even as dots.
        {"text", json_string(field->secret ? std::string() : field->text)},
        {"secret", field->secret ? "true" : "false"},
        {"x", std::to_string(field->rect.x)},
        {"y", std::to_string(field->rect.y)},
        {"w", std::to_string(field->rect.w)},
        {"h", std::to_string(field->rect.h)},
        // What the page sends when the typed text is given (the text follows this action's text)
        // and when the typing is given up; the page itself knows no action.
        {"action", json_string(action_text(action::SaveName{}))},
        {"cancel", json_string(action_text(action::Back{}))},
    };
    return json_object(members);
}

}  // namespace

std::string encode_payload(const OverlayPayload& payload) {
    const auto json_controls = [](const std::vector<Control>& controls) {
        std::string json = "[";
        for (std::size_t index = 0; index < controls.size(); ++index) {
            json += (index > 0 ? ", " : "") + json_control(controls[index]);
        }
        return json + "]";
    };
    std::string blocks = "[";
    for (std::size_t index = 0; index < payload.contentBlocks.size(); ++index) {
        blocks += (index > 0 ? ", " : "") + json_block(payload.contentBlocks[index]);
    }
    blocks += "]";
    const std::string controls =
        payload.controls ? json_controls(payload.controls->controls) : std::string("[]");
    const ModalRecord& modal = payload.modal;
    const std::pair<const char*, std::string> members[] = {
        {"menuVisible", json_bool(payload.menuVisible)},
        {"hudVisible", json_bool(payload.hudVisible)},
        {"modalVisible", json_bool(payload.modalVisible)},
        {"blockPointer", json_bool(payload.blockPointer)},
        {"leftLines", json_strings(payload.leftLines)},
        {"rightLines", json_strings(payload.rightLines)},
        {"centerLine", json_string(payload.centerLine)},
        {"contentBlocks", blocks},
        {"toastText", json_string(payload.toastText)},
        {"modalKicker", json_string(modal.modalKicker)},
        {"modalTitle", json_string(modal.modalTitle)},
        {"modalBody", json_string(modal.modalBody)},
        {"modalLines", json_strings(modal.modalLines)},
        {"primaryAction", json_string(modal.primaryAction)},
        {"primaryLabel", json_string(modal.primaryLabel)},
        {"secondaryAction", json_string(modal.secondaryAction)},
        {"secondaryLabel", json_string(modal.secondaryLabel)},
        {"recordsVisible", json_bool(payload.recordsVisible)},
        {"recordsLines", json_strings(payload.recordsLines)},
        {"recordsTitle", json_string(payload.recordsTitle)},
        {"menuPlayer", json_string(payload.menuPlayer)},
        {"menuLevel", json_string(payload.menuLevel)},
        {"menuLevelOne", json_bool(payload.menuLevelOne)},
        {"menuSwitch", json_bool(payload.menuSwitch)},
        {"menuPractice", json_bool(payload.menuPractice)},
        {"focusAction", json_string(payload.focusAction)},
        {"doorPercent", std::to_string(payload.doorPercent)},
        {"todayLines", json_strings(payload.todayLines)},
        {"guideLines", json_strings(payload.guideLines)},
        {"controlsVisible", json_bool(payload.controls != nullptr)},
        {"controlsTitle", json_string(payload.controls ? payload.controls->title : "")},
        {"controlsLines",
         json_strings(payload.controls ? payload.controls->lines : std::vector<std::string>{})},
        {"controlsMessage", json_string(payload.controls ? payload.controls->message : "")},
        {"controlsNote", json_string(payload.controls ? payload.controls->note : "")},
        {"controlsStatus", json_string(payload.controls && payload.controls->status
                                           ? status_name(*payload.controls->status)
                                           : std::string_view())},
        {"controlsLinesTop", std::to_string(payload.controls ? payload.controls->lines_top : 0)},
        {"controls", controls},
        {"controlsHeads",
         json_cells(payload.controls ? payload.controls->heads : std::vector<Cell>{})},
        {"controlsHeadsTop", std::to_string(payload.controls ? payload.controls->heads_top : 0)},
        {"field", json_field(payload.controls ? payload.controls->field : std::nullopt)},
        {"toastColor", json_string(payload.toastColor)},
        {"groundAction", json_string(payload.groundAction)},
        {"backAction", json_string(payload.backAction)},
        {"menuButtons", json_menu_buttons(payload.menuButtons)},
        {"menuFileLine", json_string(payload.menuFileLine)},
        {"summaryControls", json_controls(payload.summaryControls)},
    };
    return json_object(members);
}

ModalRecord level_complete_modal(const std::vector<std::string>& summary_lines) {
    return {std::string(MODAL_TEXT::LEVEL_KICKER), std::string(MODAL_TEXT::LEVEL_TITLE),
            std::string(MODAL_TEXT::LEVEL_BODY),   summary_lines,
            action_text(action::NextLevel{}),      std::string(MODAL_TEXT::NEXT_LEVEL),
            action_text(action::Menu{}),           std::string(MODAL_TEXT::TO_MENU)};
}

ModalRecord game_complete_modal(const std::vector<std::string>& summary_lines) {
    return {std::string(MODAL_TEXT::GAME_KICKER),
            std::string(MODAL_TEXT::GAME_TITLE),
            std::string(MODAL_TEXT::GAME_BODY),
            summary_lines,
            action_text(action::Menu{}),
            std::string(MODAL_TEXT::TO_MENU),
            "",
            ""};
}

HostGameUi* BrowserOverlayBridge::_host() {
    if (link_ == nullptr) {
        return nullptr;
    }
    try {
        return link_->find_host();
    } catch (const std::exception&) {
        return nullptr;
    }
}

void BrowserOverlayBridge::focus() {
    if (HostGameUi* page = _host()) {
        try {
            page->focusCanvas();
        } catch (const std::exception&) {
            // The page keeps its focus where it was; the game goes on.
        }
    }
}

std::optional<std::string> BrowserOverlayBridge::consume_action() {
    HostGameUi* page = _host();
    if (page == nullptr) {
        return std::nullopt;
    }
    HostValue value;
    try {
        value = page->consumeAction();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return text->empty() ? std::nullopt : std::optional<std::string>(*text);
    }
    if (const auto* number = std::get_if<double>(&value)) {
        return *number == 0.0 ? std::nullopt : std::optional<std::string>(json_number(*number));
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag ? std::optional<std::string>("true") : std::nullopt;
    }
    return std::nullopt;
}

void BrowserOverlayBridge::sync(const OverlayPayload& payload) {
    HostGameUi* page = _host();
    page_missing_ = page == nullptr;
    if (page == nullptr) {
        return;
    }
    std::string text = encode_payload(payload);
    if (_cache == text) {
        return;
    }
    _cache = text;
    try {
        page->setState(text);
    } catch (const std::exception&) {
        // Not offered again: the next different state is.
    }
}

void move_texts_to_page(FrameRecord& record, const Settings& settings) {
    std::vector<DrawOp> ops;
    ops.reserve(record.ops.size() + 8);
    std::size_t layer_size = 0;
    for (std::size_t index = 0; index < record.ops.size(); ++index) {
        DrawOp& op = record.ops[index];
        if (auto* text = std::get_if<draw_op::WrappedText>(&op)) {
            // An empty text is no block of the page, nor is a missing picture's stand-in.
            if (!text->text.empty() && !text->stands_in_for_picture) {
                ops.emplace_back(draw_op::PageText{text->rect, std::move(text->text),
                                                   text->font->size(), text->font_weight,
                                                   text->colour, 16, 10, 1.25});
            }
        } else if (auto* button = std::get_if<draw_op::Button>(&op)) {
            std::string label = std::move(button->label);
            button->label.clear();
            ops.emplace_back(std::move(op));
            if (!label.empty()) {
                // The answers' large labels get more room than "다시 듣기"'s small one.
                const bool large = button->font->size() >= settings.FONT_SIZE_MEDIUM;
                ops.emplace_back(draw_op::PageText{button->rect, std::move(label),
                                                   button->font->size(), 800, button->text,
                                                   large ? 14 : 8, large ? 8 : 4, 1.15});
            }
        } else {
            if (auto* records = std::get_if<draw_op::Records>(&op)) {
                records->page_buttons = true;
            }
            ops.emplace_back(std::move(op));
        }
        if (index + 1 == record.layer_size) {
            layer_size = ops.size();
        }
    }
    record.ops = std::move(ops);
    record.layer_size = layer_size;
    record.texts_on_page = true;
}

void show_on_page(EngineOptions& options) {
    options.page_frame = move_texts_to_page;
    options.feedback_frames = std::min(FEEDBACK_DURATION, FPS);
}

std::string css_color(Colour colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

namespace {

std::string optional_action_text(const std::optional<Action>& action) {
    return action ? action_text(*action) : std::string();
}

std::vector<Control> summary_controls(const SummaryButtons& buttons) {
    return buttons.screen ? buttons.screen->controls : std::vector<Control>{};
}

}  // namespace

OverlayPayload build_payload(const RuleState& state, const FrameRecord& record) {
    const GameState screen = state.screen;
    // A group round's texts are blocks over the canvas as a question's are, without the top bar.
    const bool play_state = in_play(screen) || screen == GameState::group;
    OverlayPayload payload;
    std::optional<ModalRecord> modal;
    for (const DrawOp& op : record.ops) {
        std::visit(
            Overloaded{
                [&payload](const draw_op::TopBar& bar) {
                    payload.leftLines = bar.left_lines;
                    payload.centerLine = bar.center_line.value_or("");
                    payload.rightLines = bar.right_lines.value_or(std::vector<std::string>{});
                },
                [&payload, play_state](const draw_op::PageText& text) {
                    if (play_state) {
                        payload.contentBlocks.push_back(text);
                    }
                },
                [&payload, play_state](const draw_op::Toast& toast) {
                    if (play_state) {
                        payload.toastText = toast.text;
                        payload.toastColor = css_color(toast.colour);
                    }
                },
                [&modal, &payload](const draw_op::LevelSummary& summary) {
                    modal = level_complete_modal(summary.lines);
                    payload.summaryControls = summary_controls(summary.buttons);
                },
                [&modal, &payload](const draw_op::GameSummary& summary) {
                    modal = game_complete_modal(summary.lines);
                    if (!summary.title.empty()) {
                        modal->modalTitle = summary.title;
                    }
                    payload.summaryControls = summary_controls(summary.buttons);
                },
                [&payload](const draw_op::Menu& menu) {
                    payload.menuPlayer = menu.view.player_line;
                    payload.menuLevel = menu.view.level_line;
                    payload.menuLevelOne = menu.view.offers.level_one;
                    payload.menuSwitch = menu.view.offers.switch_player;
                    payload.menuPractice = menu.view.offers.practice;
                    for (const MenuButton& button : menu_button_table()) {
                        if (menu_shows(menu.view.offers, button.offer)) {
                            payload.menuButtons.push_back(button);
                        }
                    }
                    payload.doorPercent = menu.view.door_percent;
                    payload.menuFileLine = menu.view.file_line;
                },
                [&payload](const draw_op::Today& today) { payload.todayLines = today.lines; },
                [&payload](const draw_op::Controls& controls) {
                    payload.controls = controls.page;
                    payload.doorPercent = controls.door_percent;
                },
                [](const auto&) {},
            },
            op);
    }
    if (!modal) {
        // A state whose screen the record does not hold (yet) still shows its dialog.
        if (screen == GameState::game_complete) {
            modal = game_complete_modal({});
        } else if (screen == GameState::level_complete) {
            modal = level_complete_modal({});
        }
    }
    if (screen == GameState::guide) {
        // The guide is the same whatever the record holds, its first frame included.
        payload.guideLines = text_lines(GUIDE_TEXT);
    }
    payload.menuVisible = screen == GameState::menu;
    payload.hudVisible = in_play(screen);
    payload.modalVisible = modal.has_value();
    payload.blockPointer = payload.menuVisible || payload.modalVisible || payload.controls ||
                           !payload.todayLines.empty() || !payload.guideLines.empty();
    if (modal) {
        payload.modal = *modal;
    }
    if (screen == GameState::records && state.records) {
        payload.recordsVisible = true;
        payload.recordsLines = state.records->text_lines;
        payload.recordsTitle = state.records->title;
    }
    // The page shows the guide as a text to scroll and select in, and over the records screen
    // only its title and buttons, the canvas beneath taking its own presses: a press beside them
    // reads on. Elsewhere the page's ground is the screen's.
    if (screen != GameState::guide && screen != GameState::records) {
        payload.groundAction = optional_action_text(ground_action(screen));
    }
    payload.backAction = optional_action_text(back_action(screen));
    if (state.keyboard_in_use && state.controls &&
        (screen == GameState::menu || screen == GameState::picker || screen == GameState::corner ||
         screen == GameState::group_setup || is_summary(screen)) &&
        state.keyboard_focus_index >= 0 &&
        state.keyboard_focus_index < static_cast<int>(state.controls->controls.size())) {
        payload.focusAction = action_text(
            state.controls->controls[static_cast<std::size_t>(state.keyboard_focus_index)].action);
    }
    return payload;
}

void WebDomOverlay::take_action(ChoiceGame& game) {
    const std::optional<std::string> text = bridge.consume_action();
    had_action_ = text.has_value();
    const std::optional<Action> action = text ? action_from_text(*text) : std::nullopt;
    if (!action) {
        return;
    }
    // The page's own buttons are pressed by mouse or finger.
    const bool taken =
        game.take(*action, is_page_button(*action) ? PressedBy::pointer : PressedBy::control);
    if (taken && !game.rules().wants_text()) {
        bridge.focus();
    }
}

void WebDomOverlay::hand_over(const ChoiceGame& game) {
    bridge.sync(build_payload(game.state(), game.frame_record()));
}

bool WebDomOverlay::busy() const {
    return had_action_ || bridge.page_missing();
}
