/*
 * Runs a round of questions for a group: the setup of who is present and how long it lasts, then
 * the steps from opening through question, choices and answer to closing. state_ holds the place
 * and the questions, while sessions_ and answered_ hold what each person has entered. open resets,
 * toggle and choose_length fill the setup, and start begins. move and enter then change the place
 * and go through _arrive, which prepares the step before _read_step hands it to the voice. end or
 * stop finishes the sessions, and only then does the host get their rows.
 */
#include "group_part.h"

#include <algorithm>

#include "control_layout.h"
#include "language.h"
#include "people_screens.h"

using namespace control_layout;

namespace {

constexpr int SETUP_COLUMNS = 4;
constexpr int SETUP_ROWS = 2;
constexpr int SETUP_TILES = SETUP_COLUMNS * SETUP_ROWS;

std::string length_label(int questions) {
    return std::to_string(questions) + std::string(GROUP_TEXT::QUESTIONS_AFTER);
}

}  // namespace

// The lengths are placed from the top and the steps from the bottom; the grid of tiles takes the
// height left between them, so a larger font makes the tiles lower rather than pushing the steps
// off the screen.
ControlScreen attendance_screen(Size screen, const std::vector<Player>& players,
                                const GroupState& state) {
    const Settings settings = settings_for_screen(screen);
    const int small = settings.FONT_SIZE_SMALL;
    const int medium = settings.FONT_SIZE_MEDIUM;
    ControlScreen built;
    built.title = std::string(GROUP_TEXT::SETUP_TITLE);
    built.lines = {std::string(GROUP_TEXT::SETUP_LINE)};
    built.lines_top = title_bottom(settings);

    // The round's lengths in a row under the line, the chosen one filled.
    const int lengths_top = built.lines_top + line_of(small) + 12;
    const int lengths_height = line_of(medium) + 16;
    std::vector<Control> lengths;
    for (const int questions : ROUND_LENGTHS) {
        Control length =
            button(action::RoundLength{questions}, length_label(questions),
                   questions == state.length ? ControlLook::primary : ControlLook::secondary, {});
        length.chosen = questions == state.length;
        lengths.push_back(std::move(length));
    }
    centred_row(built.controls, std::move(lengths), screen.width, lengths_top, lengths_height,
                medium, true);

    const int bottom_height = line_of(medium) + 44;
    const int bottom_top = screen.height - 24 - bottom_height;
    const int grid_top = lengths_top + lengths_height + GAP;
    const int pages = picker_pages(players.size(), SETUP_TILES);
    // A kept page may lie past the last one once players have been removed. clamp needs an upper
    // bound of at least 0, so picker_pages has to give at least one page even for no players.
    const int page = std::clamp(state.setup_page, 0, pages - 1);
    const int tile_width = (screen.width - 2 * MARGIN - (SETUP_COLUMNS - 1) * GAP) / SETUP_COLUMNS;
    const int tile_height = (bottom_top - GAP - grid_top - (SETUP_ROWS - 1) * GAP) / SETUP_ROWS;
    const auto first = static_cast<std::size_t>(page * SETUP_TILES);
    // With 11 players, page 1 runs from index 8 to 10, and grid_place centres those three tiles as
    // one row.
    const std::size_t last = std::min(players.size(), first + SETUP_TILES);
    for (std::size_t index = first; index < last; ++index) {
        const Player& player = players[index];
        Control tile =
            button(action::Present{player.code}, player.name, ControlLook::tile,
                   grid_place(static_cast<int>(index - first), static_cast<int>(last - first),
                              SETUP_COLUMNS, {tile_width, tile_height}, grid_top, screen.width));
        tile.colour = player.colour;
        tile.big = true;
        tile.toggles = true;
        tile.chosen = std::find(state.present.begin(), state.present.end(), player.code) !=
                      state.present.end();
        if (tile.chosen) {
            tile.detail = std::string(GROUP_TEXT::PRESENT);
        }
        built.controls.push_back(std::move(tile));
    }

    Control back =
        button(action::Back{}, MODAL_TEXT::BACK, ControlLook::secondary,
               {MARGIN, bottom_top, button_width(MODAL_TEXT::BACK, medium, 220), bottom_height});
    back.big = true;
    built.controls.push_back(std::move(back));
    const int start_width = button_width(PEOPLE_TEXT::START, medium, 280);
    const int page_width = button_width(PEOPLE_TEXT::PREVIOUS, medium, 200);
    // Previous and Next are placed leftwards from the start button. Previous keeps its place on
    // the last page, where Next is absent, so neither moves under the finger while paging.
    const int pages_right = screen.width - MARGIN - start_width - GAP;
    if (page > 0) {
        built.controls.push_back(
            button(action::ListPage{page - 1}, PEOPLE_TEXT::PREVIOUS, ControlLook::secondary,
                   {pages_right - 2 * page_width - GAP, bottom_top, page_width, bottom_height}));
        built.controls.back().big = true;
    }
    if (page + 1 < pages) {
        built.controls.push_back(
            button(action::ListPage{page + 1}, PEOPLE_TEXT::NEXT, ControlLook::secondary,
                   {pages_right - page_width, bottom_top, page_width, bottom_height}));
        built.controls.back().big = true;
    }
    Control start =
        button(action::StartRound{}, PEOPLE_TEXT::START, ControlLook::primary,
               {screen.width - MARGIN - start_width, bottom_top, start_width, bottom_height});
    start.big = true;
    built.controls.push_back(std::move(start));
    return built;
}

