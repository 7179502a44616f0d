#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "constants.h"
#include "frame_painter.h"
#include "language.h"
#include "presenter.h"
#include "test_support.h"
#include "ui.h"

namespace {

SurfacePtr blank_frame(Size size) {
    SurfacePtr frame(
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_XRGB8888));
    SDL_FillRect(frame.get(), nullptr, SDL_MapRGB(frame->format, 255, 255, 255));
    return frame;
}

void paint(SDL_Surface* frame, Rect area, Uint8 red) {
    const SDL_Rect rect{area.x, area.y, area.w, area.h};
    SDL_FillRect(frame, &rect, SDL_MapRGB(frame->format, red, 0, 0));
}

// The page's canvas as a test sees it: every call's areas, in order.
struct CanvasCalls {
    std::vector<std::vector<Rect>> calls;
    PutAreas put() {
        return [this](SDL_Surface*, const std::vector<Rect>& areas) { calls.push_back(areas); };
    }
};

TEST(CanvasPresenter, PutsTheWholeFrameFirstThenOnlyWhatChanged) {
    const SurfacePtr frame = blank_frame({200, 100});
    CanvasCalls canvas;
    CanvasPresenter presenter(canvas.put());
    const Colour bars{0, 0, 0};

    EXPECT_EQ(presenter.present(frame.get(), bars, std::vector<Rect>{{0, 0, 10, 10}}), 20000U)
        << "the canvas holds nothing yet: the whole frame goes, whatever the regions say";
    ASSERT_EQ(canvas.calls.size(), 1U);
    EXPECT_EQ(canvas.calls[0], (std::vector<Rect>{{0, 0, 200, 100}}));

    // Changed areas come in columns CHANGE_TILE wide counted from the region's left edge.
    paint(frame.get(), {20, 30, 5, 4}, 200);
    const std::size_t copied =
        presenter.present(frame.get(), bars, std::vector<Rect>{{0, 0, 100, 100}});
    ASSERT_EQ(canvas.calls.size(), 2U);
    EXPECT_EQ(canvas.calls[1], (std::vector<Rect>{{0, 30, CHANGE_TILE, 4}}))
        << "only the changed rows of the changed column";
    EXPECT_EQ(copied, static_cast<std::size_t>(CHANGE_TILE * 4));

    EXPECT_EQ(presenter.present(frame.get(), bars, std::vector<Rect>{{0, 0, 200, 100}}), 0U)
        << "the kept copy shows the change was already put";

    paint(frame.get(), {150, 50, 2, 2}, 90);
    EXPECT_EQ(presenter.present(frame.get(), bars, std::vector<Rect>{{0, 0, 100, 100}}), 0U)
        << "a change outside the regions is not looked for";
    EXPECT_EQ(presenter.present(frame.get(), bars, std::nullopt), 20000U)
        << "no regions: the whole frame, without looking";
}

TEST(CanvasPresenter, LooksAtOverlappingRegionsOnce) {
    const SurfacePtr frame = blank_frame({100, 100});
    CanvasCalls canvas;
    CanvasPresenter presenter(canvas.put());
    presenter.present(frame.get(), {}, std::nullopt);
    paint(frame.get(), {40, 40, 10, 10}, 120);
    presenter.present(frame.get(), {}, std::vector<Rect>{{30, 30, 20, 20}, {35, 35, 20, 20}});
    ASSERT_EQ(canvas.calls.size(), 2U);
    EXPECT_EQ(canvas.calls[1], (std::vector<Rect>{{30, 40, 25, 10}}))
        << "a change in two overlapping regions is put once, from the box around both";
}

// A presenter that shows nothing: the painter's frame is what is looked at.
struct NoWindow : Presenter {
    std::size_t present(SDL_Surface*, Colour, const std::optional<std::vector<Rect>>&) override {
        return 0;
    }
};

