// The practice's aid on the question's board, as plain shapes: the question on the left and, on the
// right, this month's calendar with today marked, the year, a clock face with the hours of the part
// of the day marked, or the four seasons with the one of now marked. The engine records the shapes
// (choice_engine.cpp); nothing here needs a window.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "constants.h"
#include "geometry.h"
#include "language.h"
#include "local_clock.h"
#include "shapes.h"

// The board's two sides while an aid shows: the question's 30% on the left, the aid on the right,
// each inside the board's padding.
struct AidSides {
    Rect question;
    Rect aid;
};
AidSides aid_sides(const Rect& board);

// A month's calendar in grid, Sunday first: a row of weekday heads, then a row per week, all rows
// of one height.
struct CalendarLayout {
    std::array<Rect, 7> heads;  // Sunday first
    std::vector<Rect> days;     // the cell of day n at n - 1
};
// The month of at (its year and month, and its day with that day's weekday, Monday = 0) in grid.
CalendarLayout calendar_layout(const Rect& grid, const LocalDateParts& at);

// A clock face in the left of area, as large as fits in its height and half its width, at
// hour:minute (hour 0..23).
struct ClockLayout {
    Rect face;
    std::array<Rect, 12> hours;     // the round mark of hour n (1..12) at n - 1, mark pixels square
    std::vector<Rect> hour_hand;    // dots from the centre out, 10 pixels across
    std::vector<Rect> minute_hand;  // dots from the centre out, 8 pixels across
};
ClockLayout clock_layout(const Rect& area, int mark, int hour, int minute);

// The aid for a question of kind, asked as prompt, as the clock read at; the sizes of type are
// settings'. A weekday, a day, tomorrow and a month are found on the calendar.
Shapes aid_shapes(const Settings& settings, const Rect& board, DateKind kind,
                  std::string_view prompt, const LocalDateParts& at);