// attendance_ is built from the members records_ and after_append_, since the parameters have been
// moved from by then. Both members must therefore be declared before it in the class.
GroupPart::GroupPart(GroupHost& host, const Settings& settings, const PlayerRoster& roster,
                     std::filesystem::path records, std::optional<std::filesystem::path> recovery,
                     std::string game_key, std::function<void()> after_append, LocalClock clock,
                     ReadingVoice& voice, ElapsedClock elapsed)
    : host_(host),
      settings_(settings),
      roster_(roster),
      records_(std::move(records)),
      recovery_(std::move(recovery)),
      game_key_(std::move(game_key)),
      after_append_(std::move(after_append)),
      clock_(std::move(clock)),
      voice_(voice),
      elapsed_(std::move(elapsed)),
      attendance_(records_, after_append_) {}

void GroupPart::open() {
    // Comes before the reset, so a round left halfway has its sessions finished as stopped.
    stop();
    state_ = GroupState{};
}

ControlScreen GroupPart::setup_screen(Size screen) const {
    return attendance_screen(screen, roster_.players(), state_);
}

// Returns true when the list changed, and false for a code the roster does not know.
bool GroupPart::toggle(const std::string& code) {
    if (roster_.find(code) == nullptr) {
        return false;
    }
    std::vector<std::string>& present = state_.present;
    if (const auto found = std::find(present.begin(), present.end(), code);
        found != present.end()) {
        present.erase(found);
        return true;
    }
    present.push_back(code);
    // In the players' order, as the tiles stand.
    std::vector<std::string> ordered;
    // Only adding needs this; erasing keeps the order. With players A, B and C, pressing C and
    // then A gives A, C. give_turn takes its index in this order.
    for (const Player& player : roster_.players()) {
        if (std::find(present.begin(), present.end(), player.code) != present.end()) {
            ordered.push_back(player.code);
        }
    }
    present = std::move(ordered);
    return true;
}

bool GroupPart::choose_length(int questions) {
    // Only the lengths offered on the setup screen are taken; any other leaves the chosen one as
    // it was.
    if (std::find(std::begin(ROUND_LENGTHS), std::end(ROUND_LENGTHS), questions) ==
        std::end(ROUND_LENGTHS)) {
        return false;
    }
    state_.length = questions;
    return true;
}

void GroupPart::show_page(int page) {
    state_.setup_page =
        std::clamp(page, 0, picker_pages(roster_.players().size(), SETUP_TILES) - 1);
}

