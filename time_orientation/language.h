// The text catalogue: every Korean text the program shows or says, each written once in
// language_texts.def, named here. The engine and the renderer ask for the screens' texts by key
// through a LanguageManager; the date vocabulary, the kinds of question, the score lines, the
// page's dialogs, the records screen and the command line have named texts of their own. The
// browser build's font is cut down to the characters of these texts (for_each_catalogue_text
// walks the same table), so a text added there always has its glyphs. The catalogue stands on
// nothing, so every layer reads it, the platform's voices included.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The texts before and after a level's number (LEVEL_RULE_TEXT's pairs).
namespace LEVEL_RULE_TEXT {
using Around = std::pair<std::string_view, std::string_view>;
}  // namespace LEVEL_RULE_TEXT

// Each entry of the table as a constant: PEOPLE_TEXT::START, WEEKDAYS, LEVEL_RULE_TEXT::PAUSE.
#define TAVLO_TEXT_GROUP(name) namespace name {
#define TAVLO_TEXT_GROUP_END }
#define TAVLO_TEXT(name, text) inline constexpr std::string_view name = text;
#define TAVLO_TEXT_LIST(name, ...) \
    inline constexpr auto name = std::to_array<std::string_view>({__VA_ARGS__});
#define TAVLO_TEXT_PAIR(name, before, after) \
    inline constexpr LEVEL_RULE_TEXT::Around name{before, after};
#include "language_texts.def"

// The lines of a text without their line breaks; a line break at the end ends the last line.
std::vector<std::string> text_lines(std::string_view text);

// The kinds of date question, in the order the levels bring them in.
enum class DateKind { weekday, season, day_part, month, year, day, tomorrow };
struct QuestionKindText {
    DateKind kind;
    std::string_view key;    // the answer log's kind column
    std::string_view label;  // what a carer reads on the records screen, as the question asks it
    std::string_view prompt;
};
inline constexpr std::array<QuestionKindText, 7> QUESTION_KINDS{{
    {DateKind::weekday, "weekday", QUESTION_TEXT::WEEKDAY_LABEL, QUESTION_TEXT::WEEKDAY_PROMPT},
    {DateKind::season, "season", QUESTION_TEXT::SEASON_LABEL, QUESTION_TEXT::SEASON_PROMPT},
    {DateKind::day_part, "day_part", QUESTION_TEXT::DAY_PART_LABEL, QUESTION_TEXT::DAY_PART_PROMPT},
    {DateKind::month, "month", QUESTION_TEXT::MONTH_LABEL, QUESTION_TEXT::MONTH_PROMPT},
    {DateKind::year, "year", QUESTION_TEXT::YEAR_LABEL, QUESTION_TEXT::YEAR_PROMPT},
    {DateKind::day, "day", QUESTION_TEXT::DAY_LABEL, QUESTION_TEXT::DAY_PROMPT},
    {DateKind::tomorrow, "tomorrow", QUESTION_TEXT::TOMORROW_LABEL, QUESTION_TEXT::TOMORROW_PROMPT},
}};
// The kind whose answer-log key is key, from the table above; null for a key that names none. The
// kind travels as its key (the answer log, the level plan, the page); code that branches on it
// looks it up here and switches over DateKind.
constexpr const QuestionKindText* find_question_kind(std::string_view key) {
    for (const QuestionKindText& kind : QUESTION_KINDS) {
        if (kind.key == key) {
            return &kind;
        }
    }
    return nullptr;
}

using Catalogue = std::map<std::string, std::string, std::less<>>;

// The catalogue by key; the game has one language, Korean.
extern const Catalogue TRANSLATIONS;

class LanguageManager {
public:
    // Tests may hand in a catalogue of their own; it must outlive the manager.
    explicit LanguageManager(const Catalogue& catalogue = TRANSLATIONS) : catalogue_(&catalogue) {}

    // The catalogue's text for the key; a key the catalogue lacks yields the key itself.
    std::string get_text(std::string_view key) const;
    std::string get_current_language() const { return current_language; }
    std::string get_title() const { return std::string(GAME_TITLE); }
    std::string get_subtitle() const { return std::string(GAME_SUBTITLE); }
    std::string get_guide_text() const { return std::string(GUIDE_TEXT); }

    std::string current_language{"ko"};

private:
    const Catalogue* catalogue_;
};

// Calls visit with every text of the table, in its order: each of a list's and a pair's, and
// the keyed ones.
void for_each_catalogue_text(const std::function<void(std::string_view)>& visit);

// The button of an on-or-off setting named name: its state, then what a press does.
std::string switch_label(std::string_view name, bool on);

// A number with its unit after it, as the screens show a year, month or day ("2027년").
std::string with_unit(int number, std::string_view unit);
