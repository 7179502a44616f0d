// Where the engine places the toast and the input method's box, without a window.
#include <gtest/gtest.h>

#include "placement.h"
#include "play_part.h"
#include "presenter.h"
#include "shape_support.h"

namespace {

// Each answer takes its turn as the right one and is the only rectangle handed over as an
// obstacle, so a moved toast may still cover the other answers here.
TEST(ToastPlacement, MovesUpIntoTheBoardOnlyWhenItWouldCoverTheRightAnswer) {
    // The toast's area at the foot of the screen; the answers of a 1100x740 and a 1440x900 board.
    for (const Size screen : {Size{1100, 740}, Size{1440, 900}}) {
        const QuestionLayout layout = question_layout(settings_for_screen(screen), 2, 4);
        const Rect toast{screen.width / 4, screen.height - 150, screen.width / 2, 110};
        for (const Rect& answer : layout.options) {
            SCOPED_TRACE(testing::Message() << screen.width << " answer at " << answer.y);
            // The result is a new vertical centre, or nothing when the toast can stay where it is.
            const std::optional<int> centre = toast_centre_clear_of(toast, {answer}, layout.board);
            if (!toast.overlaps(answer)) {
                EXPECT_EQ(centre, std::nullopt) << "a toast that covers nothing stays";
                continue;
            }
            // An assertion, not an expectation, because the next line dereferences the value.
            ASSERT_TRUE(centre.has_value());
            // Only the height changes: the toast is 110 high, so its top lies 55 above the
            // returned centre.
            const Rect moved{toast.x, *centre - Rect::floor_half(toast.h), toast.w, toast.h};
            EXPECT_FALSE(moved.overlaps(answer)) << "the right answer stays in sight";
            EXPECT_TRUE(lies_inside(moved, layout.board));
        }
    }
}

TEST(ToastPlacement, CoversNoAnswerOfALowScreenWhicheverItSays) {
    // A right answer's "맞았습니다." and a wrong one's toast alike stand clear of every answer.
    for (const Size screen : {Size{1100, 740}, Size{1440, 900}}) {
        for (const int options : {2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << screen.width << ", " << options << " answers");
            const QuestionLayout layout = question_layout(settings_for_screen(screen), 2, options);
            const Rect toast{screen.width / 4, screen.height - 150, screen.width / 2, 110};
            // Here all the answers are obstacles at once, so one place has to clear the whole
            // layout.
            const std::optional<int> centre =
                toast_centre_clear_of(toast, layout.options, layout.board);
            // Without a centre the toast is shown at its usual place, which must then be clear by
            // itself.
            const Rect shown =
                centre ? Rect{toast.x, *centre - Rect::floor_half(toast.h), toast.w, toast.h}
                       : toast;
            for (const Rect& answer : layout.options) {
                EXPECT_FALSE(shown.overlaps(answer)) << "answer at " << answer.y;
            }
        }
    }
}

TEST(WindowPlacement, AFieldMapsIntoTheLetterboxAndBackOntoItself) {
    const Size logical{1440, 900};
    const Rect field{300, 400, 840, 90};
    // The shapes differ on purpose: 1440x900 and 2880x1800 match the logical 16:10, 1920x1080 is
    // wider and 1024x768 is taller.
    for (const Size window :
         {Size{1440, 900}, Size{1920, 1080}, Size{2880, 1800}, Size{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
        const Rect area = letterbox_area(window, logical);
        const Rect place = logical_to_window(field, area, logical);
        EXPECT_TRUE(lies_inside(place, area));
        const Point corner = window_to_logical({place.x, place.y}, area, logical);
        // Window positions are whole pixels. At 1024 wide one of them spans about 1.4 logical
        // pixels, so the way back may be one off.
        EXPECT_LE(std::abs(corner.x - field.x), 1);
        EXPECT_LE(std::abs(corner.y - field.y), 1);
        // The field's ratio is 840/90, about 9.33. At 1024x768 it is about 597x64, where one pixel
        // of height shifts the ratio by about 0.15, within the tolerance.
        EXPECT_NEAR(static_cast<double>(place.w) / place.h, static_cast<double>(field.w) / field.h,
                    0.2);
    }
}

}  // namespace
