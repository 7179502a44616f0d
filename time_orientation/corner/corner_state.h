// What the carer's corner holds between presses: the page that shows and what its pages keep
// (the typed field, the staff view's range, the calendar's days, the centre's field), and what
// the staff view shows. The corner (corner.h) owns the state; its pages (corner_pages.h) read it.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "actions.h"
#include "staff_report.h"

// The corner's pages, as corner_page_list.def lists them.
enum class CornerPage {
#define CORNER_PAGE(page, file) page,
#include "corner_page_list.def"
#undef CORNER_PAGE
};

// What the corner holds between presses.
struct CornerState {
    CornerPage page{CornerPage::overview};
    std::string player;     // the code of the person a page is about
    std::string typed;      // the name field's text, or the digits of a PIN
    std::string composing;  // the input method's text not yet typed
    std::string message;
    int list_page{0};
    std::filesystem::path removed_folder;  // where a removed person's records stay
    // The staff view's range (the last 30 days until one is chosen) and order.
    std::optional<DayRange> staff_range;
    OverviewOrder staff_order{OverviewOrder::name};
    // The calendar's month, and the days pressed on it so far.
    std::chrono::year_month calendar_month{std::chrono::year{2000} / 1};
    std::optional<CalendarDay> picked_from;
    std::optional<CalendarDay> picked_to;
    CentreField centre_field{CentreField::address};
    bool asking_leave{false};  // "연결 끊기" was pressed: the page asks before it acts
    // The staff view's person page: their name and figures over the range, read at the press.
    std::string person_name;
    std::vector<std::string> person_lines;
    friend bool operator==(const CornerState&, const CornerState&) = default;
};

// What the staff view shows: the range, the rows in the chosen order, the kinds' labels, and
// whether this device can hand on a report and tables.
struct StaffFigures {
    DayRange range;
    std::vector<OverviewRow> rows;
    std::vector<QuestionKind> kinds;
    bool can_deliver{false};
    bool can_fetch{false};     // "기관 기록 가져오기": a centre's folder is set
    bool can_back_up{false};   // "열쇠 백업": this computer holds the centre's keys
    bool holds_report{false};  // "보고서 열기" and "인쇄": a report written here can be had
};
