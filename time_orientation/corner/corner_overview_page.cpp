// The corner's first page ("관리"): the players a page at a time; in the bottom row the steps
// about people (add one, everyone's records, the PIN); above it this device's settings (the
// reading, the centre, and the on-or-off of "정답을 눌러 보고 넘어가기"); under the title, while
// no message shows, the program's version.
#include "corner.h"
#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"

using namespace control_layout;

int corner_rows_per_page(Size screen) {
    const Settings settings = settings_for_screen(screen);
    const int row_height = 2 * line_of(settings.FONT_SIZE_SMALL) + 20;
    const int top = title_bottom(settings) + line_of(settings.FONT_SIZE_SMALL) + 24;
    // Above the bottom row of steps, the row of the device's pages and the on-or-off setting,
    // whose button says its state and its action apart and so stands on a row of its own.
    const int bottom = screen.height - 24 - 3 * (line_of(settings.FONT_SIZE_SMALL) + 20 + GAP);
    return std::max(1, (bottom - top + 10) / (row_height + 10));
}

namespace overview_page {

void describe(PageSheet& sheet, const CornerView& view) {
    ControlScreen& built = sheet.built;
    const std::vector<Player>& players = view.players;
    built.title = std::string(PEOPLE_TEXT::CORNER);
    if (!view.device.file_problem.empty()) {
        built.lines.push_back(view.device.file_problem);
    }
    if (players.empty()) {
        built.lines.emplace_back(PEOPLE_TEXT::NO_PLAYERS);
    }
    // The version a carer reads out when asking for help, in the message's place while none shows.
    if (built.message.empty()) {
        built.note = version_line(view.device.program);
    }
    const int per_page = corner_rows_per_page(sheet.screen);
    const int pages = std::max(1, (static_cast<int>(players.size()) + per_page - 1) / per_page);
    const int page = std::clamp(view.corner.list_page, 0, pages - 1);
    // The steps first: the keyboard's focus starts on "사람 더하기".
    // The people and their records in the bottom row; this device's own settings above it, so
    // "기관 현황" (everyone's records) and "기관 연결" (where this device sends) stand apart.
    std::vector<Control> row;
    row.push_back(button(action::AddPlayer{}, PEOPLE_TEXT::ADD, ControlLook::primary, {}));
    row.push_back(button(action::OpenStaff{}, STAFF_TEXT::PAGE, ControlLook::secondary, {}));
    row.push_back(button(action::SetPin{}, PEOPLE_TEXT::PIN_SET, ControlLook::secondary, {}));
    if (page > 0) {
        row.push_back(
            button(action::ListPage{page - 1}, PEOPLE_TEXT::PREVIOUS, ControlLook::secondary, {}));
    }
    if (page + 1 < pages) {
        row.push_back(
            button(action::ListPage{page + 1}, PEOPLE_TEXT::NEXT, ControlLook::secondary, {}));
    }
    row.push_back(button(action::Back{}, PEOPLE_TEXT::BACK, ControlLook::secondary, {}));
    sheet.row(std::move(row), sheet.bottom_top);
    std::vector<Control> settings_row;
    settings_row.push_back(
        button(action::OpenVoice{}, SPEECH_TEXT::PAGE, ControlLook::secondary, {}));
    if (view.device.centre_offered) {
        settings_row.push_back(
            button(action::OpenCentre{}, CENTRE_TEXT::PAGE, ControlLook::secondary, {}));
    }
    if (view.device.help_offered) {
        settings_row.push_back(
            button(action::OpenHelp{}, PEOPLE_TEXT::HELP, ControlLook::secondary, {}));
    }
    sheet.row(std::move(settings_row), sheet.bottom_top - sheet.button_height - GAP);
    sheet.row({button(action::Toggle{CornerSwitch::wait_for_right},
                      switch_label(PEOPLE_TEXT::WAIT_FOR_RIGHT_GUEST, view.device.wait_for_right),
                      ControlLook::secondary, {})},
              sheet.bottom_top - 2 * (sheet.button_height + GAP));
    const int row_height = 2 * line_of(sheet.small) + 20;
    const int rows_top = sheet.below_lines();
    for (int slot = 0; slot < per_page; ++slot) {
        const auto index = static_cast<std::size_t>(page * per_page + slot);
        if (index >= players.size()) {
            break;
        }
        const Player& listed = players[index];
        Control line = button(action::ShowPlayer{listed.code}, listed.name, ControlLook::row,
                              {MARGIN, rows_top + slot * (row_height + 10),
                               sheet.screen.width - 2 * MARGIN, row_height});
        line.colour = listed.colour;
        line.detail = std::string(PEOPLE_TEXT::LAST_PLAYED) +
                      (listed.last_played_at.empty() ? std::string(PEOPLE_TEXT::NEVER_PLAYED)
                                                     : played_day_text(listed.last_played_at)) +
                      "  ·  " + next_level_text(listed, view.now);
        built.controls.push_back(std::move(line));
    }
}

bool take(Corner& corner, const CornerReads& reads, const Action& action) {
    CornerState& state = corner.page_state();
    const auto open = [&corner, &state](CornerPage page) {
        state.message.clear();
        corner.go(page);
        return true;
    };
    return take_action(action,
                       Overloaded{
                           [&](const action::Back&) {
                               corner.want(corner_effect::LeaveCorner{});
                               return true;
                           },
                           [&](const action::AddPlayer&) { return open(CornerPage::add_name); },
                           [&](const action::SetPin&) { return open(CornerPage::pin_set); },
                           [&](const action::OpenVoice&) { return open(CornerPage::voice); },
                           [&](const action::OpenHelp&) {
                               if (!reads.offers_guides) {
                                   return false;
                               }
                               corner.want(corner_effect::OpenGuide{});
                               return true;
                           },
                           [&](const action::OpenCentre&) {
                               return reads.centre.offered() && open(CornerPage::centre);
                           },
                           [&](const action::OpenStaff&) {
                               corner.open_staff(reads);
                               return true;
                           },
                           [&](const action::Toggle& toggle) {
                               if (toggle.setting != CornerSwitch::wait_for_right) {
                                   return false;
                               }
                               corner.toggle(toggle.setting, reads);
                               return true;
                           },
                           [&](const action::ShowPlayer& shown) {
                               if (reads.roster.find(shown.code) == nullptr) {
                                   return false;
                               }
                               state.player = shown.code;
                               return open(CornerPage::player);
                           },
                           [&](const action::ListPage& page) {
                               corner.show_list_page(page.page);
                               return true;
                           },
                           Refuse<action::Save, action::Pace>{},
                       });
}

}  // namespace overview_page
