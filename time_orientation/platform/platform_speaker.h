// The system's Korean voice for this build, chosen at link time as the transport is:
// speech-dispatcher on Linux (speech_dispatcher.cpp), SAPI on Windows (sapi_speaker.cpp), the Web
// Speech API in the browser (web_host.cpp). Made by the program's entry.
#pragma once

#include <memory>

#include "read_aloud.h"

// A new speaker; it may find its voice later, in the background.
std::shared_ptr<Speaker> platform_speaker();
