#include "report_html.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "language.h"

namespace {

// Writes "<tag class="...">text</tag>" with the text escaped.
std::string element(std::string_view tag, std::string_view text, std::string_view css = {}) {
    std::string html = "<";
    html += tag;
    if (!css.empty()) {
        html += " class=\"";
        html += css;
        html += '"';
    }
    html += '>';
    html += html_escaped(text);
    html += "</";
    html += tag;
    html += '>';
    return html;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string table(const std::vector<std::string>& heads,
                  const std::vector<std::vector<std::string>>& rows, std::string_view css) {
    std::string html = "<table class=\"";
    html += css;
    html += "\"><thead><tr>";
    for (const std::string& head : heads) {
        html += element("th", head);
    }
    html += "</tr></thead><tbody>";
    for (const std::vector<std::string>& row : rows) {
        html += "<tr>";
        for (const std::string& cell : row) {
            html += element("td", cell);
        }
        html += "</tr>";
    }
    return html + "</tbody></table>";
}

std::string head(std::string_view title, const StaffReport& report) {
    return "<header>" + element("h1", title) +
           element("p", std::string(STAFF_TEXT::MADE_AT) + report.made_at, "made") +
           element("p", std::string(STAFF_TEXT::PERIOD) + range_text(report.range), "range") +
           "</header>";
}

// A part of the report on pages of its own, that it is no diagnosis at the top of each of them:
// the browser's print repeats a table's head on every page the table runs on to.
std::string sheet(const std::string& content) {
    return "<section class=\"page\"><table class=\"sheet\"><thead><tr><td>" +
           element("p", STAFF_TEXT::NOT_A_DIAGNOSIS, "note") + "</td></tr></thead><tbody><tr><td>" +
           content + "</td></tr></tbody></table></section>";
}

// A person's share on each played day of the range as small bars on a pale track.
std::string trend(const PlayerReport& player, DayRange range) {
    const double slot = 100.0 / range.length();
    std::string svg =
        "<svg class=\"trend\" viewBox=\"0 0 100 20\" preserveAspectRatio=\"none\" "
        "role=\"img\"><rect width=\"100\" height=\"20\" fill=\"#e8eef3\"/>";
    for (const DayShare& day : player.view.summary.daily) {
        const double height = std::max(1.0, 20.0 * day.share.percent().value_or(0) / 100.0);
        svg += "<rect x=\"" + number(slot * static_cast<double>((day.day - range.from).count())) +
               "\" y=\"" + number(20 - height) + "\" width=\"" + number(slot * 0.7) +
               "\" height=\"" + number(height) + "\" fill=\"#4e89b0\"/>";
    }
    return svg + "</svg>";
}

// The highest level each session reached, a bar per session, levels 1 to 20 high.
std::string levels_chart(const PlayerReport& player) {
    std::vector<int> levels;
    for (const ReportSession& session : player.sessions) {
        if (game_with_levels(session)) {
            levels.push_back(session.highest_level);
        }
    }
    std::string html = element("p", player.levels_line, "levels") +
                       element("p", player.level_changes_line, "levels") +
                       element("p", player.practice_line, "levels");
    if (levels.empty()) {
        return html;
    }
    const double slot = 600.0 / static_cast<double>(levels.size());
    std::string svg = "<svg class=\"level-chart\" viewBox=\"0 0 600 60\" role=\"img\">";
    for (std::size_t index = 0; index < levels.size(); ++index) {
        const double height = 60.0 * levels[index] / 20.0;
        svg += "<rect x=\"" + number(slot * static_cast<double>(index) + slot * 0.2) + "\" y=\"" +
               number(60 - height) + "\" width=\"" + number(std::clamp(slot * 0.6, 1.5, 14.0)) +
               "\" height=\"" + number(height) + "\" fill=\"#4e89b0\"/>";
    }
    return html + svg + "</svg>";
}

// The share of right answers on each played day, a bar per day over the range.
std::string daily_chart(const PlayerReport& player, DayRange range) {
    constexpr double WIDTH = 600;
    constexpr double HEIGHT = 120;
    constexpr double LEFT = 36;
    std::string svg = "<svg class=\"daily\" viewBox=\"0 0 600 146\" role=\"img\">";
    for (const int percent : {0, 50, 100}) {
        const double y = 6 + HEIGHT * (1.0 - percent / 100.0);
        svg += "<line x1=\"" + number(LEFT) + "\" x2=\"" + number(WIDTH) + "\" y1=\"" + number(y) +
               "\" y2=\"" + number(y) + "\" stroke=\"#bbb\" stroke-width=\"0.6\"/>";
        svg += "<text x=\"" + number(LEFT - 4) + "\" y=\"" + number(y + 3) +
               "\" text-anchor=\"end\" font-size=\"12\" fill=\"#555\">" + std::to_string(percent) +
               "%</text>";
    }
    const double slot = (WIDTH - LEFT) / range.length();
    const double bar = std::clamp(slot * 0.7, 1.5, 14.0);
    for (const DayShare& day : player.view.summary.daily) {
        const double percent = day.share.percent().value_or(0);
        const double height = std::max(0.8, HEIGHT * percent / 100.0);
        const double x =
            LEFT + slot * static_cast<double>((day.day - range.from).count()) + (slot - bar) / 2;
        svg += "<rect x=\"" + number(x) + "\" y=\"" + number(6 + HEIGHT - height) + "\" width=\"" +
               number(bar) + "\" height=\"" + number(height) + "\" fill=\"#4e89b0\"><title>" +
               html_escaped(month_and_day(day.day)) + " " +
               std::to_string(static_cast<int>(percent)) + "%</title></rect>";
    }
    svg += "<text x=\"" + number(LEFT) + "\" y=\"144\" font-size=\"12\" fill=\"#555\">" +
           html_escaped(month_and_day(range.from)) + "</text>";
    svg += "<text x=\"" + number(WIDTH) + "\" y=\"144\" text-anchor=\"end\" font-size=\"12\" " +
           "fill=\"#555\">" + html_escaped(month_and_day(range.to)) + "</text>";
    return svg + "</svg>";
}

std::string kinds_table(const PlayerReport& player) {
    const auto& kinds = player.view.summary.kinds;
    if (kinds.empty()) {
        return element("p", RECORDS_TEXT::NO_ANSWERS, "none");
    }
    std::string html = "<table class=\"kinds\"><tbody>";
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        const KindShare& kind = kinds[index];
        std::string bars =
            "<svg viewBox=\"0 0 100 14\" preserveAspectRatio=\"none\" class=\"bar\" "
            "role=\"img\">"
            "<rect width=\"100\" height=\"9\" fill=\"#e8eef3\"/>";
        if (const auto percent = kind.recent.percent()) {
            bars +=
                "<rect width=\"" + std::to_string(*percent) + "\" height=\"9\" fill=\"#4e89b0\"/>";
        }
        if (const auto before = kind.earlier.percent()) {
            bars += "<rect y=\"10.5\" width=\"" + std::to_string(*before) +
                    "\" height=\"3\" fill=\"#b8c4cc\"/>";
        }
        html += "<tr>" + element("th", player.view.kind_labels.at(index)) + "<td>" + bars +
                "</svg></td><td>" + html_escaped(player.kind_figures.at(index)) +
                element("span",
                        std::string(STAFF_TEXT::TIME_HEADING) + ": " + player.kind_times.at(index),
                        "time") +
                "</td></tr>";
    }
    return html + "</tbody></table>";
}

std::string player_part(const StaffReport& report, const PlayerReport& player) {
    std::string html = head(player.view.title, report);
    html += element("p", player.figures_line, "figures");
    html += element("p", player.view.sentence, "sentence");
    html += element("h2", player.days_heading);
    html += "<ol class=\"days\">";
    for (const DayCell& cell : player.view.summary.recent_days) {
        html += cell.played ? "<li class=\"played\"" : "<li";
        html += " title=\"";
        html += html_escaped(month_and_day(cell.day));
        html += "\">";
        html += day_number(cell.day);
        html += "</li>";
    }
    html += "</ol>";
    html += element("h2", STAFF_TEXT::DAILY_HEADING) + daily_chart(player, report.range);
    html += element("h2", STAFF_TEXT::KINDS_HEADING) + kinds_table(player);
    html += element("h2", STAFF_TEXT::LEVELS_HEADING) + levels_chart(player);
    html += element("p", STAFF_TEXT::LEGEND, "legend");
    html += element("h2", player.table_heading);
    std::vector<std::vector<std::string>> rows;
    for (const ReportSession& session : player.sessions) {
        rows.push_back(session_cells(session));
    }
    html += table(session_heads(), rows, "sessions");
    return sheet(html);
}

}  // namespace

