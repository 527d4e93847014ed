#pragma once
// Reads RIFF/WAVE files: PCM with 8, 16, 24 or 32 bits, or 32-bit float; one or
// two channels.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// Throws LoadError naming `file` and what is wrong with it.
AudioClip decodeWav(const std::vector<std::uint8_t>& bytes, const std::string& file);

}  // namespace engine
