#include "report_pdf.h"

#include <hpdf.h>
#include <hpdf_doc.h>
#include <hpdf_fontdef.h>
#include <hpdf_streams.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "default_font_data.h"
#include "language.h"
#include "utf8.h"

namespace {

constexpr float PAGE_WIDTH = 595.276F;  // A4 in points
constexpr float PAGE_HEIGHT = 841.89F;
constexpr float MARGIN = 48.0F;
constexpr float CONTENT = PAGE_WIDTH - 2 * MARGIN;
constexpr float FOOTER = 36.0F;       // the page number's line above the bottom edge
constexpr float FOOTER_LINE = 14.0F;  // a line of the disclaimer at the foot, 10 pt

struct Ink {
    float red;
    float green;
    float blue;
};
constexpr Ink TEXT{0.13F, 0.13F, 0.13F};
constexpr Ink MUTED{0.38F, 0.38F, 0.38F};
constexpr Ink ACCENT{0.306F, 0.537F, 0.690F};  // the records screen's blue
constexpr Ink EARLIER{0.72F, 0.77F, 0.80F};
constexpr Ink PALE{0.91F, 0.93F, 0.95F};
constexpr Ink RULE{0.75F, 0.75F, 0.75F};
constexpr Ink WHITE{1.0F, 1.0F, 1.0F};

// libharu reports faults through a handler; the first one is kept and the writing goes on
// harmlessly until the end, where it is checked.
void note_fault(HPDF_STATUS error, HPDF_STATUS detail, void* data) {
    auto* fault = static_cast<std::string*>(data);
    if (fault->empty()) {
        char text[64];
        std::snprintf(text, sizeof text, "libharu error 0x%04X (%u)", static_cast<unsigned>(error),
                      static_cast<unsigned>(detail));
        *fault = text;
    }
}

struct DocFree {
    void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
};

// Pages laid out from the top down: y counts points from the top edge, as one reads.
class Layout {
public:
    Layout(HPDF_Doc doc, HPDF_Font font, std::string title)
        : doc_(doc), font_(font), title_(std::move(title)) {}

    void new_page() {
        page_ = HPDF_AddPage(doc_);
        HPDF_Page_SetSize(page_, HPDF_PAGE_SIZE_A4, HPDF_PAGE_PORTRAIT);
        pages_.push_back(page_);
        y = MARGIN;
    }
    // Starts a new page unless height points still fit above the foot.
    bool ensure_room(float height) {
        if (y + height <= bottom()) {
            return false;
        }
        new_page();
        return true;
    }
    // Where the foot begins: the disclaimer's lines above the title and page number.
    float bottom() const {
        return PAGE_HEIGHT - FOOTER - 12 - FOOTER_LINE * static_cast<float>(footer_lines().size());
    }

