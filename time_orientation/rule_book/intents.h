// What a player can do, whatever the device: the window and the page turn their input into these
// intents, and the rule book takes them (rule_book.h).
#pragma once

#include <string>
#include <variant>

#include "geometry.h"
#include "keyboard_nav.h"

// What a player can do, whatever the device.
namespace intent {
struct PressOption {  // answer with option index (keyboard focus and presses end here)
    int index{0};
};
struct MoveFocus {  // an arrow key
    FocusDirection direction{FocusDirection::down};
};
struct Confirm {};      // Space or Return
struct Back {};         // Escape
struct OpenGuide {};    // the I key
struct OpenRecords {};  // the R key
struct ScrollGuide {    // lines down the guide's text; negative scrolls back toward the top
    int lines{0};
};
struct PressAt {  // a mouse or finger press at a point of the logical screen
    Point point;
};
struct HoldCorner {};  // the F2 key went down: the carer's corner opens if it stays down
struct Release {};     // a key, button or finger came up: a hold ends
struct TypeText {      // text typed into a field (or a digit typed for a PIN)
    std::string text;
};
struct Compose {  // what the input method composes, not yet typed; empty when it ends
    std::string text;
};
struct EraseBack {};     // Backspace
struct OpenToday {};     // the T key
struct ReadAgain {};     // the L key or "다시 듣기": the question and its options read again
struct OpenPractice {};  // the P key: "맞춤 연습" from the menu
struct ShowAid {};       // the H key or "도움 보기": a practice's question shows its aid
struct OpenGroup {};     // the G key: "함께 하기" from the picker or the menu
struct StepOn {};        // Page Down: a group round's next step, as a clicker sends it
struct StepBack {};      // Page Up: a group round's step back
struct NextName {};      // Tab: the next name of those present, or the next control of who came
}  // namespace intent
using Intent = std::variant<intent::PressOption, intent::MoveFocus, intent::Confirm, intent::Back,
                            intent::OpenGuide, intent::OpenRecords, intent::ScrollGuide,
                            intent::PressAt, intent::HoldCorner, intent::Release, intent::TypeText,
                            intent::Compose, intent::EraseBack, intent::OpenToday,
                            intent::ReadAgain, intent::OpenPractice, intent::ShowAid,
                            intent::OpenGroup, intent::StepOn, intent::StepBack, intent::NextName>;
