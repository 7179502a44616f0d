#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "presenter.h"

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