    float width_of(std::string_view text, float size) const {
        if (text.empty()) {
            return 0;
        }
        HPDF_Page_SetFontAndSize(page_, font_, size);
        return HPDF_Page_TextWidth(page_, std::string(text).c_str());
    }
    // text with its top at top; returns its width.
    float text(float x, float top, std::string_view text, float size, Ink ink = TEXT) const {
        if (text.empty()) {
            return 0;
        }
        HPDF_Page_SetRGBFill(page_, ink.red, ink.green, ink.blue);
        HPDF_Page_BeginText(page_);
        HPDF_Page_SetFontAndSize(page_, font_, size);
        HPDF_Page_TextOut(page_, x, PAGE_HEIGHT - top - size * 0.85F, std::string(text).c_str());
        HPDF_Page_EndText(page_);
        return width_of(text, size);
    }
    void right_text(float right, float top, std::string_view words, float size,
                    Ink ink = TEXT) const {
        text(right - width_of(words, size), top, words, size, ink);
    }
    void box(float x, float top, float w, float h, Ink fill) const {
        HPDF_Page_SetRGBFill(page_, fill.red, fill.green, fill.blue);
        HPDF_Page_Rectangle(page_, x, PAGE_HEIGHT - top - h, w, h);
        HPDF_Page_Fill(page_);
    }
    void outline(float x, float top, float w, float h, Ink stroke, float line = 0.6F) const {
        HPDF_Page_SetRGBStroke(page_, stroke.red, stroke.green, stroke.blue);
        HPDF_Page_SetLineWidth(page_, line);
        HPDF_Page_Rectangle(page_, x, PAGE_HEIGHT - top - h, w, h);
        HPDF_Page_Stroke(page_);
    }
    void rule(float x1, float top1, float x2, float top2, Ink stroke, float line = 0.5F) const {
        HPDF_Page_SetRGBStroke(page_, stroke.red, stroke.green, stroke.blue);
        HPDF_Page_SetLineWidth(page_, line);
        HPDF_Page_MoveTo(page_, x1, PAGE_HEIGHT - top1);
        HPDF_Page_LineTo(page_, x2, PAGE_HEIGHT - top2);
        HPDF_Page_Stroke(page_);
    }
    // Lines of at most width points, broken between words; a word wider than a line alone is
    // broken between its letters, so nothing is cut off.
    std::vector<std::string> wrap(std::string_view words, float size, float width) const {
        std::vector<std::string> lines;
        std::string line;
        std::size_t start = 0;
        while (start <= words.size()) {
            const std::size_t end = std::min(words.find(' ', start), words.size());
            const std::string_view word = words.substr(start, end - start);
            const std::string tried =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            if (width_of(tried, size) <= width) {
                line = tried;
            } else {
                if (!line.empty()) {
                    lines.push_back(line);
                }
                line = break_word(word, size, width, lines);
            }
            start = end + 1;
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        return lines;
    }
    // Every page's foot: that the report is no diagnosis, the title and "2 / 5".
    void number_pages() {
        const std::string total = std::to_string(pages_.size());
        for (std::size_t index = 0; index < pages_.size(); ++index) {
            page_ = pages_[index];
            float top = bottom() + 6;
            rule(MARGIN, top - 3, MARGIN + CONTENT, top - 3, RULE, 0.4F);
            for (const std::string& line : footer_lines()) {
                text(MARGIN, top + 2, line, 10, MUTED);
                top += FOOTER_LINE;
            }
            top = PAGE_HEIGHT - FOOTER;
            text(MARGIN, top, title_, 10, MUTED);
            right_text(PAGE_WIDTH - MARGIN, top, std::to_string(index + 1) + " / " + total, 10,
                       MUTED);
        }
    }

    float y{MARGIN};

private:
    // The lines of word that fit width, all but the last added to lines; the last is returned.
    std::string break_word(std::string_view word, float size, float width,
                           std::vector<std::string>& lines) const {
        std::string line;
        std::size_t at = 0;
        while (at < word.size()) {
            std::size_t next = at + 1;
            // A UTF-8 letter's continuation bytes are 10xxxxxx.
            while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) {
                ++next;
            }
            const std::string tried = line + std::string(word.substr(at, next - at));
            if (!line.empty() && width_of(tried, size) > width) {
                lines.push_back(line);
                line = std::string(word.substr(at, next - at));
            } else {
                line = tried;
            }
            at = next;
        }
        return line;
    }
    const std::vector<std::string>& footer_lines() const {
        if (footer_.empty()) {
            footer_ = wrap(STAFF_TEXT::NOT_A_DIAGNOSIS, 10, CONTENT);
        }
        return footer_;
    }

