// The corner's "읽기와 소리": reading aloud by itself, the reading's pace and the sounds, each kept
// at once; where no Korean voice can read, how to add one.
#include "corner.h"
#include "corner_pages.h"
#include "language.h"
#include "overloaded.h"

using namespace control_layout;

namespace voice_page {

void describe(PageSheet& sheet, const CornerView& view) {
    ControlScreen& built = sheet.built;
    const CornerSettings& device = view.device;
    built.title = std::string(SPEECH_TEXT::PAGE);
    if (!device.has_voice) {
        built.lines.emplace_back(SPEECH_TEXT::NO_VOICE);
        if (!device.voice_help.empty()) {
            built.lines.push_back(device.voice_help);
        }
    }
    const int row_gap = sheet.button_height + GAP;
    int top = sheet.below_lines() + GAP;
    sheet.row({button(action::Toggle{CornerSwitch::auto_read},
                      switch_label(SPEECH_TEXT::AUTO_READ, device.auto_read),
                      ControlLook::secondary, {})},
              top);
    top += row_gap;
    // The three paces side by side, the chosen one filled.
    std::vector<Control> paces;
    for (const auto& [pace, label] : {std::pair{SpeechPace::slow, SPEECH_TEXT::SLOW},
                                      std::pair{SpeechPace::middle, SPEECH_TEXT::MIDDLE},
                                      std::pair{SpeechPace::fast, SPEECH_TEXT::FAST}}) {
        Control choice =
            button(action::Pace{pace}, std::string(SPEECH_TEXT::PACE) + ": " + std::string(label),
                   device.pace == pace ? ControlLook::primary : ControlLook::secondary, {});
        choice.chosen = device.pace == pace;
        paces.push_back(std::move(choice));
    }
    sheet.row(std::move(paces), top);
    top += row_gap;
    sheet.row({button(action::Toggle{CornerSwitch::sound},
                      switch_label(SPEECH_TEXT::SOUND, device.sound), ControlLook::secondary, {})},
              top);
    sheet.row({button(action::Back{}, PEOPLE_TEXT::BACK, ControlLook::secondary, {})},
              sheet.bottom_top);
}

bool take(Corner& corner, const CornerReads& reads, const Action& action) {
    return take_action(action, Overloaded{
                                   [&](const action::Back&) {
                                       corner.back_to_overview();
                                       return true;
                                   },
                                   [&](const action::Toggle& toggle) {
                                       if (toggle.setting == CornerSwitch::wait_for_right) {
                                           return false;
                                       }
                                       corner.toggle(toggle.setting, reads);
                                       return true;
                                   },
                                   [&](const action::Pace& pace) {
                                       corner.keep_setting(
                                           SPEECH_PACE_SETTING,
                                           std::string(kept_speech_pace(pace.pace)));
                                       return true;
                                   },
                                   Refuse<action::ListPage, action::Save>{},
                               });
}

}  // namespace voice_page