// A question's still layer is painted once and what is drawn over it comes off by putting back the
// pixels it covered: after any run of focus moves, toasts and outlines, the frame holds exactly
// what painting the last record whole gives, also when an op over the layer may paint anywhere.
TEST(FramePainter, PaintsOverAKeptLayerExactlyAsAWholePaint) {
    const Size size{1440, 900};
    const SurfacePtr frame = blank_frame(size);
    const SurfacePtr whole = blank_frame(size);
    const LanguageManager language;
    UIRenderer renderer(frame.get(), settings_for_screen(size), language);
    // The renderer paints its own screens (the toast) on its target: the whole paint needs its own.
    UIRenderer whole_renderer(whole.get(), settings_for_screen(size), language);
    NoWindow window;
    FramePainter painter(frame.get(), window);
    const auto record = [&](std::vector<DrawOp> over_layer) {
        FrameRecord made;
        made.add(draw_op::Fill{COLORS.BACKGROUND});
        made.add(draw_op::Panel{{120, 160, 1200, 300}, COLORS.WHITE, COLORS.PANEL_BORDER, 24});
        for (int index = 0; index < 4; ++index) {
            made.add(draw_op::Button{{120 + index * 310, 520, 280, 140},
                                     "월요일",
                                     &renderer.font_medium,
                                     COLORS.WHITE,
                                     COLORS.PANEL_BORDER,
                                     COLORS.BLACK});
        }
        made.mark_layer();
        for (DrawOp& op : over_layer) {
            made.add(std::move(op));
        }
        return made;
    };
    const auto ring = [](int index) {
        return draw_op::FocusRing{{120 + index * 310, 520, 280, 140}, COLORS.ACCENT};
    };
    const std::vector<std::vector<DrawOp>> steps = {
        {ring(0)},
        {ring(1)},
        {ring(3), draw_op::Toast{"괜찮아요. 다시 해 봐요.", COLORS.ERROR, std::nullopt}},
        {draw_op::Outline{{430, 520, 280, 140}, COLORS.SUCCESS, 5},
         draw_op::Toast{"맞았습니다.", COLORS.SUCCESS, 380}},
        {},
        {ring(2), draw_op::Fill{COLORS.WHITE}},  // may paint anywhere: nothing can be kept
        {ring(0)},
        {ring(2)},
    };
    for (std::size_t step = 0; step < steps.size(); ++step) {
        FrameRecord shown = record(steps[step]);
        FrameRecord expected = shown;
        painter.paint(shown, renderer, COLORS.BACKGROUND);
        paint_ops(expected, 0, expected.ops.size(), whole.get(), whole_renderer);
        EXPECT_TRUE(same_pixels(frame.get(), whole.get())) << "after step " << step;
    }
}

TEST(Letterbox, KeepsTheAspectAndMapsPressesBack) {
    const Size logical{1440, 900};
    EXPECT_EQ(letterbox_area({1440, 900}, logical), (Rect{0, 0, 1440, 900}));
    EXPECT_EQ(letterbox_area({2880, 1800}, logical), (Rect{0, 0, 2880, 1800}));
    EXPECT_EQ(letterbox_area({1920, 900}, logical), (Rect{240, 0, 1440, 900}));
    EXPECT_EQ(letterbox_area({1440, 1200}, logical), (Rect{0, 150, 1440, 900}));

    const Rect wide = letterbox_area({1920, 900}, logical);
    EXPECT_EQ(window_to_logical({240, 0}, wide, logical), (Point{0, 0}));
    EXPECT_EQ(window_to_logical({1679, 899}, wide, logical), (Point{1439, 899}));
    EXPECT_EQ(window_to_logical({100, 10}, wide, logical), (Point{-140, 10})) << "in the bar";

    const Rect doubled = letterbox_area({2880, 1800}, logical);
    EXPECT_EQ(window_to_logical({1441, 873}, doubled, logical), (Point{720, 436}));
}

}  // namespace