    HPDF_Doc doc_;
    HPDF_Font font_;
    std::string title_;
    HPDF_Page page_{nullptr};
    std::vector<HPDF_Page> pages_;
    mutable std::vector<std::string> footer_;
};

// Lines of words from the top down, each size points high, line points apart.
void draw_lines(Layout& page, std::string_view words, float size, float line, float x, float width,
                Ink ink = TEXT) {
    for (const std::string& shown : page.wrap(words, size, width)) {
        page.text(x, page.y, shown, size, ink);
        page.y += line;
    }
}

// The report's head: the title, when it was made and the range. That it is no diagnosis stands at
// the foot of every page.
void draw_head(Layout& page, std::string_view title, const StaffReport& report) {
    const std::string made = std::string(STAFF_TEXT::MADE_AT) + report.made_at;
    const float made_width = page.width_of(made, 10);
    page.right_text(PAGE_WIDTH - MARGIN, page.y + 6, made, 10, MUTED);
    draw_lines(page, title, 20, 26, MARGIN, CONTENT - made_width - 12);
    page.y += 2;
    draw_lines(page, std::string(STAFF_TEXT::PERIOD) + range_text(report.range), 11, 15, MARGIN,
               CONTENT, MUTED);
    page.y += 13;
}

// What the marks mean, in a line or two under a rule.
void draw_legend(Layout& page) {
    page.ensure_room(50);
    page.rule(MARGIN, page.y, MARGIN + CONTENT, page.y, RULE, 0.4F);
    page.y += 6;
    draw_lines(page, STAFF_TEXT::LEGEND, 10, 14, MARGIN, CONTENT, MUTED);
    page.y += 10;
}

// A table of rows under heads on a pale band, running on to new pages with the heads again. A cell
// wider than its column wraps within it, and its row grows to hold it.
void draw_table(
    Layout& page, const std::vector<std::string>& heads,
    const std::vector<std::vector<std::string>>& rows, const std::vector<float>& widths,
    std::string_view continued,
    const std::function<void(const Layout&, std::size_t row, float top)>& after_row = {}) {
    constexpr float SIZE = 10.0F;
    constexpr float LINE = 13.0F;
    constexpr float PAD = 4.0F;
    const auto wrapped = [&](const std::vector<std::string>& cells) {
        std::vector<std::vector<std::string>> lines;
        std::size_t most = 1;
        for (std::size_t column = 0; column < cells.size(); ++column) {
            lines.push_back(page.wrap(cells[column], SIZE, widths.at(column) - 2 * PAD));
            most = std::max(most, lines.back().size());
        }
        return std::pair{lines, 2 * PAD + LINE * static_cast<float>(most)};
    };
    const auto draw_cells = [&](const std::vector<std::vector<std::string>>& lines) {
        float x = MARGIN + PAD;
        for (std::size_t column = 0; column < lines.size(); ++column) {
            float top = page.y + PAD;
            for (const std::string& line : lines[column]) {
                page.text(x, top, line, SIZE);
                top += LINE;
            }
            x += widths[column];
        }
    };
    // Named, not bound: Clang before 16 cannot capture a structured binding in a lambda.
    const auto head = wrapped(heads);
    const float head_height = head.second;
    const auto draw_heads = [&] {
        page.box(MARGIN, page.y, CONTENT, head_height, PALE);
        draw_cells(head.first);
        page.y += head_height;
    };
    page.ensure_room(2 * head_height);
    draw_heads();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const auto [lines, height] = wrapped(rows[index]);
        if (page.ensure_room(height)) {
            page.text(MARGIN, page.y, continued, 10, MUTED);
            page.y += 18;
            draw_heads();
        }
        draw_cells(lines);
        if (after_row) {
            after_row(page, index, page.y);
        }
        page.rule(MARGIN, page.y + height, MARGIN + CONTENT, page.y + height, RULE, 0.3F);
        page.y += height;
    }
    page.y += 14;
}

// A person's share on each played day of the range as small bars in a box, on a pale track.
void draw_trend(const Layout& page, const PlayerReport& player, const DayRange& range, float x,
                float top, float width, float height) {
    page.box(x, top, width, height, PALE);
    const float slot = width / static_cast<float>(range.length());
    const float bar = std::max(1.0F, slot * 0.7F);
    for (const DayShare& day : player.view.summary.daily) {
        const float share = static_cast<float>(day.share.percent().value_or(0)) / 100.0F;
        const float tall = std::max(0.8F, height * share);
        page.box(x + slot * static_cast<float>((day.day - range.from).count()), top + height - tall,
                 bar, tall, ACCENT);
    }
}

