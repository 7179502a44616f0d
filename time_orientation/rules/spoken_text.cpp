#include "spoken_text.h"

#include <array>
#include <cstddef>
#include <optional>

#include "language.h"

namespace {

using SPOKEN_TEXT::DIGITS;

// 1..9999 in Sino-Korean words: a one before 십, 백 and 천 is not said.
std::string below_ten_thousand(long long number) {
    constexpr auto& UNITS = SPOKEN_TEXT::PLACES;
    constexpr std::array<long long, 4> SIZES{1000, 100, 10, 1};
    std::string words;
    for (std::size_t at = 0; at < UNITS.size(); ++at) {
        const long long digit = number / SIZES[at] % 10;
        if (digit == 0) {
            continue;
        }
        if (digit != 1 || UNITS[at].empty()) {
            words += DIGITS[static_cast<std::size_t>(digit)];
        }
        words += UNITS[at];
    }
    return words;
}

// The digits starting at text[at], as a number; none when there are none (or too many).
std::optional<long long> number_at(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    long long number = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 12) {
        number = number * 10 + (text[at] - '0');
        ++at;
    }
    if (at == start) {
        return std::nullopt;
    }
    return number;
}

bool starts_with_at(std::string_view text, std::size_t at, std::string_view word) {
    return text.substr(at, word.size()) == word;
}

std::string month_words(long long month) {
    // June and October lose their last consonant: 유월, 시월.
    if (month == 6) {
        return std::string(SPOKEN_TEXT::JUNE);
    }
    if (month == 10) {
        return std::string(SPOKEN_TEXT::OCTOBER);
    }
    return sino_korean_number(month) + std::string(UNIT::MONTH);
}

}  // namespace

std::string sino_korean_number(long long number) {
    if (number < 0) {
        return std::string(SPOKEN_TEXT::MINUS) + sino_korean_number(-number);
    }
    if (number == 0) {
        return std::string(DIGITS[0]);
    }
    std::string words;
    constexpr std::array<std::pair<long long, std::string_view>, 2> GROUPS{
        {{100'000'000, SPOKEN_TEXT::HUNDRED_MILLION}, {10'000, SPOKEN_TEXT::TEN_THOUSAND}}};
    for (const auto& [size, name] : GROUPS) {
        if (const long long group = number / size % 10'000; group > 0) {
            // 만 alone for ten thousand, as it is said; 억 keeps its one.
            if (group != 1 || size != 10'000) {
                words += below_ten_thousand(group);
            }
            words += name;
        }
    }
    return words + below_ten_thousand(number % 10'000);
}

std::string native_korean_count(long long number) {
    if (number <= 0 || number >= 100) {
        return sino_korean_number(number);
    }
    constexpr auto& ONES = SPOKEN_TEXT::NATIVE_ONES;
    constexpr auto& TENS = SPOKEN_TEXT::NATIVE_TENS;
    if (number == 20) {
        return std::string(SPOKEN_TEXT::NATIVE_TWENTY);
    }
    return std::string(TENS[static_cast<std::size_t>(number / 10)]) +
           std::string(ONES[static_cast<std::size_t>(number % 10)]);
}

std::string spoken_text(std::string_view shown) {
    std::string spoken;
    std::size_t at = 0;
    while (at < shown.size()) {
        std::size_t after = at;
        const std::optional<long long> number = number_at(shown, after);
        if (!number) {
            if (starts_with_at(shown, at, " · ")) {
                spoken += ", ";
                at += std::string_view(" · ").size();
            } else if (starts_with_at(shown, at, "·")) {
                spoken += ", ";
                at += std::string_view("·").size();
            } else {
                spoken += shown[at];
                ++at;
            }
            continue;
        }
        // A score: "3 / 5" is "다섯 문제 중 세 문제".
        std::size_t total_at = after;
        if (starts_with_at(shown, after, " / ")) {
            total_at = after + std::string_view(" / ").size();
            std::size_t total_end = total_at;
            if (const std::optional<long long> total = number_at(shown, total_end)) {
                spoken += native_korean_count(*total) + std::string(SPOKEN_TEXT::SCORE_OF) +
                          native_korean_count(*number) + std::string(SPOKEN_TEXT::SCORE_AFTER);
                at = total_end;
                continue;
            }
        }
        if (starts_with_at(shown, after, UNIT::MONTH)) {
            spoken += month_words(*number);
            at = after + UNIT::MONTH.size();
        } else if (starts_with_at(shown, after, UNIT::YEAR)) {
            spoken += sino_korean_number(*number) + " " + std::string(UNIT::YEAR);
            at = after + UNIT::YEAR.size();
        } else if (starts_with_at(shown, after, UNIT::DAY)) {
            spoken += sino_korean_number(*number) + " " + std::string(UNIT::DAY);
            at = after + UNIT::DAY.size();
        } else if (starts_with_at(shown, after, UNIT::LEVEL)) {
            spoken += sino_korean_number(*number) + " " + std::string(UNIT::LEVEL);
            at = after + UNIT::LEVEL.size();
        } else {
            spoken += sino_korean_number(*number);
            at = after;
        }
    }
    return spoken;
}
