// The rules of every four-choice game of the family, without a window: a router over parts that
// own their state. Play (questions, answers, totals, the toast) is PlayPart; who plays is
// PeoplePart; the carer's corner, the staff desk and the centre link are parts of their own. No
// part holds another's state: the rule book owns the generator and the logger and lends them for
// each call, and applies the effects the corner returns. The rule book holds what every screen
// shares (which screen shows, the keyboard's focus, the picker's or corner's controls) and moves
// between the screens (screen_rules.h). The window (ChoiceGame) holds one, turns its input events
// into intents (intents.h) and draws what the states hold; a press of a control, on the desktop
// or the browser page, comes in as a typed action (actions.h) through take.
//
// The rule book counts time in frames: the window calls tick() once per frame.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "actions.h"
#include "centre_outbox.h"
#include "centre_part.h"
#include "constants.h"
#include "corner.h"
#include "device_settings.h"
#include "file_faults.h"
#include "geometry.h"
#include "group_part.h"
#include "help_guides.h"
#include "intents.h"
#include "keyboard_nav.h"
#include "language.h"
#include "level_contract.h"
#include "people_part.h"
#include "people_screens.h"
#include "play_part.h"
#include "player_roster.h"
#include "read_aloud.h"
#include "reading_voice.h"
#include "records_view.h"
#include "screen_rules.h"
#include "shared_session_logger.h"
#include "staff_desk.h"

// The three class constants a game of the family changes.
struct GameConstants {
    std::string_view CAPTION;
    std::string_view SESSION_NAME;
    int OPTION_COLUMNS{2};
};

// Who pressed a control: the keyboard's focus ring hides after a press by mouse or finger.
enum class PressedBy { control, pointer };

// What every screen shares. Anyone may read it; only the rule book's own transitions (apply,
// take, tick and stop) change it. What play shows is in PlayState.
struct RuleState {
    GameState screen{GameState::menu};
    int keyboard_focus_index{0};
    // The player last used an arrow key, Space or Enter (the focus ring shows), not a press.
    bool keyboard_in_use{false};
    int guide_scroll_offset{0};  // in lines
    // What the records screen shows while it is open.
    std::shared_ptr<const RecordsView> records;
    // Frames the corner's door has been held down; absent while it is not held.
    std::optional<int> door_held;
    // Frames left of the hint beside the door after a press too short to open it.
    int door_hint{0};
    // The picker's or the corner's page while one shows; the keyboard focus is
    // keyboard_focus_index among its controls.
    std::shared_ptr<const ControlScreen> controls;
};

// How long the corner's door must be held: two seconds.
inline constexpr int DOOR_HOLD_FRAMES = 2 * FPS;
// How long the hint stays after a press of the door too short to open it: three seconds.
inline constexpr int DOOR_HINT_FRAMES = 3 * FPS;

class RuleBook final : private PlayHost, private GroupHost {
public:
    // generator must not be null. feedback_frames is how many frames the feedback toast stays;
    // menu_buttons tells where the window shows the menu's buttons (none without it). The
    // logger's folder is the records folder: its players.csv lists the players, whose records go
    // to their own folders.
    RuleBook(GameConstants game_constants, Settings game_settings,
             std::unique_ptr<LevelManagerContract> generator, SessionLogger logger,
             int feedback_frames, ElapsedClock elapsed = steady_elapsed,
             MenuPlacer menu_buttons = {});
    RuleBook(const RuleBook&) = delete;
    RuleBook& operator=(const RuleBook&) = delete;

    // One intent of the player, taken as the current state allows.
    void apply(const Intent& player_intent);
    // The press of a control of the menu, a summary, the picker or the corner, or of one of the
    // page's own buttons; true when the current screen offers it.
    bool take(const Action& action, PressedBy by = PressedBy::control);
    // The browser: the shared storage holds this players.csv text now; this tab's changes are
    // merged over it.
    void merge_stored_players(std::string_view text);
    // One frame: the feedback countdown falls, and the game moves on when it runs out.
    void tick();
    // The player closed the game: any open session ends "stopped", and rows the disk refused get
    // their last try.
    void stop();