// Does not empty sessions_ or answered_ itself; open does that through stop, so it belongs before
// each new round.
void GroupPart::start(const LevelManagerContract& levels) {
    // Someone removed meanwhile is no longer present.
    std::erase_if(state_.present,
                  [this](const std::string& code) { return roster_.find(code) == nullptr; });
    // Follows the removal above, so nobody gone from the roster is marked. The clock's time is cut
    // down to its day.
    attendance_.mark(state_.present, std::chrono::floor<std::chrono::days>(clock_()));
    state_.place = {};
    state_.questions.clear();
    state_.went_through = false;
    state_.name_focus.reset();
    state_.asked_again.reset();
    state_.board = levels.today_board();
    // Laid out for the number present, so this too has to follow the removal.
    layout_ = group_layout(settings_, OPTION_COUNT, static_cast<int>(state_.present.size()));
    _read_step();
}

int GroupPart::_level_of(const std::string& code) const {
    const Player* player = roster_.find(code);
    return player != nullptr ? next_level_start(*player, clock_()).level : 1;
}

// The lowest level among those present, so that a question is not above anyone's level: 5, 3 and 8
// give 3. With nobody present the loop leaves the highest level, hence the 1 on return.
int GroupPart::_room_level() const {
    int lowest = TOTAL_LEVELS;
    for (const std::string& code : state_.present) {
        lowest = std::min(lowest, _level_of(code));
    }
    return state_.present.empty() ? 1 : lowest;
}

Trial GroupPart::_question(int level, int index, LevelManagerContract& levels) const {
    // The kind of the question before, or an empty text for the first one.
    const std::string after = index > 0
                                  ? state_.questions[static_cast<std::size_t>(index - 1)].trial.kind
                                  : std::string();
    // Levels count from 1 here and from 0 in the call. Without a question an empty Trial takes its
    // place, so the list still grows by one and stays in step with place.question.
    return levels.round_question(level - 1, after).value_or(Trial{});
}

// Prepares whatever the step just reached needs, then has it read. Both move and enter set
// state_.place first and then call this.
void GroupPart::_arrive(LevelManagerContract& levels) {
    const RoundPlace place = state_.place;
    // A question is made only on the first arrival at its number. With two made, number 2 makes a
    // third, while going back to number 1 shows the one the room already heard.
    if (place.step == RoundStep::question &&
        place.question == static_cast<int>(state_.questions.size())) {
        const int level = _room_level();
        state_.questions.push_back({_question(level, place.question, levels), level, {}, {}});
    }
    if (place.step == RoundStep::choices) {
        // Response times count from here, so coming back to the choices starts the time anew.
        choices_at_ = elapsed_();
    }
    if (place.step == RoundStep::answer) {
        // The answer shown is the one that holds now, should the clock have crossed midnight or
        // a part of the day since the question was made.
        RoundQuestion& shown = state_.questions.at(static_cast<std::size_t>(place.question));
        if (const std::optional<int> right = levels.right_option_now(shown.trial)) {
            // Index and text change together, since _read_step speaks the text. enter has already
            // written its record by now, so that keeps the answer as it stood at the entry.
            shown.trial.correct_index = *right;
            shown.trial.answer = shown.trial.options.at(static_cast<std::size_t>(*right));
        }
    }
    if (place.step == RoundStep::closing) {
        // end reads the closing itself; going on to _read_step would read it twice.
        end(levels);
        return;
    }
    _read_step();
}

// Returns true only for a step forward from the closing, which tells the caller that the round is
// over. Other moves from the closing do nothing.
bool GroupPart::move(LeaderMove move, LevelManagerContract& levels) {
    if (state_.place.step == RoundStep::closing) {
        return move == LeaderMove::forward;
    }
    state_.name_focus.reset();
    state_.asked_again.reset();
    const RoundPlace before = state_.place;
    state_.place = move_round(before, move, state_.length);
    // A move that leads nowhere is not read out again, though the name focus and the pending
    // question about a second turn are already cleared.
    if (state_.place == before) {
        return false;
    }
    if (state_.place.step == RoundStep::closing) {
        // Set before _arrive, because end, called from there, picks "completed" or "stopped" by
        // it.
        state_.went_through = true;
    }
    _arrive(levels);
    return false;
}

