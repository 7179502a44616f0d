// The corner's staff view ("기관 현황"): every player's figures over a range of days in an order,
// a player's records from their row, and where this device can, the report, the tables, the
// centre's records fetched and its keys backed up.
#include "centre_texts.h"
#include "corner.h"
#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"

using namespace control_layout;

namespace staff_page {

void describe(PageSheet& sheet, const CornerView& view) {
    ControlScreen& built = sheet.built;
    const StaffFigures& staff = view.staff;
    const int width = sheet.screen.width;
    const int small = sheet.small;
    const int button_height = sheet.button_height;
    built.title = std::string(STAFF_TEXT::PAGE);
    built.lines.push_back(std::string(STAFF_TEXT::PERIOD) + range_text(staff.range));
    if (staff.rows.empty()) {
        built.lines.emplace_back(STAFF_TEXT::NO_PLAYERS);
    }
    // The steps first: the keyboard's focus starts on "보고서 만들기".
    std::vector<Control> steps;
    if (staff.can_deliver && !staff.rows.empty()) {
        steps.push_back(button(action::Report{}, STAFF_TEXT::REPORT, ControlLook::primary, {}));
        steps.push_back(button(action::Export{}, STAFF_TEXT::EXPORT, ControlLook::secondary, {}));
    }
    // The centre's steps in a row of their own above, where a staff computer has them.
    std::vector<Control> centre_steps;
    if (staff.can_fetch) {
        centre_steps.push_back(
            button(action::FetchCentre{}, CENTRE_TEXT::FETCH,
                   staff.rows.empty() ? ControlLook::primary : ControlLook::secondary, {}));
    }
    if (staff.can_back_up && staff.can_deliver) {
        centre_steps.push_back(
            button(action::BackUpKeys{}, CENTRE_TEXT::BACKUP, ControlLook::secondary, {}));
    }
    const int rows_bottom =
        centre_steps.empty() ? sheet.bottom_top : sheet.bottom_top - button_height - GAP;
    const std::size_t paging_at = steps.size();
    steps.push_back(button(action::Back{}, PEOPLE_TEXT::BACK, ControlLook::secondary, {}));

    int top = sheet.below_lines();
    std::vector<Control> range_row;
    for (const auto& [step, label] :
         {std::pair{Action{action::StepRange{RangeEnd::from, -7}}, STAFF_TEXT::FROM_EARLIER},
          std::pair{Action{action::StepRange{RangeEnd::from, 7}}, STAFF_TEXT::FROM_LATER},
          std::pair{Action{action::StepRange{RangeEnd::to, -7}}, STAFF_TEXT::TO_EARLIER},
          std::pair{Action{action::StepRange{RangeEnd::to, 7}}, STAFF_TEXT::TO_LATER},
          std::pair{Action{action::LastDays{}}, STAFF_TEXT::LAST_30}}) {
        range_row.push_back(button(step, label, ControlLook::secondary, {}));
    }
    // Placed apart and listed after the steps, so the keyboard's focus starts on those.
    std::vector<Control> placed;
    centred_row(placed, std::move(range_row), width, top, button_height, small);
    top += button_height + GAP / 2;
    std::vector<Control> orders;
    for (const auto& [order, label] : {std::pair{OverviewOrder::name, STAFF_TEXT::BY_NAME},
                                       std::pair{OverviewOrder::last_played, STAFF_TEXT::BY_LAST},
                                       std::pair{OverviewOrder::share, STAFF_TEXT::BY_SHARE}}) {
        const bool chosen = view.corner.staff_order == order;
        Control choice = button(action::Sort{order}, label,
                                chosen ? ControlLook::primary : ControlLook::secondary, {});
        choice.chosen = chosen;
        orders.push_back(std::move(choice));
    }
    centred_row(placed, std::move(orders), width, top, button_height, small);
    top += button_height + GAP / 2;

    const int row_height = 2 * line_of(small) + 20;
    const int per_page = std::max(1, (rows_bottom - 4 - top + 6) / (row_height + 6));
    const int pages = std::max(1, (static_cast<int>(staff.rows.size()) + per_page - 1) / per_page);
    const int page = std::clamp(view.corner.list_page, 0, pages - 1);
    if (pages > 1) {
        // Which page of the list shows, on the period's line: "1/3쪽".
        built.lines.front() += "  ·  " + std::to_string(page + 1) + "/" + std::to_string(pages) +
                               std::string(STAFF_TEXT::PAGE_AFTER);
    }
    if (page > 0) {
        steps.insert(
            steps.begin() + static_cast<std::ptrdiff_t>(paging_at),
            button(action::ListPage{page - 1}, PEOPLE_TEXT::PREVIOUS, ControlLook::secondary, {}));
    }
    if (page + 1 < pages) {
        steps.insert(steps.end() - 1, button(action::ListPage{page + 1}, PEOPLE_TEXT::NEXT,
                                             ControlLook::secondary, {}));
    }
    for (int slot = 0; slot < per_page; ++slot) {
        const auto index = static_cast<std::size_t>(page * per_page + slot);
        if (index >= staff.rows.size()) {
            break;
        }
        const OverviewRow& listed = staff.rows[index];
        Control line =
            button(action::StaffPlayer{listed.code},
                   listed.name + "  ·  " + last_played_text(listed), ControlLook::row,
                   {MARGIN, top + slot * (row_height + 6), width - 2 * MARGIN, row_height});
        const auto known =
            std::find_if(view.players.begin(), view.players.end(),
                         [&listed](const Player& other) { return other.code == listed.code; });
        line.colour = known != view.players.end() ? known->colour : std::string();
        line.detail = overview_detail(listed, staff.kinds);
        placed.push_back(std::move(line));
    }
    sheet.row(std::move(steps), sheet.bottom_top);
    if (!centre_steps.empty()) {
        sheet.row(std::move(centre_steps), rows_bottom);
    }
    std::move(placed.begin(), placed.end(), std::back_inserter(built.controls));
}

bool take(Corner& corner, const Action& action) {
    CornerState& state = corner.page_state();
    // The centre's answer is told on the page, whose rows and figures now hold what came.
    const auto fetch = [&corner] {
        std::string message =
            corner.centre.fetch(corner.roster, corner.host.game_key(), corner.host.now());
        corner.roster.reload();
        corner.staff.open(corner.roster);
        corner.refresh_staff_rows();
        corner.tell(std::move(message));
    };
    return std::visit(
        Overloaded{
            [&](const action::Back&) {
                corner.back_to_overview();
                return true;
            },
            [&](const action::StaffPlayer& listed) {
                const PlayerLogs* found = corner.staff.logs_of(listed.code);
                if (found == nullptr) {
                    return false;
                }
                corner.host.open_records_of(*found);
                return true;
            },
            [&](const action::Sort& sort) {
                state.staff_order = sort.order;
                corner.staff.sort(sort.order);
                return true;
            },
            [&](const action::StepRange& step) {
                if (step.days != 7 && step.days != -7) {
                    return false;
                }
                DayRange range = corner.staff_range();
                const std::chrono::days week{step.days};
                if (step.end == RangeEnd::from) {
                    range.from = std::min(range.from + week, range.to);
                } else {
                    range.to = std::max(range.to + week, range.from);
                }
                state.staff_range = range;
                state.message.clear();
                corner.refresh_staff_rows();
                return true;
            },
            [&](const action::LastDays&) {
                state.staff_range =
                    last_days(std::chrono::floor<std::chrono::days>(corner.host.now()));
                state.message.clear();
                corner.refresh_staff_rows();
                return true;
            },
            [&](const action::ListPage& page) {
                corner.show_list_page(page.page);
                return true;
            },
            [&](const action::Report&) {
                if (!corner.staff.delivers()) {
                    return false;
                }
                corner.deliver_report(true);
                return true;
            },
            [&](const action::Export&) {
                if (!corner.staff.delivers()) {
                    return false;
                }
                corner.tell(corner.staff.deliver_tables(corner.staff_range()));
                return true;
            },
            [&](const action::FetchCentre&) {
                if (!corner.centre.can_fetch()) {
                    return false;
                }
                fetch();
                return true;
            },
            [&](const action::BackUpKeys&) {
                if (!corner.staff.delivers() || !corner.centre.holds_keys()) {
                    return false;
                }
                corner.tell(corner.centre.back_up_keys([&corner](const std::string& text) {
                    return corner.staff.delivery().deliver_key_backup(text);
                }));
                return true;
            },
            [](const auto&) { return false; },
        },
        action);
}

}  // namespace staff_page
