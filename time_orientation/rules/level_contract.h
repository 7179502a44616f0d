// What the choice engine needs from a game's question generator: the questions of the running
// level, answer checking and level progress. Every four-choice game of the family supplies one.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One study page shown before a level's first question; every field may be empty.
struct StudyScreen {
    std::string title;
    std::string image;  // picture file name in the icon folder
    std::vector<std::string> lines;
};

// One question. The picture and study fields are optional; empty means the feature is off.
struct Trial {
    std::string prompt;
    std::string answer;
    std::vector<std::string> options;  // the answer buttons' texts in display order
    int correct_index{0};              // position of answer in options
    std::string image;                 // prompt picture file name
    std::string study_text;            // text to study before the buttons appear
    std::vector<std::string> option_images;
    // The generator's name for this kind of question, written to the answer log; empty when the
    // generator has no kinds.
    std::string kind;
};

// A kind of question: the name the answer log keeps and the label a carer reads.
struct QuestionKind {
    std::string name;
    std::string label;
};

// What the generator reports for the running level; level and question are 1-based.
struct LevelInfo {
    int level{1};
    int question{1};
    int total_questions{0};
    int score{0};
    friend bool operator==(const LevelInfo&, const LevelInfo&) = default;
};

// The level-manager contract. current_level and study_screens are plain fields that the engine
// reads; a generator without study screens leaves the list empty.
class LevelManagerContract {
public:
    virtual ~LevelManagerContract() = default;

    virtual void start_level(int level_index) = 0;
    // A practice of the given kinds of question (see practice_plan.h) in place of a level, its
    // answers counted as level level_index's; false for a generator without practice.
    virtual bool start_practice(const std::vector<std::string>& /*kinds*/, int /*level_index*/) {
        return false;
    }
    // One question for a group round, of a kind the 0-based level asks and, where the level asks
    // more than one, not of kind after (the question before); made from the clock now. Absent for
    // a generator without group play.
    virtual std::optional<Trial> round_question(int /*level_index*/, const std::string& /*after*/) {
        return std::nullopt;
    }
    // The option of a question made earlier that is right now: the clock may have crossed a
    // boundary since (midnight, or a part of the day). Absent where none of its options is, or
    // for a generator that cannot tell.
    virtual std::optional<int> right_option_now(const Trial& /*trial*/) const {
        return std::nullopt;
    }
    // Whether option answers a question rightly: the option right when it was asked, or the one
    // right now.
    bool answers_right(const Trial& trial, int option) const {
        return option == trial.correct_index || option == right_option_now(trial);
    }
    // The question on screen; valid once a level has started.
    virtual const Trial& get_current_trial() const = 0;
    // True when option_index is the current question's right answer; a right answer counts in the
    // level score.
    virtual bool check_answer(int option_index) = 0;
    // Moves to the next question and reports true, or reports false when the level has none left.
    virtual bool next_trial() = 0;
    virtual bool is_last_level() const = 0;
    virtual void next_level() = 0;
    virtual LevelInfo get_level_info() const = 0;
    // The generator's kinds of question in display order; none for a generator without kinds.
    virtual std::vector<QuestionKind> question_kinds() const { return {}; }
    // Today's board as it stands now, one line each (the date, the weekday, the season and the
    // part of the day); none for a generator that has no such board.
    virtual std::vector<std::string> today_board() const { return {}; }
    // How long, in milliseconds, until today's board may read differently; none without a board.
    virtual std::optional<int> ms_until_today_changes() const { return std::nullopt; }

    int current_level{0};  // level index counted from 0
    std::vector<StudyScreen> study_screens;
};