void draw_heading(Layout& page, std::string_view heading, float room) {
    page.ensure_room(room + 20);
    draw_lines(page, heading, 12.5F, 17, MARGIN, CONTENT);
    page.y += 3;
}

// The days of the range as cells, a row of up to 31 each, played days filled.
void draw_days(Layout& page, const PlayerReport& player, const DayRange& range) {
    const auto& cells = player.view.summary.recent_days;
    constexpr int PER_ROW = 31;
    constexpr float CELL = 15.0F;
    constexpr float STEP = 16.1F;
    constexpr float ROW_STEP = 34.0F;
    const int rows = static_cast<int>((cells.size() + PER_ROW - 1) / PER_ROW);
    draw_heading(page, player.days_heading, static_cast<float>(rows) * ROW_STEP);
    for (std::size_t index = 0; index < cells.size(); ++index) {
        const float x = MARGIN + static_cast<float>(index % PER_ROW) * STEP;
        const float top = page.y + static_cast<float>(index / PER_ROW) * ROW_STEP;
        const DayCell& cell = cells[index];
        if (cell.played) {
            page.box(x, top, CELL, CELL, ACCENT);
        } else {
            page.outline(x, top, CELL, CELL, RULE);
        }
        const std::string number = day_number(cell.day);
        page.text(x + (CELL - page.width_of(number, 10)) / 2, top + 2.5F, number, 10,
                  cell.played ? WHITE : MUTED);
        // The month under its first day in the row, and under the row's first cell.
        const std::chrono::year_month_day date{cell.day};
        if (index % PER_ROW == 0 || static_cast<unsigned>(date.day()) == 1) {
            page.text(
                x, top + CELL + 2,
                std::to_string(static_cast<unsigned>(date.month())) + std::string(UNIT::MONTH), 10,
                MUTED);
        }
    }
    page.y += static_cast<float>(rows) * ROW_STEP + 4;
    if (range.length() > REPORT_DAY_CELLS) {
        page.text(MARGIN, page.y, STAFF_TEXT::LAST_DAYS_ONLY, 10, MUTED);
        page.y += 14;
    }
    page.y += 8;
}

// The share of right answers on each played day, a bar per day over the whole range.
void draw_daily(Layout& page, const PlayerReport& player, const DayRange& range) {
    constexpr float HEIGHT = 110.0F;
    constexpr float AXIS = 36.0F;  // room for the percent labels on the left
    draw_heading(page, STAFF_TEXT::DAILY_HEADING, HEIGHT + 30);
    const float left = MARGIN + AXIS;
    const float width = CONTENT - AXIS;
    const float top = page.y + 6;
    for (const int percent : {0, 50, 100}) {
        const float level = top + HEIGHT * (1.0F - static_cast<float>(percent) / 100.0F);
        page.rule(left, level, left + width, level, percent == 0 ? MUTED : RULE, 0.4F);
        page.right_text(left - 4, level - 5, std::to_string(percent) + "%", 10, MUTED);
    }
    const float slot = width / static_cast<float>(range.length());
    const float bar = std::clamp(slot * 0.7F, 1.5F, 14.0F);
    const auto& daily = player.view.summary.daily;
    for (const DayShare& day : daily) {
        const auto index = static_cast<float>((day.day - range.from).count());
        const float percent = static_cast<float>(day.share.percent().value_or(0));
        const float height = std::max(0.8F, HEIGHT * percent / 100.0F);
        const float x = left + slot * index + (slot - bar) / 2;
        page.box(x, top + HEIGHT - height, bar, height, ACCENT);
        // Each bar's figure where there is room for it at a readable size.
        if (slot >= 20) {
            const std::string label = std::to_string(static_cast<int>(percent));
            page.text(x + (bar - page.width_of(label, 10)) / 2, top + HEIGHT - height - 12, label,
                      10, MUTED);
        }
    }
    if (daily.empty()) {
        // Between the 100% and the 50% lines, clear of both, so no line runs through it.
        page.text(left + 8, top + HEIGHT / 4 - 5, RECORDS_TEXT::NO_ANSWERS, 10, MUTED);
    }
    page.text(left, top + HEIGHT + 4, month_and_day(range.from), 10, MUTED);
    page.right_text(left + width, top + HEIGHT + 4, month_and_day(range.to), 10, MUTED);
    page.y = top + HEIGHT + 26;
}