std::string html_escaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char letter : text) {
        switch (letter) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += letter;
        }
    }
    return escaped;
}

std::string report_html(const StaffReport& report, const std::vector<QuestionKind>& kinds) {
    std::string html = "<!doctype html><html lang=\"ko\"><head><meta charset=\"utf-8\">" +
                       element("title", report.title) +
                       "<link rel=\"stylesheet\" href=\"report.css\"></head><body>";
    if (!report.overview.empty()) {
        // Each person's line, and their days' shares drawn small at its end.
        std::string rows = "<table class=\"overview\"><thead><tr>";
        for (const std::string& heading : overview_heads()) {
            rows += element("th", heading);
        }
        rows += element("th", STAFF_TEXT::TREND) + "</tr></thead><tbody>";
        for (std::size_t index = 0; index < report.overview.size(); ++index) {
            rows += "<tr>";
            for (const std::string& cell : overview_cells(report.overview[index], kinds)) {
                rows += element("td", cell);
            }
            rows += "<td>" + trend(report.players.at(index), report.range) + "</td></tr>";
        }
        rows += "</tbody></table>";
        // Each person's sentence, so the overview reads on its own.
        std::string sentences = "<ul class=\"sentences\">";
        for (const PlayerReport& player : report.players) {
            sentences += element("li", player.name + ": " + player.view.sentence);
        }
        sentences += "</ul>";
        html += sheet(head(report.title, report) + rows + sentences +
                      element("p", STAFF_TEXT::LEGEND, "legend"));
    }
    for (const PlayerReport& player : report.players) {
        html += player_part(report, player);
    }
    return html + "</body></html>";
}
