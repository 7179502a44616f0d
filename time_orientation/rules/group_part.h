// The rules' part for group play ("함께 하기"): who came today, and a round of questions on one
// screen at the pace of the care worker who leads it. The room's questions follow the lowest level
// present and record nothing per person. A question given to one person ("김영희 님 차례") stays
// the question the room heard, as the lowest level's kinds are among every level's; the answer the
// leader enters for her goes into her own records at her own level, one session per person per
// round, opened at her first answer and closed when the round ends. Each person answers once a
// round unless the leader presses her name a second time to give her another. No score is ever
// shown to the room, and a wrong choice is never marked. No window, no SDL.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "attendance.h"
#include "controls.h"
#include "group_round.h"
#include "level_contract.h"
#include "local_clock.h"
#include "player_roster.h"
#include "reading_voice.h"
#include "shared_session_logger.h"

// What a round tells the rule book.
class GroupHost {
public:
    // A person's turns closed as a session of her own: its rows as written.
    virtual void turns_finished(const Player& player, const FinishedSession& rows) = 0;
    // An answer was entered for her at the moment at: a day she played, as a game alone is.
    virtual void turn_taken(const Player& player, LocalTime at) = 0;

protected:
    ~GroupHost() = default;
};

// One question of the round as it was shown.
struct RoundQuestion {
    Trial trial;
    int level{1};                // 1-based: the room's lowest, or the person's own
    std::string turn;            // the code of the person it was given to; empty for the room
    std::optional<int> entered;  // the choice the leader entered for her
};

// What group play shows. Anyone may read it; the part alone changes it.
struct GroupState {
    std::vector<std::string> present;  // codes, in the players' order
    int length{DEFAULT_ROUND_LENGTH};
    int setup_page{0};
    RoundPlace place;
    std::vector<RoundQuestion> questions;  // those shown so far, in order
    // The name the keyboard's Tab is on while a question shows alone.
    std::optional<int> name_focus;
    // The code of someone who has answered in this round and whose name was pressed once at the
    // question on screen: pressing it again gives her another turn.
    std::optional<std::string> asked_again;
    // Today's board as it read when the round opened, or when it closed.
    std::vector<std::string> board;
    // Every question of the round was gone through.
    bool went_through{false};
};

// What pressing a name does while a question shows alone.
enum class TurnGiven {
    given,       // the question is hers now
    asks_again,  // she has answered in this round: the names' line asks for a second press
    refused,     // no question alone, no such name, hers already or already answered
};

// "오늘 오신 분": the players as tiles, those present marked, the round's lengths, "시작하기" and
// "돌아가기".
ControlScreen attendance_screen(Size screen, const std::vector<Player>& players,
                                const GroupState& state);

class GroupPart {
public:
    // records is the device's records folder (each person's logs in her own folder below it) and
    // recovery where rows no log could take wait; after_append runs after every row written.
    GroupPart(GroupHost& host, const Settings& settings, const PlayerRoster& roster,
              std::filesystem::path records, std::optional<std::filesystem::path> recovery,
              std::string game_key, std::function<void()> after_append, LocalClock clock,
              ReadingVoice& voice, ElapsedClock elapsed);
    GroupPart(const GroupPart&) = delete;
    GroupPart& operator=(const GroupPart&) = delete;

    const GroupState& state() const { return state_; }
    const GroupLayout& layout() const { return layout_; }
    // What went wrong with the attendance's file.
    const FileFaults& file_faults() const { return attendance_.faults(); }

    // The first screen afresh: nobody marked, ten questions.
    void open();
    ControlScreen setup_screen(Size screen) const;
    // A tile pressed: that person is marked present, or no longer; false for an unknown code.
    bool toggle(const std::string& code);
    // One of ROUND_LENGTHS; false for any other.
    bool choose_length(int questions);
    void show_page(int page);
    // "시작하기": the attendance is kept and today's board opens the round, read aloud.
    void start(const LevelManagerContract& levels);

    // One step on or back; true when the round is over (forward on the closing board).
    bool move(LeaderMove move, LevelManagerContract& levels);
    // While the question shows alone, it goes to the person present at index: the same question,
    // read again with her name, her answer to be kept at her own level. Someone who has answered
    // in this round gets another turn only at a second press of her name on the same question.
    TurnGiven give_turn(int index);
    // The Tab key: the next name, while the question shows alone.
    bool focus_next_name();
    // The leader's 1-4 or a tap while the choices show: her answer goes into her records when the
    // question is hers, and the answer shows. False otherwise.
    bool enter(int option, LevelManagerContract& levels);
    // The L key: what the step shows is read again.
    void read_again() { _read_step(); }
    // Escape or "마치기": the closing board; every person's session ends.
    void end(const LevelManagerContract& levels);
    // The program closes or the round is left: sessions still open end "stopped".
    void stop();

    // The question on screen; null at the opening and closing.
    const RoundQuestion* current() const;
    // "김영희 님 차례" while the question on screen is someone's; empty for the room.
    std::string turn_line() const;
    // The line over the names: whom to press, or, after a press on someone who has answered in
    // this round, how to give her another turn.
    std::string names_line() const;
    // The name shown for a person present.
    std::string name_of(const std::string& code) const;
    // The round's line at the top: "함께 하기 · 문제 3 / 10".
    std::string top_line() const;

private:
    // The step place names begins: its question made when first reached, its answer as the
    // clock reads now, and what it shows read aloud.
    void _arrive(LevelManagerContract& levels);
    // The level a person's next game starts at; the room's is the lowest of those present.
    int _level_of(const std::string& code) const;
    int _room_level() const;
    Trial _question(int level, int index, LevelManagerContract& levels) const;
    void _read_step();
    void _finish_sessions(std::string_view status);

    GroupHost& host_;
    const Settings& settings_;
    const PlayerRoster& roster_;
    const std::filesystem::path records_;
    const std::optional<std::filesystem::path> recovery_;
    const std::string game_key_;
    std::function<void()> after_append_;
    LocalClock clock_;
    ReadingVoice& voice_;
    ElapsedClock elapsed_;
    AttendanceBook attendance_;
    GroupState state_;
    GroupLayout layout_;
    // Each person's session of this round, by code, once she answered.
    std::map<std::string, SessionLogger> sessions_;
    // How many answers each person gave in this round: one is her turn.
    std::map<std::string, int> answered_;
    std::chrono::milliseconds choices_at_{0};
};
