// The renderer's arithmetic against the worked figures (L 89, M 65, S 45 on 1440 x 900), and its
// drawing on a real surface with real fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

#include "people_screens.h"
#include "player_roster.h"
#include "screen_ops.h"
#include "ui.h"

namespace {

constexpr LineSizes WORKED{89, 65, 45};
constexpr Size UI_SCREEN{1440, 900};

TEST(MenuLayout, StacksItsTextsAndButtonsWithoutOverlap) {
    // Labels as wide as the game's font makes them, roughly: in the font of the button's place
    // and, for the row, in the small one. Buttons not named here measure nothing.
    const std::pair<Action, std::pair<int, int>> measured[] = {
        {action::Start{}, {240, 0}},          {action::Records{}, {190, 130}},
        {action::Guide{}, {190, 130}},        {action::Today{}, {200, 140}},
        {action::FromLevelOne{}, {240, 170}}, {action::Corner{}, {60, 0}},
    };
    MenuLabelWidths widths;
    for (const MenuButton& entry : menu_button_table()) {
        const auto found =
            std::find_if(std::begin(measured), std::end(measured),
                         [&entry](const auto& named) { return named.first == entry.action; });
        widths.own.push_back(found == std::end(measured) ? 0 : found->second.first);
        widths.small.push_back(found == std::end(measured) ? 0 : found->second.second);
    }
    const struct {
        Size screen;
        LineSizes lines;
    } screens[] = {{UI_SCREEN, WORKED}, {{1100, 740}, {73, 53, 37}}};
    for (const auto& [screen, lines] : screens) {
        for (const bool with_player : {false, true}) {
            const MenuLayout layout =
                menu_layout(screen, lines, widths, MenuOffers{with_player, with_player});
            const MenuButtons& buttons = layout.buttons;
            const Rect start = buttons.of(action::Start{});
            const Rect records = buttons.of(action::Records{});
            const Rect corner = buttons.of(action::Corner{});
            // Top to bottom: title, subtitle, player lines, start, row, basis panel, the bottom
            // texts; the door in the lower right corner.
            if (with_player) {
                EXPECT_LT(layout.subtitle_y + lines.medium / 2, layout.player_y - lines.medium / 2);
                EXPECT_LT(layout.level_y + lines.small / 2, start.y);
            } else {
                EXPECT_LT(layout.subtitle_y + lines.medium / 2, start.y);
            }
            EXPECT_LT(start.bottom(), records.y);
            EXPECT_GE(start.h, 96);
            EXPECT_GT(start.h, records.h) << "starting is the largest button";
            EXPECT_LT(records.bottom(), layout.basis_y - lines.small / 2 - 13);
            EXPECT_LT(layout.basis_y + lines.small / 2 + 13,
                      layout.press_space_y - lines.medium / 2);
            EXPECT_LE(layout.press_i_y + lines.small / 2, screen.height - layout.gap);
            EXPECT_EQ(corner.right(), screen.width - 20);
            EXPECT_EQ(corner.bottom(), screen.height - 20);
            std::vector<Rect> row{records, buttons.of(action::Guide{})};
            if (with_player) {
                row.push_back(buttons.of(action::FromLevelOne{}));
                row.push_back(buttons.of(action::SwitchPlayer{}));
            } else {
                EXPECT_EQ(buttons.of(action::FromLevelOne{}), Rect{});
                EXPECT_EQ(buttons.of(action::SwitchPlayer{}), Rect{});
            }
            for (std::size_t index = 0; index < row.size(); ++index) {
                EXPECT_GE(row[index].x, 40) << screen.width;
                EXPECT_LE(row[index].right(), screen.width - 40) << screen.width;
                if (index > 0) {
                    EXPECT_LT(row[index - 1].right(), row[index].x);
                }
            }
            // The row is centred under the start button.
            const int row_middle = (row.front().x + row.back().right()) / 2;
            EXPECT_NEAR(row_middle, start.centerx(), 1);
        }
    }
    EXPECT_TRUE(menu_layout({1100, 740}, {73, 53, 37}, widths, {true, true}).buttons.small_row)
        << "four buttons of the medium font do not fit 1100 pixels";
    EXPECT_FALSE(menu_layout(UI_SCREEN, WORKED, widths, {}).buttons.small_row);
}

// The menu's buttons as the controls the window paints, the arrow keys follow and a press finds:
// "시작하기" filled in the large font, the row in the medium one or, where it must, the small one,
// "맞춤 연습" medium, the two doors small and the corner's held, in reading order, the order the
// page's buttons follow too.
TEST(MenuScreen, GivesEachButtonItsLookAndFontInReadingOrder) {
    MenuButtons buttons;
    int x = 0;
    for (Rect& rect : buttons.rects) {
        rect = {x += 10, 0, 5, 5};
    }
    struct Expected {
        const char* action;
        ControlLook look;
        bool large;
        bool big;  // where the row takes the medium font
        bool hold;
    };
    const Expected expected[] = {
        {"start", ControlLook::primary, true, false, false},
        {"practice", ControlLook::secondary, false, true, false},
        {"records", ControlLook::secondary, false, true, false},
        {"guide", ControlLook::secondary, false, true, false},
        {"today", ControlLook::secondary, false, true, false},
        {"level-one", ControlLook::secondary, false, true, false},
        {"switch", ControlLook::secondary, false, true, false},
        {"group", ControlLook::secondary, false, false, false},
        {"corner", ControlLook::secondary, false, false, true},
    };
    const std::set<std::string_view> row{"level-one", "records", "guide", "today", "switch"};
    for (const bool small_row : {false, true}) {
        buttons.small_row = small_row;
        const ControlScreen screen = menu_screen(buttons);
        ASSERT_EQ(screen.controls.size(), std::size(expected));
        for (std::size_t index = 0; index < screen.controls.size(); ++index) {
            const Control& control = screen.controls[index];
            const Expected& want = expected[index];
            SCOPED_TRACE(want.action);
            EXPECT_EQ(action_text(control.action), want.action);
            EXPECT_EQ(control.look, want.look);
            EXPECT_EQ(control.large, want.large);
            EXPECT_EQ(control.big, want.big && !(small_row && row.contains(want.action)));
            EXPECT_EQ(control.hold, want.hold);
        }
    }
    buttons.of(action::Practice{}) = {};
    buttons.of(action::Today{}) = {};
    EXPECT_EQ(menu_screen(buttons).controls.size(), std::size(expected) - 2)
        << "a button the menu does not offer is left out";
}

TEST(TopBarLayout, GrowsWithItsRows) {
    const TopBarLayout two = top_bar_layout(1440, WORKED, 2, 1);
    EXPECT_EQ(two.row_step, 51);
    EXPECT_EQ(two.bar, (Rect{20, 16, 1400, 128}));
    EXPECT_EQ(two.first_row_top, 29);
    EXPECT_EQ(two.first_row_top + two.row_step, 80);
    EXPECT_EQ(two.right_edge, 1396);
    EXPECT_EQ(two.center, (Point{720, 80}));

    const TopBarLayout one = top_bar_layout(1440, WORKED, 1, 1);
    EXPECT_EQ(one.bar.h, 99);
    EXPECT_EQ(one.center.y, 65);
    EXPECT_EQ(top_bar_layout(1440, WORKED, 1, 0).bar.h, 99) << "max(M + 34, S + 32)";
    EXPECT_EQ(top_bar_layout(1440, WORKED, 0, 0).bar.h, 99);
}

TEST(TopBarLayout, DropsToTheSmallFontOnlyAboveTheLimit) {
    EXPECT_FALSE(top_bar_needs_small_font(1440, 1020));
    EXPECT_TRUE(top_bar_needs_small_font(1440, 1021));
}

TEST(ToastAndSummary, MatchTheWorkedFigures) {
    EXPECT_EQ(toast_center(UI_SCREEN, WORKED), (Point{720, 844}));

    const SummaryLayout one = summary_layout(900, WORKED, 1);
    EXPECT_EQ(one.line_step, 77);
    EXPECT_EQ(one.block_height, 186);
    EXPECT_EQ(one.title_y, 401);
    EXPECT_EQ(one.first_line_y, 497);
    EXPECT_EQ(one.footer_y, 619);

    const SummaryLayout none = summary_layout(900, WORKED, 0);
    EXPECT_EQ(none.block_height, 109);
    EXPECT_EQ(none.title_y, 440);
    EXPECT_EQ(none.footer_y, 581) << "S below where the first line would be";
}

// Every look of a control is painted from an entry of its own, under a name of its own (the
// page's class for it and the start of its custom properties).
TEST(LookPaints, GiveEachLookItsOwnEntryAndName) {
    std::set<std::string_view> names;
    for (const ControlLook look : {ControlLook::tile, ControlLook::primary, ControlLook::secondary,
                                   ControlLook::row, ControlLook::table_row, ControlLook::swatch}) {
        EXPECT_EQ(look_paint(look).look, look) << look_paint(look).name;
        names.insert(look_paint(look).name);
    }
    EXPECT_EQ(names.size(), std::size(LOOK_PAINTS));
    // A chosen swatch's border is what tells it from the others; a tile's fill and border do.
    EXPECT_GT(look_paint(ControlLook::swatch).chosen_border,
              look_paint(ControlLook::swatch).border);
    const Colour own = colour_from_css(PLAYER_COLOURS[0]);
    const LookColours plain = look_colours(ControlLook::tile, false, own);
    const LookColours chosen = look_colours(ControlLook::tile, true, own);
    EXPECT_EQ(plain.border, own) << "an unmarked tile keeps its player's colour around it";
    EXPECT_NE(chosen.fill, plain.fill);
    EXPECT_NE(chosen.border, plain.border);
}

// Every control's edge stands at 3:1 against the background around it and the soft blue of a
// chosen one: the players' colours that already do are kept, the lighter ones are darkened only
// as far as needed, and the looks' own borders use the control border's ink.
TEST(LookColours, EveryControlEdgeStandsAtThreeToOne) {
    const auto seen = [](Colour edge) {
        return std::min(contrast_ratio(edge, COLORS.BACKGROUND),
                        contrast_ratio(edge, COLORS.SOFT_BLUE));
    };
    for (const std::string_view css : PLAYER_COLOURS) {
        const Colour own = colour_from_css(css);
        const Colour edge = edge_ink(own);
        EXPECT_GE(seen(edge), 3.0) << css;
        if (seen(own) >= 3.0) {
            EXPECT_EQ(edge, own) << css << " is kept as it is";
        } else {
            EXPECT_LE(edge.r, own.r) << css;
            EXPECT_LT(seen(edge), 3.6) << css << " is darkened no further than it needs";
        }
    }
    EXPECT_GE(seen(edge_ink(COLORS.ACCENT)), 3.0) << "even the lightest colour gets an edge";
    for (const ControlLook look : {ControlLook::tile, ControlLook::primary, ControlLook::secondary,
                                   ControlLook::row, ControlLook::table_row, ControlLook::swatch}) {
        for (const bool chosen : {false, true}) {
            EXPECT_GE(seen(look_colours(look, chosen, COLORS.ACCENT).border), 3.0)
                << look_paint(look).name << (chosen ? ", chosen" : "");
        }
    }
    EXPECT_LT(contrast_ratio(COLORS.PANEL_BORDER, COLORS.BACKGROUND), 3.0)
        << "the panels' border stays light; CONTROL_BORDER is the controls'";
    EXPECT_GE(seen(COLORS.CONTROL_BORDER), 3.0);
}

TEST(GuideLayout, ShowsTwelveLinesAtOffsetZeroAboveTheBackButton) {
    const GuideLayout layout = guide_layout(UI_SCREEN, WORKED, 89);
    EXPECT_EQ(layout.title_y, 74);
    EXPECT_EQ(layout.top, 139);
    EXPECT_EQ(layout.bottom_limit, 900 - 28 - RECORDS_BUTTON_HEIGHT - 45)
        << "the last line ends above the button";
    EXPECT_EQ(layout.row_step, 51);
    EXPECT_EQ(layout.max_width, 1344);
    EXPECT_EQ(layout.footer_y, 862);

    const auto visible = guide_visible_lines(20, 0, layout);
    ASSERT_EQ(visible.size(), 12U);
    EXPECT_EQ(visible.front(), (PlacedLine{0, 139}));
    EXPECT_EQ(visible.back(), (PlacedLine{11, 139 + 11 * 51}));

    // A line whose top lies exactly on the bottom limit is drawn.
    GuideLayout exact = layout;
    exact.bottom_limit = 139 + 12 * 51;
    EXPECT_EQ(guide_visible_lines(20, 0, exact).size(), 13U);
    exact.bottom_limit -= 1;
    EXPECT_EQ(guide_visible_lines(20, 0, exact).size(), 12U);

    const auto scrolled = guide_visible_lines(20, 3, layout);
    EXPECT_EQ(scrolled.front(), (PlacedLine{3, 139}));
    EXPECT_TRUE(guide_visible_lines(17, 17, layout).empty()) << "past the end: title and footer";
    EXPECT_TRUE(guide_visible_lines(17, 40, layout).empty());
}

// Ten pixels per byte: easy widths for the wrapping rules.
int ten_per_byte(std::string_view text) {
    return static_cast<int>(text.size()) * 10;
}

TEST(GuideDisplayLines, KeepsFittingLinesAndBlankLines) {
    const auto lines = guide_display_lines("  indented\n\n \t \nend\n", 200, ten_per_byte);
    EXPECT_EQ(lines, (std::vector<std::string>{"  indented", "", "", "end"}));
    EXPECT_EQ(guide_display_lines("a\nb", 200, ten_per_byte), (std::vector<std::string>{"a", "b"}));
}

TEST(GuideDisplayLines, IndentsTheContinuationsOfADashLine) {
    // 20 bytes fit in 200 pixels.
    const auto lines =
        guide_display_lines("- alpha beta gamma delta epsilon zeta eta theta\n", 200, ten_per_byte);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], "- alpha beta gamma");
    EXPECT_EQ(lines[1], "  delta epsilon zeta");
    EXPECT_EQ(lines[2], "  eta theta");
    for (const std::string& line : lines) {
        EXPECT_LE(ten_per_byte(line), 200) << line;
    }
}

