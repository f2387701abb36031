#pragma once
// Wave samples as floats in [-1, 1], one array per channel: the form the
// browser's audio buffers take (they resample and mix by themselves).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/AudioDevice.h"

// False for an unplayable format or a sound longer than MaxPlayLengthMs; a
// trailing part of a frame is dropped.
bool WaveSamplesToFloat(const WaveFormat& format, const uint8_t* samples, size_t bytes,
                        std::vector<std::vector<float>>& channels);
