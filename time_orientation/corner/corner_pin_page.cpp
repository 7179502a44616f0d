// The corner's PIN: four digits on a keypad, checked before the corner opens where one is set, or
// chosen anew ("비밀번호 정하기") from the overview.
#include "corner.h"
#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"

using namespace control_layout;

namespace pin_page {

void describe(PageSheet& sheet, const CornerView& view) {
    const CornerState& corner = view.corner;
    ControlScreen& built = sheet.built;
    const bool check = corner.page == CornerPage::pin_check;
    built.title = std::string(PEOPLE_TEXT::PIN);
    built.lines.emplace_back(check ? PEOPLE_TEXT::PIN_ASK : PEOPLE_TEXT::PIN_NEW);
    std::string dots;
    for (std::size_t index = 0; index < 4; ++index) {
        dots += std::string(index < corner.typed.size() ? PEOPLE_TEXT::DOT_FILLED
                                                        : PEOPLE_TEXT::DOT_EMPTY) +
                (index < 3 ? " " : "");
    }
    built.lines.push_back(dots);
    // A keypad of three columns: 1-9, then erase, 0 and the page's step.
    const int keys_top = sheet.below_lines();
    const int key_height =
        std::min(line_of(sheet.medium) + 16, (sheet.bottom_top - GAP - keys_top) / 4 - 12);
    const int key_width = std::max(200, key_height * 2);
    const int left = half(sheet.screen.width - (3 * key_width + 2 * 16));
    for (int index = 0; index < 9; ++index) {
        const char digit = static_cast<char>('1' + index);
        built.controls.push_back(
            button(action::Digit{digit}, std::string(1, digit), ControlLook::secondary,
                   {left + (index % 3) * (key_width + 16),
                    keys_top + (index / 3) * (key_height + 12), key_width, key_height}));
    }
    const int last_row = keys_top + 3 * (key_height + 12);
    built.controls.push_back(button(action::Erase{}, PEOPLE_TEXT::ERASE, ControlLook::secondary,
                                    {left, last_row, key_width, key_height}));
    built.controls.push_back(button(action::Digit{'0'}, "0", ControlLook::secondary,
                                    {left + key_width + 16, last_row, key_width, key_height}));
    if (!check) {
        built.controls.push_back(
            button(action::Save{}, PEOPLE_TEXT::SAVE, ControlLook::primary,
                   {left + 2 * (key_width + 16), last_row, key_width, key_height}));
    }
    for (Control& key : built.controls) {
        key.big = true;
    }
    std::vector<Control> row;
    if (!check && view.device.pin_set) {
        row.push_back(
            button(action::ClearPin{}, PEOPLE_TEXT::PIN_CLEAR, ControlLook::secondary, {}));
    }
    row.push_back(button(action::Back{}, check ? PEOPLE_TEXT::BACK : PEOPLE_TEXT::CANCEL,
                         ControlLook::secondary, {}));
    sheet.row(std::move(row), sheet.bottom_top);
}

bool take(Corner& corner, const CornerReads& reads, const Action& action) {
    CornerState& state = corner.page_state();
    const bool setting = state.page == CornerPage::pin_set;
    // The PIN kept (or cleared) or refused, the page says so on the overview.
    const auto keep_pin = [&corner](std::string pin, std::string_view kept) {
        corner.want(
            corner_effect::KeepSettings{{{std::string(CORNER_PIN_SETTING), std::move(pin)}}},
            Then{.page = CornerPage::overview, .message = std::string(kept)},
            Then{.page = CornerPage::overview, .message = std::string(PEOPLE_TEXT::NOT_SAVED)});
    };
    return take_action(action, Overloaded{
                                   [&](const action::Back&) {
                                       if (!setting) {
                                           corner.want(corner_effect::LeaveCorner{});
                                           return true;
                                       }
                                       corner.back_to_overview();
                                       return true;
                                   },
                                   [&](const action::Digit& digit) {
                                       corner.type(std::string(1, digit.digit), reads);
                                       return true;
                                   },
                                   [&](const action::Erase&) {
                                       if (!state.typed.empty()) {
                                           state.typed.pop_back();
                                       }
                                       return true;
                                   },
                                   [&](const action::Save&) {
                                       if (!setting) {
                                           return false;
                                       }
                                       if (state.typed.size() != 4) {
                                           state.message = std::string(PEOPLE_TEXT::PIN_SHORT);
                                           return true;
                                       }
                                       keep_pin(state.typed, PEOPLE_TEXT::PIN_SAVED);
                                       return true;
                                   },
                                   [&](const action::ClearPin&) {
                                       if (!setting) {
                                           return false;
                                       }
                                       keep_pin({}, PEOPLE_TEXT::PIN_CLEARED);
                                       return true;
                                   },
                                   Refuse<action::ListPage>{},
                               });
}

}  // namespace pin_page
