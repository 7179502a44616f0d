// The corner's staff view ("기관 현황"): every player's figures over a named range of days in an
// order, a line each in a table; a player's records from their line, and where this device can,
// the report, the tables, the centre's records fetched and its keys backed up.
#include "centre_texts.h"
#include "corner.h"
#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"

using namespace control_layout;

namespace {

// A table row's cells start right of its colour mark.
constexpr int ROW_INSET = 56;
constexpr int COLUMN_GAP = 28;  // what the columns want between them
constexpr int MIN_COLUMN_GAP = 12;
constexpr int MAX_COLUMN_GAP = 120;

struct StaffTable {
    std::vector<std::string> heads;
    std::vector<int> columns;  // each column's left, from the first cell's
    std::vector<std::vector<std::string>> rows;
};

// The staff view's table in width pixels at the font size: name, last day, sessions and answers,
// share with its counts, the change in words and the weakest kind, and the days each came to a
// group round where anyone ever came. The sessions' column is left out when the rest would not
// fit.
StaffTable staff_table(const StaffFigures& staff, int width, int size) {
    std::vector<std::string> heads{
        std::string(STAFF_TEXT::NAME),     std::string(STAFF_TEXT::LAST_SHORT),
        std::string(STAFF_TEXT::SESSIONS), std::string(STAFF_TEXT::SHARE),
        std::string(STAFF_TEXT::CHANGE),   std::string(STAFF_TEXT::WEAKEST_SHORT)};
    std::vector<std::vector<std::string>> rows;
    for (const OverviewRow& row : staff.rows) {
        const bool answered = row.answers > 0;
        rows.push_back(
            {row.name,
             row.last_played ? month_and_day(*row.last_played) : std::string(STAFF_TEXT::NEVER),
             answered
                 ? std::to_string(row.sessions) + std::string(STAFF_TEXT::TIMES_AFTER) + " · " +
                       std::to_string(row.answers) + std::string(STAFF_TEXT::ANSWERS_AFTER)
                 : std::string(),
             answered ? counted_share(row.share) : std::string(STAFF_TEXT::NO_ANSWERS_YET),
             answered && row.change() ? change_cell(row.change()) : std::string(),
             answered && row.weakest_kind ? kind_label(*row.weakest_kind, staff.kinds)
                                          : std::string()});
    }
    const bool attendance = std::any_of(staff.rows.begin(), staff.rows.end(),
                                        [](const OverviewRow& row) { return row.days_attended; });
    if (attendance) {
        heads.emplace_back(STAFF_TEXT::ATTENDED_SHORT);
        for (std::size_t index = 0; index < rows.size(); ++index) {
            const std::optional<int> came = staff.rows[index].days_attended;
            rows[index].push_back(std::to_string(came.value_or(0)) +
                                  std::string(STAFF_TEXT::DAYS_SUFFIX));
        }
    }
    const auto widths = [&heads, &rows, size] {
        std::vector<int> found;
        for (std::size_t column = 0; column < heads.size(); ++column) {
            int widest = control_layout::label_width(heads[column], size);
            for (const std::vector<std::string>& row : rows) {
                // "아직 기록 없음" runs on over the empty cells after it.
                if (row[column] != STAFF_TEXT::NO_ANSWERS_YET) {
                    widest = std::max(widest, control_layout::label_width(row[column], size));
                }
            }
            found.push_back(widest);
        }
        return found;
    };
    std::vector<int> sizes = widths();
    const auto sum = [&sizes] {
        int total = 0;
        for (const int size_of : sizes) {
            total += size_of;
        }
        return total;
    };
    const auto gaps = [&sizes] { return std::max(1, static_cast<int>(sizes.size()) - 1); };
    if (sum() + COLUMN_GAP * gaps() > width) {
        constexpr std::size_t SESSIONS_COLUMN = 2;
        heads.erase(heads.begin() + SESSIONS_COLUMN);
        sizes.erase(sizes.begin() + SESSIONS_COLUMN);
        for (std::vector<std::string>& row : rows) {
            row.erase(row.begin() + SESSIONS_COLUMN);
        }
    }
    // The room left is shared between the columns, so the table fills its line.
    const int gap = std::clamp((width - sum()) / gaps(), MIN_COLUMN_GAP, MAX_COLUMN_GAP);
    StaffTable table;
    int x = 0;
    for (const int size_of : sizes) {
        table.columns.push_back(x);
        x += size_of + gap;
    }
    table.heads = std::move(heads);
    table.rows = std::move(rows);
    return table;
}

}  // namespace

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
    // A staff computer's fetches, the scheduled ones too, and a failed one.
    if (staff.can_fetch && !view.device.own_fingerprint.empty()) {
        for (std::string& line : fetch_lines(view.device)) {
            built.lines.push_back(std::move(line));
        }
    }
    // The steps first: the keyboard's focus starts on "보고서 만들기".
    std::vector<Control> steps;
    if (staff.can_deliver && !staff.rows.empty()) {
        steps.push_back(button(action::Report{}, STAFF_TEXT::REPORT, ControlLook::primary, {}));
        add_report_uses(steps, staff);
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
    const CalendarDay today = std::chrono::floor<std::chrono::days>(view.now);
    std::vector<Control> periods;
    bool named = false;
    for (const auto& [period, label] : {std::pair{StaffPeriod::this_week, STAFF_TEXT::THIS_WEEK},
                                        std::pair{StaffPeriod::last_week, STAFF_TEXT::LAST_WEEK},
                                        std::pair{StaffPeriod::this_month, STAFF_TEXT::THIS_MONTH},
                                        std::pair{StaffPeriod::last_month, STAFF_TEXT::LAST_MONTH},
                                        std::pair{StaffPeriod::last_30, STAFF_TEXT::LAST_30}}) {
        const bool chosen = period_range(period, today) == staff.range;
        named = named || chosen;
        Control choice = button(action::Period{period}, label,
                                chosen ? ControlLook::primary : ControlLook::secondary, {});
        choice.chosen = chosen;
        periods.push_back(std::move(choice));
    }
    // Days of one's own, chosen on a calendar; chosen when no name fits the range.
    Control own = button(action::ChooseDays{}, STAFF_TEXT::CHOOSE_DAYS,
                         named ? ControlLook::secondary : ControlLook::primary, {});
    own.chosen = !named;
    periods.push_back(std::move(own));
    // Placed apart and listed after the steps, so the keyboard's focus starts on those.
    std::vector<Control> placed;
    centred_row(placed, std::move(periods), width, top, button_height, small);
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

    // The people as a table, a line each, under its heads.
    const StaffTable table = staff_table(staff, width - 2 * MARGIN - ROW_INSET, small);
    if (!staff.rows.empty()) {
        built.heads_top = top;
        for (std::size_t column = 0; column < table.heads.size(); ++column) {
            built.heads.push_back(
                {MARGIN + ROW_INSET + table.columns[column], table.heads[column]});
        }
        top += line_of(small);
    }
    const int row_height = line_of(small) + 16;
    const int per_page = std::max(1, (rows_bottom - GAP / 2 - top + 6) / (row_height + 6));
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
            button(action::StaffPlayer{listed.code}, listed.name, ControlLook::table_row,
                   {MARGIN, top + slot * (row_height + 6), width - 2 * MARGIN, row_height});
        const auto known =
            std::find_if(view.players.begin(), view.players.end(),
                         [&listed](const Player& other) { return other.code == listed.code; });
        line.colour = known != view.players.end() ? known->colour : std::string();
        const std::vector<std::string>& texts = table.rows[index];
        for (std::size_t column = 0; column < texts.size(); ++column) {
            if (!texts[column].empty()) {
                line.cells.push_back({MARGIN + ROW_INSET + table.columns[column], texts[column]});
            }
        }
        placed.push_back(std::move(line));
    }
    sheet.row(std::move(steps), sheet.bottom_top);
    if (!centre_steps.empty()) {
        sheet.row(std::move(centre_steps), rows_bottom);
    }
    std::move(placed.begin(), placed.end(), std::back_inserter(built.controls));
}

