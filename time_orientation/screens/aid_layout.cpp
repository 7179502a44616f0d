#include "aid_layout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace {

constexpr int PAD = 20;

shape::Text black_text(const Rect& rect, std::string_view text, TypeSize size, int weight) {
    return {rect, std::string(text), size, COLORS.BLACK, weight};
}

// A row of four boxes over area, the one at now marked, each with its name over its detail.
void add_boxes(Shapes& shapes, const Rect& area, const std::array<std::string_view, 4>& names,
               const std::array<std::string_view, 4>& details, std::size_t now) {
    const int gap = 12;
    const int width = (area.w - 3 * gap) / 4;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const Rect box{area.x + static_cast<int>(index) * (width + gap), area.y, width, area.h};
        const bool marked = index == now;
        shapes.emplace_back(shape::Box{box, marked ? COLORS.SOFT_BLUE : COLORS.WHITE,
                                       marked ? COLORS.FOCUS_RING : COLORS.PANEL_BORDER, 18,
                                       marked ? 6 : 2});
        const int half_height = Rect::floor_half(box.h);
        shapes.emplace_back(black_text({box.x, box.y + 8, box.w, half_height - 8}, names[index],
                                       TypeSize::medium, 800));
        shapes.emplace_back(black_text({box.x, box.y + half_height, box.w, half_height - 8},
                                       details[index], TypeSize::small, 700));
    }
}

template <std::size_t count>
std::size_t index_of(const std::array<std::string_view, count>& names, std::string_view name) {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

void add_year(Shapes& shapes, const Rect& area, const LocalDateParts& at) {
    const int third = Rect::floor_half(area.h) - 10;
    shapes.emplace_back(black_text({area.x, area.y, area.w, third}, PEOPLE_TEXT::AID_THIS_YEAR,
                                   TypeSize::medium, 700));
    shapes.emplace_back(black_text({area.x, area.y + third, area.w, area.h - third},
                                   with_unit(at.year, UNIT::YEAR), TypeSize::large, 800));
}

// The clock face at the time, the hours of the part of the day that holds marked, and that part
// with its hours beside it.
void add_clock(Shapes& shapes, const Settings& settings, const Rect& area,
               const LocalDateParts& at) {
    const std::string_view part = day_part_for_hour(at.hour);
    const int mark = settings.FONT_SIZE_SMALL + 18;
    const ClockLayout clock = clock_layout(area, mark, at.hour, at.minute);
    shapes.emplace_back(shape::Box{clock.face, COLORS.WHITE, COLORS.PANEL_BORDER,
                                   Rect::floor_half(clock.face.w), 3});
    for (int hour = 1; hour <= 12; ++hour) {
        const Rect& spot = clock.hours[static_cast<std::size_t>(hour - 1)];
        // Either of the hour's two times of day in the part marks it.
        if (day_part_for_hour(hour % 12) == part || day_part_for_hour(hour % 12 + 12) == part) {
            shapes.emplace_back(shape::Box{spot, COLORS.SOFT_BLUE, COLORS.FOCUS_RING, mark / 2, 3});
        }
        // The number's text has room around its mark: the page pads each text it shows.
        shapes.emplace_back(
            black_text(spot.inflate(mark, 20), std::to_string(hour), TypeSize::small, 700));
    }
    for (const std::vector<Rect>* hand : {&clock.hour_hand, &clock.minute_hand}) {
        for (const Rect& dot : *hand) {
            shapes.emplace_back(shape::Box{dot, COLORS.BLACK, COLORS.BLACK, dot.w / 2, 0});
        }
    }
    const Rect legend{clock.face.right() + PAD, area.y, area.right() - clock.face.right() - PAD,
                      area.h};
    const int half_height = Rect::floor_half(legend.h);
    shapes.emplace_back(
        black_text({legend.x, legend.y, legend.w, half_height}, part, TypeSize::large, 800));
    shapes.emplace_back(black_text({legend.x, legend.y + half_height, legend.w, half_height},
                                   PEOPLE_TEXT::AID_PART_HOURS[index_of(DAY_PARTS, part)],
                                   TypeSize::medium, 700));
}

// This month's calendar, today marked, over the board's height; the month's name under the
// question.
void add_calendar(Shapes& shapes, const Settings& settings, const Rect& board,
                  const AidSides& sides, const LocalDateParts& at) {
    const Rect grid{sides.aid.x, board.y + 8, sides.aid.w, board.h - 16};
    const CalendarLayout calendar = calendar_layout(grid, at);
    const int small = settings.FONT_SIZE_SMALL;
    const Rect& question = sides.question;
    shapes.emplace_back(
        black_text({question.x, question.bottom() - small - 24, question.w, small + 24},
                   with_unit(at.year, UNIT::YEAR) + " " + with_unit(at.month, UNIT::MONTH),
                   TypeSize::small, 800));
    for (std::size_t column = 0; column < calendar.heads.size(); ++column) {
        shapes.emplace_back(black_text(calendar.heads[column], PEOPLE_TEXT::AID_WEEK_HEADS[column],
                                       TypeSize::small, 700));
    }
    for (int day = 1; day <= static_cast<int>(calendar.days.size()); ++day) {
        const Rect& cell = calendar.days[static_cast<std::size_t>(day - 1)];
        if (day == at.day) {
            shapes.emplace_back(
                shape::Box{cell.inflate(-6, 0), COLORS.SOFT_BLUE, COLORS.FOCUS_RING, 10, 4});
        }
        shapes.emplace_back(
            black_text(cell, std::to_string(day), TypeSize::small, day == at.day ? 800 : 600));
    }
}

}  // namespace

