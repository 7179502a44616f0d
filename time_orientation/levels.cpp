#include "levels.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "constants.h"

std::uint64_t random_seed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

std::string_view day_part_for_hour(int hour) {
    if (hour >= 5 && hour < 11) {
        return DAY_PARTS[0];
    }
    if (hour >= 11 && hour < 17) {
        return DAY_PARTS[1];
    }
    if (hour >= 17 && hour < 21) {
        return DAY_PARTS[2];
    }
    return DAY_PARTS[3];
}

namespace {

std::string with_suffix(int number, std::string_view suffix) {
    return std::to_string(number) + std::string(suffix);
}

std::vector<std::string> texts_of(const auto& names) {
    return {std::begin(names), std::end(names)};
}

}  // namespace

std::vector<std::string> day_option_pool(int day_of_month) {
    std::vector<std::string> pool;
    for (const int offset : {-7, -3, -1, 0, 1, 3, 7}) {
        pool.push_back(with_suffix(std::clamp(day_of_month + offset, 1, 28), "일"));
    }
    std::sort(pool.begin(), pool.end());
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    return pool;
}

LevelManager::LevelManager(LocalClock clock, std::uint64_t seed)
    : clock_(std::move(clock)), random_engine_(seed) {
    assert(clock_ && "the level manager needs a clock to build questions from");
}

void LevelManager::start_level(int level_index) {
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

const Trial& LevelManager::get_current_trial() const {
    static const Trial no_trial;
    assert(current_trial && "get_current_trial is called only after a level has started");
    return current_trial ? *current_trial : no_trial;
}

bool LevelManager::check_answer(int option_index) {
    if (!current_trial || option_index < 0 ||
        option_index >= static_cast<int>(current_trial->options.size())) {
        return false;
    }
    bool correct = option_index == current_trial->correct_index;
    if (!correct) {
        const LocalDateParts now = split_local_time(clock_());
        correct = current_trial->options[static_cast<std::size_t>(option_index)] ==
                  answer_of_kind(current_trial->kind, now);
    }
    if (correct) {
        score += 1;
    }
    return correct;
}

bool LevelManager::next_trial() {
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
    return current_level >= TOTAL_LEVELS - 1;
}

void LevelManager::next_level() {
    current_level += 1;
}

LevelInfo LevelManager::get_level_info() const {
    return {current_level + 1, current_trial_index + 1, static_cast<int>(trials.size()), score};
}

std::vector<QuestionKind> LevelManager::question_kinds() const {
    return {{"weekday", "오늘 요일"}, {"season", "계절"},    {"day_part", "하루 중 때"},
            {"month", "몇 월"},       {"year", "올해 연도"}, {"day", "오늘 날짜"},
            {"tomorrow", "내일 요일"}};
}

std::string answer_of_kind(std::string_view kind, const LocalDateParts& now) {
    if (kind == "weekday") {
        return std::string(WEEKDAYS[static_cast<std::size_t>(now.weekday)]);
    }
    if (kind == "season") {
        return std::string(MONTH_SEASON(now.month));
    }
    if (kind == "day_part") {
        return std::string(day_part_for_hour(now.hour));
    }
    if (kind == "month") {
        return with_suffix(now.month, "월");
    }
    if (kind == "year") {
        return with_suffix(now.year, "년");
    }
    if (kind == "day") {
        return with_suffix(now.day, "일");
    }
    if (kind == "tomorrow") {
        return std::string(WEEKDAYS[static_cast<std::size_t>((now.weekday + 1) % 7)]);
    }
    return {};
}

bool answers_may_differ(const LocalDateParts& before, const LocalDateParts& after) {
    return before.year != after.year || before.month != after.month || before.day != after.day ||
           day_part_for_hour(before.hour) != day_part_for_hour(after.hour);
}

Trial LevelManager::_make_trial(const std::string& kind, const LocalDateParts& now) {
    Trial trial;
    trial.kind = kind;
    trial.answer = answer_of_kind(kind, now);
    std::vector<std::string> pool;
    if (kind == "weekday") {
        trial.prompt = "오늘은 무슨 요일인가요?";
        pool = texts_of(WEEKDAYS);
    } else if (kind == "season") {
        trial.prompt = "지금은 어느 계절인가요?";
        pool = texts_of(SEASONS);
    } else if (kind == "day_part") {
        trial.prompt = "지금은 하루 중 언제인가요?";
        pool = texts_of(DAY_PARTS);
    } else if (kind == "month") {
        trial.prompt = "지금은 몇 월인가요?";
        for (int month = 1; month <= 12; ++month) {
            pool.push_back(with_suffix(month, "월"));
        }
    } else if (kind == "year") {
        trial.prompt = "올해는 몇 년도인가요?";
        for (int year = now.year - 2; year <= now.year + 2; ++year) {
            pool.push_back(with_suffix(year, "년"));
        }
    } else if (kind == "day") {
        trial.prompt = "오늘은 며칠인가요?";
        pool = day_option_pool(now.day);
    } else if (kind == "tomorrow") {
        trial.prompt = "내일은 무슨 요일인가요?";
        pool = texts_of(WEEKDAYS);
    } else {
        assert(false && "the level plan names only the seven known question kinds");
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