    const RuleState& state() const { return state_; }
    // The game in play: its questions, totals, toast and summaries.
    const PlayPart& play() const { return play_; }
    // What the carer's corner holds while it shows.
    const CornerState& corner() const { return corner_.state(); }
    // Where the current question's board, prompt, "다시 듣기" and answer buttons are.
    const QuestionLayout& layout() const { return play_.layout(); }
    const GameConstants& constants() const { return constants_; }
    const Settings& settings() const { return settings_; }
    const LanguageManager& language() const { return language_manager_; }
    const LevelManagerContract& level_manager() const { return *level_manager_; }
    const SessionLogger& session_logger() const { return *session_logger_; }
    // Where the menu's buttons are for what it offers now.
    MenuButtons menu_buttons() const;
    // Who plays, the device's players and the level the next game starts at.
    const PeoplePart& people() const { return people_; }
    const PlayerRoster& roster() const { return people_.roster(); }
    // Group play: who came today and the round on screen.
    const GroupPart& group() const { return group_; }
    // The chosen player; null for a guest or a device without players.
    const Player* player() const { return people_.player(); }
    // Whether the menu offers "1단계부터" and "사람 바꾸기".
    bool menu_offers_level_one() const { return people_.continue_from() > 1; }
    bool menu_offers_switch() const { return !people_.roster().players().empty(); }
    // Whether the menu offers "맞춤 연습": a chosen player's practice from their own answers.
    bool menu_offers_practice() const { return player() != nullptr; }
    // What the menu shows now besides its buttons that are always there.
    MenuOffers menu_offers() const;
    // Whether a game waits after a wrong answer until the right one is pressed: the chosen
    // player's own choice ("정답을 눌러 보고 넘어가기" on her page in the corner, on unless turned
    // off), the device's for a guest.
    bool waits_for_right() const;
    // The field of the corner's name page takes typed text now.
    bool wants_text() const;

    // The voice that reads aloud and the player of the sounds; silent ones until set.
    void use_voice(std::shared_ptr<Speaker> speaker, std::shared_ptr<SoundPlayer> sounds);
    // Where the staff view's report and tables go; without one the corner does not offer them.
    void use_staff_delivery(std::shared_ptr<StaffDelivery> delivery);
    // The way to a centre's folder; without one the corner offers no "기관 연결". keys_file is
    // where a staff computer keeps the centre's keys ("기관 기록 가져오기" is offered with one).
    void use_centre(std::shared_ptr<DavTransport> transport,
                    std::optional<std::filesystem::path> keys_file = {});
    // The sealed sessions waiting to go to the centre.
    const CentreOutbox& outbox() const { return centre_.outbox(); }
    // The network came back: what waits for the centre is tried now.
    void network_returned() { centre_.send_now(); }
    // Where the corner's first page learns the program's version; it names none without one.
    void use_version(std::function<ProgramVersion()> source);
    // The version changed (a newer build of the site came to wait): the corner shows it.
    void version_changed();
    // How this device opens the guides; without one the corner offers no "도움말".
    void use_help(std::shared_ptr<HelpOpener> help);
    // "다시 듣기" shows: a question's buttons can be pressed and a Korean voice can read it.
    bool offers_read_again() const { return play_.offers_read_again(); }
    // "도움 보기" shows: a practice's question can be answered and its aid is not yet shown.
    bool offers_aid() const { return play_.offers_aid(); }
    // The voice, the sounds and the device's reading settings as the corner set them.
    const ReadingVoice& voice() const { return voice_; }
    // What went wrong with the device's own files since the start: the players' list, the
    // settings, the logs of everyone who played and the attendance.
    FileFaults file_faults() const;
    // Those the carer has not yet seen on the corner's first page.
    FileFaults unseen_file_faults() const { return file_faults().unseen_by(faults_seen_); }
    // The menu's quiet line about them; empty while none waits for the carer.
    std::string menu_file_line() const;

    // Study screens of the level are still being shown.
    bool level_study_active() const { return play_.level_study_active(); }
    // A question (or its study material) is on screen, with or without the toast.
    bool in_play() const;
    // Today's board shows: it follows the clock, so the window wakes to look at it now and then.
    bool follows_clock() const { return state_.screen == GameState::today; }
    // How long the window may sleep before the rules want a tick: while the board shows, until it
    // may read differently; while the outbox has a request on its way or a try due, until then.
    std::optional<int> ms_until_look() const;
    // The generator has a board of today to show ("오늘 보기").
    bool offers_today() const { return !level_manager_->today_board().empty(); }
    // Something changes with time alone: the toast counts down, the corner's door is held, or a
    // reading the game waits for goes on.
    bool animating() const {
        return state_.door_held.has_value() || state_.door_hint > 0 || play_.animating();
    }

private:
    friend class RuleScenario;

    // What play borrows for one call: the generator and the logger of whoever plays now.
    PlayLoan _lend();
    // A new game at the level the one playing goes on from.
    void _start_new_game();
    // "맞춤 연습" for the chosen player, from their answers of the last 30 days; false for a guest.
    bool _start_practice();
    void _go_next_level();
    // Back to the menu from any screen; an open session ends "stopped".
    void _go_menu();
    // An intent the screen that shows takes as it comes, not as one of its actions.
    void _apply_on_screen(GameState screen, const Intent& player_intent);
    // A game on screen takes the player's presses, keys and answers.
    void _apply_in_play(const Intent& player_intent);
    // A press on a question: "다시 듣기", "도움 보기", the study material or an answer button.
    void _play_pressed(Point pos);
    // The key or press held for the corner's door came up.
    void _release_door();
    void _finish_session(std::string_view status);
    // Reads the logs and shows the records screen.
    void _open_records();
    void _open_guide();
    void _open_today();
    // The screen play names, while play is on screen.
    void _follow_play();
    // The leftovers of a finished game or visit: the summary, the toast and the records. The
    // guide keeps its position for the next visit.
    void _clear_screens();

