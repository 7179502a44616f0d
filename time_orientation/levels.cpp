#include "levels.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <iterator>

#include "constants.h"
#include "language.h"

std::uint64_t random_seed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

namespace {

std::vector<std::string> texts_of(const auto& names) {
    return {std::begin(names), std::end(names)};
}

}  // namespace

std::vector<std::string> day_option_pool(int day_of_month) {
    std::vector<std::string> pool;
    for (const int offset : {-7, -3, -1, 0, 1, 3, 7}) {
        pool.push_back(with_unit(std::clamp(day_of_month + offset, 1, 28), UNIT::DAY));
    }
    std::sort(pool.begin(), pool.end());
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    return pool;
}

std::vector<std::string> today_board_lines(const LocalDateParts& now) {
    return {
        with_unit(now.year, UNIT::YEAR) + " " + with_unit(now.month, UNIT::MONTH) + " " +
            with_unit(now.day, UNIT::DAY),
        std::string(WEEKDAYS.at(static_cast<std::size_t>(now.weekday))),
        std::string(MONTH_SEASON(now.month)) + " · " + std::string(day_part_for_hour(now.hour))};
}

int ms_until_board_may_change(LocalTime now) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    constexpr milliseconds LONGEST{60'000};
    constexpr milliseconds PAST_THE_HOUR{5};
    const auto next_hour = std::chrono::floor<std::chrono::hours>(now) + std::chrono::hours(1);
    const milliseconds until = duration_cast<milliseconds>(next_hour - now) + PAST_THE_HOUR;
    return static_cast<int>(std::min(until, LONGEST).count());
}

std::vector<std::string> LevelManager::today_board() const {
    return today_board_lines(split_local_time(clock_()));
}

std::optional<int> LevelManager::ms_until_today_changes() const {
    return ms_until_board_may_change(clock_());
}

LevelManager::LevelManager(LocalClock clock, std::uint64_t seed)
    : clock_(std::move(clock)), random_engine_(seed) {
    assert(clock_ && "the level manager needs a clock to build questions from");
}

std::optional<Trial> LevelManager::round_question(int level_index, const std::string& after) {
    std::vector<std::string> kinds =
        get_level_config(std::clamp(level_index, 0, TOTAL_LEVELS - 1)).kinds;
    if (kinds.size() > 1) {
        std::erase(kinds, after);
    }
    if (kinds.empty()) {
        return std::nullopt;
    }
    std::uniform_int_distribution<std::size_t> pick(0, kinds.size() - 1);
    return _make_trial(kinds[pick(random_engine_)], split_local_time(clock_()));
}

void LevelManager::start_level(int level_index) {
    practice_.reset();
    current_level = level_index;
    current_trial_index = 0;
    score = 0;
    kinds_ = get_level_config(level_index).kinds;
    std::shuffle(kinds_.begin(), kinds_.end(), random_engine_);
    made_at_ = split_local_time(clock_());
    trials.clear();
    for (const std::string& kind : kinds_) {
        trials.push_back(_make_trial(kind, made_at_));
    }
    current_trial = trials.empty() ? std::nullopt : std::optional<Trial>(trials.front());
}

bool LevelManager::start_practice(const std::vector<std::string>& kinds, int level_index) {
    current_level = level_index;
    current_trial_index = 0;
    score = 0;
    kinds_.clear();
    trials.clear();
    practice_.emplace(kinds);
    const auto kind = practice_->next();
    if (!kind) {
        practice_.reset();
        current_trial.reset();
        return false;
    }
    made_at_ = split_local_time(clock_());
    trials.push_back(_make_trial(*kind, made_at_));
    current_trial = trials.back();
    return true;
}

const Trial& LevelManager::get_current_trial() const {
    static const Trial no_trial;
    assert(current_trial && "get_current_trial is called only after a level has started");
    return current_trial ? *current_trial : no_trial;
}

std::optional<int> LevelManager::right_option_now(const Trial& trial) const {
    const std::string answer = answer_of_kind(trial.kind, split_local_time(clock_()));
    const auto found = std::find(trial.options.begin(), trial.options.end(), answer);
    if (answer.empty() || found == trial.options.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - trial.options.begin());
}

bool LevelManager::check_answer(int option_index) {
    if (!current_trial || option_index < 0 ||
        option_index >= static_cast<int>(current_trial->options.size())) {
        return false;
    }
    const bool correct = answers_right(*current_trial, option_index);
    if (correct) {
        score += 1;
    }
    if (practice_) {
        practice_->answered(correct);
    }
    return correct;
}