AidSides aid_sides(const Rect& board) {
    const int question_width = board.w * 30 / 100;
    const Rect question{board.x + PAD, board.y + PAD, question_width, board.h - 2 * PAD};
    return {question,
            {question.right() + PAD, board.y + PAD, board.right() - question.right() - 2 * PAD,
             board.h - 2 * PAD}};
}

CalendarLayout calendar_layout(const Rect& grid, const LocalDateParts& at) {
    using namespace std::chrono;
    const year_month month{year{at.year}, std::chrono::month{static_cast<unsigned>(at.month)}};
    const auto days = static_cast<int>(unsigned((month / last).day()));
    // The weekday (Sunday = 0) of the first: today's, counted back.
    const int today_sunday_first = (at.weekday + 1) % 7;
    const int first = ((today_sunday_first - (at.day - 1)) % 7 + 7) % 7;
    const int weeks = (first + days + 6) / 7;
    const int cell_width = grid.w / 7;
    const int cell_height = grid.h / (weeks + 1);
    CalendarLayout calendar;
    for (int column = 0; column < 7; ++column) {
        calendar.heads[static_cast<std::size_t>(column)] = {grid.x + column * cell_width, grid.y,
                                                            cell_width, cell_height};
    }
    for (int day = 1; day <= days; ++day) {
        const int slot = first + day - 1;
        calendar.days.push_back({grid.x + (slot % 7) * cell_width,
                                 grid.y + (slot / 7 + 1) * cell_height, cell_width, cell_height});
    }
    return calendar;
}

ClockLayout clock_layout(const Rect& area, int mark, int hour, int minute) {
    const int size = std::min(area.h, area.w / 2);
    ClockLayout clock;
    clock.face = {area.x, area.y + Rect::floor_half(area.h - size), size, size};
    const double centre_x = clock.face.x + size / 2.0;
    const double centre_y = clock.face.y + size / 2.0;
    const double pi = std::acos(-1.0);
    for (int at = 1; at <= 12; ++at) {
        const double angle = at * pi / 6.0;
        const int x =
            static_cast<int>(std::lround(centre_x + std::sin(angle) * (size / 2.0 - mark * 0.62)));
        const int y =
            static_cast<int>(std::lround(centre_y - std::cos(angle) * (size / 2.0 - mark * 0.62)));
        clock.hours[static_cast<std::size_t>(at - 1)] = {x - mark / 2, y - mark / 2, mark, mark};
    }
    // The hands as rows of dots: the hour's short, the minute's long.
    const auto hand = [&](double turn, double length, int dot) {
        std::vector<Rect> dots;
        for (double along = 0; along <= length; along += dot) {
            const int x = static_cast<int>(std::lround(centre_x + std::sin(turn * 2 * pi) * along));
            const int y = static_cast<int>(std::lround(centre_y - std::cos(turn * 2 * pi) * along));
            dots.push_back({x - dot / 2, y - dot / 2, dot, dot});
        }
        return dots;
    };
    clock.hour_hand = hand(((hour % 12) + minute / 60.0) / 12.0, size * 0.18, 10);
    clock.minute_hand = hand(minute / 60.0, size * 0.27, 8);
    return clock;
}

Shapes aid_shapes(const Settings& settings, const Rect& board, DateKind kind,
                  std::string_view prompt, const LocalDateParts& at) {
    const AidSides sides = aid_sides(board);
    Shapes shapes{black_text(sides.question, prompt, TypeSize::small, 800)};
    switch (kind) {
        case DateKind::year:
            add_year(shapes, sides.aid, at);
            break;
        case DateKind::day_part:
            add_clock(shapes, settings, sides.aid, at);
            break;
        case DateKind::season:
            add_boxes(shapes, sides.aid, SEASONS, PEOPLE_TEXT::AID_SEASON_MONTHS,
                      index_of(SEASONS, MONTH_SEASON(at.month)));
            break;
        case DateKind::weekday:
        case DateKind::day:
        case DateKind::tomorrow:
        case DateKind::month:
            add_calendar(shapes, settings, board, sides, at);
            break;
    }
    return shapes;
}
