// A person of the staff view, opened from their row: their figures over the view's range, the
// games that did not go on after the level before, their practice with and without the aid, and
// from here their records screen and their own report.
#include "corner.h"
#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"

using namespace control_layout;

namespace person_page {

void describe(PageSheet& sheet, const CornerView& view) {
    ControlScreen& built = sheet.built;
    const CornerState& state = view.corner;
    built.title = state.person_name + std::string(PEOPLE_TEXT::HONORIFIC);
    built.lines = state.person_lines;
    std::vector<Control> row;
    row.push_back(button(action::Records{}, RECORDS_TEXT::OPEN, ControlLook::secondary, {}));
    if (view.staff.can_deliver) {
        row.push_back(
            button(action::ReportPlayer{}, STAFF_TEXT::REPORT, ControlLook::secondary, {}));
        add_report_uses(row, view.staff);
    }
    row.push_back(button(action::Back{}, PEOPLE_TEXT::BACK, ControlLook::primary, {}));
    sheet.row(std::move(row), sheet.bottom_top);
}

bool take(Corner& corner, const CornerReads& reads, const Action& action) {
    CornerState& state = corner.page_state();
    return take_action(
        action,
        Overloaded{
            [&](const action::Back&) {
                state.message.clear();
                corner.go(CornerPage::staff);
                return true;
            },
            [&](const action::Records&) {
                if (reads.staff.logs_of(state.player) == nullptr) {
                    return false;
                }
                corner.want(corner_effect::OpenRecords{state.player});
                return true;
            },
            [&](const action::ReportPlayer&) { return corner.deliver_report(false, reads); },
            [&](const action::OpenReport&) { return corner.use_report(ReportUse::open, reads); },
            [&](const action::PrintReport&) { return corner.use_report(ReportUse::print, reads); },
            // The person page offers the records of the menu's group, which it borrows, the
            // report of the player page's and the report's uses of the staff page's.
            RefuseOthersOf<action::MenuAction>{},
            RefuseOthersOf<action::StaffAction>{},
            Refuse<action::ListPage, action::Save, action::Rename, action::PickColour,
                   action::ChooseLevelRule, action::StepLevel, action::Remove,
                   action::ConfirmRemove, action::PlayerWaits>{},
        });
}

}  // namespace person_page
