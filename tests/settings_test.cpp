#include <gtest/gtest.h>

#include "choice_engine.h"
#include "constants.h"

namespace {

struct ScreenCase {
    std::optional<Size> desktop;
    Size screen;
};

TEST(ChooseSettings, KeepsTheScreenWithinItsBoundsBelowTheDesktop) {
    const ScreenCase cases[] = {
        {Size{1024, 700}, {1100, 740}},   // both lower bounds, larger than the desktop itself
        {Size{1920, 1080}, {1440, 900}},  // both upper bounds
        {Size{1500, 990}, {1440, 900}},   // exactly 60 and 90 to spare
        {Size{1400, 850}, {1340, 760}},  {Size{1499, 989}, {1439, 899}},
        {std::nullopt, {1440, 900}},  // a failing desktop query
    };
    for (const auto& [desktop, screen] : cases) {
        const Settings settings = choose_settings(desktop);
        EXPECT_EQ(settings.SCREEN_WIDTH, screen.width);
        EXPECT_EQ(settings.SCREEN_HEIGHT, screen.height);
    }
}

TEST(ChooseSettings, DerivesTheFontSizesFromTheHeight) {
    struct FontCase {
        int height;
        int large;
        int medium;
        int small;
    };
    const FontCase cases[] = {{740, 55, 40, 28}, {800, 60, 44, 30}, {900, 67, 49, 34}};
    for (const FontCase& expected : cases) {
        const Settings settings = settings_for_screen({1440, expected.height});
        EXPECT_EQ(settings.FONT_SIZE_LARGE, expected.large) << expected.height;
        EXPECT_EQ(settings.FONT_SIZE_MEDIUM, expected.medium) << expected.height;
        EXPECT_EQ(settings.FONT_SIZE_SMALL, expected.small) << expected.height;
    }
    const Settings fallback = choose_settings(std::nullopt);
    EXPECT_EQ(fallback.FONT_SIZE_LARGE, 67);
    EXPECT_EQ(fallback.FONT_SIZE_MEDIUM, 49);
    EXPECT_EQ(fallback.FONT_SIZE_SMALL, 34);
}

TEST(LoadSettings, IsComputedOnceAndNeverChanges) {
    const Settings& first = load_settings();
    const Settings& second = load_settings();
    EXPECT_EQ(&first, &second);
    EXPECT_GE(first.SCREEN_WIDTH, 1100);
    EXPECT_LE(first.SCREEN_WIDTH, 1440);
    EXPECT_GE(first.SCREEN_HEIGHT, 740);
    EXPECT_LE(first.SCREEN_HEIGHT, 900);
}

TEST(LevelPlan, AsksThreeFiveOrSevenKindsAndNinetyEightQuestionsInAll) {
    int total = 0;
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        const auto kinds = get_level_config(level).kinds;
        const std::size_t expected = level < 7 ? 3U : level < 14 ? 5U : 7U;
        EXPECT_EQ(kinds.size(), expected) << level;
        total += static_cast<int>(kinds.size());
    }
    EXPECT_EQ(total, 98);
}

TEST(MonthSeason, FollowsTheKoreanSeasons) {
    const char* expected[] = {"겨울", "겨울", "봄",   "봄",   "봄",   "여름",
                              "여름", "여름", "가을", "가을", "가을", "겨울"};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(MONTH_SEASON(month), expected[month - 1]) << month;
    }
}

}  // namespace