    // The picker, or the menu on a device without players.
    void _go_home();
    void _open_picker();
    // Plays as the player with this code, or as a guest for an empty code: the logs follow.
    void _choose_player(const std::string& code);
    // Where the logger of the player with code (the guest's for none) keeps rows no log took.
    std::optional<std::filesystem::path> _recovery_dir_of(const std::string& code) const;
    // Where a close keeps the players' list and the settings the disk refused, for this records
    // folder alone (recovery/kept/<the folder's digest>); absent without a recovery folder.
    std::optional<std::filesystem::path> _kept_dir() const;
    // At start: every player's sessions cut off get their "stopped" rows.
    void _close_everyones_cut_off_sessions();
    // The menu for whoever plays, with the level the next game starts at.
    void _show_menu();
    void _open_corner();
    // The way back from the corner's overview or its PIN: the corner closes.
    void _leave_corner();
    // What the corner reads of the other parts, lent for one call.
    CornerReads _corner_reads() const;
    // The corner's answer to a press or a key: its effect applied and settled, its page shown
    // again when it took the press; whether it did.
    bool _take_in_corner(const CornerAnswer& answer);
    EffectOutcome _apply(const CornerEffect& effect);
    // Makes the picker's or corner's page again from the state.
    void _refresh_controls();
    // The corner's page made again while it shows: what it offers or says has changed.
    void _refresh_corner();
    // Shows the corner's page again after it changed, the focus on its first control when it is
    // another page.
    void _show_corner();
    void _move_control_focus(FocusDirection direction);
    // What the menu offers now, and the move from one screen to the next, each written here once.
    bool _move(ScreenMove move);
    bool _take_on_picker(const Action& action);
    // Moves the centre's part on every frame, and says on the centre's page what came.
    void _pump_centre();
    // "오늘 오신 분", from the picker or the menu.
    void _open_group();
    bool _take_on_group_setup(const Action& action);
    // A round on screen takes the leader's keys and taps.
    void _apply_in_round(const Intent& leader_intent);
    void _round_pressed(Point pos);
    // Leaves the round's closing board for home.
    void _leave_round();

    // What the corner's pages and the staff view read: the clock, the kinds of question, the
    // game's key and the program's version.
    LocalTime now() const;
    std::vector<QuestionKind> question_kinds() const;
    std::string game_key() const;
    ProgramVersion program_version() const;
    // The records screen of a player the staff view lists; back from it returns to the staff view.
    void open_records_of(const PlayerLogs& logs);
    bool _on_control_screen() const;
    // The arrows move the ring among the controls of the screen: the menu's, a control screen's
    // or a summary's.
    bool _moves_control_focus(GameState screen) const;

    // What play tells the rules.
    void question_shown() override;
    void level_finished(const LevelInfo& finished) override;
    void session_finished(const std::optional<FinishedSession>& rows, bool answered) override;

    // What a group round tells the rules.
    void turns_finished(const Player& player, const FinishedSession& rows) override;
    void turn_taken(const Player& player, LocalTime at) override;

    const GameConstants constants_;
    const Settings settings_;
    const MenuPlacer menu_buttons_;
    LanguageManager language_manager_;
    std::unique_ptr<LevelManagerContract> level_manager_;
    // Made again for each player: each one's logs are in their own folder.
    std::optional<SessionLogger> session_logger_;
    const std::filesystem::path records_dir_;
    // Who plays: the players, the one playing, the picker's page.
    PeoplePart people_;
    DeviceSettings device_settings_;
    RuleState state_;
    ElapsedClock elapsed_;
    // Where a guest's rows that no log could take are kept; each player's are below it.
    std::optional<std::filesystem::path> recovery_dir_;
    ReadingVoice voice_;
    // The game in play.
    PlayPart play_;
    // Joining a centre, the outbox and the staff computer's fetch.
    CentrePart centre_;
    // Group play on one screen.
    GroupPart group_;
    // The staff view's logs and rows, and where its files go.
    StaffDesk staff_;
    // The carer's corner: its pages, which read the players, the settings, the staff desk and the
    // centre, and want changes of them that the rule book applies.
    Corner corner_;
    std::function<ProgramVersion()> version_;
    std::shared_ptr<HelpOpener> help_;
    // The records screen shows a player the staff view listed: back returns to it.
    bool records_from_staff_{false};
    // The faults of the logs of players played as before, whose loggers are gone.
    FileFaults earlier_log_faults_;
    // The faults the carer has seen on the corner's first page, and those it shows on this visit.
    FileFaults faults_seen_;
    FileFaults faults_shown_;
};

// Puts the rule book straight into a scene that playing would take long to reach, for the frame
// benchmark and tests: each step runs the rule book's own transition.
class RuleScenario {
public:
    // The toast for a text key, in a colour, at full length.
    static void show_toast(RuleBook& rules, std::string_view message_key, Colour colour);
    // The toast that shows starts its countdown again.
    static void hold_toast(RuleBook& rules);
    // The level summary with these lines.
    static void show_level_summary(RuleBook& rules, std::vector<std::string> lines);
};
