#include "frame_record.h"

#include <algorithm>
#include <utility>

#include "keyboard_nav.h"
#include "overloaded.h"
#include "screen_ops.h"
#include "senior_helpers.h"
#include "ui.h"

bool shown_by_page(const DrawOp& op, bool texts_on_page) {
    if (std::holds_alternative<draw_op::PageText>(op)) {
        return true;
    }
    return texts_on_page && (std::holds_alternative<draw_op::Menu>(op) ||
                             std::holds_alternative<draw_op::Controls>(op) ||
                             std::holds_alternative<draw_op::Today>(op) ||
                             std::holds_alternative<draw_op::Guide>(op) ||
                             std::holds_alternative<draw_op::Toast>(op) ||
                             std::holds_alternative<draw_op::LevelSummary>(op) ||
                             std::holds_alternative<draw_op::GameSummary>(op) ||
                             std::holds_alternative<draw_op::TopBar>(op));
}

void paint_ops(const FrameRecord& record, std::size_t first, std::size_t last, SDL_Surface* screen,
               UIRenderer& renderer) {
    const std::vector<DrawOp>& ops = record.ops;
    // A fill waits until something draws over it: a summary next takes the plain colour and
    // fills the veiled colour at once, instead of filling, checking and filling the frame again.
    std::optional<Colour> pending_fill;
    const Overloaded painter{
        [&pending_fill](const draw_op::Fill& op) { pending_fill = op.colour; },
        [screen](const draw_op::Panel& op) {
            draw_panel(screen, op.rect, op.fill, op.border, op.radius, op.border_width);
        },
        [screen](const draw_op::Button& op) {
            draw_button(screen, op.rect, op.label, *op.font, op.fill, op.border, op.text);
        },
        [screen](const draw_op::WrappedText& op) {
            draw_wrapped_text(screen, op.text, *op.font, op.colour, op.rect);
        },
        [screen](const draw_op::Image& op) { blit_image(screen, op.image, op.position); },
        [screen](const draw_op::FocusRing& op) { draw_rect_focus(screen, op.rect, op.colour); },
        [screen](const draw_op::Outline& op) {
            outline_rounded_rect(screen, op.rect, op.colour, op.width, 18);
        },
        [](const draw_op::PageText&) {},
        [&renderer](const draw_op::Menu& op) { renderer.menu_on_screen(op.view); },
        [&renderer](const draw_op::Today& op) { renderer.today_on_screen(op.lines); },
        [&renderer](const draw_op::Controls& op) {
            renderer.controls_on_screen(*op.page, op.focus, op.door_percent, op.door_hint);
        },
        [&renderer](const draw_op::Guide& op) { renderer.guide_on_screen(op.scroll_offset); },
        [&renderer](const draw_op::Toast& op) {
            renderer.feedback_on_screen(op.text, op.colour, op.center_y);
        },
        [&renderer](const draw_op::LevelSummary& op) {
            renderer.level_complete_on_screen(op.lines, op.is_last_level, std::nullopt, op.buttons);
        },
        [&renderer](const draw_op::GameSummary& op) {
            renderer.game_complete_on_screen(op.lines, std::nullopt, op.title, op.buttons);
        },
        [&renderer](const draw_op::TopBar& op) {
            renderer.top_bar_on_screen(op.left_lines, op.center_line, op.right_lines);
        },
        [&renderer](const draw_op::Records& op) {
            renderer.records_on_screen(*op.view, op.page_buttons);
        },
    };
    for (std::size_t index = first; index < last && index < ops.size(); ++index) {
        const DrawOp& op = ops[index];
        if (shown_by_page(op, record.texts_on_page)) {
            continue;
        }
        if (pending_fill && !std::holds_alternative<draw_op::Fill>(op)) {
            if (const auto* summary = std::get_if<draw_op::LevelSummary>(&op)) {
                renderer.level_complete_on_screen(summary->lines, summary->is_last_level,
                                                  std::exchange(pending_fill, std::nullopt),
                                                  summary->buttons);
                continue;
            }
            if (const auto* summary = std::get_if<draw_op::GameSummary>(&op)) {
                renderer.game_complete_on_screen(summary->lines,
                                                 std::exchange(pending_fill, std::nullopt),
                                                 summary->title, summary->buttons);
                continue;
            }
            fill_surface(screen, *std::exchange(pending_fill, std::nullopt));
        }
        std::visit(painter, op);
    }
    if (pending_fill) {
        fill_surface(screen, *pending_fill);
    }
}

std::optional<Rect> painted_area(const DrawOp& op, bool texts_on_page, const UIRenderer& renderer) {
    if (shown_by_page(op, texts_on_page)) {
        return Rect{};
    }
    const int width = renderer.settings.SCREEN_WIDTH;
    // The band of rows a rectangle lies in: a text wider than its rectangle runs past it sideways.
    const auto rows_of = [width](const Rect& rect) { return Rect{0, rect.y, width, rect.h}; };
    return std::visit(
        Overloaded{
            [](const draw_op::Panel& panel) -> std::optional<Rect> { return panel.rect; },
            [&rows_of](const draw_op::Button& button) -> std::optional<Rect> {
                const Size label = button.font->measure(button.label);
                if (label.width <= button.rect.w && label.height <= button.rect.h) {
                    return button.rect;
                }
                return rows_of(button.rect);
            },
            [](const draw_op::Image& image) -> std::optional<Rect> {
                return Rect{image.position.x, image.position.y, image.image->w, image.image->h};
            },
            [](const draw_op::FocusRing& ring) -> std::optional<Rect> {
                return focus_ring_area(ring.rect);
            },
            [](const draw_op::Outline& outline) -> std::optional<Rect> { return outline.rect; },
            [&renderer](const draw_op::Toast& toast) -> std::optional<Rect> {
                return renderer.feedback_area(toast.text, toast.center_y);
            },
            [&renderer, width](const draw_op::TopBar& bar) -> std::optional<Rect> {
                const int right_count =
                    bar.right_lines ? static_cast<int>(bar.right_lines->size()) : 0;
                const TopBarLayout layout =
                    top_bar_layout(width, renderer.line_sizes(),
                                   static_cast<int>(bar.left_lines.size()), right_count);
                return Rect{0, 0, width, layout.bar.bottom()};
            },
            [](const auto&) -> std::optional<Rect> { return std::nullopt; },
        },
        op);
}

std::optional<std::vector<Rect>> areas_that_differ(const FrameRecord& before,
                                                   const FrameRecord& after,
                                                   const UIRenderer& renderer) {
    std::vector<Rect> areas;
    const std::size_t count = std::max(before.ops.size(), after.ops.size());
    for (std::size_t index = 0; index < count; ++index) {
        const DrawOp* old_op = index < before.ops.size() ? &before.ops[index] : nullptr;
        const DrawOp* new_op = index < after.ops.size() ? &after.ops[index] : nullptr;
        if (old_op != nullptr && new_op != nullptr && *old_op == *new_op) {
            continue;
        }
        for (const DrawOp* op : {old_op, new_op}) {
            if (op == nullptr) {
                continue;
            }
            const std::optional<Rect> area = painted_area(
                *op, op == old_op ? before.texts_on_page : after.texts_on_page, renderer);
            if (!area) {
                return std::nullopt;
            }
            areas.push_back(*area);
        }
    }
    return areas;
}
