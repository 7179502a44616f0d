// The staff view's range chosen on a calendar: a month's days under their weekdays, the first and
// the last day pressed in turn, and the range they make shown on the staff view. Days after today
// are not offered: nothing has been played on them.
#include "corner.h"
#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"

using namespace control_layout;

namespace {

using std::chrono::days;

// Drops the time of day, so 00:05 and 23:50 on one date give the same calendar day. describe and
// take both compare against this day, which keeps the days offered and the days accepted in step.
CalendarDay today_of(LocalTime now) {
    return std::chrono::floor<days>(now);
}

// The range the pressed days make: the first alone, or both in order.
std::optional<DayRange> picked_range(const CornerState& state) {
    // No first day means no range at all; callers test for this before showing or using one.
    if (!state.picked_from) {
        return std::nullopt;
    }
    // With only one day pressed, it stands in for the second, giving a range of a single day.
    // Pressing the 20th and then the 5th still gives the 5th to the 20th.
    const CalendarDay to = state.picked_to.value_or(*state.picked_from);
    return DayRange{std::min(*state.picked_from, to), std::max(*state.picked_from, to)};
}

}  // namespace

namespace days_page {

void describe(PageSheet& sheet, const CornerView& view) {
    ControlScreen& built = sheet.built;
    const CornerState& state = view.corner;
    const CalendarDay today = today_of(view.now);
    built.title = std::string(STAFF_TEXT::DAYS_TITLE);
    const std::optional<DayRange> picked = picked_range(state);
    built.lines.push_back(picked ? std::string(STAFF_TEXT::DAYS_CHOSEN) + range_text(*picked)
                                 : std::string(STAFF_TEXT::DAYS_HINT));
    const std::chrono::year_month month = state.calendar_month;
    built.lines.push_back(
        with_unit(static_cast<int>(month.year()), UNIT::YEAR) + " " +
        with_unit(static_cast<int>(static_cast<unsigned>(month.month())), UNIT::MONTH));

    // The steps first: the keyboard's focus starts on showing the range.
    std::vector<Control> steps;
    // The button appears from the first press on, since one day already makes a range. take
    // refuses ShowDays while there is none.
    if (picked) {
        steps.push_back(
            button(action::ShowDays{}, STAFF_TEXT::SHOW_DAYS, ControlLook::primary, {}));
    }
    steps.push_back(
        button(action::StepMonth{-1}, STAFF_TEXT::PREVIOUS_MONTH, ControlLook::secondary, {}));
    const CalendarDay first{month / 1};
    const CalendarDay last{month / std::chrono::last};
    // The next month is offered only once this one has ended before today. On the month's last
    // day, last equals today and the step is absent, which agrees with the check on StepMonth in
    // take.
    if (last < today) {
        steps.push_back(
            button(action::StepMonth{1}, STAFF_TEXT::NEXT_MONTH, ControlLook::secondary, {}));
    }
    steps.push_back(button(action::Back{}, PEOPLE_TEXT::CANCEL, ControlLook::secondary, {}));
    sheet.row(std::move(steps), sheet.bottom_top);

    // Seven columns, Monday first; a week a row.
    const int width = sheet.screen.width - 2 * MARGIN;
    const int column = width / 7;
    const int top = sheet.below_lines();
    const int heads_height = line_of(sheet.small);
    const int rows_top = top + heads_height;
    // c_encoding counts Sunday as 0; adding 6 modulo 7 makes Monday 0 and Sunday 6. A month
    // starting on a Wednesday gives (3 + 6) % 7 = 2 empty places before its first day.
    const int lead = static_cast<int>((std::chrono::weekday{first}.c_encoding() + 6) % 7);
    // Rounds up to whole weeks over the full month, including days after today that are not drawn,
    // so the rows keep their height as the month goes on. A 30-day month starting on a Sunday
    // gives (6 + 29 + 1 + 6) / 7 = 6.
    const int weeks = (lead + static_cast<int>((last - first).count()) + 1 + 6) / 7;
    // Each week gets an equal share of the height left above the steps, less half a gap, at most a
    // button's height and at least 44.
    const int row_height = std::max(
        44, std::min(sheet.button_height, (sheet.bottom_top - GAP - rows_top) / weeks - GAP / 2));
    built.heads_top = top;
    // This may fall in the month before. It serves only as the origin for the weekday heads and
    // the day offsets, and gets no button of its own unless it is the first.
    const CalendarDay monday = first - days{lead};
    for (int weekday = 0; weekday < 7; ++weekday) {
        const std::string letter = weekday_letter(monday + days{weekday});
        built.heads.push_back(
            {MARGIN + weekday * column + half(column) - half(label_width(letter, sheet.small)),
             letter});
    }
    for (CalendarDay day = first; day <= last && day <= today; day += days{1}) {
        // Days since that Monday: the remainder by 7 is the column, the quotient the row. With two
        // empty places, the 15th has offset 16, so column 2 and row 2, both counted from 0.
        const int offset = static_cast<int>((day - monday).count());
        const bool in_range = picked && picked->contains(day);
        Control shown =
            button(action::PickDay{day}, day_number(day),
                   in_range ? ControlLook::primary : ControlLook::secondary,
                   {MARGIN + (offset % 7) * column + 4,
                    rows_top + (offset / 7) * (row_height + GAP / 2), column - 8, row_height});
        shown.chosen = in_range;
        built.controls.push_back(std::move(shown));
    }
}

bool take(Corner& corner, const CornerReads& reads, const Action& action) {
    CornerState& state = corner.page_state();
    const CalendarDay today = today_of(reads.now);
    return take_action(
        action,
        Overloaded{
            [&](const action::Back&) {
                // Nothing is written to staff_range here, so days pressed but not shown leave the
                // staff view's range alone.
                corner.go(CornerPage::staff);
                return true;
            },
            [&](const action::PickDay& picked) {
                const std::chrono::year_month_day date{picked.day};
                // Only a day the calendar offers is taken: one in the month on show and not after
                // today.
                if (picked.day > today || date.year() / date.month() != state.calendar_month) {
                    return false;
                }
                // A press starts a new range when there is none or when the last one is complete.
                // Pressing the 5th, the 12th and the 20th leaves the 20th alone as a new first
                // day.
                if (!state.picked_from || state.picked_to) {
                    state.picked_from = picked.day;
                    state.picked_to.reset();
                } else {
                    // Kept as pressed, even when earlier than the first; picked_range puts the two
                    // in order.
                    state.picked_to = picked.day;
                }
                return true;
            },
            [&](const action::StepMonth& step) {
                if (step.months != 1 && step.months != -1) {
                    return false;
                }
                const std::chrono::year_month next =
                    state.calendar_month + std::chrono::months{step.months};
                // A month may be shown once its first day has come. With today 15 May, stepping
                // from April is taken and stepping on to June is refused.
                if (CalendarDay{next / 1} > today) {
                    return false;
                }
                // The pressed days stay, so a range can start in one month and end in another.
                state.calendar_month = next;
                return true;
            },
            [&](const action::ShowDays&) {
                const std::optional<DayRange> picked = picked_range(state);
                if (!picked) {
                    return false;
                }
                // The range is kept in the state as well as sent with the effect, and the list
                // goes back to its first page because the rows are about to be made again for
                // other days.
                state.staff_range = *picked;
                state.list_page = 0;
                state.message.clear();
                corner.want(corner_effect::MakeStaffRows{*picked, state.staff_order},
                            Then{.page = CornerPage::staff});
                return true;
            },
            Refuse<action::ListPage, action::Save>{},
        });
}

}  // namespace days_page
