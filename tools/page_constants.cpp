// Prints the values the browser's page shares with the game, from the game's own constants and
// its text catalogue: with "js" as an ES module (page_constants.js: the sizes and times the
// page's script reads, the texts it writes of its own, and its words on a touch screen for the
// texts that name keys), with "css" as custom properties of the
// page's style sheet (page_constants.css), with "texts" as a JSON object of every named text of the
// catalogue by its name in the C++ ("PEOPLE_TEXT::START"), which scripts/page_texts.py writes into
// the page's markup and its manifest. scripts/build-web.sh runs it as it lays out the site, so the
// page never holds a copy of a colour, a size, a time or a text of the C++.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "constants.h"
#include "control_layout.h"
#include "language.h"
#include "rule_book.h"
#include "ui.h"
#include "web_dom_overlay.h"

namespace {

struct Number {
    std::string_view js;   // the module's export, absent from the module when empty
    std::string_view css;  // the custom property, absent from the style sheet when empty
    int value;
    std::string_view unit;  // of the custom property
};

struct Text {
    std::string_view js;
    std::string_view text;
};

struct NamedText {
    std::string name;
    std::string_view text;
};

struct NamedColour {
    std::string_view css;
    Colour colour;
};

constexpr int milliseconds(int frames) {
    return frames * 1000 / FPS;
}

std::vector<Number> numbers() {
    const Settings settings = settings_for_screen(WEB_SCREEN);
    const int small_line = control_layout::line_of(settings.FONT_SIZE_SMALL);
    return {
        {"SCREEN_WIDTH", "--screen-width", settings.SCREEN_WIDTH, "px"},
        {"SCREEN_HEIGHT", "--screen-height", settings.SCREEN_HEIGHT, "px"},
        {"", "--font-large", settings.FONT_SIZE_LARGE, "px"},
        {"", "--font-medium", settings.FONT_SIZE_MEDIUM, "px"},
        {"", "--font-small", settings.FONT_SIZE_SMALL, "px"},
        {"SMALL_LINE", "--line-small", small_line, "px"},
        // The least size a label is set at to fit its button, as the desktop's.
        {"LEAST_TYPE", "", settings.FONT_SIZE_SMALL * 2 / 3, "px"},
        {"DOOR_HOLD_MS", "--door-hold", milliseconds(DOOR_HOLD_FRAMES), "ms"},
        {"DOOR_HINT_MS", "", milliseconds(DOOR_HINT_FRAMES), "ms"},
        {"", "--records-title-top", RECORDS_TITLE_TOP, "px"},
        {"", "--records-margin", RECORDS_MARGIN, "px"},
        {"", "--records-bottom-gap", RECORDS_BOTTOM_GAP, "px"},
        {"", "--records-button-height", RECORDS_BUTTON_HEIGHT, "px"},
        {"", "--records-buttons-width", PAGE_RECORDS_BUTTONS_WIDTH, "px"},
        {"", "--top-bar-margin", TOP_BAR_MARGIN, "px"},
        {"", "--top-bar-top", TOP_BAR_TOP, "px"},
    };
}

std::vector<Text> texts() {
    return {
        {"NO_STORAGE_TEXT", PAGE_TEXT::NO_STORAGE},
        {"STORAGE_FULL_TEXT", PAGE_TEXT::STORAGE_FULL},
        {"STORAGE_DAMAGED_TEXT", PAGE_TEXT::STORAGE_DAMAGED},
        {"STORAGE_SET_ASIDE_TEXT", PAGE_TEXT::STORAGE_SET_ASIDE},
        {"NOTHING_TO_DOWNLOAD_TEXT", PAGE_TEXT::NOTHING_TO_DOWNLOAD},
        {"REPORT_FRAME_TEXT", PAGE_TEXT::REPORT_FRAME},
        {"RECORDS_TITLE_TEXT", RECORDS_TEXT::TITLE},
    };
}

// Every named text of the catalogue, by the name the C++ reads it by: a group's entries as
// GROUP::NAME. The lists and the pairs are parts of texts, which the page's markup never shows
// alone.
std::vector<NamedText> catalogue_texts() {
    std::vector<NamedText> found;
    std::string group;
#define TAVLO_TEXT_GROUP(name) group = #name "::";
#define TAVLO_TEXT_GROUP_END group.clear();
#define TAVLO_TEXT(name, text) found.push_back({group + #name, text});
#include "language_texts.def"
    return found;
}

// The text as a JavaScript string literal, which is also JSON's: UTF-8 as it stands, quotes,
// backslashes and control characters escaped.
std::string quoted(std::string_view text) {
    std::string literal = "\"";
    for (const char character : text) {
        if (character == '"' || character == '\\') {
            literal += '\\';
            literal += character;
        } else if (static_cast<unsigned char>(character) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(character));
            literal += escape;
        } else {
            literal += character;
        }
    }
    return literal + '"';
}