bool take(Corner& corner, const CornerReads& reads, const Action& action) {
    CornerState& state = corner.page_state();
    const DayRange range = corner.staff_range(reads.now);
    return take_action(
        action,
        Overloaded{
            [&](const action::Back&) {
                corner.back_to_overview();
                return true;
            },
            [&](const action::StaffPlayer& listed) {
                const auto report =
                    reads.staff.report_of(listed.code, range, reads.kinds, reads.now);
                if (!report) {
                    return false;
                }
                state.player = listed.code;
                state.person_name = report->name;
                state.person_lines = {report->figures_line, report->days_heading,
                                      report->levels_line, report->level_changes_line,
                                      report->practice_line};
                state.message.clear();
                corner.go(CornerPage::staff_person);
                return true;
            },
            [&](const action::Sort& sort) {
                state.staff_order = sort.order;
                corner.want(corner_effect::SortStaff{sort.order});
                return true;
            },
            [&](const action::Period& period) {
                state.staff_range =
                    period_range(period.period, std::chrono::floor<std::chrono::days>(reads.now));
                state.list_page = 0;
                state.message.clear();
                corner.want(corner_effect::MakeStaffRows{*state.staff_range, state.staff_order});
                return true;
            },
            [&](const action::ChooseDays&) {
                // The calendar opens on the range's last month, the range marked.
                const std::chrono::year_month_day end{range.to};
                state.calendar_month = end.year() / end.month();
                state.picked_from = range.from;
                state.picked_to = range.to;
                state.message.clear();
                corner.go(CornerPage::staff_days);
                return true;
            },
            [&](const action::ListPage& page) {
                corner.show_list_page(page.page);
                return true;
            },
            [&](const action::Report&) { return corner.deliver_report(true, reads); },
            [&](const action::OpenReport&) { return corner.use_report(ReportUse::open, reads); },
            [&](const action::PrintReport&) { return corner.use_report(ReportUse::print, reads); },
            [&](const action::Export&) {
                if (!reads.staff.delivers()) {
                    return false;
                }
                corner.want(corner_effect::DeliverTables{range});
                return true;
            },
            [&](const action::FetchCentre&) {
                if (!reads.centre.can_fetch()) {
                    return false;
                }
                // The centre's answer is told on the page, whose rows and figures then
                // hold what came.
                corner.want(corner_effect::FetchCentre{range, state.staff_order});
                return true;
            },
            [&](const action::BackUpKeys&) {
                if (!reads.staff.delivers() || !reads.centre.holds_keys()) {
                    return false;
                }
                corner.want(corner_effect::BackUpKeys{});
                return true;
            },
            Refuse<action::Save>{},
        });
}

}  // namespace staff_page
