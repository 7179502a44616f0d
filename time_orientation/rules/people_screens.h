// The screens about who plays: the menu's buttons, the picker ("누가 하시나요?") and the device's
// settings as the carer's corner ("관리", corner/) shows them. Each screen is a plain list of
// pressable controls with their places on the logical screen, made from the players alone; the
// desktop paints it and the browser page shows it as page elements at the same places, so both
// offer the same controls with the same texts.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "actions.h"
#include "controls.h"
#include "geometry.h"
#include "player_roster.h"
#include "read_aloud.h"
#include "staff_report.h"

// Where the player goes from a screen; the rule book makes each move in one place.
enum class ScreenMove {
    new_game,        // "시작하기": a game at the level the one playing goes on from
    from_level_one,  // "1단계부터"
    practice,        // "맞춤 연습", where there is something to practise
    records,         // the records screen of whoever plays
    guide,
    today,       // today's board
    picker,      // "사람 바꾸기"
    corner,      // the carer's corner, its door held long enough
    group,       // "함께 하기": who came today
    next_level,  // on from a level's summary
    menu,        // back to the menu; an open session ends "stopped"
};

// What the menu offers besides its buttons that are always there.
struct MenuOffers {
    bool level_one{false};      // "1단계부터": the one playing goes on from a later level
    bool switch_player{false};  // "사람 바꾸기": the device has players
    bool today{false};          // "오늘 보기": the game has a board of today
    bool practice{false};       // "맞춤 연습": somebody chosen plays
    friend bool operator==(const MenuOffers&, const MenuOffers&) = default;
};

// When the menu shows a button.
enum class MenuOffer { always, level_one, switch_player, today, practice };
// Where a button stands, which gives its size, look and font: the large filled start button, a
// medium one beside it, the row under them (medium, or small where the row would not fit), and
// the small doors in the lower corners.
enum class MenuPlace { start, beside_start, row, lower_left, lower_right };

// One button of the menu: what it does, its label, where it stands, when it shows and where it
// leads. any_time: its key works where the button does not show (the move refuses by itself
// when there is nothing to do).
struct MenuButton {
    Action action;
    std::string_view label;
    MenuPlace place;
    MenuOffer offer;
    ScreenMove move;
    bool any_time{false};
    // The door in the lower right corner opens only when held, as the picker's does.
    bool held() const { return place == MenuPlace::lower_right; }
};

// The menu's buttons in reading order, the order the page and the keyboard's first place
// follow. A new button is a line here.
std::span<const MenuButton> menu_button_table();
// Whether the menu shows a button of that offer.
bool menu_shows(const MenuOffers& offers, MenuOffer offer);

// The menu's buttons placed: a rectangle for each button of the table, empty for one the menu
// does not offer.
struct MenuButtons {
    std::vector<Rect> rects = std::vector<Rect>(menu_button_table().size());
    bool small_row{false};  // the row under the start button takes the small font
    // The rectangle of the button of that action; empty where the table has none.
    Rect of(const Action& action) const;
    Rect& of(const Action& action);
    friend bool operator==(const MenuButtons&, const MenuButtons&) = default;
};
// Where the window puts the menu's buttons for what the menu offers.
using MenuPlacer = std::function<MenuButtons(const MenuOffers& offers)>;

// The menu's buttons as controls, in the table's order ("시작하기" first), each in the look and
// the font the window paints it in: the start button filled and large, the one beside it and
// the row in the medium font (the row in the small one where it must), the two corners' doors
// small and the right one held. A button the menu does not offer (an empty rectangle) is left
// out.
ControlScreen menu_screen(const MenuButtons& buttons);

// Player tiles on one picker page.
inline constexpr int PICKER_TILES = 12;
// How many pages the players take at per_page tiles a page (at least one).
int picker_pages(std::size_t players, std::size_t per_page = PICKER_TILES);
// The picker's page of players, the guest's tile, the page buttons and the corner's door.
ControlScreen picker_screen(Size screen, const std::vector<Player>& players, int page);

// The program in use, as the corner's first page names it. build names the browser site's build
// (empty elsewhere); newer_waiting: a newer build of the site is kept and takes over at the next
// start.
struct ProgramVersion {
    std::string version;
    std::string build;
    bool newer_waiting{false};
};
// The line the corner shows of it; empty when the version is unknown.
std::string version_line(const ProgramVersion& program);
// The device's settings as the corner shows them.
struct CornerSettings {
    bool pin_set{false};         // a PIN guards the corner
    bool wait_for_right{false};  // "정답을 눌러 보고 넘어가기"
    bool auto_read{false};       // "자동 읽기"
    SpeechPace pace{SpeechPace::middle};
    bool sound{true};
    // Whether a Korean voice can read here, and if not, how to add one.
    bool has_voice{false};
    std::string voice_help;
    // "기관 연결", offered where the device has a way to a centre's folder.
    bool centre_offered{false};
    std::string centre_address;
    std::string centre_user;
    bool centre_password{false};     // one is kept (it is never shown)
    std::string centre_fingerprint;  // of the key this device seals for; empty before joining
    // The fingerprint of a certificate authority the https:// folder showed, waiting for the
    // carer to confirm it ("네, 같습니다"); empty when none waits.
    std::string centre_authority_asked;
    bool centre_plain_http{false};  // the address is http://: the password travels readable
    std::string own_fingerprint;    // the staff computer's own centre key, when it has one
    std::size_t centre_waiting{0};  // sealed files in the outbox
    std::string centre_problem;     // why the last try to send failed, as shown; empty for none
    bool centre_retries{true};  // the outbox tries again by itself (no refused login or full disk)
    // When the centre last took a file, and since when the oldest waiting one waits: local
    // stamps, empty when unknown.
    std::string centre_last_sent;
    std::string centre_waiting_since;
    // Why the last request to the centre was refused (a password, a certificate, the server),
    // until one succeeds; empty for none.
    std::string centre_refused;
    // The device joined before the staff computer made the centre's key, and asks by itself.
    bool centre_awaiting_key{false};
    // The staff computer's fetches: when the last one went through (a local stamp, empty for
    // never) and what it brought, and when a later one stopped and why (empty for none).
    std::string last_fetched_at;
    int last_fetched_sessions{0};
    int last_fetched_kept{0};
    std::string fetch_stopped_at;
    std::string fetch_problem;
    ProgramVersion program;
    bool help_offered{false};  // "도움말": this device can open the guides
    // What went wrong with the device's own files (file_notice.h); empty for nothing.
    std::string file_problem;
};
// The colour a "#rrggbb" text names; fallback for any other text.
Colour colour_from_css(std::string_view text, Colour fallback = {78, 137, 176});

// The control under a point; absent for none.
const Control* control_at(const ControlScreen& screen, Point point);
