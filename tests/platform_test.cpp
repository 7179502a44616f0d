#include <gtest/gtest.h>

#include <limits>

#include <cstdlib>

#include "platform.h"
#include "pointer_input.h"
#include "utf8.h"

#ifdef _WIN32
// Last: its macros (ERROR among them) would clash with the game's names.
#include <windows.h>
#endif

namespace {

constexpr Size PLATFORM_SCREEN{1440, 900};

// A host page whose canvas metrics the test sets; it can also have none at all.
class FakePage : public CanvasMetricsSource {
public:
    std::optional<CanvasMetrics> metrics;
    std::optional<CanvasMetrics> read_canvas_metrics() const override { return metrics; }
};

CanvasMetrics canvas_at_100_50_720x450() {
    CanvasMetrics metrics;
    metrics.left = 100;
    metrics.top = 50;
    metrics.width = 720;
    metrics.height = 450;
    return metrics;
}

PointerEvent finger(double x, double y) {
    return {std::nullopt, x, y};
}

TEST(PlatformName, NamesTheKnownSystemsAndPassesOthersThrough) {
    const std::pair<const char*, const char*> cases[] = {
        {"win32", "Windows"}, {"darwin", "macOS"},          {"linux", "Linux"},
        {"linux2", "Linux"},  {"emscripten", "emscripten"}, {"freebsd", "freebsd"}};
    for (const auto& [identifier, name] : cases) {
        EXPECT_EQ(platform_name(identifier), name);
    }
#ifdef __linux__
    EXPECT_EQ(get_platform(), "Linux");
    EXPECT_TRUE(is_linux());
    EXPECT_FALSE(is_windows() || is_macos());
    EXPECT_FALSE(IS_WEB_PLATFORM);
#endif
}

#ifdef _WIN32
// Windows scales the window of a program that does not say it handles display scaling itself,
// which blurs every letter; the program says so before its window opens.
TEST(SetupPlatformEnvironment, DeclaresDisplayScalingAwarenessOnWindows) {
    setup_platform_environment();
    EXPECT_TRUE(::IsProcessDPIAware());
    EXPECT_EQ(get_platform(), "Windows");
}
#endif

#ifdef __linux__
TEST(SetupPlatformEnvironment, ChoosesPulseaudioOnlyWhenNothingIsSet) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;

    unsetenv("SDL_AUDIODRIVER");
    setup_platform_environment();
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "pulseaudio");

    const char* kept[] = {"", "alsa"};
    for (const char* value : kept) {
        setenv("SDL_AUDIODRIVER", value, 1);
        setup_platform_environment();
        EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), value) << "a present value stays, even empty";
    }

    if (saved) {
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}
#endif

TEST(GetTouchPos, MapsAFingerOntoTheScreenOnTheDesktop) {
    struct FingerCase {
        double x;
        double y;
        std::optional<Point> expected;
    };
    const FingerCase cases[] = {
        {0.5, 0.25, Point{720, 225}},
        {1.0, 1.0, Point{1440, 900}},  // one beyond the last pixel, not clamped to it
        {-0.2, 1.7, Point{0, 900}},
        {0.0, 0.0, Point{0, 0}},
    };
    for (const FingerCase& finger_case : cases) {
        EXPECT_EQ(get_touch_pos(finger(finger_case.x, finger_case.y), PLATFORM_SCREEN, nullptr),
                  finger_case.expected)
            << finger_case.x << ", " << finger_case.y;
    }
}

TEST(GetTouchPos, GivesAMousePositionUnchangedWithoutReadingThePage) {
    FakePage page;
    page.metrics = canvas_at_100_50_720x450();
    page.metrics->clientX = 460;
    page.metrics->clientY = 275;
    const PointerEvent mouse{Point{33, 44}, std::nullopt, std::nullopt};
    EXPECT_EQ(get_touch_pos(mouse, PLATFORM_SCREEN, &page), (Point{33, 44}));
    EXPECT_EQ(get_touch_pos(mouse, PLATFORM_SCREEN, nullptr), (Point{33, 44}));
}

TEST(GetTouchPos, GivesNothingForAnEventWithoutAPosition) {
    FakePage page;
    EXPECT_EQ(get_touch_pos({}, PLATFORM_SCREEN, nullptr), std::nullopt);
    EXPECT_EQ(get_touch_pos({}, PLATFORM_SCREEN, &page), std::nullopt);
    page.metrics = canvas_at_100_50_720x450();
    EXPECT_EQ(get_touch_pos({}, PLATFORM_SCREEN, &page), std::nullopt);
}

