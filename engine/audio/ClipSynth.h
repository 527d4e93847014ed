#pragma once
// Clips synthesised from a description, so the game needs no recorded sounds:
//
//   {"sampleRate": 22050, "volume": 0.8, "layers": [
//     {"wave": "square", "frequency": 880, "frequencyEnd": 660, "start": 0, "duration": 0.06,
//      "volume": 0.5, "envelope": {"attack": 0.002, "decay": 0.03, "sustain": 0.3, "release": 0.02}}]}
//
// Waves: sine, square, triangle, saw, noise (seeded, so every run sounds the
// same). A layer's frequency glides linearly to frequencyEnd; the envelope's
// release ends with the layer. The clip lasts until its last layer ends, or
// "duration" when given (a loop is best a whole number of periods long).

#include <string>

#include "engine/Reflection.h"
#include "engine/audio/AudioClip.h"

namespace engine {

// Throws LoadError naming `file` and the key at fault.
AudioClip synthesizeClip(const Json& description, const std::string& file);

}  // namespace engine