// Each kind's share in the range as a bar, the range before as a thin one under it.
void draw_kinds(Layout& page, const PlayerReport& player) {
    const auto& kinds = player.view.summary.kinds;
    constexpr float ROW = 38.0F;
    draw_heading(page, STAFF_TEXT::KINDS_HEADING,
                 std::max<float>(ROW, ROW * static_cast<float>(kinds.size())));
    if (kinds.empty()) {
        page.text(MARGIN, page.y, RECORDS_TEXT::NO_ANSWERS, 10, MUTED);
        page.y += 22;
        return;
    }
    constexpr float LABEL = 92.0F;
    constexpr float TRACK = 150.0F;
    constexpr float LINE = 13.0F;
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        const KindShare& kind = kinds[index];
        const float x = MARGIN + LABEL;
        const float figures_x = x + TRACK + 10;
        const auto label = page.wrap(player.view.kind_labels.at(index), 10, LABEL - 6);
        const auto figures =
            page.wrap(player.kind_figures.at(index), 10, MARGIN + CONTENT - figures_x);
        const auto times =
            page.wrap(std::string(STAFF_TEXT::TIME_HEADING) + ": " + player.kind_times.at(index),
                      10, MARGIN + CONTENT - x);
        const float times_top =
            page.y +
            std::max(20.0F, LINE * static_cast<float>(std::max(label.size(), figures.size())) + 4);
        const float height = times_top - page.y + LINE * static_cast<float>(times.size()) + 5;
        if (page.ensure_room(height)) {
            draw_heading(page, STAFF_TEXT::KINDS_HEADING, height);
        }
        for (std::size_t line = 0; line < label.size(); ++line) {
            page.text(MARGIN, page.y + 2 + LINE * static_cast<float>(line), label[line], 10);
        }
        page.box(x, page.y + 1, TRACK, 11, PALE);
        if (const auto percent = kind.recent.percent()) {
            page.box(x, page.y + 1, TRACK * static_cast<float>(*percent) / 100.0F, 11, ACCENT);
        }
        if (const auto before = kind.earlier.percent()) {
            page.box(x, page.y + 14, TRACK * static_cast<float>(*before) / 100.0F, 3.5F, EARLIER);
        }
        for (std::size_t line = 0; line < figures.size(); ++line) {
            page.text(figures_x, page.y + 2 + LINE * static_cast<float>(line), figures[line], 10);
        }
        for (std::size_t line = 0; line < times.size(); ++line) {
            page.text(x, times_top + LINE * static_cast<float>(line), times[line], 10, MUTED);
        }
        page.y += height;
    }
    page.y += 10;
}

