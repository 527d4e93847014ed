#pragma once
// The game's icon, drawn in code so the window needs no image file: a wheel
// leaping off an orange ramp on a dusk-blue tile.

#include <cstdint>
#include <vector>

namespace platform::window {

// size x size RGBA pixels, rows from the top.
std::vector<std::uint8_t> iconPixels(int size);

}  // namespace platform::window