TEST(MapWebClientToScreen, TakesAnyPageCoordinateToTheNearestCanvasPixel) {
    FakePage page;
    page.metrics = canvas_at_100_50_720x450();
    const std::pair<Point, Point> cases[] = {{{460, 275}, {720, 450}},
                                             {{0, 0}, {0, 0}},
                                             {{2000, 2000}, {1440, 900}},
                                             {{100, 50}, {0, 0}}};
    for (const auto& [client, screen_point] : cases) {
        EXPECT_EQ(map_web_client_to_screen(PLATFORM_SCREEN, client.x, client.y, &page),
                  screen_point);
    }
}

TEST(MapWebClientToScreen, NeedsTheWholeCanvasGeometry) {
    FakePage page;
    EXPECT_EQ(map_web_client_to_screen(PLATFORM_SCREEN, 10, 10, nullptr), std::nullopt);
    EXPECT_EQ(map_web_client_to_screen(PLATFORM_SCREEN, 10, 10, &page), std::nullopt);
    // One field of good geometry missing or zero at a time. (A table of member pointers: a table
    // of lambdas here crashes Debian's GCC 12 in optimised builds.)
    struct Broken {
        std::optional<double> CanvasMetrics::*field;
        std::optional<double> value;
        const char* what;
    };
    const Broken broken[] = {
        {&CanvasMetrics::left, std::nullopt, "no left"},
        {&CanvasMetrics::top, std::nullopt, "no top"},
        {&CanvasMetrics::width, std::nullopt, "no width"},
        {&CanvasMetrics::height, 0.0, "zero height"},
        {&CanvasMetrics::width, 0.0, "zero width"},
    };
    for (const Broken& fault : broken) {
        CanvasMetrics metrics = canvas_at_100_50_720x450();
        metrics.*fault.field = fault.value;
        page.metrics = metrics;
        EXPECT_EQ(map_web_client_to_screen(PLATFORM_SCREEN, 460, 275, &page), std::nullopt)
            << fault.what;
    }
}

// A NaN from the page (a pointer position it could not read) presses nothing, rather than the
// canvas's bottom-right corner, where an answer button may lie.
TEST(MapWebClientToScreen, GivesNothingForAPositionThatIsNoNumber) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FakePage page;
    page.metrics = canvas_at_100_50_720x450();
    EXPECT_EQ(map_web_client_to_screen(PLATFORM_SCREEN, nan, 275, &page), std::nullopt);
    EXPECT_EQ(map_web_client_to_screen(PLATFORM_SCREEN, 460, nan, &page), std::nullopt);
    CanvasMetrics metrics = canvas_at_100_50_720x450();
    metrics.left = nan;
    page.metrics = metrics;
    EXPECT_EQ(map_web_client_to_screen(PLATFORM_SCREEN, 460, 275, &page), std::nullopt);
}

TEST(GetTouchPos, PrefersThePagesPointerPositionInTheBrowser) {
    FakePage page;
    page.metrics = canvas_at_100_50_720x450();
    page.metrics->clientX = 460;
    page.metrics->clientY = 275;
    page.metrics->viewportWidth = 800;
    page.metrics->viewportHeight = 600;
    EXPECT_EQ(get_touch_pos(finger(0.9, 0.9), PLATFORM_SCREEN, &page), (Point{720, 450}));

    // Without the page's pointer position, the finger is taken as a share of the viewport.
    page.metrics->clientX.reset();
    EXPECT_EQ(get_touch_pos(finger(0.25, 0.5), PLATFORM_SCREEN, &page), (Point{200, 500}));

    // A zero viewport skips that route too; the finger's own share of the screen is left.
    page.metrics->viewportWidth = 0;
    EXPECT_EQ(get_touch_pos(finger(0.25, 0.5), PLATFORM_SCREEN, &page), (Point{360, 450}));
}

TEST(GetTouchPos, FallsBackToTheFingerWhenTheCanvasHasNoSize) {
    FakePage page;
    page.metrics = canvas_at_100_50_720x450();
    page.metrics->width = 0;
    page.metrics->clientX = 460;
    page.metrics->clientY = 275;
    page.metrics->viewportWidth = 800;
    page.metrics->viewportHeight = 600;
    EXPECT_EQ(get_touch_pos(finger(0.5, 0.25), PLATFORM_SCREEN, &page), (Point{720, 225}));
}

TEST(Utf8ToWide, GivesWindowsItsLettersWhateverTheirPlane) {
    EXPECT_EQ(utf8_to_wide(""), L"");
    EXPECT_EQ(utf8_to_wide("Tavlo 기관"), L"Tavlo \uAE30\uAD00");
    // A letter beyond the first plane: two UTF-16 units where wchar_t has 16 bits.
    const std::wstring clock = utf8_to_wide("\xF0\x9F\x95\x90");
    if constexpr (sizeof(wchar_t) == 2) {
        EXPECT_EQ(clock,
                  std::wstring({static_cast<wchar_t>(0xD83D), static_cast<wchar_t>(0xDD50)}));
    } else {
        EXPECT_EQ(clock, std::wstring(1, static_cast<wchar_t>(0x1F550)));
    }
}

}  // namespace