// The highest level each session reached, a bar per session in order, with the course in words.
void draw_levels(Layout& page, const PlayerReport& player) {
    constexpr float HEIGHT = 60.0F;
    constexpr float AXIS = 36.0F;
    draw_heading(page, STAFF_TEXT::LEVELS_HEADING, HEIGHT + 76);
    for (const std::string* line :
         {&player.levels_line, &player.level_changes_line, &player.practice_line}) {
        page.ensure_room(14);
        draw_lines(page, *line, 10, 14, MARGIN, CONTENT);
        page.y += 4;
    }
    // Games alone: a practice and a group turn never move a level.
    std::vector<int> levels;
    for (const ReportSession& session : player.sessions) {
        if (game_with_levels(session)) {
            levels.push_back(session.highest_level);
        }
    }
    page.ensure_room(HEIGHT + 20);
    if (levels.empty()) {
        return;
    }
    const float left = MARGIN + AXIS;
    const float width = CONTENT - AXIS;
    const float top = page.y + 4;
    constexpr int TOP_LEVEL = 20;
    for (const int level : {1, 10, 20}) {
        const float at = top + HEIGHT * (1.0F - static_cast<float>(level) / TOP_LEVEL);
        page.rule(left, at, left + width, at, RULE, 0.4F);
        page.right_text(left - 4, at - 5, std::to_string(level), 10, MUTED);
    }
    const float slot = width / static_cast<float>(levels.size());
    const float bar = std::clamp(slot * 0.6F, 1.5F, 14.0F);
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const float height = HEIGHT * static_cast<float>(levels[index]) / TOP_LEVEL;
        page.box(left + slot * static_cast<float>(index) + (slot - bar) / 2, top + HEIGHT - height,
                 bar, height, ACCENT);
    }
    page.y = top + HEIGHT + 16;
}

void draw_player(Layout& page, const StaffReport& report, const PlayerReport& player) {
    page.new_page();
    draw_head(page, player.view.title, report);
    page.y -= 6;
    draw_lines(page, player.figures_line, 10, 14, MARGIN, CONTENT);
    page.y += 8;
    // The sentence, in a pale box, first: what a reader wants to know.
    const std::vector<std::string> lines = page.wrap(player.view.sentence, 12.5F, CONTENT - 24);
    const float box_height = 16 + 19 * static_cast<float>(lines.size());
    page.box(MARGIN, page.y, CONTENT, box_height, PALE);
    float line_top = page.y + 9;
    for (const std::string& line : lines) {
        page.text(MARGIN + 12, line_top, line, 12.5F);
        line_top += 19;
    }
    page.y += box_height + 18;
    draw_days(page, player, report.range);
    draw_daily(page, player, report.range);
    draw_kinds(page, player);
    draw_levels(page, player);
    draw_legend(page);

    draw_heading(page, player.table_heading, 40);
    std::vector<std::vector<std::string>> rows;
    for (const ReportSession& session : player.sessions) {
        rows.push_back(session_cells(session));
    }
    draw_table(page, session_heads(), rows, {105, 50, 120, 104, 120},
               player.view.title + " " + std::string(STAFF_TEXT::CONTINUED));
}

// The title in the document's information, as a PDF text string a viewer shows in Hangul:
// UTF-16BE after its byte-order mark. libharu 2.3 writes an information string's bytes as they
// come, which readers take for PDFDocEncoding, so the title goes in as a binary string (written
// in hexadecimal) beside the entries libharu wrote.
void set_title(HPDF_Doc doc, const std::string& title) {
    std::string units = "\xFE\xFF";
    for (const char32_t letter : decode_utf8(title)) {
        const auto add = [&units](unsigned unit) {
            units += static_cast<char>(unit >> 8);
            units += static_cast<char>(unit & 0xFF);
        };
        if (letter >= 0x10000) {
            const unsigned rest = static_cast<unsigned>(letter) - 0x10000;
            add(0xD800 + (rest >> 10));
            add(0xDC00 + (rest & 0x3FF));
        } else {
            add(static_cast<unsigned>(letter));
        }
    }
    if (doc->info != nullptr) {
        HPDF_Dict_Add(doc->info, "Title",
                      HPDF_Binary_New(doc->mmgr, reinterpret_cast<HPDF_BYTE*>(units.data()),
                                      static_cast<HPDF_UINT>(units.size())));
    }
}

