// The screens about who plays: the menu's buttons, the picker ("누가 하시나요?") and the device's
// settings as the carer's corner ("관리", corner/) shows them. Each screen is a plain list of
// pressable controls with their places on the logical screen, made from the players alone; the
// desktop paints it and the browser page shows it as page elements at the same places, so both
// offer the same controls with the same texts.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "actions.h"
#include "controls.h"
#include "geometry.h"
#include "player_roster.h"
#include "read_aloud.h"
#include "staff_report.h"

// The menu's buttons: the large start button, the records and the guide, and with a player the
// start from level 1 and the change of player; the corner's small door in the lower right corner.
// A button the menu does not offer has an empty rectangle.
struct MenuButtons {
    Rect start;
    Rect records;
    Rect guide;
    Rect from_level_one;
    Rect switch_player;
    Rect today;     // "오늘 보기"
    Rect practice;  // "맞춤 연습", for a chosen player
    Rect group;     // "함께 하기"
    Rect corner;
    bool small_row{false};  // the row under the start button takes the small font
    friend bool operator==(const MenuButtons&, const MenuButtons&) = default;
};
// Where the window puts the menu's buttons when the menu offers "1단계부터", "사람 바꾸기",
// "오늘 보기" and "맞춤 연습" or not.
using MenuPlacer =
    std::function<MenuButtons(bool from_level_one, bool switch_player, bool today, bool practice)>;

// The menu's buttons as controls, in the order the arrow keys and the page follow ("시작하기"
// first), each in the look and the font the window paints it in: "시작하기" filled and large,
// "맞춤 연습" and the row in the medium font (the row in the small one where it must), the two
// corners' doors small. A button the menu does not offer (an empty rectangle) is left out.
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
    ProgramVersion program;
    bool help_offered{false};  // "도움말": this device can open the guides
};
// The colour a "#rrggbb" text names; fallback for any other text.
Colour colour_from_css(std::string_view text, Colour fallback = {78, 137, 176});

// The control under a point; absent for none.
const Control* control_at(const ControlScreen& screen, Point point);