bool LevelManager::next_trial() {
    if (practice_) {
        const auto kind = practice_->next();
        if (!kind) {
            current_trial_index = static_cast<int>(trials.size());
            return false;
        }
        made_at_ = split_local_time(clock_());
        trials.push_back(_make_trial(*kind, made_at_));
        current_trial_index = static_cast<int>(trials.size()) - 1;
        current_trial = trials.back();
        return true;
    }
    current_trial_index += 1;
    if (current_trial_index < static_cast<int>(trials.size())) {
        const LocalDateParts now = split_local_time(clock_());
        if (answers_may_differ(made_at_, now)) {
            for (auto index = static_cast<std::size_t>(current_trial_index); index < trials.size();
                 ++index) {
                trials[index] = _make_trial(kinds_[index], now);
            }
            made_at_ = now;
        }
        current_trial = trials[static_cast<std::size_t>(current_trial_index)];
        return true;
    }
    current_trial_index = static_cast<int>(trials.size());
    return false;
}

bool LevelManager::is_last_level() const {
    return practice_ || current_level >= TOTAL_LEVELS - 1;
}

void LevelManager::next_level() {
    current_level += 1;
}

LevelInfo LevelManager::get_level_info() const {
    return {current_level + 1, current_trial_index + 1, static_cast<int>(trials.size()), score};
}

std::vector<QuestionKind> LevelManager::question_kinds() const {
    return date_question_kinds();
}

std::vector<QuestionKind> date_question_kinds() {
    std::vector<QuestionKind> kinds;
    for (const QuestionKindText& kind : QUESTION_KINDS) {
        kinds.push_back({std::string(kind.key), std::string(kind.label)});
    }
    return kinds;
}

namespace {

std::string_view weekday_after(const LocalDateParts& now, int days) {
    return WEEKDAYS[static_cast<std::size_t>((now.weekday + days) % 7)];
}

// The texts a question's options are drawn from, the right answer among them.
std::vector<std::string> option_pool(DateKind kind, const LocalDateParts& now) {
    std::vector<std::string> pool;
    switch (kind) {
        case DateKind::weekday:
        case DateKind::tomorrow:
            return texts_of(WEEKDAYS);
        case DateKind::season:
            return texts_of(SEASONS);
        case DateKind::day_part:
            return texts_of(DAY_PARTS);
        case DateKind::month:
            for (int month = 1; month <= 12; ++month) {
                pool.push_back(with_unit(month, UNIT::MONTH));
            }
            return pool;
        case DateKind::year:
            for (int year = now.year - 2; year <= now.year + 2; ++year) {
                pool.push_back(with_unit(year, UNIT::YEAR));
            }
            return pool;
        case DateKind::day:
            return day_option_pool(now.day);
    }
    return pool;
}

}  // namespace

std::string answer_of_kind(std::string_view key, const LocalDateParts& now) {
    const QuestionKindText* kind = find_question_kind(key);
    if (kind == nullptr) {
        return {};
    }
    switch (kind->kind) {
        case DateKind::weekday:
            return std::string(weekday_after(now, 0));
        case DateKind::season:
            return std::string(MONTH_SEASON(now.month));
        case DateKind::day_part:
            return std::string(day_part_for_hour(now.hour));
        case DateKind::month:
            return with_unit(now.month, UNIT::MONTH);
        case DateKind::year:
            return with_unit(now.year, UNIT::YEAR);
        case DateKind::day:
            return with_unit(now.day, UNIT::DAY);
        case DateKind::tomorrow:
            return std::string(weekday_after(now, 1));
    }
    return {};
}

bool answers_may_differ(const LocalDateParts& before, const LocalDateParts& after) {
    return before.year != after.year || before.month != after.month || before.day != after.day ||
           day_part_for_hour(before.hour) != day_part_for_hour(after.hour);
}

Trial LevelManager::_make_trial(const std::string& key, const LocalDateParts& now) {
    Trial trial;
    trial.kind = key;
    trial.answer = answer_of_kind(key, now);
    const QuestionKindText* kind = find_question_kind(key);
    assert(kind != nullptr && "the level plan names only the known question kinds");
    std::vector<std::string> pool;
    if (kind != nullptr) {
        trial.prompt = std::string(kind->prompt);
        pool = option_pool(kind->kind, now);
    }
    auto [options, correct_index] = _pick_options(trial.answer, pool);
    trial.options = std::move(options);
    trial.correct_index = correct_index;
    return trial;
}

std::pair<std::vector<std::string>, int> LevelManager::_pick_options(
    const std::string& answer, const std::vector<std::string>& pool) {
    std::vector<std::string> others;
    std::copy_if(pool.begin(), pool.end(), std::back_inserter(others),
                 [&answer](const std::string& text) { return text != answer; });
    const auto decoy_count = std::min<std::size_t>(OPTION_COUNT - 1, others.size());
    std::vector<std::string> options;
    std::sample(others.begin(), others.end(), std::back_inserter(options), decoy_count,
                random_engine_);
    options.push_back(answer);
    std::shuffle(options.begin(), options.end(), random_engine_);
    const auto position = std::find(options.begin(), options.end(), answer) - options.begin();
    return {std::move(options), static_cast<int>(position)};
}
