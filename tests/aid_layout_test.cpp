// The practice's aids as plain shapes, without a window: the calendar of months of every length
// starting on every weekday, the clock face's hours and hands, the part of the day, the season and
// the year marked as the moment says.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "aid_layout.h"
#include "play_part.h"
#include "shape_support.h"

namespace {

// A moment of the local clock on a day, its weekday Monday = 0 as the clock gives it.
LocalDateParts on_day(int year, int month, int day, int hour = 10, int minute = 0) {
    // The casts are needed because the calendar types take unsigned numbers. Nothing here checks
    // the date, so a day past the month's end would be kept in the result while its weekday came
    // from the following month.
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    const std::chrono::weekday weekday{std::chrono::sys_days{date}};
    // ISO numbers Monday 1 to Sunday 7, so one less gives 0 to 6: 1 February 2026, a Sunday, gives
    // 7 - 1 = 6.
    return {year, month, day, static_cast<int>(weekday.iso_encoding()) - 1, hour, minute, 0};
}

// The question's board of a screen, as the game lays it out.
Rect board_of(const Settings& settings) {
    // The board comes from the layout for four answers. The controls test at the end takes its
    // board from its own layout instead, since it tries three answers too.
    return question_layout(settings, 2, 4).board;
}

const Settings AT_1440 = settings_for_screen({1440, 900});
const Settings AT_1100 = settings_for_screen({1100, 740});

// The boxes drawn in the marking blue: what the aid marks as now.
std::vector<Rect> marked(const Shapes& shapes) {
    std::vector<Rect> rects;
    // The fill colour is the sole test, so another box in the same blue would count as a mark.
    // That is why the tests also check how many marks come back.
    for (const shape::Box& box : shapes_of<shape::Box>(shapes)) {
        if (box.fill == COLORS.SOFT_BLUE) {
            rects.push_back(box.rect);
        }
    }
    return rects;
}

// The direction from centre to point in degrees, clockwise from twelve o'clock.
double clock_angle(double centre_x, double centre_y, double x, double y) {
    // Screen y grows downward, so centre_y - y is the height above the centre. Giving atan2 the
    // sideways distance first puts zero at twelve and turns clockwise: a point straight to the
    // right gives atan2(d, 0), which is 90 degrees.
    const double degrees = std::atan2(x - centre_x, centre_y - y) * 180.0 / std::acos(-1.0);
    // atan2 gives negative angles for the left half of the face; nine o'clock comes out as -90 and
    // becomes 270.
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// The shorter way round between two directions, so that angles either side of twelve count as
// close: 359 and 1 differ by 358, and 360 - 358 gives 2. An angle of 360 likewise equals 0.
double angle_between(double a, double b) {
    const double difference = std::fmod(std::abs(a - b), 360.0);
    return std::min(difference, 360.0 - difference);
}

TEST(AidCalendar, EachMonthStandsUnderItsWeekdaysAndFillsTheCardWhateverToday) {
    // first: the first's column, Sunday = 0; rows: the weeks the month spans.
    const struct {
        int year;
        int month;
        int days;
        // Counted from Sunday, where on_day counts from Monday: 1 February 2026 is weekday 6 there
        // and column 0 here. The ten months cover all seven columns.
        int first;
        // first + days over seven, rounded up: January 2026 has 4 + 31 = 35 slots and just fits 5
        // weeks, May 2026 has 5 + 31 = 36 and needs 6.
        int rows;
    } months[] = {
        {2026, 2, 28, 0, 4}, {2027, 2, 28, 1, 5}, {2026, 6, 30, 1, 5}, {2028, 2, 29, 2, 5},
        {2026, 9, 30, 2, 5}, {2026, 4, 30, 3, 5}, {2026, 1, 31, 4, 5}, {2026, 5, 31, 5, 6},
        {2028, 4, 30, 6, 6}, {2026, 8, 31, 6, 6},
    };
    for (const Settings& settings : {AT_1440, AT_1100}) {
        const Rect board = board_of(settings);
        // The aid's side of the board, less 8 pixels at the top and bottom. The next test builds
        // the same rectangle to find the cells that aid_shapes draws in.
        const Rect grid{aid_sides(board).aid.x, board.y + 8, aid_sides(board).aid.w, board.h - 16};
        for (const auto& month : months) {
            // The expected cells below do not depend on today. The 1st and the 15th share a
            // weekday, and the last day has another except in the 29-day month, so a layout that
            // confused today's column with the first's would fail.
            for (const int today : {1, 15, month.days}) {
                SCOPED_TRACE(testing::Message() << settings.SCREEN_WIDTH << " " << month.year << "-"
                                                << month.month << "-" << today);
                const CalendarLayout calendar =
                    calendar_layout(grid, on_day(month.year, month.month, today));
                // Stops here on a wrong count, because the loop below indexes days up to the
                // month's length.
                ASSERT_EQ(calendar.days.size(), static_cast<std::size_t>(month.days));
                // The weekday heads set the row height that the weeks must share.
                const int row = calendar.heads[0].h;
                for (int day = 1; day <= month.days; ++day) {
                    const Rect& cell = calendar.days[static_cast<std::size_t>(day - 1)];
                    // Cells counted from the Sunday of the first week: 31 May 2026 is 5 + 31 - 1 =
                    // 35, so column 35 % 7 = 0 and week 35 / 7 = 5, the sixth row.
                    const int slot = month.first + day - 1;
                    const Rect& head = calendar.heads[static_cast<std::size_t>(slot % 7)];
                    EXPECT_EQ(cell.x, head.x) << "day " << day << " under its weekday";
                    EXPECT_EQ(cell.w, head.w);
                    EXPECT_EQ(cell.y, head.bottom() + (slot / 7) * row) << "day " << day;
                    EXPECT_EQ(cell.h, row);
                }
                const Rect& last = calendar.days.back();
                EXPECT_LE(last.bottom(), grid.bottom()) << "the last week inside the card";
                // The heads and the weeks make rows + 1 equal rows of whole pixels, so the
                // division can leave at most rows pixels over: 6 for a six-week month.
                EXPECT_LT(grid.bottom() - last.bottom(), month.rows + 1)
                    << "the weeks fill the card's height but for rounding";
                // The cells were found to share x and width with their heads, so holding the outer
                // heads inside the grid holds the days inside it as well.
                EXPECT_LE(calendar.heads[6].right(), grid.right());
                EXPECT_GE(calendar.heads[0].x, grid.x);
            }
        }
    }
}

TEST(AidCalendar, TodayAloneIsMarkedInItsOwnCellWithTheMonthUnderTheQuestion) {
    for (const Settings& settings : {AT_1440, AT_1100}) {
        const Rect board = board_of(settings);
        const AidSides sides = aid_sides(board);
        // Corners and late weeks: the first and last cells of a four-week month, a day alone in a
        // sixth week, and a leap day.
        for (const LocalDateParts at :
             {on_day(2026, 2, 1), on_day(2026, 2, 28), on_day(2026, 5, 31), on_day(2028, 2, 29)}) {
            SCOPED_TRACE(testing::Message()
                         << settings.SCREEN_WIDTH << " " << at.month << "-" << at.day);
            // These four questions share the calendar, so one set of checks serves them all.
            for (const DateKind kind :
                 {DateKind::weekday, DateKind::day, DateKind::tomorrow, DateKind::month}) {
                const Shapes shapes = aid_shapes(settings, board, kind, "오늘은 며칠인가요?", at);
                const Rect grid{sides.aid.x, board.y + 8, sides.aid.w, board.h - 16};
                // Copied out as a value, because the layout it is taken from is a temporary that
                // ends with this statement.
                const Rect cell =
                    calendar_layout(grid, at).days[static_cast<std::size_t>(at.day - 1)];
                const std::vector<Rect> marks = marked(shapes);
                ASSERT_EQ(marks.size(), 1U);
                // The mark may be smaller than the cell, so it is tested for lying inside and not
                // for equality.
                EXPECT_TRUE(lies_inside(marks[0], cell)) << "the mark stays in today's cell";
                int bold_days = 0;
                for (const shape::Text& text : shapes_of<shape::Text>(shapes)) {
                    EXPECT_TRUE(lies_inside(text.rect, board)) << text.text;
                    if (text.rect == cell) {
                        EXPECT_EQ(text.text, std::to_string(at.day));
                    }
                    // The position limits leave out the weekday heads, which start at the grid's
                    // top edge, and the texts on the question's side; bold type there does not
                    // count as a bold day.
                    bold_days += text.weight == 800 && text.rect.y > board.y + 8 &&
                                 text.rect.x >= sides.aid.x;
                }
                EXPECT_EQ(bold_days, 1) << "today's number alone is bold";
                // Neither number is padded: February 2026 reads "2026년 2월".
                const std::string month_line =
                    std::to_string(at.year) + "년 " + std::to_string(at.month) + "월";
                const auto texts = shapes_of<shape::Text>(shapes);
                const auto line = std::find_if(texts.begin(), texts.end(), [&](const auto& text) {
                    return text.text == month_line;
                });
                // The line must be found before its rectangle is read below.
                ASSERT_NE(line, texts.end());
                EXPECT_TRUE(lies_inside(line->rect, sides.question));
            }
        }
    }
}

TEST(AidClock, EachHourStandsWhereAClockHasIt) {
    // Wider than high, so the height of 240 limits the round face.
    const Rect area{500, 150, 700, 240};
    const int mark = 52;
    const ClockLayout clock = clock_layout(area, mark, 3, 0);
    EXPECT_EQ(clock.face.w, clock.face.h);
    EXPECT_EQ(clock.face.h, area.h) << "as high as the area, which is the smaller";
    EXPECT_TRUE(lies_inside(clock.face, area));
    // Halved as a double, because a face of odd size has its centre between two pixels.
    const double centre_x = clock.face.x + clock.face.w / 2.0;
    const double centre_y = clock.face.y + clock.face.h / 2.0;
    // A set keeps its values sorted, so its two ends are the smallest and the largest distance.
    std::set<int> distances;
    for (int hour = 1; hour <= 12; ++hour) {
        SCOPED_TRACE(hour);
        const Rect& spot = clock.hours[static_cast<std::size_t>(hour - 1)];
        EXPECT_EQ(spot.w, mark);
        EXPECT_TRUE(lies_inside(spot, clock.face));
        const double x = spot.x + mark / 2.0;
        const double y = spot.y + mark / 2.0;
        // Thirty degrees an hour; twelve gives 360, which angle_between treats as 0. The marks sit
        // at whole pixels, and one pixel at a distance of 90 turns the angle by about 0.6 degrees,
        // hence the tolerance.
        EXPECT_LE(angle_between(clock_angle(centre_x, centre_y, x, y), hour * 30.0), 1.5);
        distances.insert(static_cast<int>(std::lround(std::hypot(x - centre_x, y - centre_y))));
    }
    EXPECT_LE(*distances.rbegin() - *distances.begin(), 1) << "the hours on one circle";
}

TEST(AidClock, HandsPointAtTheTimeTheMinuteHandTheLonger) {
    const Rect area{500, 150, 700, 240};
    const struct {
        int hour;
        int minute;
        // The hour hand moves on with the minutes: (hour % 12) * 30 + minute / 2, so 9:30 gives
        // 270 + 15 = 285 and 18:20 gives 180 + 10 = 190. The minute hand is at minute * 6.
        double hour_angle;
        double minute_angle;
    } times[] = {{3, 0, 90, 0},       {9, 30, 285, 180}, {0, 15, 7.5, 90},
                 {12, 45, 22.5, 270}, {23, 0, 330, 0},   {18, 20, 190, 120}};
    for (const auto& time : times) {
        SCOPED_TRACE(testing::Message() << time.hour << ":" << time.minute);
        const ClockLayout clock = clock_layout(area, 52, time.hour, time.minute);
        const double centre_x = clock.face.x + clock.face.w / 2.0;
        const double centre_y = clock.face.y + clock.face.h / 2.0;
        // A hand is a row of rectangles with its tip last; its length is the distance from the
        // face's centre to the middle of that last one.
        const auto tip = [&](const std::vector<Rect>& hand) {
            const Rect& dot = hand.back();
            return std::hypot(dot.x + dot.w / 2.0 - centre_x, dot.y + dot.h / 2.0 - centre_y);
        };
        // Pointers pair each hand with its angle without copying the rectangles.
        for (const auto& [hand, angle] : {std::pair{&clock.hour_hand, time.hour_angle},
                                          std::pair{&clock.minute_hand, time.minute_angle}}) {
            // The last rectangle is read next, which an empty hand would not have.
            ASSERT_GE(hand->size(), 2U);
            const Rect& dot = hand->back();
            EXPECT_LE(angle_between(
                          clock_angle(centre_x, centre_y, dot.x + dot.w / 2.0, dot.y + dot.h / 2.0),
                          angle),
                      3.0);
            for (const Rect& each : *hand) {
                EXPECT_TRUE(lies_inside(each, clock.face));
            }
        }
        EXPECT_GT(tip(clock.minute_hand), tip(clock.hour_hand) * 1.3);
    }
}

TEST(AidClock, MarksTheHoursOfThePartOfTheDayAndNamesIt) {
    const struct {
        int hour;
        std::string_view part;
        // Hours as the face shows them, 1 to 12. Five to eight belong to both the morning and the
        // evening, so the marks must follow the 24-hour time: 7 marks 5 to 10, 18 marks 5 to 8.
        // The night runs over midnight, so 23 and 0 expect the same set.
        std::set<int> hours;
    } parts[] = {
        {7, "아침", {5, 6, 7, 8, 9, 10}},
        {13, "낮", {11, 12, 1, 2, 3, 4}},
        {18, "저녁", {5, 6, 7, 8}},
        {23, "밤", {9, 10, 11, 12, 1, 2, 3, 4}},
        {0, "밤", {9, 10, 11, 12, 1, 2, 3, 4}},
    };
    for (const Settings& settings : {AT_1440, AT_1100}) {
        const Rect board = board_of(settings);
        const Rect area = aid_sides(board).aid;
        for (const auto& part : parts) {
            SCOPED_TRACE(testing::Message() << settings.SCREEN_WIDTH << " " << part.hour);
            const LocalDateParts at = on_day(2027, 7, 14, part.hour, 40);
            const Shapes shapes =
                aid_shapes(settings, board, DateKind::day_part, "지금은 하루 중 언제인가요?", at);
            // Must be given the area, mark size and time the aid itself uses, because the hours
            // are matched to the marked boxes by exact rectangle.
            const ClockLayout clock =
                clock_layout(area, settings.FONT_SIZE_SMALL + 18, part.hour, 40);
            const std::vector<Rect> marks = marked(shapes);
            std::set<int> hours;
            for (int hour = 1; hour <= 12; ++hour) {
                const Rect& spot = clock.hours[static_cast<std::size_t>(hour - 1)];
                if (std::find(marks.begin(), marks.end(), spot) != marks.end()) {
                    hours.insert(hour);
                }
            }
            EXPECT_EQ(hours, part.hours);
            // With the hours already matched, an equal count rules out a marked box away from the
            // hours.
            EXPECT_EQ(marks.size(), part.hours.size()) << "nothing else marked";
            const auto texts = shapes_of<shape::Text>(shapes);
            ASSERT_GE(texts.size(), 2U);
            // The part's place in DAY_PARTS also picks its line of hours. A part named in the
            // table above must be in DAY_PARTS, or the index would lie past the end.
            const std::size_t index = static_cast<std::size_t>(
                std::find(DAY_PARTS.begin(), DAY_PARTS.end(), part.part) - DAY_PARTS.begin());
            // The legend is drawn last, the part's name and then its hours, so both are counted
            // from the end.
            EXPECT_EQ(texts[texts.size() - 2].text, part.part);
            EXPECT_EQ(texts.back().text, PEOPLE_TEXT::AID_PART_HOURS[index]);
            EXPECT_GE(texts.back().rect.x, clock.face.right()) << "the legend beside the face";
            for (const shape::Box& box : shapes_of<shape::Box>(shapes)) {
                EXPECT_TRUE(lies_inside(box.rect, board));
            }
        }
    }
}

TEST(AidSeasonAndYear, MarkTheSeasonOfTheMonthAndShowTheYear) {
    const struct {
        // Chosen around the changes of season: February to March, August to September, and
        // November to December. Winter spans the turn of the year, so 12, 1 and 2 expect the same
        // box.
        int month;
        std::string_view season;
    } months[] = {{1, "겨울"}, {2, "겨울"}, {3, "봄"},    {6, "여름"},
                  {8, "여름"}, {9, "가을"}, {11, "가을"}, {12, "겨울"}};
    for (const Settings& settings : {AT_1440, AT_1100}) {
        const Rect board = board_of(settings);
        for (const auto& month : months) {
            SCOPED_TRACE(testing::Message() << settings.SCREEN_WIDTH << " " << month.month);
            const Shapes shapes =
                aid_shapes(settings, board, DateKind::season, "지금은 어느 계절인가요?",
                           on_day(2027, month.month, 5));
            const auto boxes = shapes_of<shape::Box>(shapes);
            ASSERT_EQ(boxes.size(), 4U);
            const std::vector<Rect> marks = marked(shapes);
            ASSERT_EQ(marks.size(), 1U);
            // Starts at the second box, as each is compared with the one to its left.
            for (std::size_t index = 1; index < boxes.size(); ++index) {
                EXPECT_GT(boxes[index].rect.x, boxes[index - 1].rect.right()) << "side by side";
            }
            EXPECT_LE(boxes.back().rect.right(), board.right());
            for (const shape::Text& text : shapes_of<shape::Text>(shapes)) {
                if (text.text == month.season) {
                    EXPECT_TRUE(lies_inside(text.rect, marks[0]))
                        << "the marked box names the season";
                }
            }
        }
        // The year does not depend on the months above, so it is checked once a screen, on the
        // last day of a year.
        const Shapes year = aid_shapes(settings, board, DateKind::year, "올해는 몇 년도인가요?",
                                       on_day(2028, 12, 31));
        const auto texts = shapes_of<shape::Text>(year);
        // The texts are read by position below: the label second, the year third.
        ASSERT_EQ(texts.size(), 3U);
        EXPECT_EQ(texts[1].text, PEOPLE_TEXT::AID_THIS_YEAR);
        EXPECT_EQ(texts[2].text, "2028년");
        EXPECT_EQ(texts[2].size, TypeSize::large);
        EXPECT_LE(texts[1].rect.bottom(), texts[2].rect.y);
        EXPECT_TRUE(lies_inside(texts[2].rect, board));
    }
}

// The rectangles of every shape an aid is drawn with: its boxes, its texts and its buttons.
std::vector<Rect> shape_rects(const Shapes& shapes) {
    std::vector<Rect> rects;
    for (const Shape& each : shapes) {
        // The lambda is compiled for each kind of shape the variant can hold, so a new kind
        // without a rect stops the build here instead of escaping the overlap checks.
        std::visit([&rects](const auto& shape) { rects.push_back(shape.rect); }, each);
    }
    return rects;
}

// "다시 듣기" and "도움 보기" have a place of their own: on every screen the game lays out (a
// desktop of each size, whose window the game clamps and letterboxes, and the page's stage at
// any window), neither reaches the prompt, an answer or any box or text of any aid, on months of
// five and six weeks, at every part of the day and in every season, nor each other.
TEST(QuestionControls, StandClearOfEveryAidAnswerAndText) {
    std::vector<std::pair<std::string, Settings>> screens;
    for (const Size display :
         {Size{1440, 900}, Size{1100, 740}, Size{1024, 600}, Size{1920, 1080}}) {
        screens.emplace_back("a " + std::to_string(display.width) + "x" +
                                 std::to_string(display.height) + " desktop",
                             choose_settings(display));
    }
    screens.emplace_back("the page", settings_for_screen(WEB_SCREEN));
    // Together they reach all four seasons and all four parts of the day. December 2028 (5 + 31 =
    // 36 slots) and September 2029 (6 + 30 = 36) take six weeks, the other months five.
    const std::vector<LocalDateParts> moments{on_day(2028, 12, 31, 21), on_day(2028, 2, 1, 7),
                                              on_day(2029, 9, 30, 13), on_day(2028, 6, 14, 18, 45),
                                              on_day(2027, 3, 22, 2, 5)};
    for (const auto& [name, settings] : screens) {
        for (const int options : {3, 4}) {
            SCOPED_TRACE(name + ", " + std::to_string(options) + " answers");
            const QuestionLayout layout = question_layout(settings, 2, options);
            const Rect screen{0, 0, settings.SCREEN_WIDTH, settings.SCREEN_HEIGHT};
            // Gathers the prompt, the answers and the aids of all kinds and moments first, so that
            // one pass tests each control against everything that can appear beside it.
            std::vector<Rect> content{layout.prompt};
            content.insert(content.end(), layout.options.begin(), layout.options.end());
            for (const QuestionKindText& kind : QUESTION_KINDS) {
                for (const LocalDateParts& at : moments) {
                    const std::vector<Rect> aid =
                        shape_rects(aid_shapes(settings, layout.board, kind.kind, kind.prompt, at));
                    content.insert(content.end(), aid.begin(), aid.end());
                }
            }
            for (const Rect& control : {layout.read_again, layout.aid}) {
                EXPECT_TRUE(lies_inside(control, screen));
                EXPECT_GE(control.h, 56) << "a control an old hand can hit";
                for (const Rect& rect : content) {
                    EXPECT_FALSE(control.overlaps(rect))
                        << "a control at " << control.x << "," << control.y << " " << control.w
                        << "x" << control.h << " meets " << rect.x << "," << rect.y << " " << rect.w
                        << "x" << rect.h;
                }
            }
            // The two controls are not in content, so their own overlap needs a check apart.
            EXPECT_FALSE(layout.read_again.overlaps(layout.aid));
            for (const Rect& answer : layout.options) {
                EXPECT_TRUE(lies_inside(answer, screen)) << "every answer on the screen";
            }
        }
    }
}

TEST(AidKind, EveryKeyOfTheTableNamesItsKindAndAnUnknownOneTheCalendar) {
    for (const QuestionKindText& kind : QUESTION_KINDS) {
        EXPECT_EQ(aid_kind(kind.key), kind.kind) << kind.key;
    }
    // An unknown key still gets an aid, the calendar of the day, while find_question_kind returns
    // null for it; a caller that must tell the two cases apart needs the latter.
    EXPECT_EQ(aid_kind("colour"), DateKind::day);
    EXPECT_EQ(find_question_kind("colour"), nullptr);
}

}  // namespace