TEST(GuideDisplayLines, WrapsOtherLinesWithoutIndentAndLosesExtraSpaces) {
    EXPECT_EQ(guide_display_lines("   lead    words here and there more words", 150, ten_per_byte),
              (std::vector<std::string>{"lead words here", "and there more", "words"}));
    EXPECT_EQ(guide_display_lines("  - dash after spaces and more", 150, ten_per_byte),
              (std::vector<std::string>{"- dash after", "  spaces and", "  more"}));
    EXPECT_EQ(guide_display_lines("tab\there runs on and on", 100, ten_per_byte),
              (std::vector<std::string>{"tab\there", "runs on", "and on"}))
        << "a tab stays inside its word";
    EXPECT_EQ(guide_display_lines("x averyveryverylongword y", 100, ten_per_byte),
              (std::vector<std::string>{"x", "averyveryverylongword", "y"}));
}

class RendererTest : public ::testing::Test {
protected:
    SurfacePtr screen{SDL_CreateRGBSurfaceWithFormat(0, 1440, 900, 32, SDL_PIXELFORMAT_XRGB8888)};

    void clear() { fill_surface(screen.get(), COLORS.BACKGROUND); }
    // The rows that hold anything but the background, between two heights.
    int painted_rows(int from_y, int to_y) {
        int rows = 0;
        for (int y = from_y; y < to_y; ++y) {
            for (int x = 0; x < screen->w; x += 2) {
                if (read_pixel(screen.get(), {x, y}) != COLORS.BACKGROUND) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
};

TEST_F(RendererTest, OpensItsFontsAtTheSettingsSizes) {
    const LanguageManager language;
    const UIRenderer renderer(screen.get(), settings_for_screen({1440, 900}), language);
    EXPECT_EQ(renderer.font_large.size(), 67);
    EXPECT_EQ(renderer.font_medium.size(), 49);
    EXPECT_EQ(renderer.font_small.size(), 34);
    EXPECT_EQ(renderer.large_line, renderer.font_large.line_size());
    EXPECT_GT(renderer.large_line, renderer.medium_line);
    EXPECT_GT(renderer.medium_line, renderer.small_line);
}

TEST_F(RendererTest, LeavesTheBasisPanelOutWithoutItsText) {
    const LanguageManager language;
    UIRenderer renderer(screen.get(), settings_for_screen({1440, 900}), language);
    const MenuLayout layout = renderer.menu_area();
    const int panel_top = layout.basis_y - renderer.small_line;
    const int panel_bottom = layout.basis_y + renderer.small_line;
    clear();
    renderer.menu_on_screen();
    EXPECT_GT(painted_rows(panel_top, panel_bottom), 20);

    for (const char* basis : std::initializer_list<const char*>{"", nullptr}) {
        Catalogue catalogue = TRANSLATIONS;
        if (basis == nullptr) {
            catalogue.erase("paper_basis");
        } else {
            catalogue["paper_basis"] = basis;
        }
        const LanguageManager without(catalogue);
        UIRenderer plain(screen.get(), settings_for_screen({1440, 900}), without);
        clear();
        plain.menu_on_screen();
        EXPECT_EQ(painted_rows(panel_top, panel_bottom), 0);
        EXPECT_GT(painted_rows(layout.press_space_y - 10, layout.press_space_y + 10), 5);
    }
}

TEST_F(RendererTest, LaysTheVeilOverTheFrameForASummary) {
    const LanguageManager language;
    UIRenderer renderer(screen.get(), settings_for_screen({1440, 900}), language);
    fill_surface(screen.get(), {0, 0, 0});
    renderer.level_complete_on_screen({"이번 단계 점수 3 / 3"}, false);
    // White at alpha 222 over black: 222 of 255.
    const Colour corner = read_pixel(screen.get(), {3, 3});
    EXPECT_NEAR(corner.r, 222, 1);
    EXPECT_EQ(corner.r, corner.g);
    EXPECT_EQ(corner.g, corner.b);
}

TEST(VeilSurface, BlendsEveryPixelOfAMixedFrameAndKeepsAPlainOnePlain) {
    SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_XRGB8888));
    fill_surface(frame.get(), {0, 0, 0});
    const SDL_Rect right_half{32, 0, 32, 32};
    SDL_FillRect(frame.get(), &right_half, SDL_MapRGB(frame->format, 0, 100, 255));
    EXPECT_EQ(veil_surface(frame.get(), {255, 255, 255}, 222), std::nullopt);
    const Colour left = read_pixel(frame.get(), {3, 3});
    const Colour right = read_pixel(frame.get(), {40, 3});
    EXPECT_NEAR(left.r, 222, 1);
    EXPECT_NEAR(right.g, 100 + (255 - 100) * 222 / 255, 1);
    EXPECT_NEAR(right.b, 255, 1);

    fill_surface(frame.get(), {0, 0, 0});
    const auto plain = veil_surface(frame.get(), {255, 255, 255}, 222);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, read_pixel(frame.get(), {63, 31}));
    EXPECT_NEAR(plain->r, 222, 1);
}