std::vector<NamedColour> colours() {
    return {
        {"--white", COLORS.WHITE},
        {"--black", COLORS.BLACK},
        {"--dark-gray", COLORS.DARK_GRAY},
        {"--background", COLORS.BACKGROUND},
        {"--panel-border", COLORS.PANEL_BORDER},
        {"--success", COLORS.SUCCESS},
        {"--error", COLORS.ERROR},
        {"--accent", COLORS.ACCENT},
        {"--header", COLORS.HEADER},
        {"--soft-blue", COLORS.SOFT_BLUE},
        {"--muted-ink", COLORS.MUTED_INK},
        {"--success-ink", COLORS.SUCCESS_INK},
        {"--error-ink", COLORS.ERROR_INK},
        {"--header-ink", COLORS.HEADER_INK},
        {"--focus-ring", COLORS.FOCUS_RING},
        {"--control-border", COLORS.CONTROL_BORDER},
        {"--waiting-ink", COLORS.WAITING_INK},
    };
}

// The texts that name keys, each with the page's words for it on a touch screen.
std::vector<std::pair<std::string, std::string_view>> touch_wording() {
    const LanguageManager language;
    return {
        {std::string(PAGE_TEXT::START_HINT), TOUCH_TEXT::START_HINT},
        {language.get_text("study_continue"), TOUCH_TEXT::STUDY_CONTINUE},
        {std::string(GROUP_TEXT::KEYS), TOUCH_TEXT::GROUP_KEYS},
    };
}

void print_module() {
    std::cout << "// The game's values the page shares, made by tools/page_constants.cpp at build "
                 "time.\n";
    for (const Number& number : numbers()) {
        if (!number.js.empty()) {
            std::cout << "export const " << number.js << " = " << number.value << ";\n";
        }
    }
    for (const Text& text : texts()) {
        std::cout << "export const " << text.js << " = " << quoted(text.text) << ";\n";
    }
    std::cout << "export const TOUCH_WORDING = {";
    const auto pairs = touch_wording();
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        std::cout << (index == 0 ? "\n  " : ",\n  ") << quoted(pairs[index].first) << ": "
                  << quoted(pairs[index].second);
    }
    std::cout << ",\n};\n";
}

// Each colour also as its three components (--white-rgb: 255, 255, 255), for shades of it.
void print_style() {
    std::cout << "/* The game's values the page shares, made by tools/page_constants.cpp at build "
                 "time. */\n:root {\n";
    for (const Number& number : numbers()) {
        if (!number.css.empty()) {
            std::cout << "  " << number.css << ": " << number.value << number.unit << ";\n";
        }
    }
    // The veil's cover as the fraction CSS takes, to four places: as exact as its 8-bit alpha.
    char veil[16];
    std::snprintf(veil, sizeof veil, "%.4f", SUMMARY_VEIL_ALPHA / 255.0);
    std::cout << "  --summary-veil: " << veil << ";\n";
    // Each look's corners, borders, band and bar, as the desktop paints them: --tile-radius,
    // --tile-border, --tile-chosen-border, --tile-band, --row-bar-inset, ... (a band or a bar
    // only for the looks that have one).
    for (const LookPaint& paint : LOOK_PAINTS) {
        const auto property = [&paint](std::string_view part, int value) {
            std::cout << "  --" << paint.name << '-' << part << ": " << value << "px;\n";
        };
        property("radius", paint.radius);
        property("border", paint.border);
        property("chosen-border", paint.chosen_border);
        if (paint.band > 0) {
            property("band", paint.band);
        }
        if (paint.bar_inset > 0) {
            property("bar-inset", paint.bar_inset);
        }
    }
    for (const auto& [part, value] :
         {std::pair{"left", LOOK_BAR.left}, std::pair{"width", LOOK_BAR.width},
          std::pair{"radius", LOOK_BAR.radius}, std::pair{"text-left", LOOK_BAR.text_left}}) {
        std::cout << "  --bar-" << part << ": " << value << "px;\n";
    }
    for (const NamedColour& named : colours()) {
        const Colour colour = named.colour;
        std::cout << "  " << named.css << ": " << css_color(colour) << ";\n"
                  << "  " << named.css << "-rgb: " << int{colour.r} << ", " << int{colour.g} << ", "
                  << int{colour.b} << ";\n";
    }
    std::cout << "}\n";
}

void print_texts() {
    const std::vector<NamedText> texts = catalogue_texts();
    std::cout << "{";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        std::cout << (index == 0 ? "\n  " : ",\n  ") << quoted(texts[index].name) << ": "
                  << quoted(texts[index].text);
    }
    std::cout << "\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view form = argc == 2 ? argv[1] : "";
    if (form == "js") {
        print_module();
    } else if (form == "css") {
        print_style();
    } else if (form == "texts") {
        print_texts();
    } else {
        std::cerr << "usage: page_constants js|css|texts\n";
        return 2;
    }
    // A file the build could not write whole (a full disk) must stop the build, not be served.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "page_constants: the values could not be written\n";
        return 1;
    }
    return 0;
}