// A turn can be given only while the question shows and before an answer is entered. Until then
// another person's name simply replaces the one chosen.
TurnGiven GroupPart::give_turn(int index) {
    if (state_.place.step != RoundStep::question || index < 0 ||
        index >= static_cast<int>(state_.present.size())) {
        return TurnGiven::refused;
    }
    const std::string& code = state_.present[static_cast<std::size_t>(index)];
    RoundQuestion& shown = state_.questions.at(static_cast<std::size_t>(state_.place.question));
    if (shown.turn == code || shown.entered) {
        return TurnGiven::refused;
    }
    // Her turn of this round is taken: a second press on her name is the leader's deliberate
    // choice to give her another.
    if (answered_.contains(code) && state_.asked_again != code) {
        state_.asked_again = code;
        return TurnGiven::asks_again;
    }
    // The room heard this question: it stays, and her answer is kept at her own level.
    shown.turn = code;
    // Replaces the room's level in the question's entry, and enter writes this level into the
    // record.
    shown.level = _level_of(code);
    state_.name_focus.reset();
    state_.asked_again.reset();
    _read_step();
    return TurnGiven::given;
}

bool GroupPart::focus_next_name() {
    if (state_.place.step != RoundStep::question || state_.present.empty()) {
        return false;
    }
    const int count = static_cast<int>(state_.present.size());
    // Starts at the first name and wraps round: with three present the focus goes 0, 1, 2, 0.
    state_.name_focus = state_.name_focus ? (*state_.name_focus + 1) % count : 0;
    return true;
}

// Takes an option counted from 0. It returns false outside the choices step or for an option that
// does not exist, and otherwise shows the answer, whether or not anything was recorded.
bool GroupPart::enter(int option, LevelManagerContract& levels) {
    if (state_.place.step != RoundStep::choices) {
        return false;
    }
    RoundQuestion& shown = state_.questions.at(static_cast<std::size_t>(state_.place.question));
    if (option < 0 || option >= static_cast<int>(shown.trial.options.size())) {
        return false;
    }
    // With no turn given, or an answer already entered, nothing is recorded but the round still
    // goes on to the answer. Going back and entering again therefore does not count twice.
    if (!shown.turn.empty() && !shown.entered) {
        shown.entered = option;
        auto found = sessions_.find(shown.turn);
        if (found == sessions_.end()) {
            // A copy, because it is moved into the logger below while recovery_ must serve the
            // next person too.
            std::optional<std::filesystem::path> recovery = recovery_;
            if (recovery) {
                *recovery = player_folder(*recovery, shown.turn);
            }
            // A session begins with a person's first answer, so someone present who never answers
            // gets none. Later answers in the round find the same logger.
            found = sessions_
                        .try_emplace(shown.turn, game_key_, player_folder(records_, shown.turn),
                                     clock_, std::move(recovery), after_append_)
                        .first;
            found->second.start();
        }
        SessionLogger& logger = found->second;
        // A new entry starts at 0, so the first answer is number 1. The entry's existence is also
        // what makes give_turn ask before another turn.
        const int number = ++answered_[shown.turn];
        // As in a game alone: the answer right when asked, or right at the entry.
        const bool correct = levels.answers_right(shown.trial, option);
        AnswerRecord answer{
            shown.level,        number,
            shown.trial.kind,   shown.trial.prompt,
            shown.trial.answer, shown.trial.options[static_cast<std::size_t>(option)]};
        answer.correct = correct;
        // Keeps the time from going below zero should the elapsed clock give an earlier value than
        // at the choices.
        answer.response_ms = std::max<long long>(0, (elapsed_() - choices_at_).count());
        logger.record_answer(answer);
        logger.increment(correct ? METRICS::CORRECT_ACTIONS : METRICS::WRONG_ACTIONS);
        logger.increment(METRICS::SCORE, correct ? 1 : 0);
        if (const Player* player = roster_.find(shown.turn)) {
            host_.turn_taken(*player, clock_());
        }
    }
    // Set directly rather than through move_round: an entry leads straight to the answer of the
    // same question.
    state_.place.step = RoundStep::answer;
    _arrive(levels);
    return true;
}