TEST(ChangedAreas, CoverEveryChangedPixelAndLittleElse) {
    const auto make = [] {
        SurfacePtr surface(
            SDL_CreateRGBSurfaceWithFormat(0, 200, 120, 32, SDL_PIXELFORMAT_XRGB8888));
        fill_surface(surface.get(), {246, 250, 253});
        return surface;
    };
    SurfacePtr before = make();
    SurfacePtr after = make();
    EXPECT_TRUE(changed_areas(before.get(), after.get()).empty());

    // One pixel: one tile-wide, one-row area around it, cut at the right edge.
    fill_rounded_rect(after.get(), {199, 5, 1, 1}, {1, 2, 3}, 0);
    EXPECT_EQ(changed_areas(before.get(), after.get()), (std::vector<Rect>{{192, 5, 8, 1}}));

    // Two outlines apart on the same rows: separate areas, far smaller than their bounding box.
    after = make();
    outline_rounded_rect(after.get(), {10, 20, 60, 40}, {250, 191, 96}, 4, 8);
    outline_rounded_rect(after.get(), {130, 20, 60, 40}, {250, 191, 96}, 4, 8);
    const std::vector<Rect> areas = changed_areas(before.get(), after.get());
    std::size_t covered = 0;
    for (const Rect& area : areas) {
        covered += static_cast<std::size_t>(area.w * area.h);
        for (const Rect& other : areas) {
            EXPECT_FALSE(&area != &other && area.overlaps(other));
        }
    }
    EXPECT_LT(covered, 180U * 40U) << "less than the box around both outlines";
    copy_areas(after.get(), before.get(), areas);
    EXPECT_TRUE(changed_areas(before.get(), after.get()).empty()) << "every change was covered";
}

TEST(VeilColour, GivesWhatTheVeilMakesOfAPlainFrame) {
    SurfacePtr frame(SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_XRGB8888));
    const struct {
        Colour under;
        Colour veil;
        Uint8 alpha;
    } cases[] = {
        {{246, 250, 253}, {255, 255, 255}, 222}, {{0, 0, 0}, {255, 255, 255}, 222},
        {{10, 200, 90}, {50, 55, 62}, 128},      {{255, 255, 255}, {0, 0, 0}, 255},
        {{1, 2, 3}, {200, 100, 0}, 0},
    };
    for (const auto& example : cases) {
        fill_surface(frame.get(), example.under);
        const auto veiled = veil_surface(frame.get(), example.veil, example.alpha);
        ASSERT_TRUE(veiled.has_value());
        EXPECT_EQ(veil_colour(example.under, example.veil, example.alpha), *veiled);
    }
}

}  // namespace
