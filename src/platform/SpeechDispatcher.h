#pragma once
// Speech through the desktop's speech service (speech-dispatcher), so that
// the player's own voice, rate and screen reader settings apply.
#include <memory>
#include <string>

#include "platform/Speech.h"

// A connection to the service, or null with `error` saying why there is
// none (not installed, not running, refused).
std::unique_ptr<ISpeech> OpenSpeechDispatcher(std::string& error);