// The built-in font from memory: no file to find, and no path in a letter set the library's
// narrow file names cannot carry.
HPDF_Font embed_font(HPDF_Doc doc) {
    HPDF_Stream stream = HPDF_MemStream_New(doc->mmgr, 64 * 1024);
    if (stream == nullptr ||
        HPDF_Stream_Write(stream, default_font_data, static_cast<HPDF_UINT>(default_font_size)) !=
            HPDF_OK ||
        HPDF_Stream_Seek(stream, 0, HPDF_SEEK_SET) != HPDF_OK) {
        if (stream != nullptr) {
            HPDF_Stream_Free(stream);
        }
        return nullptr;
    }
    // The font definition owns the stream from here, and frees it even when loading fails.
    HPDF_FontDef definition = HPDF_TTFontDef_Load(doc->mmgr, stream, HPDF_TRUE);
    if (definition == nullptr) {
        return nullptr;
    }
    HPDF_TTFontDef_SetTagName(definition, const_cast<char*>("TAVLOA"));
    if (HPDF_Doc_RegisterFontDef(doc, definition) != HPDF_OK) {
        return nullptr;
    }
    return HPDF_GetFont(doc, definition->base_font, "UTF-8");
}

}  // namespace

PdfOutcome report_pdf(const StaffReport& report, const std::vector<QuestionKind>& kinds) {
    PdfOutcome outcome;
    std::string fault;
    const std::unique_ptr<_HPDF_Doc_Rec, DocFree> doc(HPDF_New(note_fault, &fault));
    if (!doc) {
        outcome.error = "libharu could not start a document";
        return outcome;
    }
    HPDF_SetCompressionMode(doc.get(), HPDF_COMP_ALL);
    HPDF_UseUTFEncodings(doc.get());
    HPDF_SetInfoAttr(doc.get(), HPDF_INFO_CREATOR, "Tavlo");
    set_title(doc.get(), report.title);
    const HPDF_Font font = embed_font(doc.get());
    if (font == nullptr) {
        outcome.error = fault.empty() ? "the built-in font could not be embedded" : fault;
        return outcome;
    }
    Layout page(doc.get(), font, report.title);
    if (!report.overview.empty()) {
        page.new_page();
        draw_head(page, report.title, report);
        std::vector<std::vector<std::string>> rows;
        for (const OverviewRow& row : report.overview) {
            rows.push_back(overview_cells(row, kinds));
        }
        // Each person's line ends in their days' shares, a small bar per played day.
        std::vector<std::string> heads = overview_heads();
        heads.emplace_back(STAFF_TEXT::TREND);
        draw_table(page, heads, rows, {62, 54, 30, 44, 70, 66, 70, 103},
                   report.title + " " + std::string(STAFF_TEXT::CONTINUED),
                   [&report](const Layout& drawn, std::size_t row, float top) {
                       draw_trend(drawn, report.players.at(row), report.range,
                                  MARGIN + CONTENT - 99, top + 3, 95, 12);
                   });
        // Each person's sentence, so the overview reads on its own.
        for (const PlayerReport& player : report.players) {
            page.ensure_room(30);
            draw_lines(page, player.name + ": " + player.view.sentence, 10.5F, 15, MARGIN, CONTENT);
            page.y += 4;
        }
        page.y += 8;
        draw_legend(page);
    }
    for (const PlayerReport& player : report.players) {
        draw_player(page, report, player);
    }
    if (report.overview.empty() && report.players.empty()) {
        page.new_page();
        draw_head(page, report.title, report);
        page.text(MARGIN, page.y, STAFF_TEXT::NO_PLAYERS, 12);
    }
    page.number_pages();

    // Read back exactly the stream's size: reading past its end counts as a fault.
    if (HPDF_SaveToStream(doc.get()) == HPDF_OK && fault.empty()) {
        const HPDF_UINT32 total = HPDF_GetStreamSize(doc.get());
        outcome.bytes.resize(total);
        HPDF_UINT32 done = 0;
        while (done < total && fault.empty()) {
            HPDF_UINT32 size = total - done;
            if (HPDF_ReadFromStream(doc.get(), reinterpret_cast<HPDF_BYTE*>(&outcome.bytes[done]),
                                    &size) != HPDF_OK ||
                size == 0) {
                fault = fault.empty() ? "libharu could not hand over the document" : fault;
            }
            done += size;
        }
    }
    if (!fault.empty()) {
        outcome.bytes.clear();
        outcome.error = fault;
    }
    return outcome;
}