// Reached through _arrive when the leader goes past the last question, or called directly to break
// off, in which case went_through is still false and the sessions count as stopped.
void GroupPart::end(const LevelManagerContract& levels) {
    state_.name_focus.reset();
    state_.asked_again.reset();
    state_.place.step = RoundStep::closing;
    // Taken afresh, as the day's board may have changed since the start.
    state_.board = levels.today_board();
    _finish_sessions(state_.went_through ? "completed" : "stopped");
    _read_step();
}

void GroupPart::stop() {
    _finish_sessions("stopped");
}

// Safe to call repeatedly in the sense that both maps are emptied at the end: a stop after end
// finds no sessions and reports nothing to the host.
void GroupPart::_finish_sessions(std::string_view status) {
    for (auto& [code, logger] : sessions_) {
        const std::optional<FinishedSession> rows = logger.finish(status);
        logger.close();
        // The logger is finished and closed for everyone, but the host hears only of people still
        // in the roster whose finish gave rows.
        if (const Player* player = roster_.find(code); player != nullptr && rows) {
            host_.turns_finished(*player, *rows);
        }
    }
    sessions_.clear();
    answered_.clear();
}

// Null at the opening and the closing, where no question shows, and for a number not made yet. The
// callers that build lines use this to leave out the turn or the count.
const RoundQuestion* GroupPart::current() const {
    const RoundStep step = state_.place.step;
    if (step == RoundStep::opening || step == RoundStep::closing) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(state_.place.question);
    return index < state_.questions.size() ? &state_.questions[index] : nullptr;
}

std::string GroupPart::name_of(const std::string& code) const {
    const Player* player = roster_.find(code);
    return player != nullptr ? player->name : std::string();
}

std::string GroupPart::turn_line() const {
    const RoundQuestion* shown = current();
    if (shown == nullptr || shown->turn.empty()) {
        return {};
    }
    return name_of(shown->turn) + std::string(GROUP_TEXT::TURN_AFTER);
}

std::string GroupPart::names_line() const {
    if (state_.asked_again) {
        return name_of(*state_.asked_again) + std::string(GROUP_TEXT::ANSWERED_AFTER);
    }
    return std::string(GROUP_TEXT::NAMES_LINE);
}

std::string GroupPart::top_line() const {
    std::string line(GROUP_TEXT::OPEN);
    if (current() != nullptr) {
        // Questions count from 0 inside and from 1 on the screen, so the first of five shows "1 /
        // 5".
        line += " · " + std::to_string(state_.place.question + 1) + " / " +
                std::to_string(state_.length);
    }
    return line;
}

// Gathers the step's lines and hands them to the voice in one call. The question, choices and
// answer cases use shown without a check, so the question must exist before this runs, which
// _arrive sees to.
void GroupPart::_read_step() {
    std::vector<std::string> lines;
    const RoundQuestion* shown = current();
    switch (state_.place.step) {
        case RoundStep::opening:
            lines.emplace_back(GROUP_TEXT::OPENING);
            lines.insert(lines.end(), state_.board.begin(), state_.board.end());
            break;
        case RoundStep::question:
            // Without a turn given, the prompt is read with no name before it.
            if (const std::string turn = turn_line(); !turn.empty()) {
                lines.push_back(turn);
            }
            lines.push_back(shown->trial.prompt);
            break;
        case RoundStep::choices:
            for (std::size_t index = 0; index < shown->trial.options.size(); ++index) {
                // Spoken numbers start at 1, while enter takes the same option one lower.
                lines.push_back(std::to_string(index + 1) + std::string(GROUP_TEXT::CHOICE_AFTER) +
                                shown->trial.options[index]);
            }
            break;
        case RoundStep::answer:
            lines.push_back(std::string(SPEECH_TEXT::RIGHT_ANSWER_IS) + shown->trial.answer +
                            std::string(SPEECH_TEXT::RIGHT_ANSWER_END));
            break;
        case RoundStep::closing:
            lines.emplace_back(GROUP_TEXT::OPENING);
            lines.insert(lines.end(), state_.board.begin(), state_.board.end());
            lines.emplace_back(GROUP_TEXT::THANKS);
            break;
    }
    voice_.read(lines);
}
