// The group round's screen as plain shapes at each step, on a 1440x900 screen and a 1920x1080
// television, without a window.
#include <gtest/gtest.h>

#include <algorithm>

#include "language.h"
#include "round_layout.h"
#include "shape_support.h"

namespace {

const std::vector<std::string> BOARD{"2027년 7월 14일", "수요일", "여름 · 낮"};
const std::vector<std::string> PEOPLE{"김영희", "박철수", "이순자", "최민수",
                                      "정미경", "강호동", "윤여정", "한지민"};

Trial question() {
    Trial trial;
    trial.prompt = "오늘은 무슨 요일인가요?";
    trial.options = {"월요일", "수요일", "금요일", "일요일"};
    trial.correct_index = 1;
    trial.answer = "수요일";
    return trial;
}

RoundView view_at(RoundStep step, std::size_t present) {
    RoundView view;
    view.step = step;
    view.top_line = "함께 하기";
    if (step == RoundStep::opening || step == RoundStep::closing) {
        view.board = BOARD;
    } else {
        view.top_line += " · 3 / 10";
        view.question = question();
    }
    view.names.assign(PEOPLE.begin(), PEOPLE.begin() + static_cast<std::ptrdiff_t>(present));
    view.names_line = std::string(GROUP_TEXT::NAMES_LINE);
    return view;
}

// Where a text or a button stands, with what it says.
struct Placed {
    Rect rect;
    std::string text;
};
std::vector<Placed> texts_and_buttons(const Shapes& shapes) {
    std::vector<Placed> placed;
    for (const Shape& each : shapes) {
        if (const auto* text = std::get_if<shape::Text>(&each)) {
            placed.push_back({text->rect, text->text});
        } else if (const auto* button = std::get_if<shape::Button>(&each)) {
            placed.push_back({button->rect, button->label});
        }
    }
    return placed;
}

const Size SCREENS[] = {{1440, 900}, {1920, 1080}};
constexpr RoundStep STEPS[] = {RoundStep::opening, RoundStep::question, RoundStep::choices,
                               RoundStep::answer, RoundStep::closing};

TEST(RoundLayout, EveryStepStaysOnTheScreenAndNoTwoOfItsTextsOverlap) {
    for (const Size screen : SCREENS) {
        const Settings settings = settings_for_screen(screen);
        for (const std::size_t present : {0U, 3U, 8U}) {
            const GroupLayout layout = group_layout(settings, 4, static_cast<int>(present));
            for (const RoundStep step : STEPS) {
                SCOPED_TRACE(testing::Message() << screen.width << " present " << present
                                                << " step " << static_cast<int>(step));
                const Shapes shapes = round_shapes(settings, layout, view_at(step, present));
                const Rect whole{0, 0, screen.width, screen.height};
                for (const Placed& each : texts_and_buttons(shapes)) {
                    EXPECT_TRUE(lies_inside(each.rect, whole)) << each.text;
                }
                // The round's line runs the width of the top, centred, and "마치기" in its
                // corner: those two alone share room.
                const std::vector<Placed> placed = texts_and_buttons(shapes);
                for (std::size_t one = 1; one < placed.size(); ++one) {
                    for (std::size_t other = one + 1; other < placed.size(); ++other) {
                        EXPECT_FALSE(placed[one].rect.overlaps(placed[other].rect))
                            << placed[one].text << " over " << placed[other].text;
                    }
                }
            }
        }
    }
}

TEST(RoundLayout, TodaysBoardHoldsItsLinesWithTheKeysAtTheOpeningAndTheThanksAtTheClose) {
    for (const Size screen : SCREENS) {
        const Settings settings = settings_for_screen(screen);
        const GroupLayout layout = group_layout(settings, 4, 3);
        for (const RoundStep step : {RoundStep::opening, RoundStep::closing}) {
            SCOPED_TRACE(testing::Message() << screen.width << " step " << static_cast<int>(step));
            const Shapes shapes = round_shapes(settings, layout, view_at(step, 3));
            const auto boxes = shapes_of<shape::Box>(shapes);
            ASSERT_EQ(boxes.size(), 1U);
            EXPECT_EQ(boxes[0].rect, layout.board);
            const auto texts = shapes_of<shape::Text>(shapes);
            std::vector<shape::Text> lines;
            std::copy_if(
                texts.begin(), texts.end(), std::back_inserter(lines),
                [](const shape::Text& text) { return text.size == TypeSize::round_prompt; });
            ASSERT_EQ(lines.size(), BOARD.size());
            for (std::size_t index = 0; index < lines.size(); ++index) {
                EXPECT_EQ(lines[index].text, BOARD[index]);
                EXPECT_TRUE(lies_inside(lines[index].rect, layout.board)) << lines[index].text;
                EXPECT_GE(lines[index].rect.h, settings.FONT_SIZE_MEDIUM * 2)
                    << "each line has the height of its type";
            }
            const auto said = [&texts](std::string_view text) {
                return std::find_if(texts.begin(), texts.end(),
                                    [text](const shape::Text& each) { return each.text == text; });
            };
            const auto thanks = said(GROUP_TEXT::THANKS);
            const auto keys = said(GROUP_TEXT::KEYS);
            const auto button = shapes_of<shape::Button>(shapes);
            ASSERT_EQ(button.size(), 1U);
            if (step == RoundStep::opening) {
                EXPECT_EQ(thanks, texts.end());
                ASSERT_NE(keys, texts.end());
                EXPECT_GE(keys->rect.y, layout.board.bottom()) << "the keys under the board";
                EXPECT_EQ(button[0].label, GROUP_TEXT::END);
            } else {
                EXPECT_EQ(keys, texts.end()) << "a closed round has no step left to take";
                ASSERT_NE(thanks, texts.end());
                EXPECT_TRUE(lies_inside(thanks->rect, layout.board));
                EXPECT_GE(thanks->rect.y, lines.back().rect.bottom());
                EXPECT_EQ(thanks->colour, COLORS.SUCCESS_INK);
                EXPECT_EQ(button[0].label, MODAL_TEXT::BACK);
            }
        }
    }
}

TEST(RoundLayout, TheQuestionAloneOffersTheNamesWithTheTurnAndTheFocusMarked) {
    for (const Size screen : SCREENS) {
        const Settings settings = settings_for_screen(screen);
        const GroupLayout layout = group_layout(settings, 4, 8);
        RoundView view = view_at(RoundStep::question, 8);
        view.turn = 2;
        view.turn_line = "이순자 님 차례";
        view.name_focus = 5;
        const Shapes shapes = round_shapes(settings, layout, view);
        const auto buttons = shapes_of<shape::Button>(shapes);
        ASSERT_EQ(buttons.size(), 1 + PEOPLE.size()) << "마치기 and a name each";
        for (std::size_t index = 0; index < PEOPLE.size(); ++index) {
            EXPECT_EQ(buttons[1 + index].label, PEOPLE[index]);
            EXPECT_EQ(buttons[1 + index].rect, layout.names[index]);
            EXPECT_EQ(buttons[1 + index].fill, index == 2 ? COLORS.SOFT_BLUE : COLORS.WHITE)
                << PEOPLE[index];
        }
        const auto rings = shapes_of<shape::Ring>(shapes);
        ASSERT_EQ(rings.size(), 1U);
        EXPECT_EQ(rings[0].rect, layout.names[5]);
        const auto texts = shapes_of<shape::Text>(shapes);
        const auto turn = std::find_if(texts.begin(), texts.end(), [](const shape::Text& text) {
            return text.text == "이순자 님 차례";
        });
        ASSERT_NE(turn, texts.end());
        EXPECT_EQ(turn->rect, layout.turn);
        EXPECT_TRUE(shapes_of<shape::Outline>(shapes).empty());

        const Shapes nobody =
            round_shapes(settings, group_layout(settings, 4, 0), view_at(RoundStep::question, 0));
        EXPECT_EQ(shapes_of<shape::Button>(nobody).size(), 1U) << "no names, and no line for them";
        EXPECT_EQ(shapes_of<shape::Text>(nobody).size(), 2U) << "the round's line and the question";
    }
}

TEST(RoundLayout, ChoicesAreNumberedAndOnlyTheRightOneIsMarkedAtTheAnswer) {
    for (const Size screen : SCREENS) {
        const Settings settings = settings_for_screen(screen);
        const GroupLayout layout = group_layout(settings, 4, 3);
        for (const RoundStep step : {RoundStep::choices, RoundStep::answer}) {
            SCOPED_TRACE(testing::Message() << screen.width << " step " << static_cast<int>(step));
            const Shapes shapes = round_shapes(settings, layout, view_at(step, 3));
            const auto buttons = shapes_of<shape::Button>(shapes);
            ASSERT_EQ(buttons.size(), 5U) << "마치기 and four choices, no names";
            const Trial asked = question();
            for (std::size_t index = 0; index < 4; ++index) {
                const shape::Button& choice = buttons[1 + index];
                EXPECT_EQ(choice.rect, layout.options[index]);
                EXPECT_EQ(choice.size, TypeSize::round_choice);
                EXPECT_EQ(choice.fill, COLORS.WHITE) << "no wrong answer shows";
                std::string label = std::to_string(index + 1) + ". " + asked.options[index];
                if (step == RoundStep::answer && index == 1) {
                    label += " · 정답";
                }
                EXPECT_EQ(choice.label, label);
            }
            const auto outlines = shapes_of<shape::Outline>(shapes);
            if (step == RoundStep::answer) {
                ASSERT_EQ(outlines.size(), 1U);
                EXPECT_EQ(outlines[0].rect, layout.options[1]);
                EXPECT_EQ(outlines[0].colour, COLORS.SUCCESS_INK);
            } else {
                EXPECT_TRUE(outlines.empty());
            }
        }
    }
}

}  // namespace
