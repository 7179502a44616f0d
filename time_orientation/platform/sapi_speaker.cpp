#include "sapi_speaker.h"

#include <windows.h>

#include <sapi.h>
#include <sphelper.h>

#include <algorithm>
#include <string>

#include "language.h"
#include "platform_speaker.h"
#include "utf8.h"

struct SapiSpeaker::Voice {
    ISpVoice* voice{nullptr};
    bool com_started{false};
};

namespace {

// SAPI's rate runs from -10 to 10; 0 is the voice's own pace.
long rate_of(SpeechPace pace) {
    switch (pace) {
        case SpeechPace::slow:
            return -3;
        case SpeechPace::middle:
            return 0;
        case SpeechPace::fast:
            return 3;
    }
    return 0;
}

}  // namespace

SapiSpeaker::SapiSpeaker() : voice_(std::make_unique<Voice>()) {
    // COM may already be started on this thread (by SDL, in either apartment): then it is used
    // as it is, and only a start of our own is undone.
    voice_->com_started = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                reinterpret_cast<void**>(&voice_->voice)))) {
        voice_->voice = nullptr;
        return;
    }
    for (const wchar_t* category :
         {SPCAT_VOICES, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices"}) {
        IEnumSpObjectTokens* tokens = nullptr;
        if (FAILED(SpEnumTokens(category, L"Language=412", nullptr, &tokens)) ||
            tokens == nullptr) {
            continue;
        }
        ISpObjectToken* token = nullptr;
        if (tokens->Next(1, &token, nullptr) == S_OK && token != nullptr) {
            korean_ = SUCCEEDED(voice_->voice->SetVoice(token));
            token->Release();
        }
        tokens->Release();
        if (korean_) {
            break;
        }
    }
}

SapiSpeaker::~SapiSpeaker() {
    if (voice_->voice != nullptr) {
        voice_->voice->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
        voice_->voice->Release();
    }
    if (voice_->com_started) {
        CoUninitialize();
    }
}

void SapiSpeaker::speak(const std::vector<std::string>& sentences, SpeechPace pace) {
    if (!korean_) {
        return;
    }
    voice_->voice->SetRate(rate_of(pace));
    DWORD flags = SPF_ASYNC | SPF_IS_NOT_XML | SPF_PURGEBEFORESPEAK;
    for (const std::string& sentence : sentences) {
        // One call a sentence, queued in order; the first purges what was still being read.
        voice_->voice->Speak(utf8_to_wide(sentence).c_str(), flags, nullptr);
        flags = SPF_ASYNC | SPF_IS_NOT_XML;
    }
}

void SapiSpeaker::stop() {
    if (korean_) {
        voice_->voice->Speak(nullptr, SPF_PURGEBEFORESPEAK, nullptr);
    }
}

bool SapiSpeaker::speaking() const {
    return korean_ && voice_->voice->WaitUntilDone(0) == S_FALSE;
}

std::string_view SapiSpeaker::how_to_add_voice() const {
    return SPEECH_TEXT::ADD_VOICE_WINDOWS;
}

std::shared_ptr<Speaker> platform_speaker() {
    return std::make_shared<SapiSpeaker>();
}
