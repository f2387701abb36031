#pragma once
// The audio output in the browser: Web Audio buffers at the sound's own rate
// (the browser resamples and mixes). The page's AudioContext starts on the
// player's first key press, as browsers require; until then plays run their
// length silently. A play's end is read from the clock, so the engine sees
// the same end-of-play rules (AudioDevice.h) whether or not sound is heard.
#include <memory>

#include "platform/AudioDevice.h"

std::unique_ptr<AudioDevice> CreateWebAudioDevice();
