#pragma once
// The SDL backend's audio device: SDL2's default output, opened on the first
// voice, mixing every play with AudioMixer (signed 16-bit stereo). Without
// an output (no sound card, no audio driver) OutputCount is 0 and no voice
// opens, so the game runs silent.
#include <memory>

#include "platform/AudioDevice.h"

std::unique_ptr<AudioDevice> CreateSdlAudioDevice();
