#include "language.h"

#include <algorithm>
#include <initializer_list>

std::vector<std::string> text_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

const Catalogue TRANSLATIONS{
#define TAVLO_KEYED_TEXT(key, text) {#key, std::string(text)},
#include "language_texts.def"
};

std::string LanguageManager::get_text(std::string_view key) const {
    const auto found = catalogue_->find(key);
    return found != catalogue_->end() ? found->second : std::string(key);
}

void for_each_catalogue_text(const std::function<void(std::string_view)>& visit) {
#define TAVLO_TEXT(name, text) visit(text);
#define TAVLO_TEXT_LIST(name, ...)                                                             \
    for (const std::string_view text : std::initializer_list<std::string_view>{__VA_ARGS__}) { \
        visit(text);                                                                           \
    }
#define TAVLO_TEXT_PAIR(name, before, after) \
    visit(before);                           \
    visit(after);
#define TAVLO_KEYED_TEXT(key, text) visit(text);
#include "language_texts.def"
}

std::string with_unit(int number, std::string_view unit) {
    return std::to_string(number) + std::string(unit);
}

std::string switch_label(std::string_view name, bool on) {
    std::string label(name);
    label += PEOPLE_TEXT::SWITCH_SEPARATOR;
    label += on ? PEOPLE_TEXT::ON : PEOPLE_TEXT::OFF;
    label += PEOPLE_TEXT::ACTION_SEPARATOR;
    label += on ? PEOPLE_TEXT::TURN_OFF : PEOPLE_TEXT::TURN_ON;
    return label;
}
