// The text catalogue: every fixed text the game shows, in Korean, looked up by key. The engine and
// the renderer ask for texts through a LanguageManager.
#pragma once

#include <map>
#include <string>
#include <string_view>

inline constexpr std::string_view GAME_TITLE = "Tavlo";
inline constexpr std::string_view GAME_SUBTITLE = "오늘 날짜와 요일, 계절을 확인해 보세요.";
inline constexpr std::string_view PAPER_BASIS = "시간 지남력 훈련 · 관련 연구를 참고했습니다";
// The guide text: 17 lines, ending in one line break.
extern const std::string_view GUIDE_TEXT;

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
